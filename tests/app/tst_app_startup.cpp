// The application's start-up as the engine runs it: what starts before the
// window's first frame and what waits for it.
#include "main.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/auth/presentation/screens/SplashScreenState.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <link.h>

namespace {

/// True while a library whose file name starts with `name` is loaded.
bool libraryLoaded(const char *name)
{
    struct Search
    {
        const char *name;
        bool found;
    } search { name, false };
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *search = static_cast<Search *>(data);
            const QByteArray path(info->dlpi_name ? info->dlpi_name : "");
            if (path.mid(path.lastIndexOf('/') + 1).startsWith(search->name))
                search->found = true;
            return 0;
        },
        &search);
    return search.found;
}

/// A data folder whose configuration names the service at `baseUrl`.
bool writeDataFolder(const QTemporaryDir &data, const QByteArray &baseUrl)
{
    if (!data.isValid() || !QDir().mkpath(data.filePath(QStringLiteral("assets"))))
        return false;
    QFile env(data.filePath(QStringLiteral("assets/.env")));
    return env.open(QIODevice::WriteOnly) && env.write("API_BASE_URL=" + baseUrl + "\n") > 0;
}

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgroundServicesWaitForTheFirstFrame();
    void pdfLibraryLoadsWithTheTutorialViewer();
};

void TestAppStartup::backgroundServicesWaitForTheFirstFrame()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("POST", QStringLiteral("/devices/heartbeat"), 200, QJsonObject { { "data", QJsonObject() } });

    QTemporaryDir data;
    QVERIFY(writeDataFolder(data, server.baseUrl().toString().toUtf8()));

    Engine engine { EngineProject(data.path()) };
    InMemorySecureStorage storage(&engine);
    storage.setEntry(QStringLiteral("auth_token"), QStringLiteral("stored-token"));
    QVERIFY2(engine.run(&orvelia_app_main), qPrintable(engine.errorString()));
    QQuickWindow *window = engine.view();
    QVERIFY(window);

    // Not shown yet, so no frame: neither the keychain nor the service is
    // reached in the meantime (a short turn of the event loop, well within
    // the fallback for a window that never draws).
    QTest::qWait(300);
    QCOMPARE(storage.log(), QStringList());
    QCOMPARE(server.requestsTo(QStringLiteral("/devices/heartbeat")).size(), 0);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // After the first frame the stored session is read and the forced
    // heartbeat carries it.
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/devices/heartbeat")).size(), 1);
    QCOMPARE(server.requestsTo(QStringLiteral("/devices/heartbeat")).first().headers.value("authorization"),
             QByteArray("Bearer stored-token"));
    QVERIFY(storage.log().contains(QStringLiteral("read auth_token")));
}

void TestAppStartup::pdfLibraryLoadsWithTheTutorialViewer()
{
    QTemporaryDir data;
    QVERIFY(writeDataFolder(data, "http://127.0.0.1:9/api/v1"));

    SplashScreenState::setMinimumDisplayForTesting(0);
    Engine engine { EngineProject(data.path()) };
    InMemorySecureStorage storage(&engine);
    QVERIFY2(engine.run(&orvelia_app_main), qPrintable(engine.errorString()));
    QQuickWindow *window = engine.view();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // No stored session: the splash gives way to the login page.
    QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("loginScreen")));
    QVERIFY(!libraryLoaded("libQt6Pdf.so"));

    // The viewer's page imports the module whose plug-in brings the library.
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    QVERIFY(navigator);
    navigator->push(AppNavigator::pageUrl(QStringLiteral("features/tutorial/presentation/TutorialPdfScreen.qml")),
                    { { QStringLiteral("file"), data.filePath(QStringLiteral("missing.pdf")) } });
    QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("tutorialPdfError"))
                && window->findChild<QObject *>(QStringLiteral("tutorialPdfError"))->property("visible").toBool());
    QVERIFY(libraryLoaded("libQt6Pdf.so"));
    SplashScreenState::setMinimumDisplayForTesting(-1);
}

QTEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
