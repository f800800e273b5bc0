#include "DashboardGroupRules.h"

#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QTimeZone>

#include <cmath>

namespace DashboardGroupRules {

namespace {

/// "start_date" as given; nothing when absent or null.
std::optional<QVariant> startValue(const QVariantMap &group)
{
    const auto it = group.constFind(QStringLiteral("start_date"));
    if (it == group.cend() || !it->isValid() || it->isNull())
        return std::nullopt;
    return *it;
}

/// A whole number, or `fallback` when the key is absent or null; nothing
/// for any other value.
std::optional<qint64> wholeNumber(const QJsonObject &object, const QString &key, qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number)
        return std::nullopt;
    return qint64(number);
}

bool opened(const QJsonObject &entry)
{
    const QJsonValue value = entry.value(QLatin1String("opened_at"));
    return !value.isUndefined() && !value.isNull();
}

} // namespace

std::optional<int> dayIndex(const QVariantMap &group, const QDate &today)
{
    const std::optional<QVariant> start = startValue(group);
    if (!start)
        return std::nullopt;
    const std::optional<QDateTime> moment = start->typeId() == QMetaType::QString
            ? parseIsoDateTime(start->toString())
            : std::nullopt;
    if (!moment)
        return 0;
    return int(moment->date().daysTo(today));
}

std::optional<int> unreadReadings(const QJsonObject &plan, const std::optional<int> &dayIndex)
{
    int count = 0;
    for (const QJsonValue &value : plan.value(QLatin1String("kata_pengantars")).toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject introduction = value.toObject();
        const std::optional<qint64> daysBefore = wholeNumber(introduction, QStringLiteral("days_before"), 1);
        if (!daysBefore)
            return std::nullopt;
        if (dayIndex && *dayIndex < -*daysBefore)
            continue;
        if (!opened(introduction))
            ++count;
    }

    QSet<qint64> visibleDays;
    QSet<qint64> openedDays;
    for (const QJsonValue &value : plan.value(QLatin1String("data")).toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject reading = value.toObject();
        const std::optional<qint64> day = wholeNumber(reading, QStringLiteral("day"), 9999);
        if (!day)
            return std::nullopt;
        if (dayIndex && *dayIndex < *day - 1)
            continue;
        visibleDays.insert(*day);
        if (opened(reading))
            openedDays.insert(*day);
    }
    return count + int(visibleDays.size() - (visibleDays & openedDays).size());
}

QString dayLabel(const QVariantMap &group, const QDate &today)
{
    const std::optional<QVariant> start = startValue(group);
    if (!start || start->typeId() != QMetaType::QString)
        return {};
    const QString text = start->toString().trimmed();
    QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (!date.isValid()) {
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            return {};
        // A time with "Z" or an offset stands for its UTC date; one without
        // either for the date written.
        date = moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toUTC().date();
    }
    const std::optional<int> day = groupDayNumber(date, today);
    return day ? QStringLiteral("Hari ke-%1").arg(*day) : QString();
}

bool isOwner(const QVariantMap &group)
{
    const QJsonValue value = QJsonValue::fromVariant(group.value(QStringLiteral("is_owner")));
    return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1);
}

qint64 chatCount(const QVariantMap &group)
{
    return jsonInteger(QJsonValue::fromVariant(group.value(QStringLiteral("unread_chat_count")))).value_or(0);
}

} // namespace DashboardGroupRules
