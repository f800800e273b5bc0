/*
 * Supplies the complete role set for light or dark from fixed values, and blends two such sets
 * role by role for a theme change. `fromNavySeed` provides the end points and `lerp` the records
 * between them; neither keeps any state, so each call returns an independent value. Every role is
 * written out by hand in both branches of `fromNavySeed` and again in `lerp`. A role left out of
 * one of these places stays an invalid `QColor` in that result, with no compile error, so a new
 * role has to be added to all three.
 */
#include "ColorScheme.h"

#include "ColorMath.h"

// The roles below are the output of Google's material-color-utilities
// (TypeScript package 0.4.0): SchemeTonalSpot of the seed 0xFF1A2B4C at
// contrast level 0, the 2021 colour rules. They depend on nothing but the seed,
// so they are fixed here rather than recomputed on every start; the tests
// check them against the properties of that scheme.
ColorScheme ColorScheme::fromNavySeed(bool dark)
{
    // The record starts with invalid colours and `dark` false, so each branch below has to assign
    // every role itself.
    ColorScheme s;
    s.dark = dark;
    if (!dark) {
        // The literals are 0xAARRGGBB. All of them are opaque, so a blend of the two schemes stays
        // opaque as well: 255 to 255 gives 255 at every `t`.
        s.primary = QColor::fromRgba(0xFF455E91);
        s.onPrimary = QColor::fromRgba(0xFFFFFFFF);
        // The container pair trades places between the brightnesses: 0xFFD8E2FF under 0xFF2C4678
        // here, the reverse in the dark branch. The secondary, tertiary and error containers
        // follow the same pattern, so changing one of these values means changing its partner in
        // the other branch.
        s.primaryContainer = QColor::fromRgba(0xFFD8E2FF);
        s.onPrimaryContainer = QColor::fromRgba(0xFF2C4678);
        // The four fixed roles of primary, secondary and tertiary have the same values in both
        // branches, so they do not move during a blend of light and dark. Editing one in a single
        // branch would make it change with the theme.
        s.primaryFixed = QColor::fromRgba(0xFFD8E2FF);
        s.primaryFixedDim = QColor::fromRgba(0xFFAEC6FF);
        s.onPrimaryFixed = QColor::fromRgba(0xFF001A42);
        s.onPrimaryFixedVariant = QColor::fromRgba(0xFF2C4678);
        // This is the `primary` of the dark branch, and the dark branch uses the light `primary`
        // in turn.
        s.inversePrimary = QColor::fromRgba(0xFFAEC6FF);
        s.secondary = QColor::fromRgba(0xFF575E71);
        s.onSecondary = QColor::fromRgba(0xFFFFFFFF);
        s.secondaryContainer = QColor::fromRgba(0xFFDBE2F9);
        s.onSecondaryContainer = QColor::fromRgba(0xFF3F4759);
        s.secondaryFixed = QColor::fromRgba(0xFFDBE2F9);
        s.secondaryFixedDim = QColor::fromRgba(0xFFBFC6DC);
        s.onSecondaryFixed = QColor::fromRgba(0xFF141B2C);
        s.onSecondaryFixedVariant = QColor::fromRgba(0xFF3F4759);
        s.tertiary = QColor::fromRgba(0xFF715573);
        s.onTertiary = QColor::fromRgba(0xFFFFFFFF);
        s.tertiaryContainer = QColor::fromRgba(0xFFFCD7FB);
        s.onTertiaryContainer = QColor::fromRgba(0xFF583E5A);
        s.tertiaryFixed = QColor::fromRgba(0xFFFCD7FB);
        s.tertiaryFixedDim = QColor::fromRgba(0xFFDFBCDF);
        s.onTertiaryFixed = QColor::fromRgba(0xFF29132D);
        s.onTertiaryFixedVariant = QColor::fromRgba(0xFF583E5A);
        s.error = QColor::fromRgba(0xFFBA1A1A);
        s.onError = QColor::fromRgba(0xFFFFFFFF);
        s.errorContainer = QColor::fromRgba(0xFFFFDAD6);
        s.onErrorContainer = QColor::fromRgba(0xFF93000A);
        // In the light scheme `surface`, `surfaceBright` and `background` share one value and
        // `surfaceDim` is the darker one; in the dark scheme `surface` matches `surfaceDim`
        // instead.
        s.surface = QColor::fromRgba(0xFFF9F9FF);
        s.onSurface = QColor::fromRgba(0xFF1A1B20);
        s.surfaceDim = QColor::fromRgba(0xFFDAD9E0);
        s.surfaceBright = QColor::fromRgba(0xFFF9F9FF);
        // From lowest to highest the containers darken here, from 0xFFFFFFFF to 0xFFE2E2E9, and
        // lighten in the dark branch, from 0xFF0C0E13 to 0xFF33353A. The lowest lies on the far
        // side of `surface` in both: lighter than it here, darker than it there.
        s.surfaceContainerLowest = QColor::fromRgba(0xFFFFFFFF);
        s.surfaceContainerLow = QColor::fromRgba(0xFFF3F3FA);
        s.surfaceContainer = QColor::fromRgba(0xFFEEEDF4);
        s.surfaceContainerHigh = QColor::fromRgba(0xFFE8E7EF);
        s.surfaceContainerHighest = QColor::fromRgba(0xFFE2E2E9);
        s.surfaceVariant = QColor::fromRgba(0xFFE1E2EC);
        s.onSurfaceVariant = QColor::fromRgba(0xFF44474F);
        s.background = QColor::fromRgba(0xFFF9F9FF);
        s.onBackground = QColor::fromRgba(0xFF1A1B20);
        s.outline = QColor::fromRgba(0xFF75777F);
        s.outlineVariant = QColor::fromRgba(0xFFC5C6D0);
        // Shadow and scrim are opaque black in both branches, so any translucency has to be
        // applied where they are drawn.
        s.shadow = QColor::fromRgba(0xFF000000);
        s.scrim = QColor::fromRgba(0xFF000000);
        s.inverseSurface = QColor::fromRgba(0xFF2F3036);
        s.inverseOnSurface = QColor::fromRgba(0xFFF0F0F7);
        // The tint repeats `primary` in both branches and has to follow it when `primary` changes.
        s.surfaceTint = QColor::fromRgba(0xFF455E91);
    } else {
        s.primary = QColor::fromRgba(0xFFAEC6FF);
        s.onPrimary = QColor::fromRgba(0xFF112F60);
        s.primaryContainer = QColor::fromRgba(0xFF2C4678);
        s.onPrimaryContainer = QColor::fromRgba(0xFFD8E2FF);
        s.primaryFixed = QColor::fromRgba(0xFFD8E2FF);
        s.primaryFixedDim = QColor::fromRgba(0xFFAEC6FF);
        s.onPrimaryFixed = QColor::fromRgba(0xFF001A42);
        s.onPrimaryFixedVariant = QColor::fromRgba(0xFF2C4678);
        s.inversePrimary = QColor::fromRgba(0xFF455E91);
        s.secondary = QColor::fromRgba(0xFFBFC6DC);
        s.onSecondary = QColor::fromRgba(0xFF293041);
        s.secondaryContainer = QColor::fromRgba(0xFF3F4759);
        s.onSecondaryContainer = QColor::fromRgba(0xFFDBE2F9);
        s.secondaryFixed = QColor::fromRgba(0xFFDBE2F9);
        s.secondaryFixedDim = QColor::fromRgba(0xFFBFC6DC);
        s.onSecondaryFixed = QColor::fromRgba(0xFF141B2C);
        s.onSecondaryFixedVariant = QColor::fromRgba(0xFF3F4759);
        s.tertiary = QColor::fromRgba(0xFFDFBCDF);
        s.onTertiary = QColor::fromRgba(0xFF402843);
        s.tertiaryContainer = QColor::fromRgba(0xFF583E5A);
        s.onTertiaryContainer = QColor::fromRgba(0xFFFCD7FB);
        s.tertiaryFixed = QColor::fromRgba(0xFFFCD7FB);
        s.tertiaryFixedDim = QColor::fromRgba(0xFFDFBCDF);
        s.onTertiaryFixed = QColor::fromRgba(0xFF29132D);
        s.onTertiaryFixedVariant = QColor::fromRgba(0xFF583E5A);
        s.error = QColor::fromRgba(0xFFFFB4AB);
        s.onError = QColor::fromRgba(0xFF690005);
        s.errorContainer = QColor::fromRgba(0xFF93000A);
        s.onErrorContainer = QColor::fromRgba(0xFFFFDAD6);
        // Dark `surface`, `surfaceDim` and `background` are equal, so an area needs a container
        // role or `surfaceBright` to stand out from the page.
        s.surface = QColor::fromRgba(0xFF111318);
        s.onSurface = QColor::fromRgba(0xFFE2E2E9);
        s.surfaceDim = QColor::fromRgba(0xFF111318);
        s.surfaceBright = QColor::fromRgba(0xFF37393E);
        s.surfaceContainerLowest = QColor::fromRgba(0xFF0C0E13);
        s.surfaceContainerLow = QColor::fromRgba(0xFF1A1B20);
        s.surfaceContainer = QColor::fromRgba(0xFF1E1F25);
        s.surfaceContainerHigh = QColor::fromRgba(0xFF282A2F);
        s.surfaceContainerHighest = QColor::fromRgba(0xFF33353A);
        s.surfaceVariant = QColor::fromRgba(0xFF44474F);
        s.onSurfaceVariant = QColor::fromRgba(0xFFC5C6D0);
        s.background = QColor::fromRgba(0xFF111318);
        s.onBackground = QColor::fromRgba(0xFFE2E2E9);
        s.outline = QColor::fromRgba(0xFF8E9099);
        // In this branch `outlineVariant` equals `surfaceVariant`, so a line in this colour does
        // not show on a `surfaceVariant` fill; the light branch has two different values.
        s.outlineVariant = QColor::fromRgba(0xFF44474F);
        s.shadow = QColor::fromRgba(0xFF000000);
        s.scrim = QColor::fromRgba(0xFF000000);
        // The inverse surface takes the value of this scheme's `onSurface`, and the text on it
        // takes the light scheme's `inverseSurface`.
        s.inverseSurface = QColor::fromRgba(0xFFE2E2E9);
        s.inverseOnSurface = QColor::fromRgba(0xFF2F3036);
        s.surfaceTint = QColor::fromRgba(0xFFAEC6FF);
    }
    return s;
}

