#include "NativePlugins.h"

#include <Engine.h>
#include <FirebaseCorePlugin.h>
#include <SecureStoragePlugin.h>
#include <UrlLauncherPlugin.h>

void registerNativePlugins(Engine *engine)
{
    FirebaseCorePluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(firebaseCorePluginName)));
    SecureStoragePluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(secureStoragePluginName)));
    UrlLauncherPluginRegisterWithRegistrar(
        engine->registrarForPlugin(QLatin1String(urlLauncherPluginName)));
}
