/*
 * Converts the display settings to JSON and back, and picks the colour verses are drawn with.
 * Reading fills gaps with defaults but throws on a bad number, so callers must catch.
 */
#include "ReaderSettings.h"

#include "core/theme/ColorScheme.h"
#include "core/theme/StatusColors.h"
#include "core/utils/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

QJsonObject ReaderSettings::toJson() const
{
    return { { QStringLiteral("reading_mode"), readingMode },
             { QStringLiteral("font_size"), fontSize },
             { QStringLiteral("font_family"), fontFamily },
             { QStringLiteral("font_color"), qint64(fontColor) } };
}

QByteArray ReaderSettings::toJsonText() const
{
    // An ordered_json keeps the keys as inserted, where QJsonObject would sort them, and it writes
    // a whole double as 16.0.
    nlohmann::ordered_json json;
    json["reading_mode"] = readingMode.toStdString();
    json["font_size"] = fontSize;
    json["font_family"] = fontFamily.toStdString();
    json["font_color"] = quint32(fontColor);
    return QByteArray::fromStdString(json.dump());
}

ReaderSettings ReaderSettings::fromJson(const QJsonObject &json)
{
    ReaderSettings settings;
    const auto present = [](const QJsonValue &value) { return !value.isNull() && !value.isUndefined(); };

    const QJsonValue mode = json.value(QLatin1String("reading_mode"));
    if (present(mode))
        settings.readingMode = jsonTextOr(mode, settings.readingMode);
    const QJsonValue family = json.value(QLatin1String("font_family"));
    if (present(family))
        settings.fontFamily = jsonTextOr(family, settings.fontFamily);

    const QJsonValue size = json.value(QLatin1String("font_size"));
    if (present(size)) {
        if (!size.isDouble() || !std::isfinite(size.toDouble()))
            throw std::invalid_argument("font_size is not a number");
        settings.fontSize = size.toDouble();
    }
    const QJsonValue color = json.value(QLatin1String("font_color"));
    if (present(color)) {
        const double value = color.toDouble();
        if (!color.isDouble() || std::trunc(value) != value || value < 0 || value > 4294967295.0)
            throw std::invalid_argument("font_color is not a colour value");
        settings.fontColor = QRgb(quint32(value));
    }
    return settings;
}

QColor ReaderSettings::effectiveFontColor(const ColorScheme &scheme) const
{
    // The default acts as a marker for following the scheme, so it skips the contrast check. A
    // chosen white on a white surface has ratio 1 and falls back too.
    if (fontColor == defaultFontColor)
        return scheme.onSurface;
    const QColor chosen = QColor::fromRgba(fontColor);
    if (StatusColors::contrastRatio(chosen, scheme.surface) >= 4.5)
        return chosen;
    return scheme.onSurface;
}
