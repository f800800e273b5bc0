/*
 * Checks the colour arithmetic behind the themes by calling it directly, without a window. The
 * first tests feed tables of colours to the contrast, text-colour and HTML helpers; the later ones
 * use the contrast helpers to judge the generated schemes and the themes built on them. Most
 * expected colours are written as ARGB hex and compared as text through rgb and hex. The tests
 * share no state, so they can run alone or in another order.
 */
#include "core/theme/AppTheme.h"
#include "core/theme/BrandColors.h"
#include "core/theme/ColorScheme.h"
#include "core/theme/ReadableHtmlStyles.h"
#include "core/theme/StatusColors.h"

#include <QTest>

namespace {

// Reads 0xAARRGGBB with its alpha. Constructing a QColor straight from the number would make it
// opaque and turn 0xDD000000 into full black.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Comparing the text puts both colours into eight-bit ARGB, so one built from HSL can equal one
// built from RGB, and a failure prints readable values. Alpha is included: #DD000000 and #FF000000
// differ.
QString hex(const QColor& color)
{
    return color.name(QColor::HexArgb).toUpper();
}

} // namespace

/// Contrast helpers, readable HTML colours and the two colour schemes.
class TestThemeColors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contrastRatio_data();
    void contrastRatio();
    void onFill_data();
    void onFill();
    void readableOn_data();
    void readableOn();
    void readableTextColor_data();
    void readableTextColor();
    void readableTextColorKeepsHueAndSaturation();
    void readableHtmlColors_data();
    void readableHtmlColors();

    void schemesFromTheNavySeed();
    void schemeRolesAreReadable_data();
    void schemeRolesAreReadable();
    void surfaceContainersStepAwayFromTheSurface();
    void themesAndBrandColors();
    void semanticColors();
    void brandColorsLerp();
};

// The ratio is the lighter luminance plus 0.05 over the darker plus 0.05, so black and white give
// 1.05 / 0.05 = 21 in either order. Grey 77 has a luminance of about 0.184, which gives 1.05 /
// 0.234 = 4.48 with white and 0.234 / 0.05 = 4.69 with black.
void TestThemeColors::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("white with itself") << rgb(0xFFFFFFFF) << rgb(0xFFFFFFFF) << 1.0;
    QTest::newRow("navy with itself") << rgb(0xFF1A2B4C) << rgb(0xFF1A2B4C) << 1.0;
    QTest::newRow("black and white") << rgb(0xFF000000) << rgb(0xFFFFFFFF) << 21.0;
    QTest::newRow("white and black") << rgb(0xFFFFFFFF) << rgb(0xFF000000) << 21.0;
    QTest::newRow("alpha ignored") << rgb(0x00000000) << rgb(0x80FFFFFF) << 21.0;
    QTest::newRow("white on grey 77") << rgb(0xFFFFFFFF) << rgb(0xFF777777) << 4.48;
    QTest::newRow("black on grey 77") << rgb(0xFF000000) << rgb(0xFF777777) << 4.69;
}

void TestThemeColors::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    // The expected ratios are rounded to two decimals, hence the tolerance of 0.01.
    QVERIFY2(qAbs(StatusColors::contrastRatio(a, b) - expected) < 0.01,
        qPrintable(QString::number(StatusColors::contrastRatio(a, b))));
}

void TestThemeColors::onFill_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("expected");
    const QColor white = rgb(0xFFFFFFFF);
    // Dark text is black at alpha DD, about 87 percent, not solid black.
    const QColor darkText = rgb(0xDD000000);
    QTest::newRow("white") << white << darkText;
    QTest::newRow("black") << rgb(0xFF000000) << white;
    QTest::newRow("navy") << rgb(0xFF1A2B4C) << white;
    QTest::newRow("gold") << rgb(0xFFD4AF37) << darkText;
    // White is expected although black would contrast slightly more, 4.69 against 4.48: the choice
    // follows the luminance threshold below, not the higher ratio.
    QTest::newRow("grey 77") << rgb(0xFF777777) << white;
    // (L + 0.05)² crosses 0.15 between these two greys.
    QTest::newRow("grey 9C, still dark") << rgb(0xFF9C9C9C) << white;
    QTest::newRow("grey 9E, light") << rgb(0xFF9E9E9E) << darkText;
}

void TestThemeColors::onFill()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, expected);
    QCOMPARE(hex(StatusColors::onFill(fill)), hex(expected));
}

