/*
 * Serves a fixed colour palette to QML in three forms: the colours, their names, and both joined
 * into one map per swatch. Colours and names are separate lists tied only by position, so an entry
 * added, removed or moved in one needs the same change in the other.
 */
#include "TextColorPalette.h"

#include <QColor>
#include <QVariantMap>

const QList<std::optional<QRgb>> &TextColorPalette::entries()
{
    static const QList<std::optional<QRgb>> palette {
        std::nullopt, 0xFF1A2B4C, 0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF2196F3, 0xFF009688,
        0xFF4CAF50,   0xFF8BC34A, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF9E9E9E, 0xFFE65100, 0xFF006064,
    };
    return palette;
}

QVariantList TextColorPalette::colors() const
{
    QVariantList colors;
    // The "none" entry becomes a variant that holds a null pointer, which QML reads as null; an
    // empty QVariant would arrive as undefined.
    for (const std::optional<QRgb> &entry : entries())
        colors.append(entry ? QVariant(QColor::fromRgba(*entry)) : QVariant::fromValue(nullptr));
    return colors;
}

QStringList TextColorPalette::names() const
{
    return { QStringLiteral("Tanpa warna"), QStringLiteral("Biru dongker"), QStringLiteral("Merah"),
             QStringLiteral("Merah muda"),  QStringLiteral("Ungu"),         QStringLiteral("Ungu tua"),
             QStringLiteral("Biru"),        QStringLiteral("Hijau toska"),  QStringLiteral("Hijau"),
             QStringLiteral("Hijau muda"),  QStringLiteral("Oranye"),       QStringLiteral("Oranye tua"),
             QStringLiteral("Cokelat"),     QStringLiteral("Abu-abu"),      QStringLiteral("Jingga tua"),
             QStringLiteral("Sian tua") };
}

QVariantList TextColorPalette::swatches() const
{
    const QVariantList all = colors();
    const QStringList labels = names();
    QVariantList swatches;
    // The colour list sets the count; value() yields an empty name rather than reading past the
    // end.
    for (qsizetype i = 0; i < all.size(); ++i)
        swatches.append(QVariantMap { { QStringLiteral("color"), all[i] }, { QStringLiteral("name"), labels.value(i) } });
    return swatches;
}
