/*
 * Public, read-only lookups in the ScriptureLibrary: versions, books, chapters, verses by chapter
 * or id range, and text search. Handlers turn query and path text into numbers through positive()
 * or versionAsked(), refuse what doesn't parse, and pass the rest to the library. Verses from the
 * three verse routes go through verseJson, so they have the same shape everywhere. Malformed or
 * missing query values give 422, while a well-formed id or chapter that a handler looks up without
 * success gives 404.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

namespace {

// Handed to the library with the range and search calls. The handlers don't refuse a wide range
// themselves: start 1 with end 50000 passes their checks.
constexpr int rangeLimit = 2000;
constexpr int searchLimit = 100;

QJsonObject verseJson(const ScriptureLibrary::Verse &verse)
{
    // Ids are sent as numbers but chapter and verse as strings, so a client must not expect one
    // type for both. A missing title or reference is sent as null, which keeps the key present in
    // every verse.
    QJsonObject json { { QLatin1String("id"), verse.id },
                       { QLatin1String("scripture_book_id"), verse.bookId },
                       { QLatin1String("abbr"), verse.abbr },
                       { QLatin1String("chapter"), QString::number(verse.chapter) },
                       { QLatin1String("verse"), QString::number(verse.verse) },
                       { QLatin1String("text"), verse.text },
                       { QLatin1String("title"), verse.title ? QJsonValue(*verse.title) : QJsonValue() },
                       { QLatin1String("reference"), verse.reference ? QJsonValue(*verse.reference) : QJsonValue() },
                       { QLatin1String("is_new_paragraph"), verse.newParagraph } };
    return json;
}

QJsonArray versesJson(const QList<ScriptureLibrary::Verse> &verses)
{
    QJsonArray list;
    for (const ScriptureLibrary::Verse &verse : verses)
        list.append(verseJson(verse));
    return list;
}

/// A positive whole number from a query or path value; nothing otherwise.
std::optional<int> positive(const QString &text)
{
    // toInt also reports failure for empty text and for numbers beyond int. "12" gives 12; "",
    // "abc", "0", "-3" and "3000000000" give nothing.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

ApiReply invalid(const QString &field, const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("validation_failed"),
                           { { field, QJsonArray { message } } });
}

/// The version a book's chapters or verses are read in: "scripture_type_id"
/// when given (a book has the same id in every version), else 0, the first
/// version holding the book. Nothing for a value that is not a version id.
std::optional<int> versionAsked(const ApiRequest &request)
{
    // Three outcomes: no parameter gives 0, "2" gives 2, and "x" or "0" gives nothing. Callers
    // test the optional and not the number, so the 0 for "no version named" passes as a valid
    // answer.
    const QString given = request.query.queryItemValue(QStringLiteral("scripture_type_id"));
    if (given.isEmpty())
        return 0;
    return positive(given);
}

ApiReply notFound(const QString &message)
{
    return ApiReply::error(404, message, QStringLiteral("not_found"));
}

} // namespace

void registerScriptureRoutes(DevServer &server)
{
    using Access = DevServer::Access;
    // The handlers keep this plain pointer, so the library has to outlive the routes.
    ScriptureLibrary *library = &server.scripture();

    server.route("GET", QStringLiteral("/scriptures/types"), Access::Public, [library](ApiRequest &) {
        QJsonArray types;
        for (const ScriptureLibrary::Version &version : library->versions()) {
            // The id doubles as the order value, so a client that sorts by order gets the versions
            // by id.
            types.append(QJsonObject { { QLatin1String("id"), version.id },
                                       { QLatin1String("name"), version.name },
                                       { QLatin1String("type"), QStringLiteral("bible") },
                                       { QLatin1String("order"), version.id } });
        }
        return ApiReply::ok(types);
    });

    server.route("GET", QStringLiteral("/scriptures/books"), Access::Public, [library](ApiRequest &request) {
        // Unlike the chapter and verse routes, the version is mandatory here and has no fallback.
        const std::optional<int> versionId = positive(request.query.queryItemValue(QStringLiteral("scripture_type_id")));
        if (!versionId)
            return invalid(QStringLiteral("scripture_type_id"), QStringLiteral("Versi Alkitab wajib dipilih."));
        // Checked separately so that an unknown version gives a 404 and not an empty list. Both
        // iterators must belong to the same list, which relies on versions() returning a
        // reference.
        const bool known = std::any_of(library->versions().cbegin(), library->versions().cend(),
                                       [&](const ScriptureLibrary::Version &version) { return version.id == *versionId; });
        if (!known)
            return notFound(QStringLiteral("Versi Alkitab tidak ditemukan."));
        QJsonArray books;
        for (const ScriptureLibrary::Book &book : library->books(*versionId)) {
            books.append(QJsonObject { { QLatin1String("id"), book.id },
                                       { QLatin1String("scripture_type_id"), book.versionId },
                                       { QLatin1String("abbr"), book.abbr },
                                       { QLatin1String("name"), book.name },
                                       { QLatin1String("chapter_count"), book.chapters } });
        }
        return ApiReply::ok(books);
    });

    server.route("GET", QStringLiteral("/scriptures/books/{id}/chapters"), Access::Public,
                 [library](ApiRequest &request) {
                     // A bad book id isn't refused at once: it skips the lookup below and ends as
                     // "book not found". A malformed version is reported first, even when the book
                     // id is bad too.
                     const std::optional<int> bookId = positive(request.param(QStringLiteral("id")));
                     const std::optional<int> versionId = versionAsked(request);
                     if (!versionId)
                         return invalid(QStringLiteral("scripture_type_id"), QStringLiteral("Versi Alkitab tidak valid."));
                     const std::optional<ScriptureLibrary::Book> book
                             = bookId ? library->book(*bookId, *versionId) : std::nullopt;
                     if (!book)
                         return notFound(QStringLiteral("Kitab tidak ditemukan."));
                     QJsonArray chapters;
                     // The numbers are counted up from the book's chapter count, not looked up: a
                     // book with 3 chapters gives [1, 2, 3].
                     for (int chapter = 1; chapter <= book->chapters; ++chapter)
                         chapters.append(chapter);
                     return ApiReply::ok(chapters);
                 });

    server.route("GET", QStringLiteral("/scriptures/verses"), Access::Public, [library](ApiRequest &request) {
        const std::optional<int> bookId = positive(request.query.queryItemValue(QStringLiteral("scripture_book_id")));
        if (!bookId)
            return invalid(QStringLiteral("scripture_book_id"), QStringLiteral("Kitab wajib dipilih."));
        const std::optional<int> chapter = positive(request.query.queryItemValue(QStringLiteral("chapter")));
        if (!chapter)
            return invalid(QStringLiteral("chapter"), QStringLiteral("Pasal wajib diisi."));
        const std::optional<int> versionId = versionAsked(request);
        if (!versionId)
            return invalid(QStringLiteral("scripture_type_id"), QStringLiteral("Versi Alkitab tidak valid."));
        // Looked up before the verses to learn the chapter count and, when versionId is 0, which
        // version was actually chosen.
        const std::optional<ScriptureLibrary::Book> book = library->book(*bookId, *versionId);
        if (!book)
            return notFound(QStringLiteral("Kitab tidak ditemukan."));
        // positive() has already ruled out values below 1, so the upper bound is the only one left
        // to test.
        if (*chapter > book->chapters)
            return notFound(QStringLiteral("Pasal tidak ditemukan."));
        // Uses the version of the book that was found, not the requested value, which may be 0.
        // The verses then come from the same version whose chapter count was just checked.
        return ApiReply::ok(versesJson(library->chapter(*bookId, *chapter, book->versionId)));
    });

    server.route("GET", QStringLiteral("/scriptures/verses/range"), Access::Public, [library](ApiRequest &request) {
        const std::optional<int> start = positive(request.query.queryItemValue(QStringLiteral("start_id")));
        const std::optional<int> end = positive(request.query.queryItemValue(QStringLiteral("end_id")));
        if (!start)
            return invalid(QStringLiteral("start_id"), QStringLiteral("Ayat awal wajib diisi."));
        // Relies on the start check above, since *start is read here. The order within the
        // condition matters too: a missing end stops it before *end is read. Equal ids pass and
        // ask for a single verse; a missing end and a reversed range share one message.
        if (!end || *end < *start)
            return invalid(QStringLiteral("end_id"), QStringLiteral("Ayat akhir harus sesudah ayat awal."));
        return ApiReply::ok(versesJson(library->range(*start, *end, rangeLimit)));
    });

    server.route("GET", QStringLiteral("/scriptures/search"), Access::Public, [library](ApiRequest &request) {
        // Full decoding turns percent escapes into plain characters before trimming, so a query of
        // "%20%20" becomes empty and is refused like a missing one.
        const QString query =
                request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        if (query.isEmpty())
            return invalid(QStringLiteral("q"), QStringLiteral("Kata kunci wajib diisi."));
        // Without a requested version the search uses the first one listed, or 0 when the library
        // has none.
        int versionId = library->versions().isEmpty() ? 0 : library->versions().first().id;
        const QString requested = request.query.queryItemValue(QStringLiteral("scripture_type_id"));
        if (!requested.isEmpty()) {
            const std::optional<int> chosen = positive(requested);
            if (!chosen)
                return invalid(QStringLiteral("scripture_type_id"), QStringLiteral("Versi Alkitab tidak valid."));
            // Only the form of the number is checked here, not whether such a version exists;
            // unlike the books route, this one has no 404 for it.
            versionId = *chosen;
        }
        return ApiReply::ok(versesJson(library->search(versionId, query, searchLimit)));
    });
}
