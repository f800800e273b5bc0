#pragma once

#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"

#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/services/AppVersionService.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppLibrary.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/screens/SplashScreenState.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <Engine.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/// The app's real root window over an in-memory secure storage and a
/// scripted loopback server, with the app's clock standing at `now` (the
/// test moves it) and the splash shortened to `splashMs`. Pages are found by
/// their objectName.
class SignInRoot
{
public:
    static inline const QDateTime start = QDateTime(QDate(2026, 5, 10), QTime(10, 0));
    QDateTime now = start;

    SignInRoot(const SignInRoot &) = delete;
    SignInRoot &operator=(const SignInRoot &) = delete;

    explicit SignInRoot(int splashMs = 0)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
        // Once per process, and only when no style is set yet: Qt refuses a
        // style set after Controls were loaded, and the suite's earlier
        // functions may have loaded them.
        static const bool styled = [] {
            if (QQuickStyle::name() != QLatin1String("Material"))
                QQuickStyle::setStyle(QStringLiteral("Material"));
            return true;
        }();
        Q_UNUSED(styled);
        Clock::setSourceForTesting([this] { return now; });
        SplashScreenState::setMinimumDisplayForTesting(splashMs);
        // The onboarding dialog would cover the dashboard; its own tests turn it back on.
        OnboardingGate::setSuppressedForTesting(true);
        AppVersionService::setPackageInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
            co_return PackageInfo { QStringLiteral("9.8.7"), QStringLiteral("65") };
        });
        AuthRemoteDataSource::lastMustChangePassword = false;

        engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
        scope = std::make_unique<AppScope>(engine.get());
        store = std::make_unique<InMemorySecureStorage>(engine.get());
        server = std::make_unique<LoopbackServer>();
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server->baseUrl().toString());
        // A sign-in sends a heartbeat of its own; it plays no part here.
        server->on("POST", QStringLiteral("/devices/heartbeat"), 200, QJsonObject());
    }

    ~SignInRoot()
    {
        engine.reset(); // the window and the QML engine first
        scope.reset();
        store.reset();
        server.reset();
        AppEnv::reset();
        Clock::setSourceForTesting({});
        SplashScreenState::setMinimumDisplayForTesting(-1);
        OnboardingGate::setSuppressedForTesting(false);
        SplashScreenState::setDisplayWaitForTesting({});
        AppVersionService::setPackageInfoSourceForTesting({});
    }

    /// Stores a session saved `daysAgo` whole days before the start.
    void storeSession(const QString &token, int daysAgo, const QString &name = QStringLiteral("Maria Simanjuntak"),
                      const QString &phone = QStringLiteral("6281200000001"))
    {
        storeSessionAt(token, start.addDays(-daysAgo), name, phone, QStringLiteral("member"));
    }

    /// Stores a session of the user of that name, number and role, last
    /// active at `activity`.
    void storeSessionAt(const QString &token, const QDateTime &activity, const QString &name, const QString &phone,
                        const QString &role)
    {
        store->setEntry(QLatin1String(AuthTokenStorage::keyToken), token);
        store->setEntry(QLatin1String(AuthTokenStorage::keyLastActivityTime),
                        AuthTokenStorage::formatActivityTime(activity));
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserName), name);
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserPhone), phone);
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserRole), role);
    }

    /// Signed in a moment ago with `token` as that user, in the light or
    /// dark theme: builds the root at `size` and waits for the dashboard.
    bool openDashboard(const QString &token, const QString &name, const QString &phone, const QString &role,
                       const QSize &size, bool dark)
    {
        storeSessionAt(token, QDateTime::currentDateTime(), name, phone, role);
        scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
        return build(size) && waitForPage(QStringLiteral("dashboardScreen"), 10000);
    }

    /// Builds and shows the root; its first page is the splash.
    bool build(const QSize &size = QSize(900, 700))
    {
        QQmlEngine *qml = engine->qmlEngine();
        AppLibrary::addImportPaths(qml);
        QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
        auto *root = qobject_cast<QQuickWindow *>(component.create());
        if (!root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        engine->setView(root);
        window = root;
        root->resize(size);
        root->show();
        return QTest::qWaitForWindowExposed(root);
    }

    QObject *navigator() const { return window ? window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr; }
    int depth() const { return navigator() ? navigator()->property("depth").toInt() : -1; }
    QQuickItem *currentPage() const
    {
        return navigator() ? navigator()->property("currentItem").value<QQuickItem *>() : nullptr;
    }
    QString currentName() const { return currentPage() ? currentPage()->objectName() : QString(); }

    /// Waits until the page on top is `objectName` and no transition runs.
    bool waitForPage(const QString &objectName, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
                [&] { return currentName() == objectName && !navigator()->property("busy").toBool(); }, timeoutMs);
    }

    /// The item of the current page named `objectName`.
    QQuickItem *item(const QString &objectName) const
    {
        return currentPage() ? currentPage()->findChild<QQuickItem *>(objectName) : nullptr;
    }

    /// Clicks the centre of an item of the current page.
    bool click(const QString &objectName) const
    {
        QQuickItem *target = item(objectName);
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }

    /// Types `text` into the window, key by key, as a keyboard does.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(window.data(), c.toLatin1());
    }

    SnackBarHost *snackBars() const { return scope->get<SnackBarHost>(); }

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<InMemorySecureStorage> store;
    std::unique_ptr<LoopbackServer> server;
    QPointer<QQuickWindow> window;
};

/// A reply in the service's envelope: {"meta": {...}, "data": ...}.
inline QJsonObject envelope(int status, const QString &message, const QJsonValue &data = QJsonValue(),
                            const QString &errorCode = QString())
{
    QJsonObject meta { { QStringLiteral("status"), status }, { QStringLiteral("message"), message } };
    if (!errorCode.isEmpty())
        meta.insert(QStringLiteral("error_code"), errorCode);
    QJsonObject body { { QStringLiteral("meta"), meta } };
    if (!data.isUndefined())
        body.insert(QStringLiteral("data"), data);
    return body;
}

/// The "data" of a sign-in reply.
inline QJsonObject signInData(const QString &token, const QString &name, const QString &phone, bool mustChange)
{
    return QJsonObject {
        { QStringLiteral("token"), token },
        { QStringLiteral("user"),
          QJsonObject { { QStringLiteral("id"), 7 },
                        { QStringLiteral("name"), name },
                        { QStringLiteral("phone"), phone },
                        { QStringLiteral("role"), QStringLiteral("member") } } },
        { QStringLiteral("must_change_password"), mustChange },
    };
}
