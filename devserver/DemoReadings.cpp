#include "DemoReadings.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

struct Passage
{
    const char *osis;    // the book's OSIS name in the scripture module
    const char *name;    // the book's Indonesian name
    int chapter;
    int firstVerse;
    int lastVerse;
};

// One entry a day; a day with two passages has them in a row with the same day.
struct PlanEntry
{
    int day;
    Passage passage;
    bool prologue;
};

const PlanEntry kPlan[] = {
    { 1, { "Matt", "Matius", 5, 1, 12 }, true },
    { 2, { "Matt", "Matius", 5, 13, 16 }, false },
    { 3, { "Ps", "Mazmur", 1, 1, 6 }, true },
    { 3, { "Prov", "Amsal", 1, 1, 7 }, true },
    { 4, { "Matt", "Matius", 6, 5, 15 }, true },
    { 5, { "Matt", "Matius", 6, 25, 34 }, false },
    { 6, { "Ps", "Mazmur", 23, 1, 6 }, false },
    { 7, { "Matt", "Matius", 7, 7, 12 }, false },
    { 8, { "John", "Yohanes", 1, 1, 18 }, true },
    { 9, { "John", "Yohanes", 3, 1, 21 }, false },
    { 10, { "John", "Yohanes", 15, 1, 17 }, false },
    { 10, { "Ps", "Mazmur", 121, 1, 8 }, false },
    { 11, { "Rom", "Roma", 8, 28, 39 }, false },
    { 12, { "Rom", "Roma", 12, 1, 21 }, true },
    { 13, { "1Cor", "1 Korintus", 13, 1, 13 }, false },
    { 14, { "Phil", "Filipi", 4, 4, 13 }, false },
    { 15, { "Luke", "Lukas", 15, 11, 32 }, false },
    { 16, { "Acts", "Kisah Para Rasul", 2, 1, 21 }, false },
    { 17, { "Jas", "Yakobus", 1, 2, 18 }, false },
    { 18, { "Eph", "Efesus", 6, 10, 20 }, false },
    { 19, { "Ps", "Mazmur", 46, 1, 11 }, false },
    { 20, { "Rev", "Wahyu", 21, 1, 7 }, true },
};

/// How many entries of the plan a group follows: group 2 keeps a short
/// three-day plan, so that a member finishes it in a few readings.
int planSize(int groupId)
{
    return groupId == 2 ? 4 : int(std::size(kPlan));
}

QString menuText(const Passage &passage);

/// A prologue in the stored rich-text format: bold, italic, underline and
/// coloured spans, line breaks as "\n".
QString prologueText(const PlanEntry &entry)
{
    return QStringLiteral("<b>Renungan hari ke-%1</b>\n"
                          "Bacalah <i>%2</i> perlahan dan catat <u>satu ayat</u> yang menyapa Anda hari ini.\n"
                          "<span style=\"color:#C62828\">Doa:</span> <i>Tuhan, bukalah hati kami untuk firman-Mu.</i>")
            .arg(entry.day)
            .arg(menuText(entry.passage));
}

QString menuText(const Passage &passage)
{
    return QStringLiteral("%1 %2:%3-%4").arg(QString::fromUtf8(passage.name)).arg(passage.chapter)
            .arg(passage.firstVerse).arg(passage.lastVerse);
}

/// The verse ids of the passage in version 1; 0 when the module lacks the book.
std::pair<int, int> verseRange(ScriptureLibrary &scripture, const Passage &passage)
{
    for (const ScriptureLibrary::Book &book : scripture.books(1)) {
        if (book.osisName == QLatin1String(passage.osis)) {
            return { ScriptureLibrary::verseId(1, book.place, passage.chapter, passage.firstVerse),
                     ScriptureLibrary::verseId(1, book.place, passage.chapter, passage.lastVerse) };
        }
    }
    return { 0, 0 };
}

