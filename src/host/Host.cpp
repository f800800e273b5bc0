#include "Host.h"

#include "NativePlugins.h"

#include <DeepLinksPlugin.h>
#include <Engine.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTextStream>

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

void openMainWindow(Engine *engine)
{
    QQuickWindow *window = engine->view();
    window->setTitle(QLatin1String(windowTitle));
    window->setMinimumSize(minimumSize);
    window->setGeometry(initialGeometry);
    // Shown at once: the window's own colour is the first page's background,
    // and its first frame is drawn here, on screen, once.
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
