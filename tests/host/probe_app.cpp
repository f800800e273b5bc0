// A minimal application library for the host's tests: it writes the
// arguments it was given to the file named by ORVELIA_PROBE_OUT (one per line,
// hex-encoded so every byte survives), makes a plain window as its view and,
// when ORVELIA_PROBE_CLOSE is set, closes that window once it is shown.
// With ORVELIA_PROBE_LINKS it appends to that file the link it was started
// with ("initial <hex>") and every link handed over later ("event <hex>"),
// and closes the window after the first handed-over link.
#include <Engine.h>

#include <QFile>
#include <QQuickWindow>
#include <QTimer>

extern "C" Q_DECL_EXPORT int orvelia_app_main(Engine *engine, int argc, const char *const *argv)
{
    const QString out = qEnvironmentVariable("ORVELIA_PROBE_OUT");
    if (!out.isEmpty()) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            return 3;
        for (int i = 0; i < argc; ++i)
            file.write(QByteArray(argv[i]).toHex() + '\n');
    }
    auto *window = new QQuickWindow;
    window->setColor(Qt::darkBlue);
    if (qEnvironmentVariableIsSet("ORVELIA_PROBE_CLOSE")) {
        QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
            if (visible)
                QTimer::singleShot(50, window, &QWindow::close);
        });
    }
    engine->setView(window);

    const QString links = qEnvironmentVariable("ORVELIA_PROBE_LINKS");
    if (!links.isEmpty()) {
        auto append = [links](const QByteArray &line) {
            QFile file(links);
            if (file.open(QIODevice::Append))
                file.write(line + '\n');
        };
        PendingCall *initial = engine->invokeMethod(QStringLiteral("orvelia/deep_links"), QStringLiteral("getInitialLink"));
        QObject::connect(initial, &PendingCall::finished, initial, [initial, append] {
            append("initial " + initial->reply().value.toString().toUtf8().toHex());
            initial->deleteLater();
        });
        QObject::connect(engine, &Engine::channelEvent, window, [window, append](const QString &channel, const QVariant &event) {
            if (channel != QLatin1String("orvelia/deep_links"))
                return;
            append("event " + event.toMap().value(QStringLiteral("link")).toString().toUtf8().toHex());
            QTimer::singleShot(50, window, &QWindow::close);
        });
    }
    return 0;
}