// A colour that contrasts enough comes back unchanged; otherwise the result is the text colour
// onFill expects for that background. Gold on white reaches only about 2.1, so it gives way to
// dark text.
void TestThemeColors::readableOn_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("navy on white stays") << rgb(0xFF1A2B4C) << rgb(0xFFFFFFFF) << rgb(0xFF1A2B4C);
    QTest::newRow("light grey on white") << rgb(0xFFCCCCCC) << rgb(0xFFFFFFFF) << rgb(0xDD000000);
    QTest::newRow("gold on white") << rgb(0xFFD4AF37) << rgb(0xFFFFFFFF) << rgb(0xDD000000);
    // Black stays although onFill gives white for this grey, so the colour's own contrast has to
    // be looked at before the replacement is chosen.
    QTest::newRow("black on grey 77 stays") << rgb(0xFF000000) << rgb(0xFF777777) << rgb(0xFF000000);
    QTest::newRow("navy on black") << rgb(0xFF1A2B4C) << rgb(0xFF000000) << rgb(0xFFFFFFFF);
}

void TestThemeColors::readableOn()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    QCOMPARE(hex(StatusColors::readableOn(color, background)), hex(expected));
}

void TestThemeColors::readableTextColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<QColor>("expected");
    const QColor white = rgb(0xFFFFFFFF);
    const QColor black = rgb(0xFF000000);
    const QColor grey = rgb(0xFF777777);
    // Each step moves the HSL lightness by 0.04. From 1.0, thirteen steps give 0.48, or 7A, at
    // only 4.29 on white; the fourteenth gives 0.44, or 70, at 4.95, the first to reach 4.5.
    QTest::newRow("white on white, 14 steps") << white << white << rgb(0xFF707070);
    QTest::newRow("EE on white") << rgb(0xFFEEEEEE) << white << rgb(0xFF747474);
    // CC has a ratio of about 1.6 on white and is kept, while EE at about 1.16 is changed. A
    // colour is thus corrected only when nearly invisible, even though the correction then aims
    // for 4.5.
    QTest::newRow("CC on white kept (1.5)") << rgb(0xFFCCCCCC) << white << rgb(0xFFCCCCCC);
    // Here the text gets lighter: eleven steps give 70 at 4.24 on black, and the twelfth gives 7A
    // at 4.89.
    QTest::newRow("black on black, 12 steps") << black << black << rgb(0xFF7A7A7A);
    // Even white reaches only 4.48 on this grey, so 4.5 is out of reach and the stepping has to
    // end at full lightness.
    QTest::newRow("88 on grey 77 reaches white") << rgb(0xFF888888) << grey << white;
    QTest::newRow("black on grey 77 kept (3.0)") << black << grey << black;
    QTest::newRow("navy on white kept") << rgb(0xFF1A2B4C) << white << rgb(0xFF1A2B4C);
    // Only the colour channels move: the result is the same 70 grey as for opaque white, with
    // alpha 80 carried over.
    QTest::newRow("alpha kept") << rgb(0x80FFFFFF) << white << rgb(0x80707070);
}

void TestThemeColors::readableTextColor()
{
    QFETCH(QColor, color);
    QFETCH(QColor, surface);
    QFETCH(QColor, expected);
    QCOMPARE(hex(ReadableHtmlStyles::readableTextColor(color, surface)), hex(expected));
}

void TestThemeColors::readableTextColorKeepsHueAndSaturation()
{
    // Yellow on white and navy on the dark surface: only the lightness moves,
    // and it stops at the first step that reaches 4.5.
    const QList<std::pair<QColor, QColor>> cases = {
        { rgb(0xFFFFFF00), rgb(0xFFFFFFFF) },
        { rgb(0xFF1A2B4C), rgb(0xFF111318) },
    };
    // Both cases are real colours because a grey has no hue to compare.
    for (const auto& [color, surface] : cases) {
        const QColor result = ReadableHtmlStyles::readableTextColor(color, surface);
        QVERIFY(result != color);
        QVERIFY(StatusColors::contrastRatio(result, surface) >= 4.5);
        // The small tolerances for hue and saturation leave room for rounding in the colour
        // conversions.
        QVERIFY2(qAbs(result.hslHueF() - color.hslHueF()) < 0.01, qPrintable(hex(result)));
        QVERIFY2(qAbs(result.hslSaturationF() - color.hslSaturationF()) < 0.05, qPrintable(hex(result)));
        // On a dark surface the text was made lighter, so one step back is darker, and on a light
        // surface the reverse. That previous colour must still miss 4.5, which proves the search
        // did not overshoot. The 0.04 has to match the step size used by readableTextColor.
        const bool darkSurface = StatusColors::relativeLuminance(surface) < 0.5;
        const double oneStepBack = result.lightnessF() + (darkSurface ? -0.04 : 0.04);
        const QColor previous = QColor::fromHslF(result.hslHueF(), result.hslSaturationF(), oneStepBack);
        QVERIFY(StatusColors::contrastRatio(previous, surface) < 4.5);
    }
}

