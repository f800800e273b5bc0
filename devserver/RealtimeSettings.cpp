/*
 * Loads the realtime settings from a JSON file and lets the environment replace two of them. The
 * two steps are separate: load() must succeed first, and applyEnvironment() then changes the
 * loaded values in place.
 */
#include "RealtimeSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString RealtimeSettings::defaultPath()
{
    return QStringLiteral(ORVELIA_DEVSERVER_REALTIME_SETTINGS);
}

bool RealtimeSettings::load(const QString &path, RealtimeSettings *settings, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Malformed JSON yields an empty object, so it ends in the "lacks" error below.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    RealtimeSettings loaded;
    // Going through a variant accepts the id as a number or a string: 123 and "123" both give
    // "123".
    loaded.appId = object.value(QLatin1String("app_id")).toVariant().toString();
    loaded.key = object.value(QLatin1String("key")).toString();
    loaded.secret = object.value(QLatin1String("secret")).toString();
    loaded.host = object.value(QLatin1String("host")).toString(loaded.host);
    loaded.port = object.value(QLatin1String("port")).toInt(loaded.port);
    // Judged on the file alone, so a secret from the environment does not make up for one missing
    // here.
    if (loaded.appId.isEmpty() || loaded.key.isEmpty() || loaded.secret.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 lacks app_id, key or secret").arg(path);
        return false;
    }
    *settings = loaded;
    return true;
}

void RealtimeSettings::applyEnvironment()
{
    bool ok = false;
    const int envPort = qEnvironmentVariableIntValue("ORVELIA_REALTIME_PORT", &ok);
    // A port that is not a number or lies outside 1 to 65535 leaves the loaded one in place.
    if (ok && envPort > 0 && envPort <= 65535)
        port = envPort;
    const QString envSecret = qEnvironmentVariable("ORVELIA_REALTIME_SECRET");
    if (!envSecret.isEmpty())
        secret = envSecret;
}
