#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

/// A JSON value as text, the way the service's values are shown: text as is,
/// whole numbers without a fraction, true/false, objects and lists as compact
/// JSON. Null and absent values give nothing.
std::optional<QString> jsonText(const QJsonValue &value);

/// `jsonText`, or `fallback` for null and absent values.
QString jsonTextOr(const QJsonValue &value, const QString &fallback);

/// A JSON number's integer part; nothing for anything that is not a number.
std::optional<qint64> jsonInteger(const QJsonValue &value);
