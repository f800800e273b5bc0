/*
 * Registers the Windows plug-ins from one table that pairs each name with a registration function.
 * The loop asks the engine for a registrar under that name and passes it to the function, so
 * adding a plug-in takes a declaration and a table row.
 */
#include "NativePlugins.h"

#include <FirebaseCoreRegistration.h>

// The plug-in libraries the program links against; each exports its
// registration function.
extern "C" {
// C linkage leaves the parameter type out of the exported name, so the linker does not notice when
// a declaration here differs from the library's.
__declspec(dllimport) void DeepLinksPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void EmojiPickerPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void FileSelectorPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void SecureStoragePluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void PdfRenderPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void SharePluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void SqliteLibrariesPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
__declspec(dllimport) void UrlLauncherPluginRegisterWithEngine(OrveliaPluginRegistrarRef);
}

// The count is repeated in the header and must change with the rows: with fewer than nine, the
// rest would be zeroed and the loop would call a null function. The Firebase row takes its name
// and function from the included registration header.
const NativePlugin nativePlugins[9] = {
    {"DeepLinksPlugin", DeepLinksPluginRegisterWithEngine},
    {"EmojiPickerPlugin", EmojiPickerPluginRegisterWithEngine},
    {"FileSelectorPlugin", FileSelectorPluginRegisterWithEngine},
    {FIREBASE_CORE_PLUGIN_NAME, FirebaseCorePluginRegisterWithEngine},
    {"SecureStoragePlugin", SecureStoragePluginRegisterWithEngine},
    {"PdfRenderPlugin", PdfRenderPluginRegisterWithEngine},
    {"SharePlugin", SharePluginRegisterWithEngine},
    {"SqliteLibrariesPlugin", SqliteLibrariesPluginRegisterWithEngine},
    {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithEngine},
};

void RegisterNativePlugins(OrveliaEngineRef engine)
{
    for (const NativePlugin &plugin : nativePlugins)
        plugin.registerWithEngine(OrveliaEngineGetPluginRegistrar(engine, plugin.registrationName));
}