// The helper is expected to work on plain text: it rewrites six-digit colours after a lower-case
// color property and leaves all other characters alone. Several rows therefore hold no tag at all.
void TestThemeColors::readableHtmlColors_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<QString>("expected");
    const QColor white = rgb(0xFFFFFFFF);
    const QColor black = rgb(0xFF000000);

    QTest::newRow("white text on white") << R"(<span style="color:#FFFFFF">Amin</span>)" << white
                                         << R"(<span style="color:#707070">Amin</span>)";
    QTest::newRow("blanks kept, digits upper-cased")
        << "<b style='color : #eeeeee;'>x</b>" << white << "<b style='color : #747474;'>x</b>";
    // The colour is readable on black, so its text is left as written; formatting it again would
    // have turned the letters to upper case.
    QTest::newRow("unchanged keeps its case")
        << "<i style=\"color:#abcdef\">x</i>" << black << "<i style=\"color:#abcdef\">x</i>";
    QTest::newRow("kept on light surface") << "color:#cccccc" << white << "color:#cccccc";
    // The two colours are judged separately: black on black becomes 7A7A7A, while white on black
    // is kept in its lower-case spelling.
    QTest::newRow("two declarations, text between kept")
        << "<p style=\"color:#000000\">Ayat 1<br></p><p style=\"font-weight:bold;color:#ffffff\">Ayat 2</p>"
        << black
        << "<p style=\"color:#7A7A7A\">Ayat 1<br></p><p style=\"font-weight:bold;color:#ffffff\">Ayat 2</p>";
    QTest::newRow("grey surface: white") << "color:#888888;" << rgb(0xFF777777) << "color:#FFFFFF;";
    // This row and the next six use black on black on purpose: if the pattern matched by mistake,
    // the text would change to 7A7A7A and the row would fail.
    QTest::newRow("background-color untouched")
        << "background-color:#000000" << black << "background-color:#000000";
    QTest::newRow("capital Color untouched") << "Color:#000000" << black << "Color:#000000";
    QTest::newRow("three digits untouched") << "color:#000" << black << "color:#000";
    // The first six digits alone would look like a match, and replacing them would give #7A7A7A80,
    // so the pattern must also check what follows.
    QTest::newRow("eight digits untouched") << "color:#00000080" << black << "color:#00000080";
    QTest::newRow("longer word untouched") << "textcolor:#000000" << black << "textcolor:#000000";
    QTest::newRow("named colour untouched") << "color:black" << black << "color:black";
    QTest::newRow("no declarations") << "<p>Tanpa warna</p>" << black << "<p>Tanpa warna</p>";
    QTest::newRow("empty") << "" << black << "";
}

void TestThemeColors::readableHtmlColors()
{
    QFETCH(QString, html);
    QFETCH(QColor, surface);
    QFETCH(QString, expected);
    QCOMPARE(ReadableHtmlStyles::readableHtmlColors(html, surface), expected);
}