QJsonValue timeOrNull(const QDateTime &moment)
{
    return moment.isValid() ? QJsonValue(moment.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

int dailyId(int groupId, int index)
{
    return groupId * 1000 + index + 1;
}

int introductionId(int groupId, int index)
{
    return groupId * 10 + index + 1;
}

} // namespace

DemoReadings::Marks &DemoReadings::marksOf(int groupId, int userId, const QDate &start)
{
    const QPair<int, int> key { groupId, userId };
    auto it = m_marks.find(key);
    if (it != m_marks.end())
        return *it;
    Marks marks;
    const QDate today = QDate::currentDate();
    if (start.isValid()) {
        // Days before yesterday: mostly attended; a few left open or unopened.
        for (int i = 0; i < planSize(groupId); ++i) {
            const QDate date = start.addDays(kPlan[i].day - 1);
            if (date >= today.addDays(-1))
                continue;
            Progress progress;
            const QDateTime morning = date.startOfDay().addSecs(7 * 3600);
            if ((kPlan[i].day + userId) % 5 != 0) {
                progress.openedAt = morning;
                progress.attendedAt = morning.addSecs(1200);
            } else if (kPlan[i].day % 2 == 0) {
                progress.openedAt = morning;
            }
            marks.insert(QStringLiteral("daily:%1").arg(dailyId(groupId, i)), progress);
        }
        if (start < today.addDays(-3)) {
            const QDateTime before = start.addDays(-2).startOfDay().addSecs(19 * 3600);
            marks.insert(QStringLiteral("kata_pengantar:%1").arg(introductionId(groupId, 0)), { before, before.addSecs(900) });
        }
    }
    return *m_marks.insert(key, marks);
}

QJsonObject DemoReadings::list(const DemoStore &store, ScriptureLibrary &scripture, int groupId, int userId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    const QDate start = group ? group->startDate : QDate();
    Marks &marks = marksOf(groupId, userId, start);
    const QDate today = QDate::currentDate();

    QJsonArray introductions;
    const struct
    {
        const char *title;
        const char *icon;
        int daysBefore;
        const char *content;
    } kIntroductions[] = {
        { "Pengantar Rencana Baca", "", 3,
          "<b>Selamat datang</b> di rencana baca bersama. Bacalah bagian setiap hari lalu tekan <i>Absen</i>." },
        { "", "\U0001F64F", 1, "Mari mulai dengan <span style=\"color:#1A2B4C\">doa</span> bersama sebelum membaca." },
    };
    for (int i = 0; i < 2; ++i) {
        const QString key = QStringLiteral("kata_pengantar:%1").arg(introductionId(groupId, i));
        const Progress progress = marks.value(key);
        introductions.append(QJsonObject {
                { QStringLiteral("id"), introductionId(groupId, i) },
                { QStringLiteral("title"), QString::fromUtf8(kIntroductions[i].title) },
                { QStringLiteral("icon"), QString::fromUtf8(kIntroductions[i].icon) },
                { QStringLiteral("days_before"), kIntroductions[i].daysBefore },
                { QStringLiteral("content"), QString::fromUtf8(kIntroductions[i].content) },
                { QStringLiteral("prologue_text"), QString::fromUtf8(kIntroductions[i].content) },
                { QStringLiteral("opened_at"), timeOrNull(progress.openedAt) },
                { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
        });
    }

    QJsonArray data;
    // Earlier due readings the member has not attended, in plan order.
    QJsonArray unattended;
    QJsonObject pendingBefore;
    for (int i = 0; i < planSize(groupId); ++i) {
        const PlanEntry &entry = kPlan[i];
        const int id = dailyId(groupId, i);
        const QString key = QStringLiteral("daily:%1").arg(id);
        const Progress progress = marks.value(key);
        const auto [startId, endId] = verseRange(scripture, entry.passage);
        data.append(QJsonObject {
                { QStringLiteral("id"), id },
                { QStringLiteral("day"), entry.day },
                { QStringLiteral("menu_text"), menuText(entry.passage) },
                { QStringLiteral("has_prologue"), entry.prologue },
                { QStringLiteral("prologue_text"),
                  entry.prologue ? QJsonValue(prologueText(entry)) : QJsonValue(QJsonValue::Null) },
                { QStringLiteral("start_id"), startId },
                { QStringLiteral("end_id"), endId },
                { QStringLiteral("icon"), QString() },
                { QStringLiteral("opened_at"), timeOrNull(progress.openedAt) },
                { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
        });
        const bool due = start.isValid() && start.addDays(entry.day - 1) <= today;
        if (!due || progress.attendedAt.isValid())
            continue;
        // Earlier days only: the parts of one day are confirmed together.
        QJsonArray earlierDays;
        for (const QJsonValue &other : std::as_const(unattended)) {
            if (other.toObject().value(QStringLiteral("day")).toInt() < entry.day)
                earlierDays.append(other);
        }
        if (!earlierDays.isEmpty())
            pendingBefore.insert(key, earlierDays);
        unattended.append(QJsonObject {
                { QStringLiteral("type"), QStringLiteral("daily") },
                { QStringLiteral("id"), id },
                { QStringLiteral("label"), QStringLiteral("Hari ke-%1").arg(entry.day) },
                { QStringLiteral("menu_text"), menuText(entry.passage) },
                { QStringLiteral("has_opened"), progress.openedAt.isValid() },
                { QStringLiteral("day"), entry.day },
                { QStringLiteral("icon"), QString() },
        });
    }
    return {
        { QStringLiteral("data"), data },
        { QStringLiteral("kata_pengantars"), introductions },
        { QStringLiteral("pending_before"), pendingBefore },
    };
}

namespace {

QString markKey(const QString &kind, int id)
{
    return kind + QLatin1Char(':') + QString::number(id);
}

/// The plan entry index of a daily id of the group, or -1.
int planIndex(int groupId, int readingId)
{
    const int index = readingId - groupId * 1000 - 1;
    return index >= 0 && index < planSize(groupId) ? index : -1;
}

/// The introduction index of an introduction id of the group, or -1.
int introductionIndex(int groupId, int readingId)
{
    const int index = readingId - groupId * 10 - 1;
    return index >= 0 && index < 2 ? index : -1;
}

const int kIntroductionDaysBefore[] = { 3, 1 };

} // namespace

DemoReadings::Outcome DemoReadings::open(const DemoStore &store, int groupId, int userId, const QString &kind,
                                         int readingId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group)
        return { 404, QStringLiteral("Grup tidak ditemukan."), {} };
    if (!store.groups().isMember(groupId, userId) && !group->leftMembers.contains(userId))
        return { 403, QStringLiteral("Anda bukan anggota grup ini."), {} };
    const bool daily = kind == QLatin1String("daily");
    if (daily ? planIndex(groupId, readingId) < 0 : introductionIndex(groupId, readingId) < 0)
        return { 422, QStringLiteral("Bacaan tidak ditemukan."), {} };
    Progress &progress = marksOf(groupId, userId, group->startDate)[markKey(kind, readingId)];
    if (!progress.openedAt.isValid())
        progress.openedAt = QDateTime::currentDateTime();
    return { 200, QStringLiteral("Bacaan dibuka."), {} };
}

DemoReadings::Outcome DemoReadings::attend(const DemoStore &store, int groupId, int userId, const QString &kind,
                                           int readingId, const QList<QPair<QString, int>> &confirmed)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group)
        return { 404, QStringLiteral("Grup tidak ditemukan."), {} };
    if (!store.groups().isMember(groupId, userId))
        return { 403, QStringLiteral("Anda bukan anggota grup ini."), {} };
    const bool daily = kind == QLatin1String("daily");
    const int index = daily ? planIndex(groupId, readingId) : introductionIndex(groupId, readingId);
    if (index < 0)
        return { 422, QStringLiteral("Bacaan tidak ditemukan."), {} };
    const QDate start = group->startDate;
    const QDate today = QDate::currentDate();
    const QDate due = daily ? start.addDays(kPlan[index].day - 1) : start.addDays(-kIntroductionDaysBefore[index]);
    if (!start.isValid() || due > today)
        return { 422, QStringLiteral("Bacaan ini belum dibuka. Silakan tunggu jadwalnya."), {} };
    Marks &marks = marksOf(groupId, userId, start);
    const QString key = markKey(kind, readingId);
    if (marks.value(key).attendedAt.isValid())
        return { 422, QStringLiteral("Anda sudah absen untuk bacaan ini."), {} };

    // Earlier due daily readings still unattended, in plan order.
    QStringList earlier;
    QStringList sameDay { key };
    if (daily) {
        for (int i = 0; i < planSize(groupId); ++i) {
            const QString other = markKey(QStringLiteral("daily"), dailyId(groupId, i));
            if (kPlan[i].day < kPlan[index].day && !marks.value(other).attendedAt.isValid())
                earlier.append(other);
            else if (i != index && kPlan[i].day == kPlan[index].day)
                sameDay.append(other);
        }
    }
    QStringList confirmedKeys;
    for (const auto &[type, id] : confirmed)
        confirmedKeys.append(markKey(type, id));
    if (earlier.size() > 2)
        return { 422, QStringLiteral("Absen hanya bisa dilakukan untuk maksimal 3 bacaan sekaligus."), {} };
    for (const QString &other : std::as_const(earlier)) {
        if (!confirmedKeys.contains(other))
            return { 422, QStringLiteral("Masih ada bacaan sebelumnya yang belum diabsen."), {} };
    }
    for (const QString &other : std::as_const(confirmedKeys)) {
        if (!earlier.contains(other))
            return { 422, QStringLiteral("Bacaan yang dikonfirmasi tidak valid."), {} };
    }

    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &other : std::as_const(earlier) + sameDay) {
        Progress &progress = marks[other];
        if (!progress.openedAt.isValid())
            progress.openedAt = now;
        progress.attendedAt = now;
    }

    Outcome outcome { 200, QStringLiteral("Absen berhasil disimpan."), {} };
    bool finished = true;
    for (int i = 0; i < planSize(groupId) && finished; ++i)
        finished = marks.value(markKey(QStringLiteral("daily"), dailyId(groupId, i))).attendedAt.isValid();
    // The plan counts as finished by the attendance that confirms its last day.
    if (finished && daily) {
        const int count = ++m_completions[userId];
        const int last = planSize(groupId) - 1;
        QStringList lastTexts;
        for (int i = 0; i < planSize(groupId); ++i) {
            if (kPlan[i].day == kPlan[last].day)
                lastTexts.append(menuText(kPlan[i].passage));
        }
        outcome.completion = QJsonObject {
            { QStringLiteral("group_name"), group->name },
            { QStringLiteral("last_menu_text"), lastTexts.join(QStringLiteral(", ")) },
            { QStringLiteral("khatam_count"), count },
        };
    }
    return outcome;
}

