/*
 * Runs the demo server as a console program: options are checked, data is loaded, the port is
 * opened and the event loop takes over. Two options travel to the server as environment variables,
 * so they have to be set before the DevServer object is built. A bad option value exits with 2, a
 * data or listening failure with 1.
 */
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelia-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in REST service with demo data, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("8000"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Demo data file (JSON)."),
                                        QStringLiteral("file"), DevServer::defaultDataPath());
    const QCommandLineOption verifyMethodOption(
            QStringLiteral("verify-method"),
            QStringLiteral("How numbers are verified: otp or message (default: $ORVELIA_DEVSERVER_VERIFY_METHOD, else otp)."),
            QStringLiteral("method"));
    const QCommandLineOption realtimePortOption(
            QStringLiteral("realtime-port"),
            QStringLiteral("Port of the realtime server on 127.0.0.1 (default: $ORVELIA_REALTIME_PORT, else the settings file's)."),
            QStringLiteral("port"));
    parser.addOption(portOption);
    parser.addOption(realtimePortOption);
    parser.addOption(dataOption);
    parser.addOption(verifyMethodOption);
    // Handles --help and unknown options by ending the program itself, so the code below sees only
    // options declared above.
    parser.process(app);

    // Without the option an inherited environment variable stays in force; with it, that variable
    // is overwritten.
    if (parser.isSet(verifyMethodOption)) {
        const QString method = parser.value(verifyMethodOption);
        if (method != QLatin1String("otp") && method != QLatin1String("message")) {
            std::fprintf(stderr, "invalid --verify-method: %s\n", qPrintable(method));
            return 2;
        }
        // The routes read the setting when the server is built.
        qputenv("ORVELIA_DEVSERVER_VERIFY_METHOD", method.toUtf8());
    }

    if (parser.isSet(realtimePortOption)) {
        bool ok = false;
        const uint realtimePort = parser.value(realtimePortOption).toUInt(&ok);
        // Text such as "abc" or "-1" fails the conversion, while 70000 converts and is stopped by
        // the upper limit.
        if (!ok || realtimePort == 0 || realtimePort > 65535) {
            std::fprintf(stderr, "invalid --realtime-port: %s\n", qPrintable(parser.value(realtimePortOption)));
            return 2;
        }
        // The server reads its realtime settings when it is built.
        qputenv("ORVELIA_REALTIME_PORT", QByteArray::number(realtimePort));
    }

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Zero passes here, unlike for the realtime port. The upper limit has to come before the
    // quint16 cast below, which would turn 70000 into 4464.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "invalid --port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    // Declared after the application object, so it is destroyed before it.
    DevServer server;
    QString error;
    if (!server.loadData(parser.value(dataOption), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (server.listen(quint16(port)) == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("orvelia-devserver: %s (data: %s)\n", qPrintable(server.baseUrl().toString()),
                qPrintable(parser.value(dataOption)));
    std::printf("orvelia-devserver: realtime server expected on %s:%d (app %s)\n",
                qPrintable(server.realtime().settings().host), server.realtime().settings().port,
                qPrintable(server.realtime().settings().appId));
    // exec() blocks until the program quits, so without the flush these lines could stay buffered
    // when the output is piped.
    std::fflush(stdout);
    return app.exec();
}
