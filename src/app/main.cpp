#include "main.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <exception>

namespace {

QQuickWindow *buildRoot(Engine *engine)
{
    QQmlEngine *qml = engine->qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    QObject *root = component.create();
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        qCritical().noquote() << "The root window could not be built:" << component.errorString();
        delete root;
        return nullptr;
    }
    return window;
}

} // namespace

int startApplication(Engine *engine)
{
    try {
        AppEnv::load(engine->project().assetsPath() + QStringLiteral("/.env"));
    } catch (const std::exception &error) {
        qCritical().noquote() << "Start-up stopped:" << error.what();
        return 1;
    }

    // The scope holds the app-wide holders; the engine ends it after the view
    // and the QML engine, so nothing QML still binds to goes first.
    auto *scope = new AppScope(engine);
    engine->adoptApplicationState(scope);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickWindow *window = buildRoot(engine);
    if (!window)
        return 2;
    engine->setView(window);
    return 0;
}

int orvelia_app_main(Engine *engine, int, const char *const *)
{
    return startApplication(engine);
}
