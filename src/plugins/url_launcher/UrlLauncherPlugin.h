#pragma once

#include <QtCore/qglobal.h>

#if defined(ORVELIA_PLUGIN_URL_LAUNCHER_BUILD)
#define URL_LAUNCHER_EXPORT Q_DECL_EXPORT
#else
#define URL_LAUNCHER_EXPORT Q_DECL_IMPORT
#endif

class PluginRegistrar;

inline constexpr auto urlLauncherPluginName = "UrlLauncherPlugin";
inline constexpr auto urlLauncherChannel = "orvelia/url_launcher";

/// Opens links and local files with the desktop's handler.
///
/// Methods on `urlLauncherChannel` (arguments as a map):
/// - "launch" {url} → true when the desktop accepted the link, false otherwise.
/// Which addresses may be opened is the caller's decision; the plug-in refuses
/// only text that is not a valid absolute URL.
URL_LAUNCHER_EXPORT void UrlLauncherPluginRegisterWithRegistrar(PluginRegistrar *registrar);