QJsonArray DemoReadings::currentWeek(const DemoStore &store, int groupId, int userId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group || !group->startDate.isValid())
        return {};
    const QDate start = group->startDate;
    const int today = int(start.daysTo(QDate::currentDate())) + 1;
    if (today < 1)
        return {};
    const int lastDay = kPlan[planSize(groupId) - 1].day;
    const int week = (std::min(today, lastDay) - 1) / 7;
    const int firstDay = week * 7 + 1;
    const int endDay = std::min({ firstDay + 6, today, lastDay });
    Marks &marks = marksOf(groupId, userId, start);

    QJsonArray entries;
    if (week == 0) {
        for (int i = 0; i < 2; ++i) {
            const int id = introductionId(groupId, i);
            const Progress progress = marks.value(markKey(QStringLiteral("kata_pengantar"), id));
            if (!progress.attendedAt.isValid())
                continue;
            entries.append(QJsonObject {
                    { QStringLiteral("id"), id },
                    { QStringLiteral("type"), QStringLiteral("kata_pengantar") },
                    { QStringLiteral("is_kata_pengantar"), true },
                    // The second introduction carries its own icon, as in the reading list.
                    { QStringLiteral("icon"), i == 1 ? QStringLiteral("\U0001F64F") : QString() },
                    { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
            });
        }
    }
    for (int day = firstDay; day <= endDay; ++day) {
        int firstIndex = -1;
        bool attended = true;
        QDateTime attendedAt;
        for (int i = 0; i < planSize(groupId); ++i) {
            if (kPlan[i].day != day)
                continue;
            if (firstIndex < 0)
                firstIndex = i;
            const Progress progress = marks.value(markKey(QStringLiteral("daily"), dailyId(groupId, i)));
            attended = attended && progress.attendedAt.isValid();
            attendedAt = std::max(attendedAt, progress.attendedAt);
        }
        if (firstIndex < 0 || !attended)
            continue;
        entries.append(QJsonObject {
                { QStringLiteral("id"), dailyId(groupId, firstIndex) },
                { QStringLiteral("day"), day },
                { QStringLiteral("type"), QStringLiteral("daily") },
                { QStringLiteral("icon"), QString() },
                { QStringLiteral("attended_at"), timeOrNull(attendedAt) },
        });
    }
    return entries;
}

