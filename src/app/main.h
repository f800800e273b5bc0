#pragma once

#include <QtCore/qglobal.h>

class Engine;

/// Starts the application inside `engine`: loads the configuration, prepares
/// the app-wide scope and builds the root window, which it hands to the engine
/// as its view. Returns 0 on success; on failure it prints why and returns a
/// non-zero status, and no window is made.
int startApplication(Engine *engine);

extern "C" {
/// The entry point the engine calls. The command-line arguments are passed on
/// by the host but not read by the application.
Q_DECL_EXPORT int orvelia_app_main(Engine *engine, int argc, const char *const *argv);
}
