#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

/// An entry of a reading's "pending_before" of the wrong shape.
class PendingReadingShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// An earlier reading of the group that the member has not attended yet
/// (also used for the current reading when the two are confirmed together).
struct PendingReadingItem
{
    QString type = QStringLiteral("daily"); ///< "daily" or "kata_pengantar"
    qint64 id = 0;
    QString label;
    std::optional<QString> menuText;
    bool hasOpened = false;
    QString icon = QStringLiteral("\U0001F4D6");

    /// Throws `PendingReadingShapeError` when a known key holds a value of
    /// the wrong type; absent keys take the defaults above.
    static PendingReadingItem fromJson(const QJsonObject &json);

    bool isIntroduction() const { return type == QLatin1String("kata_pengantar"); }
    /// The trimmed menu text when it is not empty, else the label.
    QString displayName() const;
    /// The item's line in the chat text of an attendance.
    QString chatLine() const;
    /// One entry of "confirmed_reading_ids".
    QJsonObject toConfirmationJson() const;
    /// The item for QML: type, id, label, name, icon, hasOpened.
    QVariantMap toVariantMap() const;
};

namespace attendance {

/// The completion of the group's plan that an attendance reply announces.
struct Completion
{
    QString groupName;
    std::optional<QString> lastMenuText;
    int khatamCount = 1;
};

/// The reply's "completion" when the body is an object that holds one.
std::optional<Completion> completionOf(const QJsonValue &replyBody);

/// The message that ends the chat text of an attendance finishing the plan.
QString khatamChatMessage(int count, const std::optional<QString> &lastMenuText);

/// The map {"open_reading": {"type", "id"}} with which the reading screen
/// asks its caller to open another reading.
QVariantMap openReadingRequest(const PendingReadingItem &item);

/// What the chat text of an attendance is made of.
struct ChatTextInput
{
    bool introduction = false;
    bool overdue = false;
    QString emoji;
    /// The screen's title ("Hari ke-3", an introduction's title).
    QString title;
    /// The reading's trimmed "menu_text", or "Kata Pengantar" when empty.
    QString menuText;
    /// The reading's trimmed "title" (introductions).
    QString readingTitle;
};

/// The one-reading text: "SELESAI …" or, for an overdue day, "TERTINGGAL …".
QString singleReadingText(const ChatTextInput &input);
/// The catch-up text: "TERTINGGAL", the earlier readings' lines, "SELESAI"
/// (not for an overdue reading) and the current reading's line.
QString catchUpText(const QList<PendingReadingItem> &pending, const PendingReadingItem &current, bool overdue);

} // namespace attendance
