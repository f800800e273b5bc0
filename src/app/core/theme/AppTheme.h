#pragma once

#include "AppFonts.h"
#include "BrandColors.h"
#include "ColorScheme.h"
#include "ThemeModeNotifier.h"
#include "core/utils/AppScope.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

/// One of the two themes: its colour scheme, brand colours, text colours and
/// dialog width limits. Made by `AppTheme::light()` and `AppTheme::dark()`.
struct ThemeData
{
    ColorScheme colorScheme;
    BrandColors brand;
    /// Body, title and label text.
    QColor bodyTextColor;
    /// Display and headline text.
    QColor displayTextColor;
    double dialogMinWidth = 280;
    double dialogMaxWidth = 560;

    static ThemeData lerp(const ThemeData& a, const ThemeData& b, double t);
    bool operator==(const ThemeData& other) const = default;
};

/// The theme in force, for every screen: the colour roles (`colors`), the
/// brand colours (`brand`), the semantic colours, the font families and the
/// contrast helpers. It resolves the theme mode of `ThemeModeNotifier`
/// against the system's brightness and animates every change of theme.
///
/// On this Qt version the system's brightness is read from the application
/// palette the platform theme supplies (dark when its window colour is darker
/// than its text colour) and followed on every palette change.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(AppTheme)
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)
    Q_PROPERTY(ColorScheme colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(BrandColors brand READ brand NOTIFY colorsChanged)
    Q_PROPERTY(QColor bodyTextColor READ bodyTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor displayTextColor READ displayTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor successColor READ successColor NOTIFY isDarkChanged)
    Q_PROPERTY(QColor warningColor READ warningColor NOTIFY isDarkChanged)
    Q_PROPERTY(QColor goldOnSurface READ goldOnSurface NOTIFY isDarkChanged)
    Q_PROPERTY(double dialogMinWidth READ dialogMinWidth CONSTANT)
    Q_PROPERTY(double dialogMaxWidth READ dialogMaxWidth CONSTANT)
    Q_PROPERTY(double appBarHeight READ appBarHeight CONSTANT)
    Q_PROPERTY(QString titleFontFamily READ titleFontFamily CONSTANT)
    Q_PROPERTY(QString bodyFontFamily READ bodyFontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QString outlinedIconFontFamily READ outlinedIconFontFamily CONSTANT)
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY
            animationDurationChanged)
public:
    enum class Brightness { Light, Dark };

    // No default argument: Qt 6.4 would make a QML singleton that can be
    // default-constructed itself instead of asking `create` for the holder.
    explicit AppTheme(QObject* parent);

    /// The light theme: the navy tonal scheme with navy itself as primary,
    /// body text black at 87 %, display text navy.
    static ThemeData light();
    /// The dark theme: the navy tonal scheme unchanged, its default text
    /// colours, brand navy and on-navy from its primary container roles.
    static ThemeData dark();

    static QColor successColorFor(Brightness brightness);
    static QColor warningColorFor(Brightness brightness);
    /// Gold that stays readable when drawn straight on the page surface.
    static QColor goldOnSurfaceFor(Brightness brightness);
    /// True when a palette's window colour is darker than its text colour.
    static bool paletteIsDark(const QPalette& palette);

    bool isDark() const { return m_isDark; }
    bool systemDark() const { return m_systemDark; }
    ColorScheme colors() const { return m_shown.colorScheme; }
    BrandColors brand() const { return m_shown.brand; }
    QColor bodyTextColor() const { return m_shown.bodyTextColor; }
    QColor displayTextColor() const { return m_shown.displayTextColor; }
    QColor successColor() const { return successColorFor(brightness()); }
    QColor warningColor() const { return warningColorFor(brightness()); }
    QColor goldOnSurface() const { return goldOnSurfaceFor(brightness()); }
    double dialogMinWidth() const { return m_shown.dialogMinWidth; }
    double dialogMaxWidth() const { return m_shown.dialogMaxWidth; }
    /// The height of every page's top bar, whatever the page.
    static constexpr double appBarHeight() { return 64; }
    // Each family is made ready the first time a screen reads it.
    static QString titleFontFamily() { return AppFonts::use(QLatin1String(titleFamilyName)); }
    static QString bodyFontFamily() { return AppFonts::use(QLatin1String(bodyFamilyName)); }
    static QString iconFontFamily() { return AppFonts::use(QLatin1String(iconFamilyName)); }
    static QString outlinedIconFontFamily() { return AppFonts::use(QStringLiteral("Material Icons Outlined")); }
    /// Makes the body, title and icon families ready, and the code family
    /// that pages name directly ("Roboto Mono"); called before any text is
    /// laid out (see `AppFonts::useFirst`).
    static void useFirstPagesFonts();

    /// The theme being shown (mid-animation a blend of the two).
    const ThemeData& shown() const { return m_shown; }
    /// The theme the current mode asks for.
    const ThemeData& target() const { return m_target; }

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int milliseconds);

    /// A font of the heading family (Playfair Display), bold unless told.
    Q_INVOKABLE static QFont titleFont(int pixelSize, int weight = QFont::Bold);
    /// A font of the body family (Lato).
    Q_INVOKABLE static QFont bodyFont(int pixelSize, int weight = QFont::Normal);
    /// The font for emoji from the data (a reading day's icon, a status): the
    /// colour emoji font first, so that emoji whose default is the text
    /// presentation ("☀️") are drawn in colour too, then the body family
    /// for anything else in the text.
    Q_INVOKABLE static QFont emojiFont(int pixelSize);
    /// The font for `words`, the app's own fixed words (never text a person
    /// typed). When they are all letters of the Latin alphabets every shipped
    /// family has (up to U+017F), they are drawn from `family`'s own face and
    /// no other face is looked up for letters it might lack; other words keep
    /// the fallback faces. `letterSpacing` is in pixels.
    Q_INVOKABLE static QFont fixedWordsFont(const QString& words, const QString& family, int pixelSize,
                                            int weight = QFont::Normal, bool italic = false,
                                            double letterSpacing = 0);

    Q_INVOKABLE static double contrastRatio(const QColor& a, const QColor& b);
    Q_INVOKABLE static QColor onFill(const QColor& fill);
    Q_INVOKABLE static QColor readableOn(const QColor& color, const QColor& background);
    Q_INVOKABLE static QColor readableTextColor(const QColor& color, const QColor& surface);
    Q_INVOKABLE static QString readableHtmlColors(const QString& html, const QColor& surface);

Q_SIGNALS:
    void isDarkChanged();
    void systemDarkChanged();
    void colorsChanged();
    void animationDurationChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first pages' families, named once for their getters and for
    // `useFirstPagesFonts`.
    static constexpr const char *titleFamilyName = "Playfair Display";
    static constexpr const char *bodyFamilyName = "Lato";
    static constexpr const char *iconFamilyName = "Material Icons";
    /// Codes (join codes, passwords shown once), named by the pages themselves.
    static constexpr const char *codeFamilyName = "Roboto Mono";

    Brightness brightness() const { return m_isDark ? Brightness::Dark : Brightness::Light; }
    void resolve();

    ThemeModeNotifier* m_modes;
    bool m_systemDark = false;
    bool m_isDark = false;
    ThemeData m_from;
    ThemeData m_target;
    ThemeData m_shown;
    int m_animationDuration = 200;
    QVariantAnimation m_animation;
};
