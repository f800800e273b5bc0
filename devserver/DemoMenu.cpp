/*
 * Builds reading menu 1 from the fixed tables below, then serves and edits it in memory. The
 * constructor groups the passage rows into readings, writes the prologues once a day's passages
 * are complete, and adds the introductions through addIntroduction(). Later edits go through the
 * pointers from reading(), readingOnDay() and introduction(), or through reorder(), which changes
 * day numbers but not the stored order. For that reason readings() and introductions() sort a copy
 * on each call. The two Json methods turn one item into the object sent to a client.
 */
#include "DemoMenu.h"

#include "scripture/ScriptureLibrary.h"

#include <QStringList>

#include <algorithm>

namespace {

// Holds only integers and literal pointers; the constructor turns the texts into QString.
struct SeedPassage
{
    int day;
    const char *osis;
    const char *name;
    int chapter;
    int firstVerse;
    int lastVerse;
    // One row with true is enough to give its whole day a prologue; on day 3 both rows say true
    // and the day still gets one.
    bool prologue;
};

// One row a passage; a day with two passages has them in a row.
const SeedPassage kPlan[] = {
    { 1, "Matt", "Matius", 5, 1, 12, true },
    { 2, "Matt", "Matius", 5, 13, 16, false },
    { 3, "Ps", "Mazmur", 1, 1, 6, true },
    { 3, "Prov", "Amsal", 1, 1, 7, true },
    { 4, "Matt", "Matius", 6, 5, 15, true },
    { 5, "Matt", "Matius", 6, 25, 34, false },
    { 6, "Ps", "Mazmur", 23, 1, 6, false },
    { 7, "Matt", "Matius", 7, 7, 12, false },
    { 8, "John", "Yohanes", 1, 1, 18, true },
    { 9, "John", "Yohanes", 3, 1, 21, false },
    { 10, "John", "Yohanes", 15, 1, 17, false },
    { 10, "Ps", "Mazmur", 121, 1, 8, false },
    { 11, "Rom", "Roma", 8, 28, 39, false },
    { 12, "Rom", "Roma", 12, 1, 21, true },
    { 13, "1Cor", "1 Korintus", 13, 1, 13, false },
    { 14, "Phil", "Filipi", 4, 4, 13, false },
    { 15, "Luke", "Lukas", 15, 11, 32, false },
    { 16, "Acts", "Kisah Para Rasul", 2, 1, 21, false },
    { 17, "Jas", "Yakobus", 1, 2, 18, false },
    { 18, "Eph", "Efesus", 6, 10, 20, false },
    { 19, "Ps", "Mazmur", 46, 1, 11, false },
    { 20, "Rev", "Wahyu", 21, 1, 7, true },
};

struct SeedIntroduction
{
    const char *title;
    const char *icon;
    int daysBefore;
    const char *content;
};

// Ids follow the row order, so these two become introductions 1 and 2.
const SeedIntroduction kIntroductions[] = {
    { "Pengantar Rencana Baca", "", 3,
      "<b>Selamat datang</b> di rencana baca bersama. Bacalah bagian setiap hari lalu tekan <i>Absen</i>." },
    { "", "\U0001F64F", 1, "Mari mulai dengan <span style=\"color:#1A2B4C\">doa</span> bersama sebelum membaca." },
};

/// A prologue in the stored rich-text format: bold, italic, underline and
/// coloured spans, line breaks as "\n".
QString seedPrologue(int day, const QString &menuText)
{
    // The day fills %1 first and the passage text fills %2 last, so nothing inside the passage
    // text is taken for a place marker.
    return QStringLiteral("<b>Renungan hari ke-%1</b>\n"
                          "Bacalah <i>%2</i> perlahan dan catat <u>satu ayat</u> yang menyapa Anda hari ini.\n"
                          "<span style=\"color:#C62828\">Doa:</span> <i>Tuhan, bukalah hati kami untuk firman-Mu.</i>")
            .arg(day)
            .arg(menuText);
}

// Reading ids differ from day numbers, so that a client mixing the two is
// refused instead of changing the wrong day.
constexpr int kFirstReadingId = 101;

// A null and an empty string both become JSON null.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

QString DemoMenu::Passage::text() const
{
    return QStringLiteral("%1 %2:%3-%4").arg(name).arg(chapter).arg(firstVerse).arg(lastVerse);
}

QString DemoMenu::Reading::menuText() const
{
    // Day 3 of the seeded plan gives "Mazmur 1:1-6, Amsal 1:1-7".
    QStringList texts;
    for (const Passage &passage : passages)
        texts.append(passage.text());
    return texts.join(QStringLiteral(", "));
}

DemoMenu::DemoMenu()
{
    int serial = 0;
    for (const SeedPassage &seed : kPlan) {
        // Only the last reading is compared, so the rows of one day must stay next to each other
        // in kPlan; a day split by another one would become two readings with the same day.
        if (m_readings.isEmpty() || m_readings.last().day != seed.day) {
            Reading reading;
            // The size is taken before the append, so day 1 gets id 101 and day 20 gets id 120.
            // The id stays with the reading when reorder() moves it to another day.
            reading.id = kFirstReadingId + int(m_readings.size());
            reading.day = seed.day;
            m_readings.append(reading);
        }
        // The serial counts passages, not days: day 3 holds serials 2 and 3, and day 4 goes on
        // with 4. Group reading ids are derived from it, so inserting a row in the middle of kPlan
        // shifts the ids of all later passages.
        m_readings.last().passages.append(Passage { serial++, QString::fromLatin1(seed.osis), QString::fromUtf8(seed.name),
                                                    seed.chapter, seed.firstVerse, seed.lastVerse });
    }
    // A second pass is needed because the prologue quotes menuText(), which is complete only when
    // all passages of the day have been added.
    for (Reading &reading : m_readings) {
        const bool prologue = std::any_of(std::cbegin(kPlan), std::cend(kPlan), [&](const SeedPassage &seed) {
            return seed.day == reading.day && seed.prologue;
        });
        if (prologue)
            reading.prologue = seedPrologue(reading.day, reading.menuText());
    }
    for (const SeedIntroduction &seed : kIntroductions) {
        // The 0 is a placeholder; addIntroduction() replaces it with the next free id.
        addIntroduction(Introduction { 0, QString::fromUtf8(seed.title), seed.daysBefore, QString::fromUtf8(seed.content),
                                       QString::fromUtf8(seed.icon) });
    }
}

QList<DemoMenu::Reading> DemoMenu::readings() const
{
    QList<Reading> sorted = m_readings;
    // The stored list keeps its seeded order after reorder(), so day order has to be made here.
    // Callers such as a group's plan rely on it to stop at a day or to take the last entry as the
    // highest day.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Reading &a, const Reading &b) { return a.day < b.day; });
    return sorted;
}

DemoMenu::Reading *DemoMenu::reading(int id)
{
    // The result points into the stored list, so writing through it changes the menu itself,
    // unlike the copies from readings().
    const auto it = std::find_if(m_readings.begin(), m_readings.end(), [id](const Reading &r) { return r.id == id; });
    return it == m_readings.end() ? nullptr : &*it;
}

DemoMenu::Reading *DemoMenu::readingOnDay(int day)
{
    const auto it = std::find_if(m_readings.begin(), m_readings.end(), [day](const Reading &r) { return r.day == day; });
    return it == m_readings.end() ? nullptr : &*it;
}

void DemoMenu::reorder(const QHash<int, int> &dayOfId)
{
    // A reading whose id is not in the hash keeps its day. Passages, prologue and id stay as they
    // are; a seeded prologue therefore still names the day it was written for.
    for (Reading &reading : m_readings)
        reading.day = dayOfId.value(reading.id, reading.day);
}

QList<DemoMenu::Introduction> DemoMenu::introductions() const
{
    QList<Introduction> sorted = m_introductions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Introduction &a, const Introduction &b) {
        // With the seeds, the text for 3 days before comes ahead of the one for 1 day before;
        // equal days fall back to the lower id.
        return a.daysBefore != b.daysBefore ? a.daysBefore > b.daysBefore : a.id < b.id;
    });
    return sorted;
}

