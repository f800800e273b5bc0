#pragma once

class PluginRegistrar;

/// Registration name of the Firebase core plug-in.
inline constexpr auto firebaseCorePluginName = "FirebaseCorePlugin";

/// The Firebase core plug-in has no use on this platform: it takes its place in
/// the registration order and opens no channel.
void FirebaseCorePluginRegisterWithRegistrar(PluginRegistrar *registrar);
