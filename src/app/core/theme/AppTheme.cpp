/*
 * Builds the light and dark themes and keeps the one on show in step with the chosen mode and the
 * system's brightness. A mode change or an application palette change leads to `resolve`, which
 * picks a new target and blends towards it from the colours on show, or jumps there when the
 * duration is not positive. Getters read the blended theme, while the semantic colours depend on
 * the dark flag alone and so switch at once. The static font helpers obtain shipped families
 * through `AppFonts`, and the contrast helpers pass straight to other classes.
 */
#include "AppTheme.h"

#include "ColorMath.h"
#include "ReadableHtmlStyles.h"
#include "StatusColors.h"

#include <QEvent>
#include <QGuiApplication>

#include <algorithm>

ThemeData ThemeData::lerp(const ThemeData& a, const ThemeData& b, double t)
{
    ThemeData result;
    result.colorScheme = ColorScheme::lerp(a.colorScheme, b.colorScheme, t);
    result.brand = a.brand.lerp(b.brand, t);
    result.bodyTextColor = lerpColor(a.bodyTextColor, b.bodyTextColor, t);
    result.displayTextColor = lerpColor(a.displayTextColor, b.displayTextColor, t);
    // `light()` and `dark()` both keep the default widths, so a blend gives 280 + (280 - 280) * t
    // = 280 throughout. The QML properties for the widths are declared CONSTANT and rely on this:
    // a theme with its own widths would change them without a signal.
    result.dialogMinWidth = a.dialogMinWidth + (b.dialogMinWidth - a.dialogMinWidth) * t;
    result.dialogMaxWidth = a.dialogMaxWidth + (b.dialogMaxWidth - a.dialogMaxWidth) * t;
    return result;
}

ThemeData AppTheme::light()
{
    ThemeData theme;
    theme.colorScheme = ColorScheme::fromNavySeed(false);
    theme.colorScheme.primary = QColor::fromRgba(BrandColors::navySeed);
    theme.bodyTextColor = QColor::fromRgba(StatusColors::darkText);
    theme.displayTextColor = QColor::fromRgba(BrandColors::navySeed);
    theme.brand.navy = QColor::fromRgba(BrandColors::navySeed);
    theme.brand.gold = QColor::fromRgba(BrandColors::brandGold);
    theme.brand.onNavy = QColor(Qt::white);
    return theme;
}

ThemeData AppTheme::dark()
{
    ThemeData theme;
    theme.colorScheme = ColorScheme::fromNavySeed(true);
    theme.bodyTextColor = theme.colorScheme.onSurface;
    theme.displayTextColor = theme.colorScheme.onSurface;
    theme.brand.navy = theme.colorScheme.primaryContainer;
    theme.brand.gold = QColor::fromRgba(BrandColors::brandGold);
    theme.brand.onNavy = theme.colorScheme.onPrimaryContainer;
    return theme;
}

QColor AppTheme::successColorFor(Brightness brightness)
{
    // Dark: Material green 300.
    return QColor::fromRgba(brightness == Brightness::Dark ? 0xFF81C784 : 0xFF1B5E20);
}

QColor AppTheme::warningColorFor(Brightness brightness)
{
    // Dark: Material orange 300.
    return QColor::fromRgba(brightness == Brightness::Dark ? 0xFFFFB74D : 0xFFBF360C);
}

QColor AppTheme::goldOnSurfaceFor(Brightness brightness)
{
    // Brand gold is too light to read on light surfaces.
    return QColor::fromRgba(brightness == Brightness::Dark ? BrandColors::brandGold : 0xFF7A6000);
}

