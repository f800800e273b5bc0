/*
 * Registers four plug-ins in a fixed order, each with a registrar that the engine hands out under
 * the plug-in's name. Host::run calls this once the engine runs and before the window is shown.
 */
#include "NativePlugins.h"

#include <DeepLinksPlugin.h>
#include <Engine.h>
#include <FirebaseCorePlugin.h>
#include <SecureStoragePlugin.h>
#include <UrlLauncherPlugin.h>

void registerNativePlugins(Engine *engine)
{
    DeepLinksPluginRegisterWithRegistrar(engine->registrarForPlugin(QLatin1String(deepLinksPluginName)));
    FirebaseCorePluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(firebaseCorePluginName)));
    SecureStoragePluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(secureStoragePluginName)));
    UrlLauncherPluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(urlLauncherPluginName)));
}
