#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

/// The realtime server that the "soketi" CTest fixture started: its port,
/// and stopping and starting it again on that port (through the fixture's
/// script, which ends it by its process id).
class SoketiFixture
{
public:
    static QString stateDir() { return qEnvironmentVariable("ORVELIA_SOKETI_STATE"); }
    static bool isAvailable() { return !stateDir().isEmpty() && port() > 0; }

    static int port()
    {
        QFile file(stateDir() + QStringLiteral("/port"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readAll().trimmed().toInt();
    }

    static bool stop() { return run({ QStringLiteral("stop"), stateDir() }); }
    static bool start() { return run({ QStringLiteral("start"), stateDir(), QString::number(port()) }); }

private:
    static bool run(QStringList arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        arguments.prepend(qEnvironmentVariable("ORVELIA_SOKETI_SCRIPT"));
        process.start(QStringLiteral("bash"), arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0;
    }
};
