#pragma once

#include <QString>

#include <optional>

/// The service's user roles, compared exactly (case matters).
namespace UserRoles {
inline const QString member = QStringLiteral("member");
inline const QString moderator = QStringLiteral("moderator");
inline const QString admin = QStringLiteral("admin");
inline const QString developer = QStringLiteral("developer");
} // namespace UserRoles

/// Admins and developers run users, the reading menu and feedback.
inline bool isAdminRole(const std::optional<QString> &role)
{
    return role && (*role == UserRoles::admin || *role == UserRoles::developer);
}

inline bool isDeveloperRole(const std::optional<QString> &role)
{
    return role && *role == UserRoles::developer;
}
