/*
 * Keeps each user's highlights, notes and reading history and returns them as JSON. A request body
 * passes through shared parsers that check books and chapters against the ScriptureLibrary and
 * collect problems in a Validation object. Only when that is empty does the handler call the
 * ArchiveStore, passing the signed-in user's id so that users work on their own entries. Results
 * go back through the JSON builders, which look the book up again to attach its name and
 * abbreviation.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

using Book = ScriptureLibrary::Book;

// Verses and chapters go out as text, so [1, 2] becomes ["1", "2"], while ids stay numbers. Bodies
// may use either form, as wholeNumber reads both.
QJsonArray numbersAsTexts(const QList<int> &verses)
{
    QJsonArray list;
    for (int verse : verses)
        list.append(QString::number(verse));
    return list;
}

QJsonObject bookJson(const std::optional<Book> &book)
{
    // An unknown book gives an empty object, so the "book" key is present in each entry.
    if (!book)
        return {};
    return { { QLatin1String("id"), book->id }, { QLatin1String("abbr"), book->abbr },
             { QLatin1String("name"), book->name } };
}

QJsonObject highlightJson(const ArchiveStore::Highlight &highlight, ScriptureLibrary &library)
{
    return { { QLatin1String("id"), highlight.id },
             { QLatin1String("book_id"), highlight.bookId },
             { QLatin1String("chapter"), QString::number(highlight.chapter) },
             { QLatin1String("verses"), numbersAsTexts(highlight.verses) },
             { QLatin1String("color"), highlight.color },
             { QLatin1String("reference"), highlight.reference },
             { QLatin1String("book"), bookJson(library.book(highlight.bookId)) } };
}

QJsonObject noteJson(const ArchiveStore::Note &note, ScriptureLibrary &library)
{
    return { { QLatin1String("id"), note.id },
             { QLatin1String("book_id"), note.bookId },
             { QLatin1String("chapter"), QString::number(note.chapter) },
             { QLatin1String("verses"), numbersAsTexts(note.verses) },
             { QLatin1String("reference"), note.reference },
             { QLatin1String("title"), note.title },
             { QLatin1String("content"), note.content },
             { QLatin1String("book"), bookJson(library.book(note.bookId)) } };
}

QJsonObject historyJson(const ArchiveStore::HistoryEntry &entry, ScriptureLibrary &library)
{
    return { { QLatin1String("id"), entry.id },
             { QLatin1String("scripture_type_id"), entry.scriptureTypeId },
             { QLatin1String("book_id"), entry.bookId },
             { QLatin1String("chapter"), QString::number(entry.chapter) },
             { QLatin1String("updated_at"), entry.updatedAt.toString(Qt::ISODate) },
             { QLatin1String("book"), bookJson(library.book(entry.bookId)) } };
}

/// Collects field errors and answers 422 with all of them.
class Validation
{
public:
    // One message is kept per field; a second failure on the same field replaces the first.
    void fail(const QString &field, const QString &message) { m_errors.insert(field, QJsonArray { message }); }
    bool failed() const { return !m_errors.isEmpty(); }
    ApiReply reply() const
    {
        // Needs at least one error, so call failed() first. QJsonObject orders its keys, so the
        // headline message follows field names and not the order of the checks: with "verses" and
        // "color" both wrong, the colour's message is shown.
        const QString first = m_errors.begin().value().toArray().first().toString();
        return ApiReply::error(422, first, QStringLiteral("validation_failed"), m_errors);
    }

private:
    QJsonObject m_errors;
};

/// A whole number sent as a JSON number or as decimal text.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. 3.0 is accepted as 3, and 3.5 is refused.
        if (number < -1e9 || number > 1e9 || std::trunc(number) != number)
            return std::nullopt;
        return int(number);
    }
    if (value.isString()) {
        bool ok = false;
        // Text has to be a plain integer: "12" gives 12, while "3.0" and "" are refused.
        const int number = value.toString().toInt(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

/// The book and chapter of a body, checked against the scripture text.
std::optional<Book> bookAndChapter(const QJsonObject &body, ScriptureLibrary &library, Validation &validation,
                                   int *chapter)
{
    // Each path that returns nothing has recorded an error first, so once failed() is false
    // callers may dereference the book. `chapter` is written only on success.
    const std::optional<int> bookId = wholeNumber(body.value(QLatin1String("book_id")));
    const std::optional<Book> book = bookId ? library.book(*bookId) : std::nullopt;
    // Stops here because the chapter limit comes from the book; a bad book hides a bad chapter
    // until it is corrected.
    if (!book) {
        validation.fail(QStringLiteral("book_id"), QStringLiteral("Kitab tidak ditemukan."));
        return std::nullopt;
    }
    const std::optional<int> number = wholeNumber(body.value(QLatin1String("chapter")));
    if (!number || *number < 1 || *number > book->chapters) {
        validation.fail(QStringLiteral("chapter"), QStringLiteral("Pasal tidak valid."));
        return std::nullopt;
    }
    *chapter = *number;
    return book;
}

/// The verse numbers of a body: a non-empty list of positive numbers.
QList<int> verseList(const QJsonObject &body, Validation &validation)
{
    const QJsonValue value = body.value(QLatin1String("verses"));
    QList<int> verses;
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            const std::optional<int> verse = wholeNumber(element);
            // One bad verse rejects the whole list. Returning at once also keeps this message from
            // being replaced by the one for an empty list below.
            if (!verse || *verse < 1 || *verse > 999) {
                validation.fail(QStringLiteral("verses"), QStringLiteral("Nomor ayat tidak valid."));
                return {};
            }
            // Repeats are dropped and the order is kept: [3, "3", 5] becomes [3, 5].
            if (!verses.contains(*verse))
                verses.append(*verse);
        }
    }
    // Also reached when the field is missing or not an array.
    if (verses.isEmpty())
        validation.fail(QStringLiteral("verses"), QStringLiteral("Pilih minimal satu ayat."));
    return verses;
}

/// A colour as its 32-bit ARGB value in decimal digits.
bool validColor(const QJsonValue &value)
{
    if (!value.isString())
        return false;
    const QString text = value.toString();
    // Ten digits are enough for the largest value, 4294967295. The digit test also refuses signs
    // and spaces, which the conversion below would accept.
    if (text.isEmpty() || text.size() > 10 || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool ok = false;
    text.toULongLong(&ok);
    // Ten digits can still be too large: 4294901760 (0xFFFF0000, opaque red) passes, 9999999999
    // does not.
    return ok && text.toULongLong() <= 0xFFFFFFFFull;
}

// Absent and non-string values both become an empty string, so optional fields need no check; a
// required one has to be tested by the caller.
QString textField(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

void registerArchiveRoutes(DevServer &server)
{
    // The handlers copy these pointers, so both objects have to outlive the routes.
    ScriptureLibrary *library = &server.scripture();
    ArchiveStore *archives = &server.archives();

    server.route("GET", QStringLiteral("/user/archives"), [library, archives](ApiRequest &request) {
        const int userId = request.user->id;
        QJsonArray highlights;
        for (const ArchiveStore::Highlight &highlight : archives->highlights(userId))
            highlights.append(highlightJson(highlight, *library));
        QJsonArray notes;
        for (const ArchiveStore::Note &note : archives->notes(userId))
            notes.append(noteJson(note, *library));
        QJsonArray history;
        const QList<ArchiveStore::HistoryEntry> entries = archives->history(userId);
        // At most 20 entries are sent, taken from the front of the list. The last-read route
        // treats the first entry as the latest, so both depend on history() putting the newest
        // first.
        for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), 20); ++i)
            history.append(historyJson(entries.at(i), *library));
        return ApiReply::ok(QJsonObject { { QLatin1String("highlights"), highlights },
                                          { QLatin1String("notes"), notes },
                                          { QLatin1String("history"), history } });
    });

    server.route("GET", QStringLiteral("/user/last-read"), [library, archives](ApiRequest &request) {
        const QList<ArchiveStore::HistoryEntry> entries = archives->history(request.user->id);
        // A user who has read nothing yet gets a success without an entry, not an error.
        if (entries.isEmpty())
            return ApiReply::ok();
        return ApiReply::ok(historyJson(entries.first(), *library));
    });

    server.route("POST", QStringLiteral("/user/reading-history"), [library, archives](ApiRequest &request) {
        const QJsonObject body = request.json();
        Validation validation;
        const std::optional<int> versionId = wholeNumber(body.value(QLatin1String("scripture_type_id")));
        const QList<ScriptureLibrary::Version> versions = library->versions();
        // Stays false without a usable id, which guards the dereferences of versionId further
        // down.
        const bool knownVersion = versionId && std::any_of(versions.cbegin(), versions.cend(), [&](const auto &version) {
                                      return version.id == *versionId;
                                  });
        if (!knownVersion)
            validation.fail(QStringLiteral("scripture_type_id"), QStringLiteral("Versi Alkitab tidak ditemukan."));
        int chapter = 0;
        // Runs even when the version is unknown, so one reply can name both problems.
        const std::optional<Book> book = bookAndChapter(body, *library, validation, &chapter);
        // A book can exist in the library and still be absent from the chosen version. The lookup
        // needs both earlier checks to have passed, since it uses their values.
        if (book && knownVersion && !library->book(book->id, *versionId))
            validation.fail(QStringLiteral("book_id"), QStringLiteral("Kitab tidak ada dalam versi ini."));
        if (validation.failed())
            return validation.reply();
        const ArchiveStore::HistoryEntry entry = archives->recordReading(request.user->id, *versionId, book->id, chapter);
        return ApiReply::ok(historyJson(entry, *library), QStringLiteral("Riwayat bacaan dicatat."));
    });

    server.route("POST", QStringLiteral("/user/highlights"), [library, archives](ApiRequest &request) {
        const QJsonObject body = request.json();
        Validation validation;
        int chapter = 0;
        const std::optional<Book> book = bookAndChapter(body, *library, validation, &chapter);
        // The book, verses and colour are all checked before replying, so the client gets their
        // errors together.
        const QList<int> verses = verseList(body, validation);
        if (!validColor(body.value(QLatin1String("color"))))
            validation.fail(QStringLiteral("color"), QStringLiteral("Warna stabilo tidak valid."));
        if (validation.failed())
            return validation.reply();
        const ArchiveStore::Highlight saved = archives->saveHighlight(
                request.user->id, book->id, chapter, verses, body.value(QLatin1String("color")).toString(),
                textField(body, "reference"));
        return ApiReply::ok(highlightJson(saved, *library), QStringLiteral("Stabilo disimpan."));
    });

    server.route("DELETE", QStringLiteral("/user/highlights"), [library, archives](ApiRequest &request) {
        // The selection comes in the DELETE request's body, in the same form as when saving but
        // without a colour.
        const QJsonObject body = request.json();
        Validation validation;
        int chapter = 0;
        const std::optional<Book> book = bookAndChapter(body, *library, validation, &chapter);
        const QList<int> verses = verseList(body, validation);
        if (validation.failed())
            return validation.reply();
        archives->clearHighlight(request.user->id, book->id, chapter, verses);
        return ApiReply::ok(QJsonValue(), QStringLiteral("Stabilo dihapus."));
    });

    server.route("POST", QStringLiteral("/user/notes"), [library, archives](ApiRequest &request) {
        const QJsonObject body = request.json();
        Validation validation;
        int chapter = 0;
        const std::optional<Book> book = bookAndChapter(body, *library, validation, &chapter);
        const QList<int> verses = verseList(body, validation);
        const QString content = textField(body, "content");
        // Trimmed only for the test: a note of blanks is refused, but accepted text is stored with
        // its spacing.
        if (content.trimmed().isEmpty())
            validation.fail(QStringLiteral("content"), QStringLiteral("Isi catatan wajib diisi."));
        if (validation.failed())
            return validation.reply();
        ArchiveStore::Note note;
        note.bookId = book->id;
        note.chapter = chapter;
        note.verses = verses;
        note.reference = textField(body, "reference");
        note.title = textField(body, "title");
        note.content = content;
        // The reply is built from what the store returns, not from the local note, whose id was
        // never set here.
        const ArchiveStore::Note saved = archives->saveNote(request.user->id, note);
        return ApiReply::ok(noteJson(saved, *library), QStringLiteral("Catatan disimpan."));
    });

    server.route("DELETE", QStringLiteral("/user/notes/{id}"), [archives](ApiRequest &request) {
        bool ok = false;
        // An id that is not a number stops at the `ok` test below and never reaches the store.
        const int noteId = request.param(QStringLiteral("id")).toInt(&ok);
        // Another user's note is answered like a missing one.
        if (!ok || !archives->deleteNote(request.user->id, noteId))
            return ApiReply::error(404, QStringLiteral("Catatan tidak ditemukan."), QStringLiteral("not_found"));
        return ApiReply::ok(QJsonValue(), QStringLiteral("Catatan dihapus."));
    });
}
