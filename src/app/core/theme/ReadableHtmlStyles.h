#pragma once

#include <QColor>
#include <QString>

/// Keeps coloured text inside prologue HTML readable on the current surface.
namespace ReadableHtmlStyles {

/// `color` unchanged when it already stands out enough from `surface` (3:1 on
/// a dark surface, 1.5:1 on a light one); otherwise the same hue and
/// saturation made lighter (dark surface) or darker (light surface) in steps
/// of 0.04 until it reaches 4.5:1, or `StatusColors::onFill(surface)` when no
/// step does.
QColor readableTextColor(const QColor& color, const QColor& surface);

/// `html` with every inline `color:#rrggbb` declaration passed through
/// `readableTextColor`. Declarations that need no change, `background-color`,
/// other letter cases, and three- or eight-digit colours stay byte for byte.
QString readableHtmlColors(const QString& html, const QColor& surface);

} // namespace ReadableHtmlStyles
