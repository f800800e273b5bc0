/*
 * Exercises the engine in process: method calls on named channels, plug-in registrars and their
 * events, two ways a run fails, and the next-frame callback. A call goes out through invokeMethod,
 * which hands back a PendingCall the test owns; the handler answers through a MethodResult, and
 * finished comes only once the event loop turns. So the call tests connect a spy first, then wait
 * on it, and read the reply last. Every test that needs an engine builds its own, so no handler or
 * registrar carries over.
 */
#include <Engine.h>

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

class TestEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void projectPathsFollowTheDataFolder();
    void callOnUnregisteredChannelFailsClearly();
    void callReachesItsHandlerAndFinishesFromTheEventLoop();
    void handlerRepliesAreDelivered_data();
    void handlerRepliesAreDelivered();
    void droppedCallStillFinishes();
    void registrationOrderIsKept();
    void runFailsWithoutView();
    void runFailsForMissingLibrary();
    void pluginEventsArriveFromTheEventLoopInOrder();
    void nextFrameIsTheFirstOneDrawnOnScreen();
};

void TestEngine::projectPathsFollowTheDataFolder()
{
    // Only the data folder is given; the other paths are derived beneath it and compared as text,
    // so the folder need not exist.
    EngineProject project(QStringLiteral("/opt/x/data"));
    QCOMPARE(project.assetsPath(), QStringLiteral("/opt/x/data/assets"));
    QCOMPARE(project.applicationLibraryPath(), QStringLiteral("/opt/x/data/app.so"));
    QVERIFY(project.entryPoint().isEmpty());
    QVERIFY(project.entryPointArguments().isEmpty());
}

void TestEngine::callOnUnregisteredChannelFailsClearly()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    // run() was not called on this engine: calls and their failures work without a running
    // application.
    std::unique_ptr<PendingCall> call(engine.invokeMethod(QStringLiteral("nobody/home"), QStringLiteral("read")));
    QSignalSpy finished(call.get(), &PendingCall::finished);
    QVERIFY(finished.wait());
    QCOMPARE(call->reply().kind, ChannelReply::Kind::Error);
    QCOMPARE(call->reply().errorCode, QLatin1String(channelNotFoundCode));
    QVERIFY(call->reply().errorMessage.contains(QLatin1String("nobody/home")));
}

void TestEngine::callReachesItsHandlerAndFinishesFromTheEventLoop()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    // The handler fills this by reference, so it has to stay alive for as long as the handler can
    // still run.
    MethodCall seen;
    // The handler is set through the plug-in's registrar while the call below goes through the
    // engine: the channel name alone joins the two.
    engine.registrarForPlugin(QStringLiteral("Echo"))
        ->setMethodCallHandler(QStringLiteral("echo"), [&seen](const MethodCall &call, const MethodResult &result) {
            seen = call;
            result.success(call.arguments.toMap().value(QStringLiteral("text")));
        });
    std::unique_ptr<PendingCall> call(engine.invokeMethod(QStringLiteral("echo"), QStringLiteral("say"),
                                                          QVariantMap{{QStringLiteral("text"), QStringLiteral("halo")}}));
    // Nothing is answered inside invokeMethod: a caller can always connect first.
    QVERIFY(!call->isFinished());
    QSignalSpy finished(call.get(), &PendingCall::finished);
    QVERIFY(finished.wait());
    QCOMPARE(seen.method, QStringLiteral("say"));
    QVERIFY(call->reply().ok());
    QCOMPARE(call->reply().value.toString(), QStringLiteral("halo"));
}

void TestEngine::handlerRepliesAreDelivered_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::newRow("error") << int(ChannelReply::Kind::Error) << QStringLiteral("keychain-error");
    // notImplemented() takes no code, so the reply's error code has to stay empty.
    QTest::newRow("not implemented") << int(ChannelReply::Kind::NotImplemented) << QString();
}

