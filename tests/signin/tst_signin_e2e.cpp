#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

constexpr auto kInside = "ORVELIA_E2E_INSIDE";
constexpr auto kKeyringPassword = "ORVELIA_E2E_KEYRING_PASSWORD";
const QString kTestFunction = QStringLiteral("signsInAsTheDemoMember");

/// A program this test started, with everything it printed so far; ended
/// when the test ends, however it ends.
class Child
{
public:
    Child() { m_process.setProcessChannelMode(QProcess::MergedChannels); }
    ~Child()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess &process() { return m_process; }

    QByteArray output()
    {
        m_output += m_process.readAll();
        return m_output;
    }

    bool waitForOutput(const QByteArray &text, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return output().contains(text) || m_process.state() == QProcess::NotRunning; },
                               timeoutMs)
            && output().contains(text);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// Runs a short helper program to its end; its standard output, or a null
/// array when it failed.
QByteArray runTool(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    const QByteArray out = tool.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

bool xdotool(const QStringList &arguments)
{
    return !runTool(QStringLiteral("xdotool"), arguments).isNull();
}

/// Waits until two pictures of the window taken one after the other are the
/// same: whatever moved on it (a page transition) has come to rest.
bool waitUntilStill(const QString &window, int timeoutMs = 20000)
{
    QByteArray previous;
    return QTest::qWaitFor(
            [&] {
                const QByteArray shot = runTool(QStringLiteral("import"),
                                                { QStringLiteral("-window"), window, QStringLiteral("-depth"),
                                                  QStringLiteral("8"), QStringLiteral("rgb:-") });
                const bool still = !shot.isEmpty() && shot == previous;
                previous = shot;
                return still;
            },
            timeoutMs);
}

} // namespace

/// The real program against the real stand-in service, driven through its
/// window as a user would: it opens on the splash, the demo member signs in
/// on the login page and lands on the dashboard. It runs under its own
/// virtual display (Xvfb) and a throw-away keyring on a private session
/// bus, with its home in the build tree; a screenshot of the dashboard goes
/// to the test artefacts.
class TestSignInEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void signsInAsTheDemoMember();

private:
    void runUnderDisplayAndKeyring();
    void signInThroughTheWindow(const QString &runDir);
};

void TestSignInEndToEnd::initTestCase()
{
    for (const char *tool : { "xvfb-run", "Xvfb", "xauth", "dbus-run-session", "gnome-keyring-daemon", "secret-tool",
                              "xdotool", "import", "timeout" }) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing (see scripts/packages.txt)").arg(QLatin1String(tool))));
    }
}

void TestSignInEndToEnd::signsInAsTheDemoMember()
{
    const QString inside = qEnvironmentVariable(kInside);
    if (inside.isEmpty())
        runUnderDisplayAndKeyring();
    else
        signInThroughTheWindow(inside);
}

