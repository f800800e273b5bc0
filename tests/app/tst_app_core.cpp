/*
 * Exercises the application's core services on a real Engine with an AppScope on top: shared
 * holders, navigation, snack bars, screen loading, platform channels, scene graph defaults and the
 * share dialog. The scope creates and owns the holders and is reachable as AppScope::current(),
 * which is how code without a direct pointer finds them. Most asynchronous behaviour is driven by
 * signals, short timeouts or polling, and the last test loads the complete root window.
 */
#include "core/config/RenderingDefaults.h"
#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/services/ShareService.h"
#include "core/utils/AppScope.h"
#include "core/utils/ScreenState.h"
#include "core/theme/StatusColors.h"
#include "core/widgets/SnackBarHost.h"

#include <Engine.h>

#include <QCoroSignal>
#include <QCoroTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

/// What a slow request waits for. The signal is a public one: awaiting a
/// Qt private signal (QPrivateSignal argument) binds a reference to null.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

/// A screen whose load waits for a signal the test controls.
class SlowScreenState : public ScreenState
{
    Q_OBJECT
public:
    // Both pointers are borrowed: the gate and the counter have to outlive the screen and its
    // suspended load.
    SlowScreenState(Gate *gate, int *applied)
        : m_gate(gate)
        , m_applied(applied)
    {
    }

protected:
    QCoro::Task<> load() override
    {
        // The screen can be destroyed while the coroutine is suspended. This guard lives in the
        // coroutine's own frame and not in the object, so it can still be read after resuming.
        QPointer<SlowScreenState> self(this);
        auto opened = qCoro(m_gate, &Gate::opened);
        co_await opened;
        // Has to come before any use of a member, since m_applied would be read through a
        // destroyed object.
        if (!self)
            co_return;
        ++*m_applied;
    }

private:
    Gate *m_gate;
    // Shared by several screens in one test, so it counts the results applied by all of them
    // together.
    int *m_applied;
};

} // namespace

class TestAppCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void holdersAreMadeOnceAndReplaceable();
    void suppliedValues();
    void navigatorNeedsItsRoot();
    void snackBarsQueueAndExpire();
    void snackBarsNeedAView();
    void screenStateLoadsWhenShownAndDropsLateResults();
    void platformChannelReachesPlugins();
    void renderingDefaultsKeepTheUsersChoice_data();
    void renderingDefaultsKeepTheUsersChoice();
    void rootBuildsTheShareDialogOnFirstShare();

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

void TestAppCore::init()
{
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    // Constructing the scope also makes it the current one, which the first test checks.
    m_scope = std::make_unique<AppScope>(m_engine.get());
}

void TestAppCore::cleanup()
{
    // The scope goes before the engine it was built on. Tests that have already reset the scope
    // may still come through here, as resetting an empty unique_ptr does nothing.
    m_scope.reset();
    m_engine.reset();
}

void TestAppCore::holdersAreMadeOnceAndReplaceable()
{
    QCOMPARE(AppScope::current(), m_scope.get());
    AppNavigator *first = m_scope->get<AppNavigator>();
    QCOMPARE(m_scope->get<AppNavigator>(), first);
    // This is the factory form that QML uses for singletons; returning the same object means QML
    // and C++ share one navigator.
    QCOMPARE(AppNavigator::create(nullptr, nullptr), first);

    // Made without a parent: replace() hands it to the scope, which then deletes it, so the test
    // must not.
    auto *replacement = new SnackBarHost(nullptr);
    m_scope->replace<SnackBarHost>(replacement);
    QCOMPARE(m_scope->get<SnackBarHost>(), replacement);
    QCOMPARE(replacement->parent(), m_scope.get());

    // A QPointer turns null when its object is deleted, which shows that the scope really destroys
    // its holders.
    QPointer<AppNavigator> guard(first);
    m_scope.reset();
    QVERIFY(guard.isNull());
    QCOMPARE(AppScope::current(), nullptr);
}

