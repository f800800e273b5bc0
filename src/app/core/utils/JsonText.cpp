/*
 * Turns JSON values of varying type into text or whole numbers, with an empty optional where there
 * is nothing to give.
 */
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<QString> jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole doubles below 1e15 fit a qint64 exactly, so 42.0 gives "42". Everything else takes
        // up to 17 significant digits, enough to read the same double back, at the price of 0.1
        // showing as "0.10000000000000001".
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

QString jsonTextOr(const QJsonValue &value, const QString &fallback)
{
    return jsonText(value).value_or(fallback);
}

std::optional<qint64> jsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number))
        return std::nullopt;
    constexpr double limit = double(std::numeric_limits<qint64>::max());
    return qint64(std::clamp(number, -limit, limit));
}