void TestThemeColors::schemesFromTheNavySeed()
{
    // These are the generated schemes, without the changes AppTheme makes. light.primary is
    // therefore the generated tone here and not the brand navy.
    const ColorScheme light = ColorScheme::fromNavySeed(false);
    const ColorScheme dark = ColorScheme::fromNavySeed(true);
    QVERIFY(!light.dark);
    QVERIFY(dark.dark);

    // The error palette and the extreme neutral tones do not depend on the
    // seed: these are Material 3's published values.
    QCOMPARE(hex(light.error), QStringLiteral("#FFBA1A1A"));
    QCOMPARE(hex(light.onError), QStringLiteral("#FFFFFFFF"));
    QCOMPARE(hex(light.errorContainer), QStringLiteral("#FFFFDAD6"));
    QCOMPARE(hex(dark.error), QStringLiteral("#FFFFB4AB"));
    QCOMPARE(hex(dark.onError), QStringLiteral("#FF690005"));
    QCOMPARE(hex(dark.errorContainer), QStringLiteral("#FF93000A"));
    QCOMPARE(hex(dark.onErrorContainer), QStringLiteral("#FFFFDAD6"));
    QCOMPARE(hex(light.surfaceContainerLowest), QStringLiteral("#FFFFFFFF"));
    QCOMPARE(hex(light.shadow), QStringLiteral("#FF000000"));
    QCOMPARE(hex(light.scrim), QStringLiteral("#FF000000"));

    // The tonal roles share the seed's blue hue; tertiary sits apart from it.
    for (const QColor& role : { light.primary, light.primaryContainer, dark.primary, dark.primaryContainer,
             light.secondary, dark.secondaryContainer }) {
        // The hues are in degrees. The seed 1A2B4C lies at about 220, and the range allows for the
        // shift between tones.
        QVERIFY2(role.hslHue() >= 200 && role.hslHue() <= 235, qPrintable(hex(role)));
    }
    QVERIFY(light.tertiary.hslHue() > 250);

    // Light and dark swap the primary tones: 40 and 90 against 80 and 30.
    QCOMPARE(light.primaryContainer, dark.onPrimaryContainer);
    // Inverse primary is meant for the opposite brightness, so the light scheme's value has to be
    // the dark scheme's primary.
    QCOMPARE(light.inversePrimary, dark.primary);
    QCOMPARE(light.surfaceTint, light.primary);
    QCOMPARE(dark.surfaceTint, dark.primary);
}

void TestThemeColors::schemeRolesAreReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

// Takes the schemes from AppTheme rather than from the seed, so the navy that replaces the light
// primary is checked against its text colour as well.
void TestThemeColors::schemeRolesAreReadable()
{
    QFETCH(bool, dark);
    const ColorScheme s = dark ? AppTheme::dark().colorScheme : AppTheme::light().colorScheme;
    // Each entry holds a name for the failure message, then the text colour, then the background
    // it is drawn on. onSurface appears twice, against the plain surface and the strongest
    // container, to cover both ends of that range.
    const QList<std::tuple<const char*, QColor, QColor>> pairs = {
        { "primary", s.onPrimary, s.primary },
        { "primary container", s.onPrimaryContainer, s.primaryContainer },
        { "secondary", s.onSecondary, s.secondary },
        { "secondary container", s.onSecondaryContainer, s.secondaryContainer },
        { "tertiary", s.onTertiary, s.tertiary },
        { "tertiary container", s.onTertiaryContainer, s.tertiaryContainer },
        { "error", s.onError, s.error },
        { "error container", s.onErrorContainer, s.errorContainer },
        { "surface", s.onSurface, s.surface },
        { "surface container highest", s.onSurface, s.surfaceContainerHighest },
        { "surface variant", s.onSurfaceVariant, s.surfaceContainerLow },
        { "inverse surface", s.inverseOnSurface, s.inverseSurface },
    };
    for (const auto& [name, foreground, background] : pairs)
        QVERIFY2(StatusColors::contrastRatio(foreground, background) >= 4.5, name);
}

// From lowest to highest, the containers must get strictly darker in the light scheme and strictly
// lighter in the dark one. Two equal neighbours fail too, since such surfaces could not be told
// apart.
void TestThemeColors::surfaceContainersStepAwayFromTheSurface()
{
    for (bool dark : { false, true }) {
        const ColorScheme s = ColorScheme::fromNavySeed(dark);
        const QList<QColor> steps = { s.surfaceContainerLowest, s.surfaceContainerLow, s.surfaceContainer,
            s.surfaceContainerHigh, s.surfaceContainerHighest };
        for (qsizetype i = 1; i < steps.size(); ++i) {
            const double before = StatusColors::relativeLuminance(steps.at(i - 1));
            const double after = StatusColors::relativeLuminance(steps.at(i));
            QVERIFY2(dark ? after > before : after < before, qPrintable(hex(steps.at(i))));
        }
    }
}

