#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

/// What end-to-end tests of the real program use: several copies of the
/// program side by side on one virtual display, each with a home folder
/// and a keyring of its own, signed in as a demo user through its window,
/// against the stand-in service and the realtime server.
///
/// A test function looks at `insideVariable` first: where it is not set,
/// it calls runUnderDisplay(), which starts the same function again inside
/// `xvfb-run` with the variable naming its work folder, and returns; where
/// it is set, the function does its work on that display.
namespace e2e {

constexpr auto insideVariable = "ORVELIA_E2E_INSIDE";

#ifdef E2E_RUN_TIMEOUT_MS
/// How long a whole run under the display may take (the build sets it a
/// little under the suite's CTest limit).
constexpr int runTimeoutMs = E2E_RUN_TIMEOUT_MS;
#else
constexpr int runTimeoutMs = 280000;
#endif

/// Runs a short helper program to its end: its standard output, or a null
/// array when it failed.
inline QByteArray runTool(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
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

inline bool xdotool(const QStringList &arguments)
{
    return !runTool(QStringLiteral("xdotool"), arguments).isNull();
}

/// The tools the harness needs, missing ones named.
inline QStringList missingTools()
{
    QStringList missing;
    for (const char *tool : { "xvfb-run", "Xvfb", "xauth", "dbus-run-session", "gnome-keyring-daemon", "xdotool",
                              "import", "timeout" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    }
    return missing;
}

/// A program the test started, with everything it printed so far. It runs
/// in a process group of its own, ended with the object however the test ends.
class Child
{
public:
    Child()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { ::setsid(); });
    }
    ~Child() { stop(); }

    QProcess &process() { return m_process; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const qint64 group = m_process.processId();
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        if (group > 0)
            ::kill(pid_t(-group), SIGKILL);
    }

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

    bool waitForOutput(const QRegularExpression &pattern, int timeoutMs)
    {
        const auto found = [&] { return pattern.match(QString::fromUtf8(output())).hasMatch(); };
        return QTest::qWaitFor([&] { return found() || m_process.state() == QProcess::NotRunning; }, timeoutMs)
            && found();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// Starts the calling test function again inside `xvfb-run` (with the
/// current environment, `runDir` as its work folder) and checks that it
/// passed; its log goes to `logFile`.
/// `screen` is the size of the virtual display: copies started one after
/// another stand side by side (see AppInstance::start), so a display for
/// two is `windowsWide(2)`.
inline void runUnderDisplay(const QString &testFunction, const QString &runDir, const QString &logFile,
                            int timeoutMs = runTimeoutMs, QSize screen = QSize(1600, 1000))
{
    QDir(runDir).removeRecursively();
    QVERIFY(QDir().mkpath(runDir));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QLatin1String(insideVariable), runDir);
    QProcess wrapper;
    wrapper.setProcessEnvironment(environment);
    wrapper.setProcessChannelMode(QProcess::MergedChannels);
    wrapper.setChildProcessModifier([] { ::setsid(); });
    // Each run looks for a free display from a place of its own, so that
    // runs started at the same moment do not pick the same one.
    const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
    wrapper.start(QStringLiteral("xvfb-run"),
                  { QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay, QStringLiteral("-s"), QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height()),
                    QCoreApplication::applicationFilePath(), testFunction });
    QVERIFY2(wrapper.waitForStarted(), qPrintable(wrapper.errorString()));
    const qint64 group = wrapper.processId();
    const bool finished = wrapper.waitForFinished(timeoutMs);
    if (!finished)
        wrapper.kill();
    wrapper.waitForFinished(5000);
    ::kill(pid_t(-group), SIGKILL);

    const QByteArray log = wrapper.readAll();
    QFile saved(logFile);
    if (QDir().mkpath(QFileInfo(logFile).absolutePath()) && saved.open(QIODevice::WriteOnly))
        saved.write(log);
    QVERIFY2(finished, log.right(6000).constData());
    QVERIFY2(wrapper.exitStatus() == QProcess::NormalExit && wrapper.exitCode() == 0, log.right(6000).constData());
    QDir(runDir).removeRecursively();
}

/// The program's window size and the gap between two copies side by side.
constexpr int windowWidth = 1280;
constexpr int windowHeight = 800;
constexpr int windowGap = 10;

/// A display on which `count` windows of the program stand side by side.
inline QSize windowsWide(int count)
{
    return QSize(windowGap + count * (windowWidth + windowGap), 1000);
}

/// The stand-in service on a free port, pushing to the realtime server on `realtimePort`.
class StandIn
{
public:
    bool start(const QString &program, int realtimePort)
    {
        return start(program, { QStringLiteral("--realtime-port"), QString::number(realtimePort) });
    }

    /// Without a realtime server, or with options of its own (`arguments`).
    bool start(const QString &program, const QStringList &arguments = {})
    {
        m_child.process().start(program, QStringList { QStringLiteral("--port"), QStringLiteral("0") } + arguments);
        if (!m_child.waitForOutput("/api/v1", 20000))
            return false;
        const QRegularExpressionMatch address = QRegularExpression(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+/api/v1)"))
                                                        .match(QString::fromUtf8(m_child.output()));
        m_baseUrl = address.captured(1);
        return address.hasMatch();
    }

