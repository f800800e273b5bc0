/*
 * Builds the archive records from JSON objects, using the `ScriptureJson` readers for each key. A
 * value of the wrong kind ends the conversion with an exception, so a caller never receives a
 * half-filled record.
 */
#include "ArchiveRecords.h"

#include "ScriptureJson.h"

using namespace ScriptureJson;

namespace {

// The range is checked on the 64-bit number before narrowing: 2147483647 passes, while 2147483648
// throws instead of wrapping to a negative id.
int intValue(const QJsonValue &value)
{
    const qint64 number = integer(value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw ReplyShapeError("integer out of range");
    return int(number);
}

// An absent value gives `nullopt`, which keeps it distinct from a text that is there but empty.
std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!present(value))
        return std::nullopt;
    return text(value);
}

} // namespace

UserHighlight UserHighlight::fromJson(const QJsonObject &json)
{
    UserHighlight highlight;
    highlight.id = text(json.value(QLatin1String("id")));
    highlight.bookId = intValue(json.value(QLatin1String("book_id")));
    highlight.chapter = text(json.value(QLatin1String("chapter")));
    highlight.verses = textList(json.value(QLatin1String("verses")));
    highlight.color = text(json.value(QLatin1String("color")));
    highlight.reference = text(json.value(QLatin1String("reference")));
    const QJsonValue book = json.value(QLatin1String("book"));
    // The book is optional: without it `abbr` and `name` stay unset and the highlight is still
    // valid.
    if (present(book)) {
        const QJsonObject bookObject = object(book);
        highlight.abbr = optionalText(bookObject, "abbr");
        highlight.name = optionalText(bookObject, "name");
    }
    return highlight;
}

// Unlike the other two records, a note passes "book" to `object` without asking `present` first.
UserNote UserNote::fromJson(const QJsonObject &json)
{
    UserNote note;
    note.id = text(json.value(QLatin1String("id")));
    note.bookId = intValue(json.value(QLatin1String("book_id")));
    note.chapter = text(json.value(QLatin1String("chapter")));
    note.verses = textList(json.value(QLatin1String("verses")));
    note.reference = text(json.value(QLatin1String("reference")));
    note.title = text(json.value(QLatin1String("title")));
    note.content = text(json.value(QLatin1String("content")));
    object(json.value(QLatin1String("book"))); // not kept, but must be an object
    return note;
}

UserReadingHistory UserReadingHistory::fromJson(const QJsonObject &json)
{
    UserReadingHistory entry;
    entry.scriptureTypeId = intValue(json.value(QLatin1String("scripture_type_id")));
    entry.bookId = intValue(json.value(QLatin1String("book_id")));
    entry.chapter = text(json.value(QLatin1String("chapter")));
    const QJsonValue book = json.value(QLatin1String("book"));
    // Only the book's name is kept here; a missing book leaves it unset.
    if (present(book))
        entry.name = optionalText(object(book), "name");
    return entry;
}
