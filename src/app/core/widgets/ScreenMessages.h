#pragma once

#include <QColor>
#include <QString>

/// The short messages that screens show at the bottom of the window, in the
/// theme's colours of the moment: success, error, the default colours, or
/// colours of the caller's choice. Each goes to the app's snack-bar host as
/// a full-width (not floating) bar shown for the default time; without an
/// attached host nothing is shown and the call answers false.
class ScreenMessages
{
public:
    ScreenMessages() = delete;

    /// On the theme's success colour.
    static bool success(const QString &text);
    /// On the colour scheme's error colour.
    static bool error(const QString &text);
    /// In the snack bar's default colours.
    static bool plain(const QString &text);
    /// On `background` with `foreground` text; an invalid colour keeps the default.
    static bool colored(const QString &text, const QColor &background, const QColor &foreground = QColor());
};
