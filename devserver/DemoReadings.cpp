#include "DemoReadings.h"

#include <QJsonArray>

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
    { 3, { "Ps", "Mazmur", 1, 1, 6 }, false },
    { 3, { "Prov", "Amsal", 1, 1, 7 }, false },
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
        for (int i = 0; i < int(std::size(kPlan)); ++i) {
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
    for (int i = 0; i < int(std::size(kPlan)); ++i) {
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
                  entry.prologue ? QJsonValue(QStringLiteral("Bacalah perlahan dan catat satu ayat yang menyapa Anda hari ini."))
                                 : QJsonValue(QJsonValue::Null) },
                { QStringLiteral("start_id"), startId },
                { QStringLiteral("end_id"), endId },
                { QStringLiteral("icon"), QString() },
                { QStringLiteral("opened_at"), timeOrNull(progress.openedAt) },
                { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
        });
        const bool due = start.isValid() && start.addDays(entry.day - 1) <= today;
        if (!due || progress.attendedAt.isValid())
            continue;
        if (!unattended.isEmpty())
            pendingBefore.insert(key, unattended);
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
