#pragma once

#include <QString>

/// The rule every form that sets a new password applies before sending it.
namespace PasswordRules {

inline constexpr int minimumLength = 6;

/// What is wrong with a new password and its confirmation, as the form
/// shows it; empty when they may be sent. Blanks count: they are part of a
/// password.
QString problem(const QString &password, const QString &confirmation);

} // namespace PasswordRules
