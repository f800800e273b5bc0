/*
 * Blends the three brand colours with one shared `t`, so they stay in step while the theme
 * changes.
 */
#include "BrandColors.h"

#include "ColorMath.h"

BrandColors BrandColors::lerp(const std::optional<BrandColors>& other, double t) const
{
    if (!other)
        return *this;
    BrandColors result;
    result.navy = lerpColor(navy, other->navy, t);
    result.gold = lerpColor(gold, other->gold, t);
    result.onNavy = lerpColor(onNavy, other->onNavy, t);
    return result;
}
