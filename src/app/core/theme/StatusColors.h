#pragma once

#include <QColor>

/// Contrast helpers (WCAG 2) that pick readable text colours over fills.
/// Alpha is ignored throughout.
namespace StatusColors {

/// Black at 87 %: the light theme's body text and the dark text of `onFill`.
inline constexpr QRgb darkText = 0xDD000000;

/// WCAG 2 relative luminance, 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);
/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
/// True when `color` counts as dark: (luminance + 0.05)² at most 0.15.
bool isDark(const QColor& color);
/// White on a dark fill, black at 87 % on a light one.
QColor onFill(const QColor& fill);
/// `color` when it reaches 4.5:1 on `background`, else `onFill(background)`.
QColor readableOn(const QColor& color, const QColor& background);

} // namespace StatusColors
