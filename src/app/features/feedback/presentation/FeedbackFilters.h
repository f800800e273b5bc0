#pragma once

#include "features/feedback/data/FeedbackApi.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// Reading rules of a thread's keys shared by the feedback screens.
namespace FeedbackFields {
/// Exactly JSON true; anything else, a missing key included, is false.
bool isTrue(const QVariantMap &item, const QString &key);
/// A number's whole part; 0 when absent or not a number.
int count(const QVariantMap &item, const QString &key);
/// The text of a key, or nothing when absent or null.
std::optional<QString> text(const QVariantMap &item, const QString &key);
/// The sender's "name" when the thread has a "user" object.
std::optional<QString> senderName(const QVariantMap &item);
bool hasSender(const QVariantMap &item);
/// An ISO-8601 value in local time: with "Z" or an offset converted, without
/// one taken as local. Nothing when it does not parse.
std::optional<QDateTime> localTime(const QVariant &value);
/// "d MMM yyyy, HH.mm" in Indonesian; empty when the value does not parse.
QString dateTimeText(const QVariant &value);
} // namespace FeedbackFields

/// The filters of the feedback list. Scope: "all", "mine" (sent to the
/// service; admins only); status: "all", "open", "closed"; reply: "all",
/// "replied", "waiting"; the first and last day of the sending date, both
/// included.
struct FeedbackFilters
{
    QString scope = QStringLiteral("all");
    QString status = QStringLiteral("all");
    QString reply = QStringLiteral("all");
    std::optional<QDate> from;
    std::optional<QDate> to;

    /// Groups away from their default, 0 to 4 (the two dates count once).
    int activeCount() const;
    /// Whether a thread stays visible under these filters and a search text:
    /// the trimmed, lower-cased query must occur in the title, description
    /// and sender's name joined by single spaces; then status, reply and the
    /// sending day must pass. The scope plays no part here.
    bool accepts(const FeedbackItem &item, const QString &query) const;
    /// The chips of the filters in force, in order: maps of "key" ("scope",
    /// "status", "reply", "dates") and "label". The scope chip only for admins.
    QVariantList summaryChips(bool isAdmin) const;
    /// Sets the filter behind a chip back to its default.
    void clear(const QString &chipKey);

    bool operator==(const FeedbackFilters &other) const = default;
};

/// The filter sheet's working copy: edited freely, applied only by
/// `FeedbackListScreenState::applyFilters`. Dates travel as "yyyy-MM-dd",
/// empty while not set.
class FeedbackFilterDraft : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY changed)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString reply READ reply WRITE setReply NOTIFY changed)
    Q_PROPERTY(QString from READ from WRITE setFrom NOTIFY changed)
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY changed)
public:
    explicit FeedbackFilterDraft(QObject *parent = nullptr);

    const FeedbackFilters &filters() const { return m_filters; }
    void setFilters(const FeedbackFilters &filters);

    QString scope() const { return m_filters.scope; }
    void setScope(const QString &scope);
    QString status() const { return m_filters.status; }
    void setStatus(const QString &status);
    QString reply() const { return m_filters.reply; }
    void setReply(const QString &reply);
    QString from() const;
    void setFrom(const QString &isoDate);
    QString to() const;
    void setTo(const QString &isoDate);

    /// "Reset": every value back to its default, nothing applied.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    FeedbackFilters m_filters;
};
