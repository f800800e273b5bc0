#include "Host.h"

#include "NativePlugins.h"

#include <DeepLinksPlugin.h>
#include <Engine.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTextStream>

#if defined(ORVELIA_HOST_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace Host {

QString dataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

QList<QByteArray> argumentsUtf8(const QStringList &arguments)
{
    QList<QByteArray> result;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        result.append(arguments.at(i).toUtf8());
    return result;
}

namespace {

/// On X11 the display server fills the window with `color` from the moment
/// it is mapped, until the first frame covers it: the window never shows
/// what lay beneath it.
void paintBeforeTheFirstFrame(QWindow *window, const QColor &color)
{
#if defined(ORVELIA_HOST_XCB)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    window->create();
    const bool alpha = window->format().alphaBufferSize() > 0;
    const uint32_t pixel = alpha ? color.rgba() : (color.rgb() & 0xFFFFFFu);
    xcb_change_window_attributes(x11->connection(), xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(x11->connection());
#else
    Q_UNUSED(window);
    Q_UNUSED(color);
#endif
}

} // namespace

void openMainWindow(Engine *engine)
{
    QQuickWindow *window = engine->view();
    window->setTitle(QLatin1String(windowTitle));
    window->setMinimumSize(minimumSize);
    window->setGeometry(initialGeometry);
    // Shown at once: until its first frame, drawn here, on screen, once,
    // the window shows its own colour, the first page's background.
    paintBeforeTheFirstFrame(window, window->color());
    window->show();
}

int run(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(windowTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELIA_HOST_VERSION));

    // One program per user: a later start (the desktop opening an "ovl:"
    // link) hands its link to the running program and ends here.
    if (DeepLinkInstance::claim(QCoreApplication::arguments()) == DeepLinkInstance::Outcome::HandedOver)
        return 0;

    EngineProject project(dataFolder());
    project.setEntryPointArguments(argumentsUtf8(QCoreApplication::arguments()));

    Engine engine(project);
    if (!engine.run()) {
        QTextStream(stderr) << "orvelia: " << engine.errorString() << Qt::endl;
        return 1;
    }
    registerNativePlugins(&engine);
    openMainWindow(&engine);
    return application.exec() == 0 ? 0 : 1;
}

} // namespace Host