void TestAppCore::suppliedValues()
{
    m_scope->supply(QStringLiteral("initialNavRailExpanded"), true);
    QCOMPARE(m_scope->supplied(QStringLiteral("initialNavRailExpanded")).toBool(), true);
    // An unknown key gives back the fallback passed in, here 7.
    QCOMPARE(m_scope->supplied(QStringLiteral("missing"), 7).toInt(), 7);
}

void TestAppCore::navigatorNeedsItsRoot()
{
    AppNavigator *navigator = m_scope->get<AppNavigator>();
    QSignalSpy pushes(navigator, &AppNavigator::pushRequested);
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/OtpScreen.qml"));
    QVERIFY(!navigator->hasCurrentState());
    // Before a root is attached a push is refused: it returns false and no request is emitted.
    QVERIFY(!navigator->push(page));
    QCOMPARE(pushes.count(), 0);

    auto root = std::make_unique<QObject>();
    navigator->attach(root.get());
    QVERIFY(navigator->push(page, {{QStringLiteral("a"), 1}}));
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pushes.at(0).at(0).toString(), QStringLiteral("qrc:/Orvelia/features/auth/presentation/screens/OtpScreen.qml"));

    // The root is destroyed without being detached first; the navigator has to notice this itself
    // and go back to refusing requests.
    root.reset();
    QVERIFY(!navigator->hasCurrentState());
    QVERIFY(!navigator->replaceAll(page));
}

void TestAppCore::snackBarsQueueAndExpire()
{
    SnackBarHost *host = m_scope->get<SnackBarHost>();
    // A plain object is enough, because show() only needs some view to be attached. It lives until
    // the end of the test, so the host keeps accepting messages.
    QObject view;
    host->attachView(&view);
    QSignalSpy changes(host, &SnackBarHost::currentChanged);

    SnackBarHost::Message first;
    first.text = QStringLiteral("Pertama");
    // Kept short so that the test can wait for the real expiry.
    first.durationMs = 30;
    first.floating = true;
    first.backgroundColor = QColor(Qt::red);
    QVERIFY(host->show(first));
    // Accepted but queued, since the first message is still showing; queuedCount() leaves out the
    // one on display and is therefore 1.
    QVERIFY(host->show(QStringLiteral("Kedua")));

    QCOMPARE(host->text(), QStringLiteral("Pertama"));
    QVERIFY(host->floating());
    QCOMPARE(host->backgroundColor(), QColor(Qt::red));
    QCOMPARE(host->queuedCount(), 1);

    // Polls until the 30 ms are over and the queue moves on by itself.
    QTRY_COMPARE(host->text(), QStringLiteral("Kedua"));
    // Settings belong to one message: neither the floating flag nor the red background may carry
    // over to the next.
    QVERIFY(!host->floating());
    QVERIFY(!host->backgroundColor().isValid());
    // Without a background of its own the theme's text colour is used.
    QVERIFY(!host->textColor().isValid());
    host->hideCurrent();

    // A message with only a background of its own reads on it in either theme.
    const struct {
        QColor background;
        QColor text;
    } fills[] = { { QColor(0xB7, 0x1C, 0x1C), QColor(Qt::white) },
                  { QColor(0xFF, 0xE0, 0x82), QColor::fromRgba(StatusColors::darkText) } };
    // The dark red fill must get white text and the pale yellow one the dark text, so the choice
    // follows the background and not the theme.
    for (const auto &fill : fills) {
        SnackBarHost::Message message;
        message.text = QStringLiteral("Gagal mengambil data pengguna.");
        message.backgroundColor = fill.background;
        QVERIFY(host->show(message));
        QCOMPARE(host->textColor(), fill.text);
        // Hidden before the next pass, or the next message would be queued and the colour read
        // would still be this one's.
        host->hideCurrent();
    }
    SnackBarHost::Message coloured;
    coloured.text = QStringLiteral("Tersimpan");
    coloured.backgroundColor = QColor(0xB7, 0x1C, 0x1C);
    // A text colour given with the message wins over the white that this same background gave
    // above.
    coloured.textColor = QColor(Qt::yellow);
    QVERIFY(host->show(coloured));
    QCOMPARE(host->textColor(), QColor(Qt::yellow));

    host->hideCurrent();
    QVERIFY(!host->showing());

    QVERIFY(host->show(QStringLiteral("Ketiga")));
    QVERIFY(host->show(QStringLiteral("Keempat")));
    // Unlike hideCurrent(), which lets the next message follow, this drops the shown message and
    // the waiting one together.
    host->clear();
    QVERIFY(!host->showing());
    QCOMPARE(host->queuedCount(), 0);
}