// Each role is blended independently, with no check on contrast. A fill and its text can therefore
// come close to each other midway: between light and dark at 0.5, `surface` is (133, 134, 139) and
// `onSurface` is (126, 126, 132). The full contrast returns towards either end.
ColorScheme ColorScheme::lerp(const ColorScheme& a, const ColorScheme& b, double t)
{
    ColorScheme r;
    // A flag has no middle value, so it switches at the halfway point: 0.49 still reports
    // `a.dark`, 0.5 already reports `b.dark`. Values of `t` outside 0 to 1 pick the nearer end, in
    // line with the clamp in `lerpColor`.
    r.dark = t < 0.5 ? a.dark : b.dark;
    // From light 0xFF455E91 to dark 0xFFAEC6FF at 0.5, red goes from 69 to 121, green from 94 to
    // 146 and blue from 145 to 200, which gives 0xFF7992C8.
    r.primary = lerpColor(a.primary, b.primary, t);
    r.onPrimary = lerpColor(a.onPrimary, b.onPrimary, t);
    r.primaryContainer = lerpColor(a.primaryContainer, b.primaryContainer, t);
    r.onPrimaryContainer = lerpColor(a.onPrimaryContainer, b.onPrimaryContainer, t);
    r.primaryFixed = lerpColor(a.primaryFixed, b.primaryFixed, t);
    r.primaryFixedDim = lerpColor(a.primaryFixedDim, b.primaryFixedDim, t);
    r.onPrimaryFixed = lerpColor(a.onPrimaryFixed, b.onPrimaryFixed, t);
    r.onPrimaryFixedVariant = lerpColor(a.onPrimaryFixedVariant, b.onPrimaryFixedVariant, t);
    r.inversePrimary = lerpColor(a.inversePrimary, b.inversePrimary, t);
    r.secondary = lerpColor(a.secondary, b.secondary, t);
    r.onSecondary = lerpColor(a.onSecondary, b.onSecondary, t);
    r.secondaryContainer = lerpColor(a.secondaryContainer, b.secondaryContainer, t);
    r.onSecondaryContainer = lerpColor(a.onSecondaryContainer, b.onSecondaryContainer, t);
    r.secondaryFixed = lerpColor(a.secondaryFixed, b.secondaryFixed, t);
    r.secondaryFixedDim = lerpColor(a.secondaryFixedDim, b.secondaryFixedDim, t);
    r.onSecondaryFixed = lerpColor(a.onSecondaryFixed, b.onSecondaryFixed, t);
    r.onSecondaryFixedVariant = lerpColor(a.onSecondaryFixedVariant, b.onSecondaryFixedVariant, t);
    r.tertiary = lerpColor(a.tertiary, b.tertiary, t);
    r.onTertiary = lerpColor(a.onTertiary, b.onTertiary, t);
    r.tertiaryContainer = lerpColor(a.tertiaryContainer, b.tertiaryContainer, t);
    r.onTertiaryContainer = lerpColor(a.onTertiaryContainer, b.onTertiaryContainer, t);
    r.tertiaryFixed = lerpColor(a.tertiaryFixed, b.tertiaryFixed, t);
    r.tertiaryFixedDim = lerpColor(a.tertiaryFixedDim, b.tertiaryFixedDim, t);
    r.onTertiaryFixed = lerpColor(a.onTertiaryFixed, b.onTertiaryFixed, t);
    r.onTertiaryFixedVariant = lerpColor(a.onTertiaryFixedVariant, b.onTertiaryFixedVariant, t);
    r.error = lerpColor(a.error, b.error, t);
    r.onError = lerpColor(a.onError, b.onError, t);
    r.errorContainer = lerpColor(a.errorContainer, b.errorContainer, t);
    r.onErrorContainer = lerpColor(a.onErrorContainer, b.onErrorContainer, t);
    // From light 0xFFF9F9FF to dark 0xFF111318 at 0.25 this gives (191, 191, 197).
    r.surface = lerpColor(a.surface, b.surface, t);
    r.onSurface = lerpColor(a.onSurface, b.onSurface, t);
    r.surfaceDim = lerpColor(a.surfaceDim, b.surfaceDim, t);
    r.surfaceBright = lerpColor(a.surfaceBright, b.surfaceBright, t);
    r.surfaceContainerLowest = lerpColor(a.surfaceContainerLowest, b.surfaceContainerLowest, t);
    r.surfaceContainerLow = lerpColor(a.surfaceContainerLow, b.surfaceContainerLow, t);
    r.surfaceContainer = lerpColor(a.surfaceContainer, b.surfaceContainer, t);
    r.surfaceContainerHigh = lerpColor(a.surfaceContainerHigh, b.surfaceContainerHigh, t);
    r.surfaceContainerHighest = lerpColor(a.surfaceContainerHighest, b.surfaceContainerHighest, t);
    r.surfaceVariant = lerpColor(a.surfaceVariant, b.surfaceVariant, t);
    r.onSurfaceVariant = lerpColor(a.onSurfaceVariant, b.onSurfaceVariant, t);
    r.background = lerpColor(a.background, b.background, t);
    r.onBackground = lerpColor(a.onBackground, b.onBackground, t);
    r.outline = lerpColor(a.outline, b.outline, t);
    r.outlineVariant = lerpColor(a.outlineVariant, b.outlineVariant, t);
    r.shadow = lerpColor(a.shadow, b.shadow, t);
    r.scrim = lerpColor(a.scrim, b.scrim, t);
    r.inverseSurface = lerpColor(a.inverseSurface, b.inverseSurface, t);
    r.inverseOnSurface = lerpColor(a.inverseOnSurface, b.inverseOnSurface, t);
    r.surfaceTint = lerpColor(a.surfaceTint, b.surfaceTint, t);
    return r;
}
