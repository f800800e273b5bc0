/*
 * Maps the theme's darkness to fixed accent colours and hands them to QML, looking the theme up
 * again at each read, so no colour is cached.
 */
#include "GroupColors.h"

namespace group_colors {

QColor warningColor(bool dark)
{
    return AppTheme::warningColorFor(dark ? AppTheme::Brightness::Dark : AppTheme::Brightness::Light);
}

QColor replyAccentColor(bool dark, const BrandColors &brand)
{
    return dark ? brand.onNavy : brand.gold;
}

QColor statAccentBlue(bool dark)
{
    // The value is alpha, red, green, blue: 0xFF90CAF9 gives opaque 144, 202, 249.
    return QColor::fromRgba(dark ? 0xFF90CAF9 : 0xFF1565C0);
}

QColor statAccentTeal(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF80CBC4 : 0xFF00695C);
}

QColor statAccentPurple(bool dark)
{
    return QColor::fromRgba(dark ? 0xFFCE93D8 : 0xFF6A1B9A);
}

} // namespace group_colors

GroupColors::GroupColors(QObject *parent)
    : QObject(parent)
{
    AppTheme *theme = AppScope::current()->get<AppTheme>();
    // Both theme signals feed the one notifier shared by the colour properties; without them QML
    // bindings would keep showing the old colours.
    connect(theme, &AppTheme::isDarkChanged, this, &GroupColors::changed);
    connect(theme, &AppTheme::colorsChanged, this, &GroupColors::changed);
}

bool GroupColors::dark() const
{
    return AppScope::current()->get<AppTheme>()->isDark();
}

QColor GroupColors::replyAccent() const
{
    return group_colors::replyAccentColor(dark(), AppScope::current()->get<AppTheme>()->brand());
}