void TestThemeColors::themesAndBrandColors()
{
    const ThemeData light = AppTheme::light();
    const ThemeData dark = AppTheme::dark();

    // Light: navy replaces the generated primary; nothing else moves.
    ColorScheme generated = ColorScheme::fromNavySeed(false);
    QCOMPARE(hex(light.colorScheme.primary), QStringLiteral("#FF1A2B4C"));
    // Copying the one role that differs lets the whole-scheme comparison below prove that the
    // other roles are still the generated ones.
    generated.primary = light.colorScheme.primary;
    QVERIFY(light.colorScheme == generated);
    QVERIFY(dark.colorScheme == ColorScheme::fromNavySeed(true));

    QCOMPARE(hex(light.bodyTextColor), QStringLiteral("#DD000000"));
    QCOMPARE(hex(light.displayTextColor), QStringLiteral("#FF1A2B4C"));
    QCOMPARE(dark.bodyTextColor, dark.colorScheme.onSurface);

    QCOMPARE(hex(light.brand.navy), QStringLiteral("#FF1A2B4C"));
    QCOMPARE(hex(light.brand.gold), QStringLiteral("#FFD4AF37"));
    QCOMPARE(hex(light.brand.onNavy), QStringLiteral("#FFFFFFFF"));
    // In the dark theme the brand navy is the scheme's primary container and its text colour
    // follows along, so the two stay a readable pair; gold is the same in both themes.
    QCOMPARE(dark.brand.navy, dark.colorScheme.primaryContainer);
    QCOMPARE(hex(dark.brand.gold), QStringLiteral("#FFD4AF37"));
    QCOMPARE(dark.brand.onNavy, dark.colorScheme.onPrimaryContainer);

    for (const ThemeData& theme : { light, dark }) {
        QCOMPARE(theme.dialogMinWidth, 280.0);
        QCOMPARE(theme.dialogMaxWidth, 560.0);
        QVERIFY(StatusColors::contrastRatio(theme.brand.onNavy, theme.brand.navy) >= 4.5);
    }
}

// The light variants are deep and the dark variants pale, to stand out from their surfaces. The
// brand gold has a ratio of only about 2.1 on white, so the light theme uses 7A6000, at about 6.0,
// while the dark theme keeps the gold itself.
void TestThemeColors::semanticColors()
{
    using B = AppTheme::Brightness;
    QCOMPARE(hex(AppTheme::successColorFor(B::Light)), QStringLiteral("#FF1B5E20"));
    QCOMPARE(hex(AppTheme::successColorFor(B::Dark)), QStringLiteral("#FF81C784"));
    QCOMPARE(hex(AppTheme::warningColorFor(B::Light)), QStringLiteral("#FFBF360C"));
    QCOMPARE(hex(AppTheme::warningColorFor(B::Dark)), QStringLiteral("#FFFFB74D"));
    QCOMPARE(hex(AppTheme::goldOnSurfaceFor(B::Light)), QStringLiteral("#FF7A6000"));
    QCOMPARE(hex(AppTheme::goldOnSurfaceFor(B::Dark)), QStringLiteral("#FFD4AF37"));
}

void TestThemeColors::brandColorsLerp()
{
    const BrandColors light = AppTheme::light().brand;
    const BrandColors dark = AppTheme::dark().brand;
    // With nothing to blend towards, the colours stay as they are whatever the position.
    QVERIFY(light.lerp(std::nullopt, 0.5) == light);
    QVERIFY(light.lerp(dark, 0.0) == light);
    QVERIFY(light.lerp(dark, 1.0) == dark);

    // Per component, truncated like the toolkit: navy 1A2B4C to 2C4678.
    const BrandColors half = light.lerp(dark, 0.5);
    // Red goes from 26 to 44 with the middle at 35, or 23 in hex; green from 43 to 70 gives 56.5,
    // cut to 56, or 38; blue from 76 to 120 gives 98, or 62. Rounding would make the green 39 and
    // fail.
    QCOMPARE(hex(half.navy), QStringLiteral("#FF233862"));
    QCOMPARE(hex(half.gold), QStringLiteral("#FFD4AF37"));

    const ThemeData middle = ThemeData::lerp(AppTheme::light(), AppTheme::dark(), 0.5);
    // The theme's blend has to give the same brand colours as blending them directly. The surface
    // checks below show that the scheme is mixed too, instead of jumping from one end to the
    // other.
    QCOMPARE(middle.brand, half);
    QVERIFY(middle.colorScheme.surface != AppTheme::light().colorScheme.surface);
    QVERIFY(middle.colorScheme.surface != AppTheme::dark().colorScheme.surface);
}

// No GUI application is started: QColor arithmetic does not need one, so the test runs without a
// display.
QTEST_GUILESS_MAIN(TestThemeColors)
#include "tst_theme_colors.moc"
