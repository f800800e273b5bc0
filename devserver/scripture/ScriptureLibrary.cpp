/*
 * Reads Bible texts from installed SWORD modules and turns their OSIS markup into plain verses
 * with headings, cross-references and paragraph starts. Work is put off until it is needed: the
 * first call opens the library, the first use of a version lists its books, and the first search
 * builds that version's index. Chapters are read verse by verse and cached, and ranges are put
 * together from those chapters. Reading moves the current key of the shared SWORD module, so each
 * read sets its full position first.
 */
#include "ScriptureLibrary.h"

#include <QRegularExpression>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <algorithm>
#include <iterator>

namespace {

// Ties a fixed version id to the name of a SWORD module.
struct ModuleChoice
{
    int id;
    const char *module;
};

// The order fixes the version ids.
const ModuleChoice moduleChoices[] = {
    { 1, "engWEB2015eb" },
    { 2, "engKJV2006eb" },
};

// A verse id is a decimal number with three digits for the verse, three for the chapter, two for
// the book and the version in front. Chapters and verses must stay below 1000 and book ids below
// 100, or ids would run into each other. With a 32-bit int, version ids up to 20 fit.
constexpr int versionFactor = 100000000;
constexpr int bookFactor = 1000000;
constexpr int chapterFactor = 1000;

/// The 66 books every version holds, in their usual order: a book's id is
/// its place here, the same in every version.
const char *const commonBooks[] = {
    "Gen", "Exod", "Lev", "Num", "Deut", "Josh", "Judg", "Ruth", "1Sam", "2Sam", "1Kgs", "2Kgs", "1Chr", "2Chr",
    "Ezra", "Neh", "Esth", "Job", "Ps", "Prov", "Eccl", "Song", "Isa", "Jer", "Lam", "Ezek", "Dan", "Hos", "Joel",
    "Amos", "Obad", "Jonah", "Mic", "Nah", "Hab", "Zeph", "Hag", "Zech", "Mal", "Matt", "Mark", "Luke", "John",
    "Acts", "Rom", "1Cor", "2Cor", "Gal", "Eph", "Phil", "Col", "1Thess", "2Thess", "1Tim", "2Tim", "Titus", "Phlm",
    "Heb", "Jas", "1Pet", "2Pet", "1John", "2John", "3John", "Jude", "Rev",
};
// Also the base for the ids of other books, which start at 67.
constexpr int commonBookCount = int(std::size(commonBooks));

/// The id of a common book; 0 for another.
int commonBookId(const QString &osisName)
{
    // The comparison is exact, including case. "Gen" gives 1 and "Rev" gives 66, which leaves 0
    // free to mean "not a common book".
    for (int i = 0; i < commonBookCount; ++i) {
        if (osisName == QLatin1String(commonBooks[i]))
            return i + 1;
    }
    return 0;
}

// A tag leaves no space behind, so "a<x/>b" becomes "ab". This is why the callers that handle
// verse text put in missing spaces beforehand.
QString stripTags(const QString &markup)
{
    // Everything from a "<" up to the next ">" is markup; a "<" that is
    // never closed is text.
    QString text;
    text.reserve(markup.size());
    qsizetype i = 0;
    while (i < markup.size()) {
        const qsizetype open = markup.indexOf(u'<', i);
        const qsizetype close = open < 0 ? -1 : markup.indexOf(u'>', open);
        if (close < 0) {
            text.append(QStringView(markup).mid(i));
            break;
        }
        text.append(QStringView(markup).mid(i, open - i));
        i = close + 1;
    }
    // Trims the ends and folds the runs of white space that removed tags leave behind.
    return text.simplified();
}

/// The visible character next to position `from` (before it when `step` is
/// -1, at or after it when +1), skipping markup; a null character at the ends.
QChar visibleNeighbour(const QString &raw, qsizetype from, int step)
{
    // Only markup moves the position, a whole tag at a time. Going back from a note in
    // "<b>God</b><note>", the walk jumps over "</b>" and returns "d". A bracket without its
    // partner counts as visible text.
    qsizetype i = from;
    while (i >= 0 && i < raw.size()) {
        const QChar c = raw.at(i);
        if (step < 0 && c == u'>') {
            const qsizetype open = raw.lastIndexOf(u'<', i);
            if (open < 0)
                return c;
            i = open - 1;
            continue;
        }
        if (step > 0 && c == u'<') {
            const qsizetype close = raw.indexOf(u'>', i);
            if (close < 0)
                return c;
            i = close + 1;
            continue;
        }
        return c;
    }
    return QChar();
}

/// Notes are not part of the text. Where the module puts a note straight
/// between two words ("God<note…/>created"), a space takes its place so
/// the words stay apart.
QString withoutNotes(const QString &raw)
{
    // The match is lazy, so it stops at the first closing tag and two notes in a verse do not
    // swallow the words between them. Notes may run over several lines.
    static const QRegularExpression note(QStringLiteral("<note\\b[^>]*>.*?</note>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (!raw.contains(QLatin1String("<note")))
        return raw;
    QString result;
    qsizetype last = 0;
    auto it = note.globalMatch(raw);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(raw).mid(last, match.capturedStart() - last);
        const QChar before = visibleNeighbour(raw, match.capturedStart() - 1, -1);
        const QChar after = visibleNeighbour(raw, match.capturedEnd(), +1);
        // No space goes in before punctuation: "God" and "created" around a note become "God
        // created", while "God" and a comma stay together.
        if (!before.isNull() && !before.isSpace() && after.isLetterOrNumber())
            result += u' ';
        last = match.capturedEnd();
    }
    result += QStringView(raw).mid(last);
    return result;
}

/// Where a quotation's end tag is followed straight by the next word
/// ("new.”</q>He said"), a space keeps the two apart.
QString withSpaceAfterQuotes(const QString &raw)
{
    static const QLatin1String quoteEnd("</q>");
    if (!raw.contains(quoteEnd))
        return raw;
    QString result;
    qsizetype last = 0;
    // Text is copied up to and including the end tag before the next character is looked at.
    // Nested quotations that end together can give two spaces in a row, which the callers fold
    // into one later.
    for (qsizetype at = raw.indexOf(quoteEnd); at >= 0; at = raw.indexOf(quoteEnd, at + quoteEnd.size())) {
        const qsizetype end = at + quoteEnd.size();
        result += QStringView(raw).mid(last, end - last);
        if (visibleNeighbour(raw, end, +1).isLetterOrNumber())
            result += u' ';
        last = end;
    }
    result += QStringView(raw).mid(last);
    return result;
}

// Works in two steps: first the notes of type crossReference, then the references inside each of
// them. The targets are joined like "Gen 1:1; John 1:1", and a verse without any gives an empty
// string.
QString crossReferences(const QString &raw)
{
    static const QRegularExpression note(QStringLiteral("<note\\b[^>]*type=\"crossReference\"[^>]*>(.*?)</note>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reference(QStringLiteral("<reference\\b([^>]*)>(.*?)</reference>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    QStringList references;
    auto notes = note.globalMatch(raw);
    while (notes.hasNext()) {
        const QString inner = notes.next().captured(1);
        auto refs = reference.globalMatch(inner);
        while (refs.hasNext()) {
            const QRegularExpressionMatch ref = refs.next();
            // Such a reference names the verse the note belongs to, not a place it points to.
            if (ref.captured(1).contains(QLatin1String("annotateRef")))
                continue;
            const QString text = stripTags(ref.captured(2));
            if (!text.isEmpty())
                references.append(text);
        }
    }
    return references.join(QStringLiteral("; "));
}

/// Paragraph markers of the module's OSIS: a start marker in the verse, or
/// the end marker of the one before.
bool hasParagraphMarker(const QString &raw, bool end)
{
    static const QRegularExpression marker(QStringLiteral("<(?:div|milestone)\\b[^>]*type=\"x-p\"[^>]*>"));
    auto it = marker.globalMatch(raw);
    while (it.hasNext()) {
        const QString element = it.next().captured(0);
        // In OSIS, an eID attribute marks the closing half of a milestone pair, so a marker
        // without one is taken as a start.
        const bool isEnd = element.contains(QLatin1String("eID="));
        if (isEnd == end)
            return true;
    }
    return false;
}

// Applied to the query as well as to the indexed text, so that case and spacing make no difference
// to a match.
QString folded(const QString &text)
{
    return text.toCaseFolded().simplified();
}

} // namespace

// What is kept for one version: the SWORD module and what has been read from it so far.
struct ScriptureLibrary::Module
{
    Version version;
    // Belongs to the SWMgr, which has to live as long as this pointer is used.
    sword::SWModule *sword = nullptr;
    // In the module's order. Empty means not listed yet, and module() then tries to fill it.
    QList<Book> books;
    QHash<int, QList<Verse>> chapters; // by book id × 1000 + chapter

    struct IndexEntry
    {
        // The book's position in `books`, counted from 1. It differs from the book's id when the
        // module lacks a book or orders the books differently.
        int place;
        int chapter;
        int verse;
        QString text;
    };
    // A flag of its own, so that an index that came out empty is not built again.
    bool indexed = false;
    QList<IndexEntry> index;
};

ScriptureLibrary::ScriptureLibrary(QString modulePath)
    : m_modulePath(std::move(modulePath))
{
}

ScriptureLibrary::~ScriptureLibrary() = default;

// Version 1, book 43, chapter 3, verse 16 gives 143003016. Ids of one version therefore sort by
// book, chapter and verse, which range() depends on.
int ScriptureLibrary::verseId(int versionId, int bookId, int chapter, int verse)
{
    return versionId * versionFactor + bookId * bookFactor + chapter * chapterFactor + verse;
}

QList<ScriptureLibrary::Version> ScriptureLibrary::versions()
{
    if (!m_opened) {
        // Set before the work, so the search for modules happens once per object, whatever it
        // finds; a module installed later is not noticed.
        m_opened = true;
        // Makes renderText() return plain text. The SWMgr takes ownership of the filter manager
        // and deletes it.
        auto *filters = new sword::MarkupFilterMgr(sword::FMT_PLAIN);
        if (m_modulePath.isEmpty())
            m_manager = std::make_unique<sword::SWMgr>(filters);
        else
            m_manager = std::make_unique<sword::SWMgr>(m_modulePath.toLocal8Bit().constData(), true, filters);
        // These options act on rendered text, not on raw entries, so readVerse() can still find
        // notes and cross-references in the raw markup.
        m_manager->setGlobalOption("Headings", "On");
        m_manager->setGlobalOption("Footnotes", "Off");
        m_manager->setGlobalOption("Cross-references", "Off");
        m_manager->setGlobalOption("Strong's Numbers", "Off");
        m_manager->setGlobalOption("Morphological Tags", "Off");
        m_manager->setGlobalOption("Words of Christ in Red", "Off");
        for (const ModuleChoice &choice : moduleChoices) {
            sword::SWModule *found = m_manager->getModule(choice.module);
            // A missing module is skipped without renumbering: if the first is not installed, the
            // second keeps id 2.
            if (!found)
                continue;
            auto entry = std::make_shared<Module>();
            entry->version = { choice.id, QString::fromUtf8(found->getDescription()),
                               QString::fromLatin1(choice.module) };
            entry->sword = found;
            m_modules.insert(choice.id, entry);
            m_versions.append(entry->version);
        }
    }
    return m_versions;
}

ScriptureLibrary::Module *ScriptureLibrary::module(int versionId)
{
    // Makes sure the library is open before the lookup.
    versions();
    const auto found = m_modules.find(versionId);
    if (found == m_modules.end())
        return nullptr;
    Module *entry = found->get();
    if (entry->books.isEmpty()) {
        std::unique_ptr<sword::SWKey> created(entry->sword->createKey());
        auto *key = dynamic_cast<sword::VerseKey *>(created.get());
        // A module without verse keys ends up with no books. The static_casts to VerseKey further
        // down rely on this, since their keys are used only with a book from this list.
        if (!key)
            return entry;
        const sword::VersificationMgr::System *system =
                sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
                        key->getVersificationSystem());
        // The system numbers its books in one run, whereas a key wants the testament and the
        // book's number within it, counted from 1. With 39 books in the Old Testament, i = 38 is
        // testament 1, book 39, and i = 39 is testament 2, book 1.
        const int oldTestament = system->getBMAX()[0];
        int place = 0;
        int otherBooks = 0;
        for (int i = 0; i < system->getBookCount(); ++i) {
            const sword::VersificationMgr::Book *systemBook = system->getBook(i);
            const int testament = i < oldTestament ? 1 : 2;
            const int inTestament = i < oldTestament ? i + 1 : i + 1 - oldTestament;
            key->setTestament(char(testament));
            key->setBook(char(inTestament));
            key->setChapter(1);
            key->setVerse(1);
            // The versification may name books the module does not hold, so a book is listed only
            // if its first verse has an entry.
            if (!entry->sword->hasEntry(key))
                continue;
            ++place;
            Book book;
            book.versionId = versionId;
            book.place = place;
            book.osisName = QString::fromUtf8(systemBook->getOSISName());
            // Books beyond the common 66 follow them, in the module's order.
            book.id = commonBookId(book.osisName);
            // The first such book gets 67, the next 68. These ids depend on which other books the
            // module holds, so they need not agree between versions.
            if (book.id == 0)
                book.id = commonBookCount + ++otherBooks;
            book.name = QString::fromUtf8(key->getBookName());
            book.abbr = QString::fromUtf8(key->getBookAbbrev());
            book.chapters = systemBook->getChapterMax();
            book.testament = testament;
            book.bookInTestament = inTestament;
            entry->books.append(book);
        }
    }
    return entry;
}

QList<ScriptureLibrary::Book> ScriptureLibrary::books(int versionId)
{
    Module *entry = module(versionId);
    return entry ? entry->books : QList<Book>();
}

std::optional<ScriptureLibrary::Book> ScriptureLibrary::book(int bookId, int versionId)
{
    // Version 0 stands for any version: they are tried in order and the first that holds the book
    // wins. The returned book names its version, which chapter() then reads from.
    if (versionId == 0) {
        for (const Version &version : versions()) {
            if (const std::optional<Book> found = book(bookId, version.id))
                return found;
        }
        return std::nullopt;
    }
    Module *entry = module(versionId);
    if (!entry)
        return std::nullopt;
    for (const Book &candidate : std::as_const(entry->books)) {
        if (candidate.id == bookId)
            return candidate;
    }
    return std::nullopt;
}

// Builds a verse from its raw entry and leaves the module positioned there. The book must come
// from this module's own list, since its testament and number are used as the position.
ScriptureLibrary::Verse ScriptureLibrary::readVerse(Module &module, const Book &book, int chapter, int verse,
                                                    bool previousEndedParagraph, bool *endsParagraph)
{
    std::unique_ptr<sword::SWKey> created(module.sword->createKey());
    auto *key = static_cast<sword::VerseKey *>(created.get());
    key->setTestament(char(book.testament));
    key->setBook(char(book.bookInTestament));
    key->setChapter(chapter);
    key->setVerse(verse);
    module.sword->setKey(*key);
    const QString raw = QString::fromUtf8(module.sword->getRawEntry());

    Verse result;
    result.id = verseId(book.versionId, book.id, chapter, verse);
    result.bookId = book.id;
    result.abbr = book.abbr;
    result.chapter = chapter;
    result.verse = verse;

    // Headings stand before the verse; they are taken out of the text.
    static const QRegularExpression title(QStringLiteral("<title\\b[^>]*>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList titles;
    auto titleMatches = title.globalMatch(raw);
    while (titleMatches.hasNext()) {
        // A heading's footnote is no part of the heading.
        const QString text = stripTags(withoutNotes(titleMatches.next().captured(1)));
        if (!text.isEmpty())
            titles.append(text);
    }
    // Left unset when there is no heading, because the paragraph test below asks whether a title
    // is present.
    if (!titles.isEmpty())
        result.title = titles.join(QLatin1Char(' '));
    const QString references = crossReferences(raw);
    if (!references.isEmpty())
        result.reference = references;

    // The order matters. Notes go first, so that the character looked at after a quotation is the
    // next word of the verse and not the note's content. Headings are cut while their tags still
    // exist, and rendering comes last because it takes the markup away.
    QString markup = withSpaceAfterQuotes(withoutNotes(raw));
    markup.remove(title);
    // Held in a variable so the bytes stay valid during the call; the length is in bytes, not
    // characters.
    const QByteArray utf8 = markup.toUtf8();
    QString text = QString::fromUtf8(module.sword->renderText(utf8.constData(), int(utf8.size())).c_str());
    // The sign is printed in the text itself to mark a paragraph, so it is noted and then removed.
    const bool pilcrow = text.contains(u'¶');
    text.remove(u'¶');
    result.text = text.simplified();

    // The first verse of a chapter starts a paragraph whatever its markup says. Otherwise one sign
    // is enough: if verse 4 carries an end marker, verse 5 starts a new paragraph even without a
    // marker of its own.
    result.newParagraph = verse == 1 || previousEndedParagraph || result.title.has_value() || pilcrow
        || hasParagraphMarker(raw, false) || raw.contains(QLatin1String("<lg sID"));
    // search() passes a null pointer, as it does not read on to the next verse.
    if (endsParagraph)
        *endsParagraph = hasParagraphMarker(raw, true);
    return result;
}

// Drops the cached chapters of all versions. Book lists and search indexes stay, and the next
// chapter() call reads from the module again.
void ScriptureLibrary::forgetReadChapters()
{
    for (const std::shared_ptr<Module> &entry : std::as_const(m_modules))
        entry->chapters.clear();
}

QList<ScriptureLibrary::Verse> ScriptureLibrary::chapter(int bookId, int chapterNumber, int versionId)
{
    const std::optional<Book> found = book(bookId, versionId);
    if (!found || chapterNumber < 1 || chapterNumber > found->chapters)
        return {};
    Module *entry = module(found->versionId);
    // Book 19, chapter 119 gives 19119. The version is not part of the key because each module has
    // its own cache.
    const int cacheKey = found->id * 1000 + chapterNumber;
    if (const auto cached = entry->chapters.constFind(cacheKey); cached != entry->chapters.cend())
        return *cached;

    std::unique_ptr<sword::SWKey> created(entry->sword->createKey());
    auto *key = static_cast<sword::VerseKey *>(created.get());
    key->setTestament(char(found->testament));
    key->setBook(char(found->bookInTestament));
    key->setChapter(chapterNumber);
    // The answer depends on the key's position, so testament, book and chapter have to be set
    // before.
    const int verseCount = key->getVerseMax();

    QList<Verse> verses;
    bool previousEnded = false;
    for (int verse = 1; verse <= verseCount; ++verse) {
        bool ended = false;
        Verse read = readVerse(*entry, *found, chapterNumber, verse, previousEnded, &ended);
        // Carried over before the empty check, so the end marker of a verse without text still
        // counts for the verse after it.
        previousEnded = ended;
        // Verses without text are left out, so a verse's place in the list can differ from its
        // number.
        if (!read.text.isEmpty())
            verses.append(read);
    }
    entry->chapters.insert(cacheKey, verses);
    return verses;
}

QList<ScriptureLibrary::Verse> ScriptureLibrary::range(int startId, int endId, int limit)
{
    // Both ends belong to the range and must lie in the same version; a reversed range gives an
    // empty list.
    if (startId > endId || startId / versionFactor != endId / versionFactor)
        return {};
    const int versionId = startId / versionFactor;
    Module *entry = module(versionId);
    if (!entry)
        return {};
    // Takes the book back out of the id: 143003016 leaves 43003016 without the version, and that
    // gives book 43.
    const int firstBook = (startId % versionFactor) / bookFactor;
    const int lastBook = (endId % versionFactor) / bookFactor;
    // The books of the run in id order, which is the order of their verse ids.
    QList<Book> books;
    for (const Book &candidate : std::as_const(entry->books)) {
        if (candidate.id >= firstBook && candidate.id <= lastBook)
            books.append(candidate);
    }
    // The module may place other books among the common ones although their ids start at 67.
    // Sorting keeps the result in id order, so the limit cuts off its end.
    std::sort(books.begin(), books.end(), [](const Book &a, const Book &b) { return a.id < b.id; });
    QList<Verse> verses;
    for (const Book &current : std::as_const(books)) {
        for (int chapterNumber = 1; chapterNumber <= current.chapters; ++chapterNumber) {
            // Verse 0 and verse 999 enclose whatever the chapter holds, so chapters outside the
            // range are passed over without being read.
            const int chapterStart = verseId(versionId, current.id, chapterNumber, 0);
            const int chapterEnd = verseId(versionId, current.id, chapterNumber, chapterFactor - 1);
            if (chapterEnd < startId)
                continue;
            if (chapterStart > endId)
                break;
            for (const Verse &verse : chapter(current.id, chapterNumber, versionId)) {
                if (verse.id < startId || verse.id > endId)
                    continue;
                if (verses.size() >= limit)
                    return verses;
                verses.append(verse);
            }
        }
    }
    return verses;
}

QList<ScriptureLibrary::Verse> ScriptureLibrary::search(int versionId, const QString &query, int limit)
{
    Module *entry = module(versionId);
    const QString needle = folded(query);
    // A blank query is refused, as an empty string is contained in any text and would match the
    // whole version.
    if (!entry || needle.isEmpty())
        return {};
    if (!entry->indexed) {
        // Read once: the whole text, markup and notes taken out, for matching.
        static const QRegularExpression title(QStringLiteral("<title\\b[^>]*>.*?</title>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        // The first search in a version walks through the whole module and is much slower than
        // later ones. It reads raw entries directly and leaves the chapter cache alone.
        std::unique_ptr<sword::SWKey> created(entry->sword->createKey());
        auto *key = static_cast<sword::VerseKey *>(created.get());
        for (const Book &current : std::as_const(entry->books)) {
            key->setTestament(char(current.testament));
            key->setBook(char(current.bookInTestament));
            for (int chapterNumber = 1; chapterNumber <= current.chapters; ++chapterNumber) {
                key->setChapter(chapterNumber);
                const int verseCount = key->getVerseMax();
                for (int verse = 1; verse <= verseCount; ++verse) {
                    key->setVerse(verse);
                    entry->sword->setKey(*key);
                    // Puts in the same spaces as readVerse(), so that words on either side of a
                    // note or quotation stay separate and a phrase across them can be found.
                    // Headings are taken out and do not match.
                    QString raw = withSpaceAfterQuotes(withoutNotes(QString::fromUtf8(entry->sword->getRawEntry())));
                    if (raw.contains(QLatin1String("<title")))
                        raw.remove(title);
                    const QString text = folded(stripTags(raw));
                    if (!text.isEmpty())
                        entry->index.append({ current.place, chapterNumber, verse, text });
                }
            }
        }
        entry->indexed = true;
    }
    QList<Verse> found;
    for (const Module::IndexEntry &indexed : std::as_const(entry->index)) {
        // Matches any part of the text, so "art" also finds "heart".
        if (!indexed.text.contains(needle))
            continue;
        // `place` counts from 1, the list from 0.
        const Book &current = entry->books.at(indexed.place - 1);
        // The index holds only folded text, so a hit is read again for its proper wording, heading
        // and references. The verse before is not consulted, so the paragraph flag rests on this
        // verse alone.
        found.append(readVerse(*entry, current, indexed.chapter, indexed.verse, false, nullptr));
        if (found.size() >= limit)
            break;
    }
    return found;
}
