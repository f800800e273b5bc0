/*
 * Answers "launch" calls by parsing the address strictly and passing it to the desktop.
 */
#include "UrlLauncherPlugin.h"

#include <PluginRegistrar.h>

#include <QDesktopServices>
#include <QUrl>

void UrlLauncherPluginRegisterWithRegistrar(PluginRegistrar *registrar)
{
    registrar->setMethodCallHandler(QLatin1String(urlLauncherChannel),
                                    [](const MethodCall &call, const MethodResult &result) {
        if (call.method != QLatin1String("launch")) {
            result.notImplemented();
            return;
        }
        const QUrl url(call.arguments.toMap().value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        // A missing address gives an empty, invalid QUrl; "example.com" parses but has no scheme,
        // so it counts as relative. Both answer false, not an error.
        if (!url.isValid() || url.isRelative()) {
            result.success(false);
            return;
        }
        result.success(QDesktopServices::openUrl(url));
    });
}
