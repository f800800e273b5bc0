/*
 * Turns group replies held as QVariant maps into the reading entries, order, counts, dates and
 * labels of a group's pages. buildReadingEntries merges introductions and daily readings into one
 * sorted list of maps; shownOrder, unopenedCount and scheduledDate then work on such entries,
 * using days counted from the start date. Day 1 is the start date itself, and an introduction
 * carries its days_before negated as its day. The remaining functions convert between endless page
 * numbers and four tabs, or prepare mentions and avatars. No state is shared, so callers pass in
 * today's date and the group.
 */
#include "GroupDetailRecords.h"

#include "core/utils/IndonesianDates.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMetaType>

#include <algorithm>

namespace group_detail {

namespace {

// Stands in for a day that is absent, both as grouping key and as sort value, so those entries
// come after ordinary days.
constexpr int kMissingDay = 9999;

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList;
}

bool isTrue(const QVariant &value)
{
    // The type test is needed because toBool alone would also accept a 1 or the text "true".
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool isPresent(const QVariant &value)
{
    // A missing key gives an invalid variant and a JSON null gives a null one; both count as
    // absent.
    return value.isValid() && !value.isNull();
}

void addUserFields(QVariantMap &item)
{
    const QVariant user = item.value(QStringLiteral("user"));
    if (!isPresent(user))
        return;
    const QVariantMap map = user.toMap();
    item.insert(QStringLiteral("user_name"), map.value(QStringLiteral("name")));
    item.insert(QStringLiteral("user_profile_picture"), map.value(QStringLiteral("profile_picture")));
}

/// The entry's parts, or the entry itself when it has none.
QVariantList partsOrSelf(const QVariantMap &entry)
{
    const QVariantList parts = entry.value(QStringLiteral("parts")).toList();
    // Because the result is never empty, callers may take first() without a check, and entries
    // that were not merged work the same way.
    return parts.isEmpty() ? QVariantList { entry } : parts;
}

int daysBefore(const QVariantMap &entry)
{
    // An absent or unreadable value counts as 1, the day before the start.
    return int(numericId(entry.value(QStringLiteral("days_before"))).value_or(1));
}

} // namespace

std::optional<qint64> numericId(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Casting NaN or infinity to an integer is undefined behaviour, so they are turned away
        // first.
        if (!qIsFinite(number))
            return std::nullopt;
        // The fraction is cut, so 3.9 gives 3; intList filters fractions out itself before calling
        // this.
        return qint64(number);
    }
    case QMetaType::QString: {
        bool ok = false;
        // The text " 12 " gives 12, while "3.5" and an empty text give nothing.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString textOf(const QVariant &value)
{
    if (!isPresent(value))
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // A whole number stored as a double must read "12", so that ids compare equal and lookup
        // keys such as "daily:12" match.
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
    }
    return value.toString();
}

QVariantMap normalizeHistoryItem(const QVariantMap &item)
{
    QVariantMap copy = item;
    addUserFields(copy);
    const QVariant replyTo = copy.value(QStringLiteral("reply_to"));
    if (isMap(replyTo)) {
        // toMap returns a copy, so the changed reply has to be put back under its key.
        QVariantMap reply = replyTo.toMap();
        addUserFields(reply);
        copy.insert(QStringLiteral("reply_to"), reply);
    }
    return copy;
}

QList<qint64> intList(const QVariant &value)
{
    QList<qint64> numbers;
    if (!isList(value))
        return numbers;
    for (const QVariant &element : value.toList()) {
        // Whole numbers and texts that read as one; fractions and words are dropped.
        if (element.typeId() == QMetaType::Double && element.toDouble() != double(qint64(element.toDouble())))
            continue;
        if (const std::optional<qint64> number = numericId(element))
            numbers.append(*number);
    }
    // The list is ascending and keeps duplicates: 3, "1", 2.5 and "x" give 1 and 3.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QStringList mentionedUserIds(const QVariantMap &item)
{
    QStringList ids;
    const QVariant mentions = item.value(QStringLiteral("mentions"));
    if (!isList(mentions))
        return ids;
    for (const QVariant &mention : mentions.toList()) {
        // A mention that is not a map reads as an empty map, and is then skipped for lack of an
        // id.
        const QVariant userId = mention.toMap().value(QStringLiteral("user_id"));
        if (isPresent(userId))
            ids.append(textOf(userId));
    }
    return ids;
}

QStringList mentionedNames(const QVariantMap &item)
{
    QStringList names;
    const QVariant mentions = item.value(QStringLiteral("mentions"));
    if (!isList(mentions))
        return names;
    for (const QVariant &mention : mentions.toList()) {
        const QVariant name = mention.toMap().value(QStringLiteral("user")).toMap().value(QStringLiteral("name"));
        if (isPresent(name))
            names.append(name.toString());
    }
    return names;
}

bool isIntroduction(const QVariantMap &entry)
{
    return isTrue(entry.value(QStringLiteral("is_kata_pengantar")));
}

int entryDay(const QVariantMap &entry, int fallback)
{
    const QVariant day = entry.value(QStringLiteral("day"));
    if (!isPresent(day))
        return fallback;
    // A day that is present but unreadable takes the fallback too. Sorting passes kMissingDay,
    // while titles, dates and visibility pass 1.
    return int(numericId(day).value_or(fallback));
}

bool anyPartHas(const QVariantMap &entry, const QString &key)
{
    const QVariantList parts = partsOrSelf(entry);
    return std::any_of(parts.cbegin(), parts.cend(), [&key](const QVariant &part) {
        return isPresent(part.toMap().value(key));
    });
}

QList<QVariantMap> buildReadingEntries(const QVariantMap &reply)
{
    QList<QVariantMap> entries;
    const QVariantList introductions = reply.value(QStringLiteral("kata_pengantars")).toList();
    for (int i = 0; i < introductions.size(); ++i) {
        const QVariantMap element = introductions.at(i).toMap();
        const int before = daysBefore(element);
        // Gives an introduction the same keys as a merged day, so later code can treat both alike.
        // With days_before 3 its day is -3, which sorts ahead of day 1; order keeps introductions
        // of the same day in reply order.
        QVariantMap entry {
            { QStringLiteral("is_kata_pengantar"), true },
            { QStringLiteral("id"), element.value(QStringLiteral("id")) },
            { QStringLiteral("title"), element.value(QStringLiteral("title")) },
            { QStringLiteral("icon"), element.value(QStringLiteral("icon")) },
            { QStringLiteral("days_before"), before },
            { QStringLiteral("has_prologue"), true },
            { QStringLiteral("menu_text"), QString() },
            { QStringLiteral("day"), -before },
            { QStringLiteral("order"), i },
            { QStringLiteral("parts"), QVariantList { element } },
        };
        entries.append(entry);
    }

    // Readings grouped by day, in the order each day first appears.
    QStringList dayKeys;
    // The hash has no order of its own, so dayKeys remembers it. Keys are texts, which puts a day
    // sent as 2 and one sent as "2" in the same group.
    QHash<QString, QVariantList> byDay;
    for (const QVariant &value : reply.value(QStringLiteral("data")).toList()) {
        const QVariant day = value.toMap().value(QStringLiteral("day"));
        const QString key = isPresent(day) ? textOf(day) : QString::number(kMissingDay);
        if (!byDay.contains(key))
            dayKeys.append(key);
        byDay[key].append(value);
    }
    for (const QString &key : std::as_const(dayKeys)) {
        const QVariantList parts = byDay.value(key);
        // The first reading of the day supplies the entry's fields, including its id; later ones
        // add only their menu text and prologue flag. A group exists only once a reading was
        // added, so first() has an element.
        QVariantMap entry = parts.first().toMap();
        QString menuText = entry.value(QStringLiteral("menu_text")).toString().trimmed();
        bool hasPrologue = isTrue(entry.value(QStringLiteral("has_prologue")));
        for (int i = 1; i < parts.size(); ++i) {
            const QVariantMap part = parts.at(i).toMap();
            const QString text = part.value(QStringLiteral("menu_text")).toString().trimmed();
            // Empty texts leave no blank line: "Kejadian 1", "" and "Mazmur 2" join into two
            // lines.
            if (!text.isEmpty())
                menuText = menuText.isEmpty() ? text : menuText + QLatin1Char('\n') + text;
            hasPrologue = hasPrologue || isTrue(part.value(QStringLiteral("has_prologue")));
        }
        entry.insert(QStringLiteral("parts"), parts);
        entry.insert(QStringLiteral("menu_text"), menuText);
        if (hasPrologue)
            entry.insert(QStringLiteral("has_prologue"), true);
        entries.append(entry);
    }

    // Entries equal in day and order keep the sequence in which they were built, introductions
    // first.
    std::stable_sort(entries.begin(), entries.end(), [](const QVariantMap &a, const QVariantMap &b) {
        const int dayA = entryDay(a, kMissingDay);
        const int dayB = entryDay(b, kMissingDay);
        if (dayA != dayB)
            return dayA < dayB;
        return numericId(a.value(QStringLiteral("order"))).value_or(0)
                < numericId(b.value(QStringLiteral("order"))).value_or(0);
    });

    const QVariant pending = reply.value(QStringLiteral("pending_before"));
    if (isMap(pending)) {
        const QVariantMap lists = pending.toMap();
        for (QVariantMap &entry : entries) {
            // The lookup uses the first part's id, so a merged day finds its list under its first
            // reading only. This also works for introductions, whose single part is the original
            // element.
            const QVariantMap first = partsOrSelf(entry).first().toMap();
            const QString key = (isIntroduction(entry) ? QStringLiteral("kata_pengantar:") : QStringLiteral("daily:"))
                    + textOf(first.value(QStringLiteral("id")));
            const QVariant list = lists.value(key);
            if (isList(list))
                entry.insert(QStringLiteral("pending_before"), list.toList());
        }
    }
    return entries;
}

QString readingTitle(const QVariantMap &entry)
{
    if (isIntroduction(entry)) {
        const QString title = entry.value(QStringLiteral("title")).toString().trimmed();
        return title.isEmpty() ? QStringLiteral("Kata Pengantar") : title;
    }
    return QStringLiteral("Hari ke-") + QString::number(entryDay(entry, 1));
}

std::optional<QDate> localStartDate(const QVariantMap &group)
{
    const QVariant start = group.value(QStringLiteral("start_date"));
    if (!isPresent(start))
        return std::nullopt;
    const std::optional<QDateTime> moment = parseIsoDateTime(start.toString());
    // Three outcomes matter to callers: nothing when no start date is given, an invalid date when
    // it cannot be read, and a valid date otherwise.
    return moment ? moment->date() : QDate();
}

int daysSinceStart(const QDate &start, const QDate &today)
{
    // Negative before the start; an unreadable start counts as the start day itself.
    return start.isValid() ? int(start.daysTo(today)) : 0;
}

bool isVisible(const QVariantMap &entry, std::optional<int> days)
{
    // Without a day count there is no schedule to hold entries back.
    if (!days)
        return true;
    if (isIntroduction(entry))
        return *days >= -daysBefore(entry);
    // Day 3 appears once two days have passed. At -1, the day before the start, an introduction
    // with days_before 1 already shows but day 1 does not, as -1 is less than 0.
    return *days >= entryDay(entry, 1) - 1;
}

QList<int> shownOrder(const QList<QVariantMap> &entries, std::optional<int> days)
{
    // Holds positions in entries, not copies, so the result fits only the list it was made from.
    QList<int> order;
    for (int i = 0; i < entries.size(); ++i) {
        if (isVisible(entries.at(i), days))
            order.append(i);
    }
    std::stable_sort(order.begin(), order.end(), [&entries](int a, int b) {
        const bool attendedA = isAttended(entries.at(a));
        const bool attendedB = isAttended(entries.at(b));
        if (attendedA != attendedB)
            return !attendedA;
        const int dayA = entryDay(entries.at(a), kMissingDay);
        const int dayB = entryDay(entries.at(b), kMissingDay);
        // Entries not attended come first in ascending day order, attended ones after them in
        // descending order. With days 1 and 3 attended out of 1 to 4, the order is 2, 4, 3, 1.
        return attendedA ? dayA > dayB : dayA < dayB;
    });
    return order;
}

int unopenedCount(const QList<QVariantMap> &entries, const QVariantMap &group, const QDate &today)
{
    std::optional<int> days;
    if (const std::optional<QDate> start = localStartDate(group)) {
        QDate end = today;
        const QVariant leftAt = group.value(QStringLiteral("left_at"));
        if (isPresent(leftAt)) {
            // For someone who left, the count stops at the leaving date, so readings due later are
            // not included. An unreadable date leaves today as the end.
            if (const std::optional<QDateTime> left = parseIsoDateTime(leftAt.toString()))
                end = left->date();
        }
        days = daysSinceStart(*start, end);
    }
    return int(std::count_if(entries.cbegin(), entries.cend(), [days](const QVariantMap &entry) {
        return isVisible(entry, days) && !isOpened(entry);
    }));
}

std::optional<QDate> scheduledDate(const QVariantMap &entry, const QVariantMap &group)
{
    const std::optional<QDate> start = localStartDate(group);
    // Here a missing and an unreadable start both mean no date, unlike in unopenedCount.
    if (!start || !start->isValid())
        return std::nullopt;
    if (isIntroduction(entry))
        return start->addDays(-daysBefore(entry));
    // With a start on 5 January, day 3 falls on 7 January, and an introduction with days_before 2
    // on 3 January.
    return start->addDays(entryDay(entry, 1) - 1);
}

QString titleDayLabel(const QVariantMap &group, const QDate &today)
{
    const QVariant start = group.value(QStringLiteral("start_date"));
    if (!isPresent(start))
        return {};
    const QString text = start.toString().trimmed();
    // Ten characters can be a plain date; anything else, or a failed read, goes to the date-time
    // form below.
    QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODateWithMs).date();
    const std::optional<int> day = groupDayNumber(date, today);
    return day ? QStringLiteral("Hari ke-") + QString::number(*day) : QString();
}

int tabOfPage(int page)
{
    static constexpr int tabs[4] = { Readings, Settings, Recap, Chat };
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: page -1 gives -1, then 3, the last tab in the table.
    return tabs[((page % 4) + 4) % 4];
}

int targetPage(int current, int tab)
{
    static constexpr int residues[4] = { 0, 3, 1, 2 };
    // residues gives each tab's position within a block of four pages, and must stay in step with
    // the table in tabOfPage. The difference lies between -3 and 3.
    int distance = residues[((tab % 4) + 4) % 4] - ((current % 4) + 4) % 4;
    // Three steps one way equal one step the other way round the ring. From page 4 to tab 1 the
    // distance 3 becomes -1 and leads to page 3; from page 7 to tab 0, -3 becomes 1 and leads to
    // page 8.
    if (distance == 3)
        distance = -1;
    else if (distance == -3)
        distance = 1;
    return current + distance;
}

QString avatarUrl(const QString &picture, const QString &apiBaseUrl)
{
    if (picture.isEmpty())
        return {};
    // A picture that is already a full web address needs no base in front.
    if (picture.startsWith(QLatin1String("http")))
        return picture;
    QString root = apiBaseUrl;
    const qsizetype at = root.indexOf(QLatin1String("/api/v1"));
    // Removes the seven characters of "/api/v1", since the storage path is built without that
    // part; a base lacking it is used whole.
    if (at >= 0)
        root.remove(at, 7);
    return root + QStringLiteral("/storage/") + picture;
}

QString avatarInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // The first character, a surrogate pair kept whole.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // Upper-casing comes after the cut and can lengthen the result, as with "ß", which becomes
    // "SS".
    return name.left(length).toUpper();
}

} // namespace group_detail