void TestAppCore::snackBarsNeedAView()
{
    SnackBarHost *host = m_scope->get<SnackBarHost>();
    QVERIFY(!host->hasCurrentState());
    // With no view attached the message is refused, not kept for later.
    QVERIFY(!host->show(QStringLiteral("Tidak terlihat")));
    QVERIFY(!host->showing());
}

void TestAppCore::screenStateLoadsWhenShownAndDropsLateResults()
{
    // Declared before the screens, which hold pointers to both the gate and the counter.
    Gate gate;
    int applied = 0;
    auto kept = std::make_unique<SlowScreenState>(&gate, &applied);
    auto closed = std::make_unique<SlowScreenState>(&gate, &applied);
    // Completing the component starts load(), which suspends at the gate; both screens are waiting
    // from here on.
    kept->componentComplete();
    closed->componentComplete();
    QVERIFY(kept->loading());

    closed.reset(); // the screen closes while its request runs
    // Resumes both coroutines. The closed screen's returns at its guard, the kept one's raises the
    // counter from 0 to 1.
    Q_EMIT gate.opened(); // both requests answer

    QTRY_VERIFY(!kept->loading());
    // Gives a late result time to arrive; had the closed screen applied its own, the counter would
    // be 2.
    QTest::qWait(10);
    QCOMPARE(applied, 1);
}

void TestAppCore::platformChannelReachesPlugins()
{
    // Answers with method and argument joined by a colon, so "m" called with "x" must come back as
    // "m:x".
    m_engine->setMethodCallHandler(QStringLiteral("orvelia/test"), [](const MethodCall &call, const MethodResult &result) {
        result.success(call.method + QLatin1Char(':') + call.arguments.toString());
    });
    const auto run = [](const PlatformChannel &channel, const QString &method) {
        return QCoro::waitFor(channel.invoke(method, QStringLiteral("x")));
    };
    const ChannelReply found = run(PlatformChannel(QStringLiteral("orvelia/test")), QStringLiteral("m"));
    QVERIFY(found.ok());
    QCOMPARE(found.value.toString(), QStringLiteral("m:x"));

    const ChannelReply missing = run(PlatformChannel(QStringLiteral("orvelia/none")), QStringLiteral("m"));
    QCOMPARE(missing.errorCode, QLatin1String(channelNotFoundCode));

    // The channel is given only a name, so it depends on the current scope. With the scope gone
    // the call must still end with a failed reply.
    m_scope.reset();
    const ChannelReply noScope = run(PlatformChannel(QStringLiteral("orvelia/test")), QStringLiteral("m"));
    QVERIFY(!noScope.ok());
}

void TestAppCore::renderingDefaultsKeepTheUsersChoice_data()
{
    // What the user set before start (null: not set), what the scene graph
    // then reads.
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<QByteArray>("height");
    QTest::addColumn<QByteArray>("expectedWidth");
    QTest::addColumn<QByteArray>("expectedHeight");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray("512") << QByteArray("512");
    // Each variable gets its default separately: a width set by the user does not stop the height
    // from becoming 512.
    QTest::newRow("width set") << QByteArray("2048") << QByteArray() << QByteArray("2048") << QByteArray("512");
    QTest::newRow("both set") << QByteArray("1024") << QByteArray("256") << QByteArray("1024") << QByteArray("256");
    // QByteArray("") is empty but not null, so the variables are set to an empty value. That
    // counts as the user's choice and must be left alone.
    QTest::newRow("set empty") << QByteArray("") << QByteArray("") << QByteArray("") << QByteArray("");
}

