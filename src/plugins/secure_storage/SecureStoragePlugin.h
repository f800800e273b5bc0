#pragma once

#include <QtCore/qglobal.h>

#if defined(ORVELIA_PLUGIN_SECURE_STORAGE_BUILD)
#define SECURE_STORAGE_EXPORT Q_DECL_EXPORT
#else
#define SECURE_STORAGE_EXPORT Q_DECL_IMPORT
#endif

class PluginRegistrar;

inline constexpr auto secureStoragePluginName = "SecureStoragePlugin";
inline constexpr auto secureStorageChannel = "orvelia/secure_storage";

/// Secure key-value storage in the system's keychain (Secret Service or
/// KWallet on Linux). Entries belong to this application's service name; the
/// keychain's plain-text fallback is never enabled.
///
/// Methods on `secureStorageChannel` (arguments as a map):
/// - "read" {key} → the text, or null when there is no such entry;
/// - "write" {key, value} → null;
/// - "delete" {key} → null (deleting a missing entry succeeds).
/// A keychain failure answers with the error code "keychain-error".
SECURE_STORAGE_EXPORT void SecureStoragePluginRegisterWithRegistrar(PluginRegistrar *registrar);
