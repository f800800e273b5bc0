/* The engine's embedding interface: what a host program needs to start the
 * engine with the application code, put its view into a window of its own,
 * register native plug-ins and pass window messages on.
 *
 * Plain C, so that a host need not share a compiler, a runtime or a toolkit
 * with the engine. Paths are wide strings (UTF-16 on Windows); every other
 * text is UTF-8. Everything is called on the thread that runs the host's
 * message loop. */
#ifndef ORVELIA_ENGINE_H
#define ORVELIA_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#if defined(ORVELIA_ENGINE_BUILD)
#define ORVELIA_ENGINE_API __declspec(dllexport)
#else
#define ORVELIA_ENGINE_API __declspec(dllimport)
#endif
#else
#define ORVELIA_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The layout of a data folder, and the entry point an empty name selects. */
#define ORVELIA_DATA_ASSETS_FOLDER "assets"
#define ORVELIA_DATA_ICU_FILE "icudtl.dat"
#define ORVELIA_DATA_APPLICATION_LIBRARY "app.so"
#define ORVELIA_DEFAULT_ENTRY_POINT "orvelia_app_main"

typedef struct OrveliaEngineState *OrveliaEngineRef;
typedef struct OrveliaViewControllerState *OrveliaViewControllerRef;
typedef struct OrveliaViewState *OrveliaViewRef;
typedef struct OrveliaPluginRegistrarState *OrveliaPluginRegistrarRef;

/* How an engine is started. */
typedef struct {
    /* The folder of the application's assets. */
    const wchar_t *assets_path;
    /* The Unicode data file of the engine's text handling. */
    const wchar_t *icu_data_path;
    /* The compiled application code. */
    const wchar_t *application_library_path;
    /* The application's entry point; NULL or empty selects the default one. */
    const char *entry_point;
    /* The entry point's arguments; entry_point_argv is NULL when the count is 0. */
    int entry_point_argc;
    const char *const *entry_point_argv;
    /* Engine settings; zero selects the engine's default for each. */
    int32_t settings[3];
} OrveliaEngineProperties;

typedef void (*OrveliaFrameCallback)(void *user_data);

/* Makes an engine and loads the application code into it. NULL when the
 * engine or the application library cannot be loaded. */
ORVELIA_ENGINE_API OrveliaEngineRef OrveliaEngineCreate(const OrveliaEngineProperties *properties);

/* Ends an engine that was never handed to a view controller. */
ORVELIA_ENGINE_API void OrveliaEngineDestroy(OrveliaEngineRef engine);

/* The registrar under which a native plug-in registers itself. NULL when the
 * engine hands out none. */
ORVELIA_ENGINE_API OrveliaPluginRegistrarRef OrveliaEngineGetPluginRegistrar(OrveliaEngineRef engine,
                                                                            const char *plugin_name);

/* Runs callback once, after the engine has drawn its next frame, then drops
 * it. A later call replaces a callback that has not run yet. */
ORVELIA_ENGINE_API void OrveliaEngineSetNextFrameCallback(OrveliaEngineRef engine, OrveliaFrameCallback callback,
                                                         void *user_data);

/* Reads the system's fonts again (after fonts were installed or removed). */
ORVELIA_ENGINE_API void OrveliaEngineReloadSystemFonts(OrveliaEngineRef engine);

/* Makes a view of the given size in physical pixels for the engine. The
 * controller takes the engine over, also when it fails: the engine then ends
 * and NULL is returned. */
ORVELIA_ENGINE_API OrveliaViewControllerRef OrveliaViewControllerCreate(int width, int height,
                                                                       OrveliaEngineRef engine);

/* Ends the view and the engine with it. */
ORVELIA_ENGINE_API void OrveliaViewControllerDestroy(OrveliaViewControllerRef controller);

ORVELIA_ENGINE_API OrveliaEngineRef OrveliaViewControllerGetEngine(OrveliaViewControllerRef controller);
ORVELIA_ENGINE_API OrveliaViewRef OrveliaViewControllerGetView(OrveliaViewControllerRef controller);

/* Draws the view's next frame at once, also while the window that holds
 * the view is hidden (off screen then); a next-frame callback runs after it. */
ORVELIA_ENGINE_API void OrveliaViewControllerForceRedraw(OrveliaViewControllerRef controller);

/* Offers a message of the top-level window that holds the view to the engine
 * and to the plug-ins that watch such messages. True when it was handled;
 * *result then holds the message's result. */
ORVELIA_ENGINE_API bool OrveliaViewControllerHandleTopLevelWindowProc(OrveliaViewControllerRef controller,
                                                                     void *window, unsigned int message,
                                                                     uintptr_t wparam, intptr_t lparam,
                                                                     intptr_t *result);

/* The view's native window (a window handle on Windows). */
ORVELIA_ENGINE_API void *OrveliaViewGetNativeWindow(OrveliaViewRef view);

/* Points the engine's output streams at the process's present standard
 * output and error (after the host opened a console). */
ORVELIA_ENGINE_API void OrveliaEngineResyncOutputStreams(void);

/* The dots per inch of a monitor, given by the system's handle of it (an
 * HMONITOR on Windows); 96 is one logical pixel per physical pixel. Where
 * the system has no monitor handles the handle is not read, and the answer
 * is the primary screen's. */
ORVELIA_ENGINE_API unsigned int OrveliaGetDpiForMonitor(void *monitor);

#ifdef __cplusplus
}
#endif

#endif
