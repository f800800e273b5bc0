/*
 * Reads loosely typed thread maps by fixed rules and decides which threads the feedback list
 * shows. FeedbackFields turns a key into a flag, number, text or local time, falling back to a
 * neutral value when the content has an unsuitable type. FeedbackFilters::accepts builds on these
 * readers, while summaryChips and clear share the same chip keys, so removing a chip resets the
 * filter that produced it. FeedbackFilterDraft holds a separate copy of the filters, and its
 * single-value setters emit changed() only when a value differs.
 */
#include "FeedbackFilters.h"

#include "core/utils/IndonesianDates.h"

#include <QJsonValue>
#include <QTimeZone>

#include <cmath>

namespace FeedbackFields {

bool isTrue(const QVariantMap &item, const QString &key)
{
    const QVariant value = item.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// A number sent as a string is refused: ok stays false and the result is 0. Otherwise the fraction
// is dropped towards zero, so 3.9 gives 3 and -3.9 gives -3.
int count(const QVariantMap &item, const QString &key)
{
    const QVariant value = item.value(key);
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? 0.0 : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    return int(std::trunc(number));
}

// Maps and lists count as no text, while a plain number is converted, so 5 gives "5".
std::optional<QString> text(const QVariantMap &item, const QString &key)
{
    const QVariant value = item.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return std::nullopt;
    return value.toString();
}

bool hasSender(const QVariantMap &item)
{
    return item.value(QStringLiteral("user")).typeId() == QMetaType::QVariantMap;
}

std::optional<QString> senderName(const QVariantMap &item)
{
    if (!hasSender(item))
        return std::nullopt;
    return text(item.value(QStringLiteral("user")).toMap(), QStringLiteral("name"));
}

// Converts to local time so that callers work with the user's own calendar day: at UTC+7, 20:00Z
// on the 1st becomes 03:00 on the 2nd.
std::optional<QDateTime> localTime(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

QString dateTimeText(const QVariant &value)
{
    const std::optional<QDateTime> time = localTime(value);
    if (!time)
        return {};
    return formatShortDate(time->date()) + QStringLiteral(", ") + time->toString(QStringLiteral("HH.mm"));
}

} // namespace FeedbackFields

int FeedbackFilters::activeCount() const
{
    int active = 0;
    if (scope != QLatin1String("all"))
        ++active;
    if (status != QLatin1String("all"))
        ++active;
    if (reply != QLatin1String("all"))
        ++active;
    if (from || to)
        ++active;
    return active;
}

bool FeedbackFilters::accepts(const FeedbackItem &item, const QString &query) const
{
    using namespace FeedbackFields;
    // A query of spaces alone trims to nothing, and the text test is then skipped.
    const QString needle = query.trimmed().toLower();
    if (!needle.isEmpty()) {
        QStringList texts;
        for (const std::optional<QString> &part :
             { text(item, QStringLiteral("title")), text(item, QStringLiteral("description")), senderName(item) }) {
            if (part)
                texts.append(*part);
        }
        // Absent parts were left out, so they add no stray spaces to the join. A query can match
        // across a boundary: title "Menu" and description "Lambat" become "menu lambat", which "nu
        // la" finds.
        if (!texts.join(QLatin1Char(' ')).toLower().contains(needle))
            return false;
    }
    // A missing or non-boolean flag reads as false, so such a thread counts as open here and as
    // waiting in the reply test below.
    const bool closed = isTrue(item, QStringLiteral("is_closed"));
    if (status == QLatin1String("open") && closed)
        return false;
    if (status == QLatin1String("closed") && !closed)
        return false;
    const bool replied = isTrue(item, QStringLiteral("has_admin_reply"));
    if (reply == QLatin1String("replied") && !replied)
        return false;
    if (reply == QLatin1String("waiting") && replied)
        return false;
    if (from || to) {
        // Once either end is set, a thread whose sending time does not parse is hidden, because it
        // has no day to compare.
        const std::optional<QDateTime> sent = localTime(item.value(QStringLiteral("created_at")));
        if (!sent)
            return false;
        // Comparing days instead of times keeps both ends inclusive: with both set to the 5th, a
        // thread sent at 23.59 that day still passes.
        const QDate day = sent->date();
        if (from && day < *from)
            return false;
        if (to && day > *to)
            return false;
    }
    return true;
}

QVariantList FeedbackFilters::summaryChips(bool isAdmin) const
{
    const auto chip = [](const QString &key, const QString &label) {
        return QVariantMap { { QStringLiteral("key"), key }, { QStringLiteral("label"), label } };
    };
    QVariantList chips;
    // Other roles get no scope chip, since their list is requested as "mine" whatever this field
    // holds.
    if (isAdmin && scope == QLatin1String("mine"))
        chips.append(chip(QStringLiteral("scope"), QStringLiteral("Milik Saya")));
    if (status != QLatin1String("all"))
        chips.append(chip(QStringLiteral("status"),
                          status == QLatin1String("open") ? QStringLiteral("Terbuka") : QStringLiteral("Ditutup")));
    if (reply != QLatin1String("all"))
        chips.append(chip(QStringLiteral("reply"), reply == QLatin1String("replied") ? QStringLiteral("Sudah Ditanggapi")
                                                                                      : QStringLiteral("Belum Ditanggapi")));
    // One chip covers both ends. An end that is not set shows as an ellipsis, so a range with only
    // a first day reads as that day, a dash and the ellipsis.
    if (from || to) {
        const QString unset = QStringLiteral("\u2026");
        chips.append(chip(QStringLiteral("dates"), (from ? formatShortDate(*from) : unset) + QStringLiteral(" \u2013 ")
                                                           + (to ? formatShortDate(*to) : unset)));
    }
    return chips;
}

// The keys must match those built in summaryChips; a key outside these four changes nothing.
void FeedbackFilters::clear(const QString &chipKey)
{
    if (chipKey == QLatin1String("scope"))
        scope = QStringLiteral("all");
    else if (chipKey == QLatin1String("status"))
        status = QStringLiteral("all");
    else if (chipKey == QLatin1String("reply"))
        reply = QStringLiteral("all");
    else if (chipKey == QLatin1String("dates"))
        from.reset(), to.reset();
}

FeedbackFilterDraft::FeedbackFilterDraft(QObject *parent)
    : QObject(parent)
{
}

// Emits even when the new filters equal the old ones, unlike the setters for single values.
void FeedbackFilterDraft::setFilters(const FeedbackFilters &filters)
{
    m_filters = filters;
    Q_EMIT changed();
}

namespace {

// Reports whether the field really changed, so that a setter emits changed() only then and a
// two-way binding does not keep triggering itself.
template<typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// An empty or malformed string gives no date, which is how a chosen day is removed again.
std::optional<QDate> dayOf(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString isoOf(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

} // namespace

void FeedbackFilterDraft::setScope(const QString &scope)
{
    if (assign(m_filters.scope, scope))
        Q_EMIT changed();
}

void FeedbackFilterDraft::setStatus(const QString &status)
{
    if (assign(m_filters.status, status))
        Q_EMIT changed();
}

void FeedbackFilterDraft::setReply(const QString &reply)
{
    if (assign(m_filters.reply, reply))
        Q_EMIT changed();
}

QString FeedbackFilterDraft::from() const
{
    return isoOf(m_filters.from);
}

void FeedbackFilterDraft::setFrom(const QString &isoDate)
{
    if (assign(m_filters.from, dayOf(isoDate)))
        Q_EMIT changed();
}

QString FeedbackFilterDraft::to() const
{
    return isoOf(m_filters.to);
}

void FeedbackFilterDraft::setTo(const QString &isoDate)
{
    if (assign(m_filters.to, dayOf(isoDate)))
        Q_EMIT changed();
}

// Goes through setFilters, so listeners get a single changed() for all five values.
void FeedbackFilterDraft::reset()
{
    setFilters(FeedbackFilters {});
}
