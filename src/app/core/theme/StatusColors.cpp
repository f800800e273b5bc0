/*
 * Turns colours into luminance, compares luminances as a contrast ratio, and bases the choice
 * between light and dark text on these.
 */
#include "StatusColors.h"

#include <algorithm>
#include <cmath>

namespace StatusColors {

namespace {

    double linearised(int component)
    {
        const double c = component / 255.0;
        // Very dark components follow a straight line, the others a power curve; 0 gives 0 and 255
        // gives 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }

} // namespace

double relativeLuminance(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return 0.2126 * linearised(qRed(rgb)) + 0.7152 * linearised(qGreen(rgb))
        + 0.0722 * linearised(qBlue(rgb));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QColor& color)
{
    const double shifted = relativeLuminance(color) + 0.05;
    // The limit corresponds to a luminance of about 0.337, so a mid-tone fill already gets dark
    // text.
    return shifted * shifted <= 0.15;
}

QColor onFill(const QColor& fill)
{
    return isDark(fill) ? QColor(Qt::white) : QColor::fromRgba(darkText);
}

QColor readableOn(const QColor& color, const QColor& background)
{
    return contrastRatio(color, background) >= 4.5 ? color : onFill(background);
}

} // namespace StatusColors
