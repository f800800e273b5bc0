#pragma once

#include <orvelia_engine.h>

/// One native plug-in: the name it registers under and its registration function.
struct NativePlugin
{
    const char *registrationName;
    void (*registerWithEngine)(OrveliaPluginRegistrarRef registrar);
};

/// The plug-ins in the order they are registered.
extern const NativePlugin nativePlugins[9];

/// Registers every native plug-in with the engine, in table order. A missing
/// registrar is handed on as it is; the plug-in decides what that means.
void RegisterNativePlugins(OrveliaEngineRef engine);
