#pragma once

#include <QString>

#include <optional>

/// The join codes of groups: eight letters or digits that a member types,
/// or that arrive inside an invitation link.
class JoinCodeApi
{
public:
    JoinCodeApi() = delete;

    /// The code in a typed text or a link: the 8 or 9 characters after a
    /// final "join/" or "/j/" when the text ends so, else the whole text,
    /// with everything but letters and digits dropped and letters in upper
    /// case. Nothing unless exactly 8 remain. Never fails.
    static std::optional<QString> parse(const QString &text);
};
