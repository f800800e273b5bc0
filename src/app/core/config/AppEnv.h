#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

/// Raised when the configuration is read before it was loaded.
class NotInitializedError : public std::logic_error
{
public:
    NotInitializedError();
};

/// Raised when the configuration file is missing or empty; start-up stops.
class EnvLoadError : public std::runtime_error
{
public:
    explicit EnvLoadError(const QString &message);
};

/// Read-only access to the ".env" configuration shipped with the application's
/// assets. Every key has a default, so a file may leave any key out; a file
/// that is missing or empty stops start-up. All members are static.
class AppEnv
{
public:
    AppEnv() = delete;

    /// Default of "API_BASE_URL": the stand-in service on this machine.
    static constexpr auto defaultApiBaseUrl = "http://127.0.0.1:8000/api/v1";
    static constexpr auto defaultReverbAppKey = "kq4mbnyhuftsaowrzxia";
    static constexpr auto defaultReverbHost = "127.0.0.1";
    static constexpr int defaultReverbPort = 8080;
    static constexpr auto defaultReverbScheme = "http";
    /// Default of "WEB_BASE_URL", a setting of the build.
    static QString defaultWebBaseUrl();

    /// Reads the file at `path` into memory. Throws `EnvLoadError` when it is
    /// missing, unreadable or has no characters at all.
    static void load(const QString &path);
    /// Parses file text (used by `load`; KEY=VALUE lines, "#" comments, blank
    /// lines, an optional "export " prefix and quoted values).
    static void loadFromText(const QString &text);
    /// Forgets the loaded file (tests).
    static void reset();
    static bool isLoaded();

    /// The key's value, or nothing when the file has no such key.
    /// Throws `NotInitializedError` before loading.
    static std::optional<QString> _get(const QString &key);

    static QString apiBaseUrl();
    static QString webBaseUrl();
    static QString pinnedCertSha256();
    static QString reverbAppKey();
    static QString reverbHost();
    static int reverbPort();
    static QString reverbScheme();

private:
    static QString valueOr(const char *key, const QString &fallback);

    static QHash<QString, QString> s_values;
    static bool s_loaded;
};