// Starts this same test function again inside xvfb-run and a private
// session bus with an unlocked keyring, and reports its outcome.
void TestSignInEndToEnd::runUnderDisplayAndKeyring()
{
    const QString runDir = QStringLiteral(E2E_WORK_DIR "/run-%1").arg(QCoreApplication::applicationPid());
    QDir(runDir).removeRecursively();
    const QString home = runDir + QStringLiteral("/home");
    const QString runtime = runDir + QStringLiteral("/runtime");
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.cache")));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QLatin1String(kInside), runDir);
    environment.insert(QLatin1String(kKeyringPassword),
                       QString::number(QRandomGenerator::global()->generate64(), 16));

    // The keyring daemon needs a non-empty password and an existing
    // $HOME/.cache; it ends with the private bus.
    const QString script = QStringLiteral(
            "printf %s \"$ORVELIA_E2E_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets "
            ">/dev/null || exit 90; exec \"$@\"");
    QProcess wrapper;
    wrapper.setProcessEnvironment(environment);
    wrapper.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so that whatever it leaves behind can be ended.
    wrapper.setChildProcessModifier([] { ::setsid(); });
    wrapper.start(QStringLiteral("xvfb-run"),
                  { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                    QStringLiteral("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                    script, QStringLiteral("sh"), QCoreApplication::applicationFilePath(), kTestFunction });
    QVERIFY2(wrapper.waitForStarted(), qPrintable(wrapper.errorString()));
    const qint64 group = wrapper.processId();
    const bool finished = wrapper.waitForFinished(240000);
    if (!finished)
        wrapper.kill();
    wrapper.waitForFinished(5000);
    ::kill(pid_t(-group), SIGKILL);

    const QByteArray log = wrapper.readAll();
    QFile saved(QStringLiteral(ARTEFACTS_DIR "/signin-e2e.log"));
    if (QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)) && saved.open(QIODevice::WriteOnly))
        saved.write(log);
    QVERIFY2(finished, log.right(4000).constData());
    QVERIFY2(wrapper.exitStatus() == QProcess::NormalExit && wrapper.exitCode() == 0, log.right(4000).constData());
    QDir(runDir).removeRecursively();
}

void TestSignInEndToEnd::signInThroughTheWindow(const QString &runDir)
{
    // An installation of our own: the program with data/ beside it, whose
    // configuration points at the stand-in service started below.
    const QString install = runDir + QStringLiteral("/install");
    QVERIFY(QDir().mkpath(install + QStringLiteral("/data/assets")));
    QVERIFY(QFile::copy(QStringLiteral(HOST_PROGRAM), install + QStringLiteral("/orvelia")));
    QVERIFY(QFile::copy(QStringLiteral(APP_LIBRARY), install + QStringLiteral("/data/app.so")));
    // The font files travel beside the app library.
    const QDir fonts(QFileInfo(QStringLiteral(APP_LIBRARY)).absolutePath() + QStringLiteral("/fonts"));
    QVERIFY(QDir().mkpath(install + QStringLiteral("/data/fonts")));
    const QStringList fontFiles = fonts.entryList(QDir::Files);
    QVERIFY(!fontFiles.isEmpty());
    for (const QString &file : fontFiles)
        QVERIFY(QFile::copy(fonts.filePath(file), install + QStringLiteral("/data/fonts/") + file));

    Child service;
    QProcessEnvironment serviceEnvironment = QProcessEnvironment::systemEnvironment();
    serviceEnvironment.insert(QStringLiteral("ORVELIA_DEVSERVER_OTP"), QStringLiteral("2468"));
    service.process().setProcessEnvironment(serviceEnvironment);
    service.process().start(QStringLiteral(DEVSERVER_PROGRAM), { QStringLiteral("--port"), QStringLiteral("0") });
    QVERIFY2(service.waitForOutput("/api/v1", 20000), service.output().constData());
    const QRegularExpressionMatch address =
            QRegularExpression(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+/api/v1)")).match(QString::fromUtf8(service.output()));
    QVERIFY(address.hasMatch());

    QFile env(install + QStringLiteral("/data/assets/.env"));
    QVERIFY(env.open(QIODevice::WriteOnly));
    env.write("API_BASE_URL=" + address.captured(1).toUtf8() + "\n");
    env.close();

    Child app;
    QProcessEnvironment appEnvironment = QProcessEnvironment::systemEnvironment();
    appEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    app.process().setProcessEnvironment(appEnvironment);
    app.process().setWorkingDirectory(runDir);
    app.process().start(install + QStringLiteral("/orvelia"));
    QVERIFY2(app.process().waitForStarted(), qPrintable(app.process().errorString()));

    const QByteArray windows = runTool(QStringLiteral("timeout"),
                                       { QStringLiteral("30"), QStringLiteral("xdotool"), QStringLiteral("search"),
                                         QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("^orvelia$") },
                                       40000);
    QVERIFY2(!windows.isEmpty(), app.output().constData());
    const QString window = QString::fromLatin1(windows.split('\n').first().trimmed());

    // The splash stays 3 seconds, finds no session and opens the login page.
    QVERIFY2(app.waitForOutput("[Auth] splash: opening the login page", 60000), app.output().constData());
    QVERIFY(waitUntilStill(window));

    // The phone field has the focus; the button follows the password field,
    // its eye button and "Lupa Password?".
    QVERIFY(xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window }));
    QVERIFY(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("6281200000001") }));
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
    QVERIFY(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("member123") }));
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                      QStringLiteral("space") }));

    QVERIFY2(app.waitForOutput("[Dashboard] shown", 60000), app.output().constData());
    QVERIFY2(service.output().contains("POST /api/v1/auth/login -> 200"), service.output().constData());
    // The session went into the keyring (the secret itself is not shown).
    QVERIFY2(!app.output().contains("secure storage write"), app.output().constData());
    const QByteArray stored = runTool(QStringLiteral("secret-tool"),
                                      { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("user"),
                                        QStringLiteral("auth_token") });
    QVERIFY(stored.contains("label = orvelia"));
    QVERIFY(stored.contains("schema = org.qt.keychain"));
    QVERIFY(waitUntilStill(window));

    const QString shot = QStringLiteral(ARTEFACTS_DIR "/signin-e2e-dashboard.png");
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QFile::remove(shot);
    QVERIFY(!runTool(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), shot }).isNull());
    const QImage image(shot);
    QCOMPARE(image.size(), QSize(1600, 1000));
}

QTEST_MAIN(TestSignInEndToEnd)
#include "tst_signin_e2e.moc"
