/*
 * Turns a text and a choice of colours into a message for the snack-bar host found through the
 * current application scope. The named variants all end in colored(), which answers false when
 * there is no scope or the host has no current state.
 */
#include "ScreenMessages.h"

#include "SnackBarHost.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"

bool ScreenMessages::success(const QString &text)
{
    AppScope *scope = AppScope::current();
    // The scope is tested first, so the theme is not looked up without one.
    return scope && colored(text, scope->get<AppTheme>()->successColor());
}

bool ScreenMessages::error(const QString &text)
{
    AppScope *scope = AppScope::current();
    return scope && colored(text, scope->get<AppTheme>()->colors().error);
}

bool ScreenMessages::plain(const QString &text)
{
    return colored(text, QColor());
}

bool ScreenMessages::colored(const QString &text, const QColor &background, const QColor &foreground)
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return false;
    SnackBarHost *host = scope->get<SnackBarHost>();
    if (!host->hasCurrentState())
        return false;
    SnackBarHost::Message message;
    message.text = text;
    message.backgroundColor = background;
    message.textColor = foreground;
    return host->show(message);
}
