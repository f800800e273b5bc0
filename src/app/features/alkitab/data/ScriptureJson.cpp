/*
 * Turns single JSON values into typed fields under one policy: absent and null count as missing
 * and give a default, while a number, list or object of the wrong kind throws. Text is the lenient
 * case, its form being left to jsonTextOr.
 */
#include "ScriptureJson.h"

#include "core/utils/JsonText.h"

#include <cmath>

namespace ScriptureJson {

bool present(const QJsonValue &value)
{
    return !value.isNull() && !value.isUndefined();
}

qint64 integer(const QJsonValue &value, qint64 fallback)
{
    if (!present(value))
        return fallback;
    if (!value.isDouble())
        throw ReplyShapeError("expected an integer");
    const double number = value.toDouble();
    // A fraction fails here, so 3.0 passes and 3.5 throws. The 9.0e15 limit lies just under 2^53,
    // below which a double holds every integer exactly, so the cast loses nothing.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        throw ReplyShapeError("expected an integer");
    return qint64(number);
}

QString text(const QJsonValue &value, const QString &fallback)
{
    return jsonTextOr(value, fallback);
}

QStringList textList(const QJsonValue &value)
{
    if (!present(value))
        return {};
    if (!value.isArray())
        throw ReplyShapeError("expected a list");
    QStringList texts;
    for (const QJsonValue &element : value.toArray())
        texts.append(jsonTextOr(element, QString()));
    return texts;
}

QJsonObject object(const QJsonValue &value)
{
    if (!present(value))
        return {};
    if (!value.isObject())
        throw ReplyShapeError("expected an object");
    return value.toObject();
}

QList<QJsonObject> objects(const QJsonArray &list)
{
    QList<QJsonObject> result;
    result.reserve(list.size());
    for (const QJsonValue &element : list) {
        // One wrong element rejects the whole list, so callers never get a shortened one.
        if (!element.isObject())
            throw ReplyShapeError("expected a list of objects");
        result.append(element.toObject());
    }
    return result;
}

} // namespace ScriptureJson
