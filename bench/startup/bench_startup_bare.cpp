// The bare side of the start-up benchmark: a Qt Quick Material window with
// one page and nothing else. It prints one line of measurements (see
// Measure.h) and ends.
#include "Measure.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const qint64 start = Measure::startArgument(QCoreApplication::arguments());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;

    Measure::Report report(start);
    report.mark(QStringLiteral("app_built_ms"));
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [&report, window] {
            report.mark("first_frame_ms");
            // Its one page is the page it shows first: the same figures
            // stand for "at the login page" and "at the dashboard".
            QTimer::singleShot(Measure::settleMs, window, [&report] {
                report.memory("page");
                report.print();
                QCoreApplication::exit(0);
            });
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return application.exec();
}
