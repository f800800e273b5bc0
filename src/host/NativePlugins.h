#pragma once

class Engine;

/// Registers the native plug-ins with the engine, always in the same order:
/// deep links, emoji picker, file selector, Firebase core, secure storage, PDF
/// rendering, share, SQLite libraries, URL launcher (those this platform has).
void registerNativePlugins(Engine *engine);