void TestEngine::handlerRepliesAreDelivered()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    Engine engine(EngineProject(QStringLiteral("data")));
    engine.setMethodCallHandler(QStringLiteral("c"), [kind, code](const MethodCall &, const MethodResult &result) {
        if (kind == int(ChannelReply::Kind::Error))
            result.error(code, QStringLiteral("failed"));
        else
            result.notImplemented();
        result.success(1); // a second answer is ignored
    });
    std::unique_ptr<PendingCall> call(engine.invokeMethod(QStringLiteral("c"), QStringLiteral("m")));
    QSignalSpy finished(call.get(), &PendingCall::finished);
    QVERIFY(finished.wait());
    QCOMPARE(int(call->reply().kind), kind);
    QCOMPARE(call->reply().errorCode, code);
    // Ten more milliseconds of event loop let a late second finished signal arrive, so the count
    // below would show it.
    QTest::qWait(10);
    QCOMPARE(finished.count(), 1);
}

void TestEngine::droppedCallStillFinishes()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    // The handler returns without answering or keeping a copy of the result, so nobody can answer
    // later. The call must then end by itself with callDroppedCode, or its caller would wait for
    // ever.
    engine.setMethodCallHandler(QStringLiteral("c"), [](const MethodCall &, const MethodResult &) {});
    std::unique_ptr<PendingCall> call(engine.invokeMethod(QStringLiteral("c"), QStringLiteral("m")));
    QSignalSpy finished(call.get(), &PendingCall::finished);
    QVERIFY(finished.wait());
    QCOMPARE(call->reply().errorCode, QLatin1String(callDroppedCode));
}

void TestEngine::registrationOrderIsKept()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    // B is asked for before A, so a list sorted by name would fail the comparison below.
    PluginRegistrar *b = engine.registrarForPlugin(QStringLiteral("B"));
    engine.registrarForPlugin(QStringLiteral("A"));
    // Asking again hands out the same registrar and keeps the first place.
    QCOMPARE(engine.registrarForPlugin(QStringLiteral("B")), b);
    QCOMPARE(engine.registeredPlugins(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

int entryWithoutView(Engine *, int, const char *const *)
{
    return 0;
}

void TestEngine::runFailsWithoutView()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    // Handing over an entry point leaves the missing view as the reason to fail, rather than a
    // missing library.
    QVERIFY(!engine.run(&entryWithoutView));
    QVERIFY(engine.errorString().contains(QLatin1String("no view")));
}

void TestEngine::runFailsForMissingLibrary()
{
    Engine engine(EngineProject(QStringLiteral("/nonexistent/data")));
    // No view is set here either, yet the error has to name the library's path.
    QVERIFY(!engine.run());
    QVERIFY(engine.errorString().contains(QLatin1String("/nonexistent/data/app.so")));
}

void TestEngine::pluginEventsArriveFromTheEventLoopInOrder()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    PluginRegistrar *registrar = engine.registrarForPlugin(QStringLiteral("LinksPlugin"));
    QSignalSpy events(&engine, &Engine::channelEvent);
    registrar->sendEvent(QStringLiteral("orvelia/links"), QStringLiteral("first"));
    registrar->sendEvent(QStringLiteral("orvelia/links"), QStringLiteral("second"));
    // Never from inside the call: a plug-in may send while it answers one.
    QCOMPARE(events.count(), 0);
    QTRY_COMPARE(events.count(), 2);
    QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("orvelia/links"));
    QCOMPARE(events.at(0).at(1).toString(), QStringLiteral("first"));
    QCOMPARE(events.at(1).at(1).toString(), QStringLiteral("second"));
}

void TestEngine::nextFrameIsTheFirstOneDrawnOnScreen()
{
    Engine engine(EngineProject(QStringLiteral("data")));
    auto *view = new QQuickWindow;
    view->setColor(Qt::darkGreen);
    view->resize(200, 120);
    engine.setView(view);
    // With a threaded render loop beforeSynchronizing is emitted on the render thread, and the
    // direct connection runs the lambda there; hence an atomic counter.
    std::atomic<int> syncs = 0;
    connect(view, &QQuickWindow::beforeSynchronizing, view, [&syncs] { ++syncs; }, Qt::DirectConnection);
    int calls = 0;
    engine.setNextFrameCallback([&calls] { ++calls; });

    // A hidden view renders nothing, not even off screen.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    QCOMPARE(syncs.load(), 0);

    view->show();
    QTRY_COMPARE(calls, 1);
    QVERIFY(view->isExposed());
    QCOMPARE(view->grabWindow().pixelColor(5, 5), QColor(Qt::darkGreen));
    // grabWindow() may render the scene again, and the callback must still have run just once.
    QCOMPARE(calls, 1);
}

// The view tests need a GUI application; the rest runs in it just the same.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
