/*
 * Rewrites inline text colours in HTML that would be hard to read on a given surface and leaves
 * the rest of the markup alone. `readableHtmlColors` finds the declarations with one shared
 * pattern and asks `readableTextColor` about each colour. That function measures contrast through
 * `StatusColors` and, when it is too low, shifts the lightness in HSL until the target is reached.
 * Colours that pass are never converted, so they suffer no rounding.
 */
#include "ReadableHtmlStyles.h"

#include "StatusColors.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ReadableHtmlStyles {

namespace {

    // A colour between the keep limit and `target` stays as it is; only one below the limit is
    // moved, and then all the way to 4.5.
    constexpr double keepOnDark = 3.0;
    constexpr double keepOnLight = 1.5;
    constexpr double target = 4.5;
    constexpr double lightnessStep = 0.04;
    // 25 steps of 0.04 add up to 1.0, enough to cross the whole lightness range from any start.
    constexpr int maxSteps = 25;

    /// HSL computed from the 8-bit components in double precision, so that a
    /// round trip does not drift the way QColor's 16-bit HSL storage can.
    struct Hsl
    {
        double alpha;
        double hue;
        double saturation;
        double lightness;
    };

    Hsl toHsl(const QColor& color)
    {
        const QRgb rgba = color.rgba();
        const double r = qRed(rgba) / 255.0;
        const double g = qGreen(rgba) / 255.0;
        const double b = qBlue(rgba) / 255.0;
        const double max = std::max({ r, g, b });
        const double min = std::min({ r, g, b });
        const double delta = max - min;

        double hue = 0.0;
        if (max != 0.0 && delta != 0.0) {
            // With red the largest, the quotient is negative when blue exceeds green; the double
            // `fmod` wraps it into 0 to 6. For (1, 0, 0.5) it turns -0.5 into 5.5, a hue of 330.
            if (max == r)
                hue = 60.0 * std::fmod(std::fmod((g - b) / delta, 6.0) + 6.0, 6.0);
            else if (max == g)
                hue = 60.0 * ((b - r) / delta + 2.0);
            else
                hue = 60.0 * ((r - g) / delta + 4.0);
        }
        const double lightness = (max + min) / 2.0;
        // Greys, black and white included, have no saturation.
        const double saturation = delta == 0.0 || lightness == 1.0
            ? 0.0
            : std::clamp(delta / (1.0 - std::abs(2.0 * lightness - 1.0)), 0.0, 1.0);
        return { qAlpha(rgba) / 255.0, hue, saturation, lightness };
    }

    QColor fromHsl(const Hsl& hsl)
    {
        const double chroma = (1.0 - std::abs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
        const double secondary = chroma * (1.0 - std::abs(std::fmod(hsl.hue / 60.0, 2.0) - 1.0));
        // `match` lifts all three components equally, so that their largest and smallest average
        // to the requested lightness.
        const double match = hsl.lightness - chroma / 2.0;

        double r = 0, g = 0, b = 0;
        if (hsl.hue < 60.0) {
            r = chroma, g = secondary;
        } else if (hsl.hue < 120.0) {
            r = secondary, g = chroma;
        } else if (hsl.hue < 180.0) {
            g = chroma, b = secondary;
        } else if (hsl.hue < 240.0) {
            g = secondary, b = chroma;
        } else if (hsl.hue < 300.0) {
            r = secondary, b = chroma;
        } else {
            r = chroma, b = secondary;
        }
        const auto to8
            = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); };
        return QColor(to8(r + match), to8(g + match), to8(b + match), to8(hsl.alpha));
    }

    const QRegularExpression& inlineColor()
    {
        // The lookbehind rejects `background-color`, and the closing `\b` rejects a longer run of
        // digits such as an eight-digit colour. Group 1 keeps the spacing around the colon, group
        // 2 the digits.
        static const QRegularExpression expression(
            QStringLiteral(R"((?<![-\w])color(\s*:\s*)#([0-9a-fA-F]{6})\b)"));
        return expression;
    }

} // namespace

QColor readableTextColor(const QColor& color, const QColor& surface)
{
    const bool darkSurface = StatusColors::relativeLuminance(surface) < 0.5;
    if (StatusColors::contrastRatio(color, surface) >= (darkSurface ? keepOnDark : keepOnLight))
        return color;

    Hsl hsl = toHsl(color);
    // Black on the surface 0xFF111318 is lightened as a grey: step 12 gives 122 and still falls
    // short, step 13 gives 133 and passes, so the result is #858585.
    for (int step = 0; step < maxSteps; ++step) {
        hsl.lightness = std::clamp(hsl.lightness + (darkSurface ? lightnessStep : -lightnessStep), 0.0, 1.0);
        const QColor candidate = fromHsl(hsl);
        if (StatusColors::contrastRatio(candidate, surface) >= target)
            return candidate;
        if (hsl.lightness == 0.0 || hsl.lightness == 1.0)
            break;
    }
    // Reached on mid-tone surfaces that count as dark here. At luminance 0.4 even white gives only
    // 1.05 / 0.45, about 2.3, and `onFill` then picks the dark text.
    return StatusColors::onFill(surface);
}

QString readableHtmlColors(const QString& html, const QColor& surface)
{
    QString result;
    qsizetype copiedUpTo = 0;
    auto matches = inlineColor().globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QColor original = QColor::fromRgb(match.captured(2).toUInt(nullptr, 16) | 0xFF000000u);
        const QColor readable = readableTextColor(original, surface);
        // Skipped declarations are not copied yet; they go out with the next untouched stretch or
        // with the tail.
        if (readable == original)
            continue;
        result += QStringView(html).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        // The mask drops alpha, so the 87 % black of `onFill` is written as 000000.
        result += QStringLiteral("color") + match.captured(1) + QLatin1Char('#')
            + QStringLiteral("%1").arg(readable.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
        copiedUpTo = match.capturedEnd();
    }
    // A replacement ends after at least its own text, so 0 can only mean that nothing was
    // replaced.
    if (copiedUpTo == 0)
        return html;
    result += QStringView(html).mid(copiedUpTo);
    return result;
}

} // namespace ReadableHtmlStyles
