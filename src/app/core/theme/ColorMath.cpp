/*
 * Blends two colours on their 8-bit components: halfway from 0x45 to 0xAE is 121.5, stored as 121.
 */
#include "ColorMath.h"

#include <algorithm>

namespace {

int lerpComponent(int a, int b, double t)
{
    return std::clamp(static_cast<int>(a + (b - a) * t), 0, 255);
}

} // namespace

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // Without this clamp an overshooting `t` would run past the end colour.
    t = std::clamp(t, 0.0, 1.0);
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor(lerpComponent(qRed(x), qRed(y), t), lerpComponent(qGreen(x), qGreen(y), t),
        lerpComponent(qBlue(x), qBlue(y), t), lerpComponent(qAlpha(x), qAlpha(y), t));
}