DemoMenu::Introduction *DemoMenu::introduction(int id)
{
    // The pointer is good only until an introduction is added or removed, since both can move the
    // list's elements.
    const auto it = std::find_if(m_introductions.begin(), m_introductions.end(),
                                 [id](const Introduction &i) { return i.id == id; });
    return it == m_introductions.end() ? nullptr : &*it;
}

DemoMenu::Introduction DemoMenu::addIntroduction(Introduction introduction)
{
    // Whatever id the caller filled in is overwritten. The counter only grows, so the id of a
    // removed text is not given out again and old attendance marks cannot attach to a new text.
    introduction.id = m_nextIntroductionId++;
    m_introductions.append(introduction);
    return introduction;
}

bool DemoMenu::removeIntroduction(int id)
{
    // False means that no introduction had this id.
    return m_introductions.removeIf([id](const Introduction &i) { return i.id == id; }) > 0;
}

QJsonObject DemoMenu::readingJson(const Reading &reading, ScriptureLibrary &scripture) const
{
    const auto bookId = [&scripture](const QString &osis) {
        for (const ScriptureLibrary::Book &book : scripture.books(1)) {
            if (book.osisName == osis)
                return QJsonValue(book.id);
        }
        return QJsonValue(QJsonValue::Null);
    };
    // first() and last() need at least one passage, which the constructor gives each reading. With
    // two passages the range runs from the start of the first to the end of the last: day 10
    // starts at John 15:1 and ends at Psalm 121:8, so start and end can lie in different books.
    const Passage &first = reading.passages.first();
    const Passage &last = reading.passages.last();
    return {
        { QStringLiteral("id"), reading.id },
        { QStringLiteral("day"), reading.day },
        { QStringLiteral("menu_text"), reading.menuText() },
        { QStringLiteral("has_prologue"), !reading.prologue.isEmpty() },
        { QStringLiteral("icon"), textOrNull(reading.icon) },
        { QStringLiteral("menu_id"), menuId },
        { QStringLiteral("prologue_text"), textOrNull(reading.prologue) },
        { QStringLiteral("start_book_id"), bookId(first.osis) },
        { QStringLiteral("start_chapter"), first.chapter },
        { QStringLiteral("start_verse"), first.firstVerse },
        { QStringLiteral("end_book_id"), bookId(last.osis) },
        { QStringLiteral("end_chapter"), last.chapter },
        { QStringLiteral("end_verse"), last.lastVerse },
    };
}

QJsonObject DemoMenu::introductionJson(const Introduction &introduction)
{
    return {
        { QStringLiteral("id"), introduction.id },
        { QStringLiteral("title"), introduction.title },
        { QStringLiteral("days_before"), introduction.daysBefore },
        { QStringLiteral("content"), introduction.content },
        { QStringLiteral("icon"), textOrNull(introduction.icon) },
        { QStringLiteral("menu_id"), menuId },
    };
}