namespace {

/// One reading day of a member's calendar: every passage of the day, read
/// when all of them are.
struct StatisticsDay
{
    int day = 0;
    QDate date;
    QStringList menuTexts;
    QDateTime completedAt; // invalid: not attended
    QString status;
    QList<const Passage *> passages;
};

/// Consecutive days read on time: a late or missed day ends a run; a day
/// not due yet does not.
int longestRun(const QList<QPair<QDate, QString>> &days)
{
    int longest = 0;
    int run = 0;
    for (const auto &[date, status] : days) {
        Q_UNUSED(date)
        if (status == QLatin1String("on_time"))
            longest = std::max(longest, ++run);
        else if (status != QLatin1String("upcoming"))
            run = 0;
    }
    return longest;
}

} // namespace

QJsonObject DemoReadings::statistics(const DemoStore &store, int currentGroupId, const DemoUser &member, bool legacy)
{
    const QDate today = QDate::currentDate();
    QJsonArray groups;
    QJsonObject current;
    int activeGroups = 0;
    int totalOnTime = 0;
    int totalLate = 0;
    int totalGiven = 0;
    QSet<QString> books;
    QSet<QString> chapters;
    int verses = 0;
    QList<QPair<QDate, QString>> allDays;

    for (const DemoGroups::Group &group : store.groups().groups()) {
        const bool active = group.members.contains(member.id);
        if (!active && group.id != currentGroupId)
            continue;
        if (active && group.active)
            ++activeGroups;
        const QDate start = group.startDate;
        QList<StatisticsDay> days;
        if (start.isValid()) {
            const Marks &marks = marksOf(group.id, member.id, start);
            for (int i = 0; i < planSize(group.id); ++i) {
                const PlanEntry &entry = kPlan[i];
                if (days.isEmpty() || days.last().day != entry.day) {
                    StatisticsDay day;
                    day.day = entry.day;
                    day.date = start.addDays(entry.day - 1);
                    day.completedAt = QDateTime::fromMSecsSinceEpoch(0);
                    days.append(day);
                }
                StatisticsDay &day = days.last();
                day.menuTexts.append(menuText(entry.passage));
                day.passages.append(&entry.passage);
                const QDateTime attended = marks.value(QStringLiteral("daily:%1").arg(dailyId(group.id, i))).attendedAt;
                // The day counts as read when its last passage is.
                if (!attended.isValid() || !day.completedAt.isValid())
                    day.completedAt = QDateTime();
                else
                    day.completedAt = std::max(day.completedAt, attended);
            }
        }

        int onTime = 0;
        int late = 0;
        int missed = 0;
        QList<QPair<QDate, QString>> groupDays;
        QJsonArray weeks;
        for (StatisticsDay &day : days) {
            if (day.completedAt.isValid())
                day.status = day.completedAt.date() <= day.date ? QStringLiteral("on_time") : QStringLiteral("late");
            else
                day.status = day.date < today ? QStringLiteral("missed") : QStringLiteral("upcoming");
            if (day.status == QLatin1String("on_time"))
                ++onTime;
            else if (day.status == QLatin1String("late"))
                ++late;
            else if (day.status == QLatin1String("missed"))
                ++missed;
            if (day.date <= today)
                ++totalGiven;
            if (day.completedAt.isValid()) {
                for (const Passage *passage : std::as_const(day.passages)) {
                    books.insert(QString::fromLatin1(passage->osis));
                    chapters.insert(QStringLiteral("%1 %2").arg(QString::fromLatin1(passage->osis)).arg(passage->chapter));
                    verses += passage->lastVerse - passage->firstVerse + 1;
                }
            }
            groupDays.append({ day.date, day.status });

            const int week = (day.day - 1) / 7 + 1;
            if (weeks.isEmpty() || weeks.last().toObject().value(QStringLiteral("week")).toInt() != week)
                weeks.append(QJsonObject { { QStringLiteral("week"), week }, { QStringLiteral("days"), QJsonArray() } });
            QJsonObject weekEntry = weeks.last().toObject();
            QJsonArray weekDays = weekEntry.value(QStringLiteral("days")).toArray();
            weekDays.append(QJsonObject {
                    { QStringLiteral("day"), day.day },
                    { QStringLiteral("type"), QStringLiteral("daily") },
                    { QStringLiteral("icon"), QString() },
                    { QStringLiteral("status"), day.status },
                    { QStringLiteral("menu_text"), day.menuTexts.join(QStringLiteral(", ")) },
                    { QStringLiteral("date"), day.date.toString(Qt::ISODate) },
                    { QStringLiteral("completed_at"),
                      day.completedAt.isValid() ? QJsonValue(day.completedAt.toUTC().toString(Qt::ISODate))
                                                : QJsonValue(QJsonValue::Null) },
            });
            weekEntry.insert(QStringLiteral("days"), weekDays);
            weeks.replace(weeks.size() - 1, weekEntry);
        }
        totalOnTime += onTime;
        totalLate += late;
        allDays += groupDays;

        const QJsonObject entry {
            { QStringLiteral("group"),
              QJsonObject { { QStringLiteral("id"), group.id },
                            { QStringLiteral("name"), group.name },
                            { QStringLiteral("start_date"),
                              start.isValid() ? QJsonValue(start.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null) } } },
            { QStringLiteral("summary"),
              QJsonObject { { QStringLiteral("total_on_time"), onTime },
                            { QStringLiteral("total_late"), late },
                            { QStringLiteral("total_missed"), missed },
                            { QStringLiteral("longest_streak"), longestRun(groupDays) } } },
            { QStringLiteral("weeks"), weeks },
            { QStringLiteral("is_current"), group.id == currentGroupId },
        };
        if (group.id == currentGroupId)
            current = entry;
        groups.append(entry);
    }

    std::stable_sort(allDays.begin(), allDays.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonObject data {
        { QStringLiteral("user"),
          QJsonObject { { QStringLiteral("id"), member.id },
                        { QStringLiteral("name"), member.name },
                        { QStringLiteral("profile_picture"), member.profilePicture.isNull()
                                  ? QJsonValue(QJsonValue::Null) : QJsonValue(member.profilePicture) } } },
        { QStringLiteral("overall"),
          QJsonObject { { QStringLiteral("active_groups"), activeGroups },
                        { QStringLiteral("khatam"), m_completions.value(member.id) },
                        { QStringLiteral("total_on_time"), totalOnTime },
                        { QStringLiteral("total_late"), totalLate },
                        { QStringLiteral("total_given"), totalGiven },
                        { QStringLiteral("all_time_streak"), longestRun(allDays) },
                        { QStringLiteral("scripture"),
                          QJsonObject { { QStringLiteral("books_read"), int(books.size()) },
                                        { QStringLiteral("chapters_read"), int(chapters.size()) },
                                        { QStringLiteral("verses_read"), verses } } } } },
    };
    if (legacy) {
        for (const QString &key : { QStringLiteral("group"), QStringLiteral("summary"), QStringLiteral("weeks") })
            data.insert(key, current.value(key));
    } else {
        data.insert(QStringLiteral("groups"), groups);
    }
    return data;
}