    QString baseUrl() const { return m_baseUrl; }
    Child &child() { return m_child; }

private:
    Child m_child;
    QString m_baseUrl;
};

/// One installation of the program: the host program with data/ beside it
/// (the app library, its fonts and a configuration that points at the
/// stand-in service and the realtime server).
inline bool install(const QString &folder, const QString &hostProgram, const QString &appLibrary,
                    const QByteArray &configuration)
{
    if (!QDir().mkpath(folder + QStringLiteral("/data/assets")) || !QDir().mkpath(folder + QStringLiteral("/data/fonts")))
        return false;
    if (!QFile::copy(hostProgram, folder + QStringLiteral("/orvelia"))
        || !QFile::copy(appLibrary, folder + QStringLiteral("/data/app.so")))
        return false;
    // The fonts folder holds a folder for each family.
    const QDir fonts(QFileInfo(appLibrary).absolutePath() + QStringLiteral("/fonts"));
    for (const QString &family : fonts.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir from(fonts.filePath(family));
        const QString to = folder + QStringLiteral("/data/fonts/") + family;
        if (!QDir().mkpath(to))
            return false;
        for (const QString &file : from.entryList(QDir::Files)) {
            if (!QFile::copy(from.filePath(file), to + QLatin1Char('/') + file))
                return false;
        }
    }
    QFile env(folder + QStringLiteral("/data/assets/.env"));
    if (!env.open(QIODevice::WriteOnly))
        return false;
    env.write(configuration);
    return true;
}

/// Marks the first-time welcome dialog as already offered to `phone` in the
/// settings of the copy that will run in `folder` (call before
/// AppInstance::start), so that nothing covers the page after sign-in.
inline bool skipWelcome(const QString &folder, const QString &phone)
{
    const QString file = folder + QStringLiteral("/home/.config/Orvelia/orvelia.conf");
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile settings(file);
    if (!settings.open(QIODevice::Append))
        return false;
    return settings.write("[General]\nonboarding_seen_" + phone.toUtf8() + "=true\n") > 0;
}

/// One running copy of the program, on its own session bus with its own
/// unlocked keyring and its own home folder, so that its stored session is
/// its own; found on the display by its window.
class AppInstance
{
public:
    /// Starts `program` with its home under `folder`. `knownWindows` are the
    /// program windows already on the display; this copy's is the new one.
    bool start(const QString &program, const QString &folder, const QStringList &knownWindows)
    {
        const QString home = folder + QStringLiteral("/home");
        const QString runtime = folder + QStringLiteral("/runtime");
        if (!QDir().mkpath(home + QStringLiteral("/.cache")) || !QDir().mkpath(runtime))
            return false;
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("ORVELIA_E2E_KEYRING_PASSWORD"),
                           QString::number(QRandomGenerator::global()->generate64(), 16));
        m_child.process().setProcessEnvironment(environment);
        m_child.process().setWorkingDirectory(folder);
        // The keyring daemon needs a non-empty password and an existing
        // $HOME/.cache; it ends with the private bus.
        // The address of the private bus is left in the folder, for the
        // test's own look at the keyring (runOnBus).
        m_busFile = folder + QStringLiteral("/bus-address");
        const QString script = QStringLiteral(
                "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > bus-address; "
                "printf %s \"$ORVELIA_E2E_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets "
                ">/dev/null || exit 90; exec \"$@\"");
        m_child.process().start(QStringLiteral("dbus-run-session"),
                                { QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                  QStringLiteral("sh"), program });
        if (!m_child.process().waitForStarted())
            return false;
        // The new window of the program, placed to the right of the ones
        // before it, so that no window hides part of another.
        const bool found = QTest::qWaitFor(
                [&] {
                    // Only the shown window: the program also keeps an
                    // unmapped one of the same name.
                    const QByteArray found = runTool(QStringLiteral("xdotool"),
                                                     { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("^orvelia$") });
                    for (const QByteArray &line : found.split('\n')) {
                        const QString id = QString::fromLatin1(line.trimmed());
                        if (!id.isEmpty() && !knownWindows.contains(id)) {
                            m_window = id;
                            return true;
                        }
                    }
                    return m_child.process().state() == QProcess::NotRunning;
                },
                60000)
            && !m_window.isEmpty();
        if (!found)
            return false;
        const int left = windowGap + int(knownWindows.size()) * (windowWidth + windowGap);
        return xdotool({ QStringLiteral("windowmove"), QStringLiteral("--sync"), m_window, QString::number(left),
                         QString::number(windowGap) });
    }

    QString window() const { return m_window; }

