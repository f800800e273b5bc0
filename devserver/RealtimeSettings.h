#pragma once

#include <QString>

/// Where the realtime server runs and the application it serves: the id,
/// the key the app connects with, and the secret that signs channel
/// authorisations and the service's own event requests.
///
/// Read from a JSON file ("app_id", "key", "secret", "host", "port"; the
/// one beside the demo data by default); the environment variables
/// ORVELIA_REALTIME_PORT and ORVELIA_REALTIME_SECRET replace the port and
/// the secret.
struct RealtimeSettings
{
    QString appId;
    QString key;
    QString secret;
    QString host = QStringLiteral("127.0.0.1");
    int port = 6001;

    /// The settings file in the source tree, baked in at build time.
    static QString defaultPath();
    /// False (with the reason in `error`) when the file is unreadable or
    /// lacks the id, the key or the secret.
    static bool load(const QString &path, RealtimeSettings *settings, QString *error = nullptr);
    void applyEnvironment();
};
