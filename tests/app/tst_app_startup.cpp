// The application's start-up as the engine runs it: what starts before the
// window's first frame and what waits for it.
#include "main.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

class TestAppStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgroundServicesWaitForTheFirstFrame();
};

void TestAppStartup::backgroundServicesWaitForTheFirstFrame()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("POST", QStringLiteral("/devices/heartbeat"), 200, QJsonObject { { "data", QJsonObject() } });

    QTemporaryDir data;
    QVERIFY(data.isValid());
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("assets"))));
    QFile env(data.filePath(QStringLiteral("assets/.env")));
    QVERIFY(env.open(QIODevice::WriteOnly));
    env.write("API_BASE_URL=" + server.baseUrl().toString().toUtf8() + "\n");
    env.close();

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

QTEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
