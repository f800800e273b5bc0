/*
 * Reads a recorded body as JSON in two ways: Qt's parser for the values, nlohmann's ordered parser
 * for the order of the keys.
 */
#include "RecordedRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

QJsonValue RecordedRequest::json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isArray())
        return document.array();
    return document.object();
}

QStringList RecordedRequest::jsonKeys() const
{
    // The last argument turns exceptions off; a malformed or empty body comes back discarded and
    // yields no keys.
    const auto document = nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return {};
    QStringList keys;
    for (const auto &item : document.items())
        keys.append(QString::fromStdString(item.key()));
    return keys;
}