void TestAppCore::renderingDefaultsKeepTheUsersChoice()
{
    QFETCH(QByteArray, width);
    QFETCH(QByteArray, height);
    QFETCH(QByteArray, expectedWidth);
    QFETCH(QByteArray, expectedHeight);
    // The environment belongs to the whole process, so the values from before are saved for later
    // tests. The separate flags keep "unset" apart from "set but empty".
    const QByteArray savedWidth = qgetenv("QSG_ATLAS_WIDTH");
    const QByteArray savedHeight = qgetenv("QSG_ATLAS_HEIGHT");
    const bool hadWidth = qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH");
    const bool hadHeight = qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT");
    // Follows the data table's rule: a null value removes the variable, any other value, even an
    // empty one, sets it.
    auto put = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    put("QSG_ATLAS_WIDTH", width);
    put("QSG_ATLAS_HEIGHT", height);

    RenderingDefaults::apply();
    // All readings are taken before the environment is restored, and the checks come after it: a
    // failing check returns at once and would otherwise leave the test values in place.
    const bool widthSet = qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH");
    const bool heightSet = qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT");
    const QByteArray readWidth = qgetenv("QSG_ATLAS_WIDTH");
    const QByteArray readHeight = qgetenv("QSG_ATLAS_HEIGHT");
    put("QSG_ATLAS_WIDTH", hadWidth ? savedWidth : QByteArray());
    put("QSG_ATLAS_HEIGHT", hadHeight ? savedHeight : QByteArray());

    QVERIFY(widthSet && heightSet);
    QCOMPARE(readWidth, expectedWidth);
    QCOMPARE(readHeight, expectedHeight);
}

void TestAppCore::rootBuildsTheShareDialogOnFirstShare()
{
    // Turns any warning, such as one from a QML binding, into a failure of this test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Qt Quick Controls needs its style chosen before any QML that imports the controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlEngine *qml = m_engine->qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    // Owned by this function, so the window is destroyed before cleanup() takes down the engine.
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY2(window, qPrintable(component.errorString()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Nothing of the dialog exists before the first share.
    auto *loader = window->findChild<QObject *>(QStringLiteral("shareDialogLoader"));
    QVERIFY(loader);
    QVERIFY(!loader->property("active").toBool());
    QVERIFY(!window->findChild<QObject *>(QStringLiteral("shareDialog")));

    // The first share builds it and shows that very text.
    ShareService *share = m_scope->get<ShareService>();
    share->shareText(QStringLiteral("Kejadian 1:1"));
    // The loader's item is null until the dialog has been built, so it is polled before the
    // pointer is used.
    QTRY_VERIFY(loader->property("item").value<QObject *>());
    QObject *dialog = loader->property("item").value<QObject *>();
    QCOMPARE(dialog->objectName(), QStringLiteral("shareDialog"));
    // A popup is opened only after its enter transition has ended, hence the wait.
    QTRY_VERIFY(dialog->property("opened").toBool());
    auto *text = dialog->findChild<QObject *>(QStringLiteral("shareText"));
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), QStringLiteral("Kejadian 1:1"));

    // Closed, it stays built; the next share opens the same dialog.
    share->dismiss();
    // Waits for the closing to finish, so that the next wait for "opened" can only be met by the
    // new opening.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    share->shareText(QStringLiteral("Mazmur 23:1"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The same pointer proves that the dialog was reused and not built again; the text item found
    // earlier is still valid for the same reason.
    QCOMPARE(loader->property("item").value<QObject *>(), dialog);
    QCOMPARE(text->property("text").toString(), QStringLiteral("Mazmur 23:1"));
    share->dismiss();
    // Lets the dialog close completely before the window is destroyed.
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

QTEST_MAIN(TestAppCore)
#include "tst_app_core.moc"
