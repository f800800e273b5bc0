#include "main.h"

#include "core/config/AppEnv.h"
#include "core/config/RenderingDefaults.h"
#include "core/layout/NavRailExpandedNotifier.h"
#include "core/network/PinnedNetworkAccess.h"
#include "core/services/DeepLinkHandler.h"
#include "core/services/DeviceActivityService.h"
#include "core/services/ForegroundWatcher.h"
#include "core/services/NotificationService.h"
#include "core/services/TutorialService.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppLibrary.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <Engine.h>

#include <QCoreApplication>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

/// The root's lifecycle: each return of the app to the foreground sends a
/// heartbeat, which the service throttles; the app's links are handled here,
/// whatever page is shown.
class MyAppState : public QObject
{
public:
    explicit MyAppState(QObject *parent)
        : QObject(parent)
        , m_foreground(this)
        , m_links(this)
    {
        connect(&m_foreground, &ForegroundWatcher::resumed, this, [] {
            if (DeviceActivityService *devices = DeviceActivityService::instance())
                devices->heartbeat(false);
        });
        m_links.initDeepLinks();
    }

private:
    ForegroundWatcher m_foreground;
    DeepLinkHandler m_links;
};

QQuickWindow *buildRoot(Engine *engine)
{
    QQmlEngine *qml = engine->qmlEngine();
    // Pictures loaded by URL are pinned like every call to the service. The
    // factory outlives the engine, which does not own it.
    static PinnedNetworkAccessFactory networkAccess;
    qml->setNetworkAccessManagerFactory(&networkAccess);
    AppLibrary::addImportPaths(qml);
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

/// The token registration, the forced heartbeat and the tutorial refresh
/// run on in the background. They start once the window has drawn its first
/// frame: the heartbeat reads the stored session from the system keychain,
/// whose libraries would otherwise load, and the requests be set up, ahead
/// of that frame. A window that draws nothing (never shown) starts them
/// after `backgroundStartFallbackMs` all the same.
void startBackgroundServicesAfterFirstFrame(QQuickWindow *window, AppScope *scope)
{
    constexpr int backgroundStartFallbackMs = 2000;
    auto started = std::make_shared<bool>(false);
    auto start = [scope, started] {
        if (*started)
            return;
        *started = true;
        scope->get<NotificationService>()->registerToken(scope->get<AuthTokenStorage>());
        scope->get<DeviceActivityService>()->heartbeat(true);
        scope->get<TutorialService>()->sync();
    };
    // frameSwapped comes from the render thread: queued to ours, once.
    QObject::connect(window, &QQuickWindow::frameSwapped, scope, start,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(backgroundStartFallbackMs, scope, start);
}

} // namespace

int startApplication(Engine *engine)
{
    // Read by the scene graph when the window first draws; set before any
    // service starts a thread of its own.
    RenderingDefaults::apply();

    // Preferences (QSettings) are filed under the organisation's name; without
    // one Qt reports every access to them as failed.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelia"));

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

    // Push messages do not exist on this platform: init completes at once.
    scope->get<NotificationService>()->init();
    new MyAppState(scope);

    // Saved view preferences, read once before the first page is built.
    try {
        scope->supply(ThemeModeNotifier::initialThemeModeKey, int(loadSavedThemeMode()));
        scope->supply(NavRailExpandedNotifier::initialKey, loadSavedNavRailExpanded());
    } catch (const std::exception &error) {
        qCritical().noquote() << "Start-up stopped:" << error.what();
        return 1;
    }

    // The families of the first pages are registered before the window
    // exists: a family registered once the window is there makes it lay out
    // every text again (with new font engines) before its next frame.
    AppTheme::useFirstPagesFonts();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickWindow *window = buildRoot(engine);
    if (!window)
        return 2;
    engine->setView(window);
    startBackgroundServicesAfterFirstFrame(window, scope);
    return 0;
}

int orvelia_app_main(Engine *engine, int, const char *const *)
{
    return startApplication(engine);
}
