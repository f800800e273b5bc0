#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/// One join code parked until somebody signs in: a join link that arrives
/// while no session is stored leaves its code here, replacing any earlier
/// one, and the dashboard opens it after its first frame. Process-wide.
class PendingJoinCode
{
public:
    PendingJoinCode() = delete;

    static std::optional<QString> code();
    static void setCode(const QString &code);
    static void clear();

    /// When a code is parked: clears the slot and opens the preview of that
    /// code on top of the current pages. True when a preview was opened.
    static bool openIfAny();

    /// The preview of a join code (`code`, the 8-character code).
    static QUrl detailPageUrl();
};