    /// Runs a helper program on this copy's private session bus (where its
    /// keyring is): its standard output, or a null array when it failed.
    QByteArray runOnBus(const QString &program, const QStringList &arguments)
    {
        QFile file(m_busFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString address = QString::fromUtf8(file.readAll());
        if (address.isEmpty())
            return {};
        QStringList withBus { QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address, program };
        withBus += arguments;
        return runTool(QStringLiteral("env"), withBus);
    }
    Child &child() { return m_child; }

    /// Waits until two pictures of the window taken one after the other are
    /// the same: whatever moved on it has come to rest.
    bool waitUntilStill(int timeoutMs = 20000)
    {
        QByteArray previous;
        return QTest::qWaitFor(
                [&] {
                    const QByteArray shot = runTool(QStringLiteral("import"),
                                                    { QStringLiteral("-window"), m_window, QStringLiteral("-depth"),
                                                      QStringLiteral("8"), QStringLiteral("rgb:-") });
                    const bool still = !shot.isEmpty() && shot == previous;
                    previous = shot;
                    return still;
                },
                timeoutMs);
    }

    /// Raises the window and gives it the keyboard (the virtual display has
    /// no window manager to do either).
    bool focus()
    {
        return xdotool({ QStringLiteral("windowraise"), m_window })
            && xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window });
    }

    bool type(const QString &text)
    {
        return focus() && xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
    }

    bool keys(const QStringList &names)
    {
        return focus() && xdotool(QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60") } + names);
    }

    /// A click at (x, y) of the window.
    bool click(int x, int y)
    {
        return focus()
            && xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
                         QString::number(y), QStringLiteral("click"), QStringLiteral("1") });
    }

    /// Signs in on the login page the splash opens: the phone field has the
    /// focus; the button follows the password field, its eye button and
    /// "Lupa Password?".
    bool signIn(const QString &phone, const QString &password)
    {
        if (!m_child.waitForOutput("[Auth] splash: opening the login page", 60000) || !waitUntilStill())
            return false;
        return type(phone) && keys({ QStringLiteral("Tab") }) && type(password)
            && keys({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space") })
            && m_child.waitForOutput("[Dashboard] shown", 60000);
    }

    /// A picture of the window.
    bool shoot(const QString &file)
    {
        QFile::remove(file);
        return !runTool(QStringLiteral("import"), { QStringLiteral("-window"), m_window, file }).isNull();
    }

    /// Waits until two pictures of `area` of the window taken one after the
    /// other are the same, for pages where something keeps moving elsewhere
    /// (a busy indicator beneath a sheet).
    bool waitUntilStill(const QRect &area, int timeoutMs = 20000)
    {
        QImage previous;
        return QTest::qWaitFor(
                [&] {
                    const QImage shot = grab();
                    const QImage part = shot.isNull() ? QImage() : shot.copy(area);
                    const bool still = !part.isNull() && part == previous;
                    previous = part;
                    return still;
                },
                timeoutMs);
    }

    /// Clicks at (x, y) until `area` of the window shows something else
    /// (a click that lands while the page is still being built may do
    /// nothing), then waits for that area to come to rest.
    bool clickUntilChanged(int x, int y, const QRect &area, int tries = 3, int timeoutMs = 15000)
    {
        const QImage before = grab();
        if (before.isNull())
            return false;
        for (int i = 0; i < tries; ++i) {
            if (!click(x, y))
                return false;
            if (waitForChange(before, timeoutMs, area))
                return waitUntilStill(area);
        }
        return false;
    }

    /// A picture of the window, null when it could not be taken.
    QImage grab()
    {
        const QByteArray png = runTool(QStringLiteral("import"), { QStringLiteral("-window"), m_window,
                                                                   QStringLiteral("png:-") });
        return png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
    }

    /// Waits until the window shows something else than `before` (a
    /// picture from grab()), in `area` of the window when given.
    bool waitForChange(const QImage &before, int timeoutMs = 30000, const QRect &area = QRect())
    {
        const QRect part = area.isNull() ? before.rect() : area;
        const QImage old = before.copy(part);
        return QTest::qWaitFor(
                [&] {
                    const QImage now = grab();
                    return !now.isNull() && now.copy(part) != old;
                },
                timeoutMs);
    }

private:
    Child m_child;
    QString m_window;
    QString m_busFile;
};

/// Pictures of the windows as they were when the test failed, taken as
/// the test function ends: `<folder>/<name>-failed.png` per window.
class FailureShots
{
public:
    explicit FailureShots(const QString &folder)
        : m_folder(folder)
    {
    }
    ~FailureShots()
    {
        if (!QTest::currentTestFailed() || !QDir().mkpath(m_folder))
            return;
        for (const auto &[name, app] : m_apps)
            app->shoot(m_folder + QLatin1Char('/') + name + QStringLiteral("-failed.png"));
    }
    FailureShots(const FailureShots &) = delete;
    FailureShots &operator=(const FailureShots &) = delete;

    /// `app` must outlive this object (declare it first).
    void add(const QString &name, AppInstance *app) { m_apps.append({ name, app }); }

private:
    QString m_folder;
    QList<QPair<QString, AppInstance *>> m_apps;
};

} // namespace e2e