bool AppTheme::paletteIsDark(const QPalette& palette)
{
    // Equal lightness counts as light. A white window (255) with black text (0) gives 255 < 0,
    // which is false, so that is light too.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent)
    , m_modes(AppScope::current()->get<ThemeModeNotifier>())
{
    // Read before the mode is resolved, because System mode takes its answer from this flag.
    m_systemDark = paletteIsDark(QGuiApplication::palette());
    m_isDark = m_modes->mode() == ThemeModeNotifier::Dark
        || (m_modes->mode() == ThemeModeNotifier::System && m_systemDark);
    m_target = m_isDark ? dark() : light();
    // All three themes start equal, so getters have complete colours before any animation has run.
    m_from = m_target;
    m_shown = m_target;

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = ThemeData::lerp(m_from, m_target, value.toDouble());
        Q_EMIT colorsChanged();
    });
    connect(m_modes, &ThemeModeNotifier::modeChanged, this, &AppTheme::resolve);
    // Qt delivers the palette change to the application object, so the filter sits there.
    qApp->installEventFilter(this);
}

// Takes effect at the next theme change; an animation already running keeps its duration.
void AppTheme::setAnimationDuration(int milliseconds)
{
    if (m_animationDuration == milliseconds)
        return;
    m_animationDuration = milliseconds;
    Q_EMIT animationDurationChanged();
}

bool AppTheme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const bool systemDark = paletteIsDark(QGuiApplication::palette());
        // A palette change that leaves the brightness as it was, such as a new accent colour,
        // stops here.
        if (systemDark != m_systemDark) {
            m_systemDark = systemDark;
            Q_EMIT systemDarkChanged();
            resolve();
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppTheme::resolve()
{
    const ThemeModeNotifier::ThemeMode mode = m_modes->mode();
    const bool isDark
        = mode == ThemeModeNotifier::Dark || (mode == ThemeModeNotifier::System && m_systemDark);
    // Going from System on a dark desktop to Dark gives the same result, so nothing is emitted or
    // restarted.
    if (isDark == m_isDark)
        return;
    m_isDark = isDark;
    m_animation.stop();
    // A change in the middle of an animation starts from what is shown now.
    m_from = m_shown;
    m_target = isDark ? dark() : light();
    // Sent before the blend begins: a listener that reads `colors` here still gets the old ones,
    // but `successColor` already gives the new one.
    Q_EMIT isDarkChanged();
    if (m_animationDuration <= 0) {
        m_shown = m_target;
        Q_EMIT colorsChanged();
        return;
    }
    m_animation.setDuration(m_animationDuration);
    m_animation.start();
}

// Needs the GUI application to exist; before that, `AppFonts::useFirst` returns without doing
// anything.
void AppTheme::useFirstPagesFonts()
{
    AppFonts::useFirst(
            { QLatin1String(bodyFamilyName), QLatin1String(titleFamilyName), QLatin1String(iconFamilyName),
              QLatin1String(codeFamilyName) });
}

QFont AppTheme::titleFont(int pixelSize, int weight)
{
    QFont font(titleFontFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont AppTheme::bodyFont(int pixelSize, int weight)
{
    QFont font(bodyFontFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont AppTheme::emojiFont(int pixelSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Noto Color Emoji"), bodyFontFamily() });
    font.setPixelSize(pixelSize);
    return font;
}

QFont AppTheme::fixedWordsFont(const QString& words, const QString& family, int pixelSize, int weight, bool italic,
                               double letterSpacing)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    // Works on UTF-16 units: "é" (U+00E9) passes, while a long dash (U+2014) or either half of an
    // emoji's surrogate pair fails and keeps the fallback faces. Empty text passes.
    const bool latin = std::all_of(words.cbegin(), words.cend(), [](QChar c) { return c.unicode() <= 0x017F; });
    if (latin)
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

double AppTheme::contrastRatio(const QColor& a, const QColor& b)
{
    return StatusColors::contrastRatio(a, b);
}

QColor AppTheme::onFill(const QColor& fill)
{
    return StatusColors::onFill(fill);
}

QColor AppTheme::readableOn(const QColor& color, const QColor& background)
{
    return StatusColors::readableOn(color, background);
}

QColor AppTheme::readableTextColor(const QColor& color, const QColor& surface)
{
    return ReadableHtmlStyles::readableTextColor(color, surface);
}

QString AppTheme::readableHtmlColors(const QString& html, const QColor& surface)
{
    return ReadableHtmlStyles::readableHtmlColors(html, surface);
}
