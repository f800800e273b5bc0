#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

class ColorScheme;

/// How scripture text is shown: as paragraphs or a list of verses, in which
/// size, family and colour. Immutable.
struct ReaderSettings
{
    static inline const QString paragraphMode = QStringLiteral("paragraph");
    static inline const QString listMode = QStringLiteral("list");
    static constexpr QRgb defaultFontColor = 0xFF1A1A1A;

    QString readingMode = paragraphMode;
    /// Logical pixels.
    double fontSize = 16.0;
    QString fontFamily = QStringLiteral("Merriweather");
    /// 32-bit ARGB.
    QRgb fontColor = defaultFontColor;

    /// The one set of defaults (also what "Reset" restores).
    static ReaderSettings defaults() { return ReaderSettings(); }

    QJsonObject toJson() const;
    /// The stored form: the four keys in their documented order, the size
    /// always with a fraction ({"reading_mode":"paragraph","font_size":16.0,...}).
    QByteArray toJsonText() const;
    /// Absent or null keys take their defaults; throws `std::invalid_argument`
    /// for a "font_size" that is not a number or a "font_color" that is not
    /// an integer.
    static ReaderSettings fromJson(const QJsonObject &json);

    ReaderSettings copyWith(double newFontSize) const
    {
        ReaderSettings next = *this;
        next.fontSize = newFontSize;
        return next;
    }

    /// The colour to draw verse text with on `scheme`: the scheme's own text
    /// colour for the default, or for a colour that would not reach a 4.5:1
    /// contrast on its surface.
    QColor effectiveFontColor(const ColorScheme &scheme) const;

    bool operator==(const ReaderSettings &) const = default;
};
