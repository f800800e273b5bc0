/*
 * Builds the version, book and verse records from reply objects, key by key, through the
 * ScriptureJson readers. Ids are strict: one of the wrong kind or outside int throws, and no
 * half-filled record is returned. Missing ids become 0, missing texts become empty, and a missing
 * paragraph flag means false.
 */
#include "ScriptureRecords.h"

#include "ScriptureJson.h"

using namespace ScriptureJson;

namespace {

int intId(const QJsonValue &value)
{
    const qint64 id = integer(value);
    // The range is checked before narrowing: 3000000000 passes integer() but does not fit a 32-bit
    // int and would turn into a different id.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        throw ReplyShapeError("id out of range");
    return int(id);
}

// Accepts true, 1 and "1". Any other value, such as 2, "true" or null, means no new paragraph, and
// none of them throws.
bool paragraphFlag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1.0;
    if (value.isString())
        return value.toString() == QLatin1String("1");
    return false;
}

// Keeps a missing key apart from an empty text: null gives nullopt, while "" gives an optional
// that is set.
std::optional<QString> optionalText(const QJsonValue &value)
{
    if (!present(value))
        return std::nullopt;
    return ScriptureJson::text(value);
}

} // namespace

ScriptureType ScriptureType::fromJson(const QJsonObject &json)
{
    ScriptureType type;
    type.id = intId(json.value(QLatin1String("id")));
    type.name = ScriptureJson::text(json.value(QLatin1String("name")));
    integer(json.value(QLatin1String("order"))); // not kept, but must be an integer
    return type;
}

ScriptureBook ScriptureBook::fromJson(const QJsonObject &json)
{
    ScriptureBook book;
    book.id = intId(json.value(QLatin1String("id")));
    book.abbr = ScriptureJson::text(json.value(QLatin1String("abbr")));
    book.name = ScriptureJson::text(json.value(QLatin1String("name")));
    integer(json.value(QLatin1String("scripture_type_id"))); // not kept, but must be an integer
    return book;
}

ScriptureVerse ScriptureVerse::fromJson(const QJsonObject &json)
{
    ScriptureVerse verse;
    verse.id = intId(json.value(QLatin1String("id")));
    verse.scriptureBookId = intId(json.value(QLatin1String("scripture_book_id")));
    verse.abbr = ScriptureJson::text(json.value(QLatin1String("abbr")));
    verse.chapter = ScriptureJson::text(json.value(QLatin1String("chapter")));
    verse.verse = ScriptureJson::text(json.value(QLatin1String("verse")));
    verse.text = ScriptureJson::text(json.value(QLatin1String("text")));
    verse.title = optionalText(json.value(QLatin1String("title")));
    verse.reference = optionalText(json.value(QLatin1String("reference")));
    verse.isNewParagraph = paragraphFlag(json.value(QLatin1String("is_new_paragraph")));
    return verse;
}
