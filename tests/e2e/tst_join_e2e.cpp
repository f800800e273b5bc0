#include "AppHarness.h"

#include "SoketiFixture.h"

#include <QTest>

using namespace e2e;

namespace {

const QString kTestFunction = QStringLiteral("openedLinkJoinsTheGroup");
// Komsel Roma (group 6), in display form as links carry it; Ruth is no member.
const QString kLink = QStringLiteral("ovl://join/ROMA-9P2H");

/// Starts the program a second time, as the system does for a link, with
/// the home and runtime folders of the running copy: it hands the link over
/// to that copy and ends. True when it ended well.
bool openLinkFromSecondStart(const QString &program, const QString &folder, const QString &link)
{
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, { link });
    if (!second.waitForFinished(30000)) {
        second.kill();
        second.waitForFinished(5000);
        return false;
    }
    return second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

/// Keys and text for the window of `app`. The window gets the keyboard focus
/// directly: the virtual display runs no window manager that could activate it.
bool focusWindow(AppInstance &app)
{
    return xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), app.window() });
}

bool typeInto(AppInstance &app, const QString &text)
{
    return focusWindow(app) && xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

bool pressKeys(AppInstance &app, const QStringList &names)
{
    return focusWindow(app)
        && xdotool(QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60") } + names);
}

/// Signs in on the login page the splash opens: the phone field has the
/// focus; the button follows the password field, its eye button and
/// "Lupa Password?".
bool signIn(AppInstance &app, const QString &phone, const QString &password)
{
    if (!app.child().waitForOutput("[Auth] splash: opening the login page", 60000) || !app.waitUntilStill())
        return false;
    return typeInto(app, phone) && pressKeys(app, { QStringLiteral("Tab") }) && typeInto(app, password)
        && pressKeys(app, { QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space") })
        && app.child().waitForOutput("[Dashboard] shown", 60000);
}

} // namespace

/// The real program on a virtual display, signed in as Ruth against the
/// stand-in service: a join link opened by a second start of the program
/// reaches the running copy, which shows the code's preview; "Terima",
/// reached with the keyboard, makes her a member and opens the group.
class TestJoinEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openedLinkJoinsTheGroup();

private:
    void runProgram(const QString &runDir);
};

void TestJoinEndToEnd::initTestCase()
{
    QVERIFY2(missingTools().isEmpty(), qPrintable(missingTools().join(", ") + " missing (see scripts/packages.txt)"));
    QVERIFY2(SoketiFixture::isAvailable(), "the realtime server of the soketi fixture is not running");
}

void TestJoinEndToEnd::openedLinkJoinsTheGroup()
{
    const QString inside = qEnvironmentVariable(insideVariable);
    if (inside.isEmpty()) {
        runUnderDisplay(kTestFunction, QStringLiteral(E2E_WORK_DIR "/join-%1").arg(QCoreApplication::applicationPid()),
                        QStringLiteral(ARTEFACTS_DIR "/join-e2e.log"));
        return;
    }
    runProgram(inside);
}

void TestJoinEndToEnd::runProgram(const QString &runDir)
{
    StandIn service;
    QVERIFY2(service.start(QStringLiteral(DEVSERVER_PROGRAM), SoketiFixture::port()), service.child().output().constData());
    const QByteArray configuration = "API_BASE_URL=" + service.baseUrl().toUtf8() + "\nREVERB_HOST=127.0.0.1\nREVERB_PORT="
            + QByteArray::number(SoketiFixture::port()) + "\nREVERB_APP_KEY=kq4mbnyhuftsaowrzxia\nREVERB_SCHEME=http\n";
    const QString installed = runDir + QStringLiteral("/install");
    QVERIFY(install(installed, QStringLiteral(HOST_PROGRAM), QStringLiteral(APP_LIBRARY), configuration));
    const QString program = installed + QStringLiteral("/orvelia");

    // The welcome dialog opens a moment after the dashboard, once the stored
    // phone is read: marked as offered, it cannot cover the preview later.
    const QString folder = runDir + QStringLiteral("/ruth");
    QVERIFY(skipWelcome(folder, QStringLiteral("6281200000003")));
    AppInstance ruth;
    QVERIFY2(ruth.start(program, folder, {}), ruth.child().output().constData());
    QVERIFY2(signIn(ruth, QStringLiteral("6281200000003"), QStringLiteral("admin123")), ruth.child().output().constData());
    QVERIFY(ruth.waitUntilStill());

    QVERIFY2(openLinkFromSecondStart(program, folder, kLink), ruth.child().output().constData());
    // The running copy opens the preview, which asks for the code as parsed.
    QVERIFY2(service.child().waitForOutput("GET /api/v1/join-codes/ROMA9P2H -> 200", 30000),
             service.child().output().constData());
    // Keys go out once the preview is on the page: a busy program also
    // looks still while its page is loading.
    QVERIFY2(ruth.child().waitForOutput("[JoinCode] preview shown", 30000), ruth.child().output().constData());
    QVERIFY(ruth.waitUntilStill());
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(ruth.shoot(QStringLiteral(ARTEFACTS_DIR "/join-e2e-preview.png")));

    // The keyboard walks from the back arrow over "Lihat Grup" and "Tolak" to "Terima".
    QVERIFY(pressKeys(ruth, { QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                        QStringLiteral("space") }));
    QVERIFY2(service.child().waitForOutput("POST /api/v1/join-codes/ROMA9P2H/accept -> 200", 30000),
             service.child().output().constData());
    QVERIFY2(ruth.child().waitForOutput("[GroupDetail] loaded group 6", 30000), ruth.child().output().constData());
    QVERIFY(ruth.waitUntilStill());
    QVERIFY(ruth.shoot(QStringLiteral(ARTEFACTS_DIR "/join-e2e-group.png")));
}

QTEST_MAIN(TestJoinEndToEnd)
#include "tst_join_e2e.moc"
