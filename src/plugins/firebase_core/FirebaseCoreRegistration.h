#pragma once

#include <orvelia_engine.h>

/// Registration name of the Firebase core plug-in.
#define FIREBASE_CORE_PLUGIN_NAME "FirebaseCorePlugin"

#ifdef __cplusplus
extern "C" {
#endif

/// The Firebase core plug-in as the Windows program carries it, linked in and
/// exported from the program: the application code does not use Firebase
/// there, so it keeps its place in the registration order and opens no channel.
#if defined(_WIN32)
__declspec(dllexport)
#endif
void FirebaseCorePluginRegisterWithEngine(OrveliaPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
