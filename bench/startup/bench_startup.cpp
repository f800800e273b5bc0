// Start-up benchmark: the app against a bare Qt Quick Material window
// (bench_startup_bare), each started afresh, alternated, with the GL
// renderer (Mesa's llvmpipe under Xvfb) and the software renderer. It prints
// the medians and the app's ratios to the bare window of: the first frame,
// the first frame whose content is fully visible (the app's splash fades its
// content in, for a time it asks for and which is printed beside it; the
// bare window's content is whole in its first frame), the time to the login
// page, and resident (RSS) and private memory at the login page and at the
// dashboard after the demo member has signed in.
//
//     bench_startup [--runs N] [--app-data DIR]
//
// N is at least 7 (7 by default). DIR is the folder of the app library to
// measure (the build's own by default), so that two builds of the library
// can be compared under the same conditions. ORVELIA_BENCH_RAW=1 also prints
// each run's figures (with ORVELIA_BENCH_TRACE=1, each start's marks and the
// processor time it had used at each), to see how the runs spread.
//
// It runs itself again under its own Xvfb display and a throw-away keyring
// on a private session bus, starts the stand-in service, and signs in
// through the window with the keyboard, as a user would.
#include "Measure.h"

#include <Engine.h>
#include <Host.h>
#include <NativePlugins.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <csignal>
#include <unistd.h>

namespace {

constexpr auto kInside = "ORVELIA_BENCH_INSIDE";
constexpr auto kKeyringPassword = "ORVELIA_BENCH_KEYRING_PASSWORD";
using Values = QMap<QString, double>;

/// Presses and releases `key` in `window`, as its keyboard would. The app's
/// side loads no test library: it stands for the program a user starts.
void press(QWindow *window, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &up);
}

// ---- the app's side: one start of the app, measured -----------------------

/// Calls `changed` whenever the navigator's current page or its busy state
/// (a transition running) changes.
class NavigatorWatch : public QObject
{
    Q_OBJECT
public:
    NavigatorWatch(QObject *navigator, std::function<void()> changed)
        : m_changed(std::move(changed))
    {
        const QMetaMethod check = metaObject()->method(metaObject()->indexOfSlot("check()"));
        for (const char *name : { "currentItem", "busy" }) {
            const QMetaProperty property =
                navigator->metaObject()->property(navigator->metaObject()->indexOfProperty(name));
            connect(navigator, property.notifySignal(), this, check);
        }
    }

public Q_SLOTS:
    void check() { m_changed(); }

private:
    std::function<void()> m_changed;
};

int runApp(const QStringList &arguments)
{
    const qint64 start = Measure::startArgument(arguments);
    const qsizetype dataAt = arguments.indexOf(QStringLiteral("--data"));
    if (dataAt < 0 || dataAt + 1 >= arguments.size())
        return 2;

    EngineProject project(arguments.at(dataAt + 1));
    Engine engine(project);
    if (!engine.run()) {
        QTextStream(stderr) << "bench_startup: " << engine.errorString() << Qt::endl;
        return 1;
    }
    registerNativePlugins(&engine);
    QQuickWindow *window = engine.view();
    Measure::Report report(start);
    report.mark(QStringLiteral("app_built_ms"));
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp, [&report] { report.mark(QStringLiteral("first_frame_ms")); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    Host::openMainWindow(&engine);

    // The first frame whose content is whole: the splash's content at full
    // opacity with its logo decoded, as the frame was synchronised (the GUI
    // thread waits for the renderer while it is), marked when that frame is
    // on screen. The fade's length is the splash's own, read from it.
    std::atomic<bool> syncedWhole = false;
    bool markedWhole = false;
    QPointer<QQuickItem> content, logo, icon;
    const auto whole = [&] {
        if (!content) {
            content = window->findChild<QQuickItem *>(QStringLiteral("splashContent"));
            logo = window->findChild<QQuickItem *>(QStringLiteral("splashLogo"));
            icon = window->findChild<QQuickItem *>(QStringLiteral("splashIconLoader"));
        }
        const bool picture = (logo && logo->isVisible()) || (icon && icon->property("status").toInt() == 1);
        return content && content->isVisible() && content->opacity() >= 1.0 && picture;
    };
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [&] { syncedWhole = !markedWhole && whole(); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [&] {
            if (markedWhole || !syncedWhole)
                return;
            markedWhole = true;
            report.mark(QStringLiteral("content_visible_ms"));
        },
        Qt::QueuedConnection);
    if (auto *splash = window->findChild<QQuickItem *>(QStringLiteral("splashContent"))) {
        for (QObject *child : splash->children()) {
            if (QByteArray(child->metaObject()->className()).contains("NumberAnimation"))
                report.value(QStringLiteral("splash_fade_ms"), child->property("duration").toDouble());
        }
    }

    // The navigator is part of the root, built before the window is shown:
    // it is looked up once, and each page is checked when the navigator says
    // its page or its transition changed. Nothing runs on a timer beside the
    // app, which the bare window does not have either.
    QObject *navigator = window->findChild<QObject *>(QStringLiteral("appNavigator"));
    if (!navigator) {
        QTextStream(stderr) << "bench_startup: the root has no navigator" << Qt::endl;
        return 1;
    }
    auto shown = [navigator](const char *page) {
        auto *current = navigator->property("currentItem").value<QQuickItem *>();
        return current && current->objectName() == QLatin1String(page) && !navigator->property("busy").toBool();
    };
    auto type = [window](const QString &text) {
        // Digits and lower-case letters: the key is the upper-case character.
        for (const QChar c : text)
            press(window, c.toUpper().unicode(), QString(c));
    };

    enum class Step { Login, SigningIn, Dashboard, Done } step = Step::Login;
    NavigatorWatch watch(navigator, [&] {
        if (step == Step::Login && shown("loginScreen")) {
            step = Step::SigningIn;
            report.mark(QStringLiteral("login_page_ms"));
            QTimer::singleShot(Measure::settleMs, qApp, [&] {
                report.memory(QStringLiteral("login"));
                // Keys go to the active window: with no window manager on
                // the virtual display, the window is made active here.
                window->requestActivate();
                if (!QTest::qWaitForWindowActive(window))
                    QTextStream(stderr) << "bench_startup: the window did not become active" << Qt::endl;
                // The phone field has the focus; the button follows the
                // password field, its eye button and "Lupa Password?".
                type(QStringLiteral("6281200000001"));
                press(window, Qt::Key_Tab);
                type(QStringLiteral("member123"));
                for (int i = 0; i < 3; ++i)
                    press(window, Qt::Key_Tab);
                press(window, Qt::Key_Space, QStringLiteral(" "));
                step = Step::Dashboard;
            });
        } else if (step == Step::Dashboard && shown("dashboardScreen")) {
            step = Step::Done;
            report.mark(QStringLiteral("dashboard_ms"));
            QTimer::singleShot(Measure::settleMs, qApp, [&] {
                report.memory(QStringLiteral("dashboard"));
                report.print();
                QCoreApplication::exit(0);
            });
        }
    });
    QTimer::singleShot(60000, qApp, [window] {
        QTextStream(stderr) << "bench_startup: the app did not reach the dashboard (keyboard focus on "
                            << (window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString())
                            << ")" << Qt::endl;
        QCoreApplication::exit(3);
    });
    return QCoreApplication::exec();
}

// ---- the driver ------------------------------------------------------------

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

/// Starts one side once and reads its line of results; empty on failure.
Values runSide(const QString &program, const QStringList &arguments, bool software)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    if (software)
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const QStringList all = QStringList(arguments) << QStringLiteral("--start") << QString::number(Measure::now());
    child.start(program, all);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    Values values;
    const qsizetype at = out.indexOf(QStringLiteral("RESULT "));
    if (child.exitCode() != 0 || at < 0) {
        QTextStream(stderr) << "bench_startup: " << QFileInfo(program).fileName() << " failed:\n"
                            << child.readAllStandardError().right(3000) << Qt::endl;
        return values;
    }
    // With ORVELIA_BENCH_TRACE=1 as well, each start's marks as they happened.
    if (qEnvironmentVariableIsSet("ORVELIA_BENCH_RAW") && qEnvironmentVariableIsSet("ORVELIA_BENCH_TRACE")) {
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        for (const QString &trace : errors.split(QLatin1Char('\n'))) {
            if (trace.startsWith(QLatin1String("TRACE ")))
                QTextStream(stdout) << QFileInfo(program).fileName() << (software ? " sw " : " gl ") << trace << Qt::endl;
        }
    }
    const QString line = out.mid(at + 7).section(QLatin1Char('\n'), 0, 0);
    for (const QString &pair : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toDouble());
    return values;
}

/// The stored session of the last run goes, so the next start finds none.
void forgetSession()
{
    QProcess::execute(QStringLiteral("secret-tool"),
                      { QStringLiteral("clear"), QStringLiteral("user"), QStringLiteral("auth_token") });
}

int drive(int runs, const QString &built)
{
    // The stand-in service, on a free port.
    QProcess service;
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start(QStringLiteral(DEVSERVER_PROGRAM), { QStringLiteral("--port"), QStringLiteral("0") });
    QByteArray serviceOutput;
    const QRegularExpression addressPattern(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+/api/v1)"));
    QRegularExpressionMatch address;
    (void)QTest::qWaitFor(
        [&] {
            serviceOutput += service.readAll();
            address = addressPattern.match(QString::fromUtf8(serviceOutput));
            return address.hasMatch();
        },
        20000);
    if (!address.hasMatch()) {
        QTextStream(stderr) << "bench_startup: the stand-in service did not start\n" << serviceOutput << Qt::endl;
        return 1;
    }
    // Its log is not needed; keep its pipe from filling.
    QObject::connect(&service, &QProcess::readyRead, &service, [&service] { service.readAll(); });

    // An installation of the built app whose configuration names the service.
    QTemporaryDir install;
    const QString data = install.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/assets"));
    QFile::link(built + QStringLiteral("/app.so"), data + QStringLiteral("/app.so"));
    QFile::link(built + QStringLiteral("/fonts"), data + QStringLiteral("/fonts"));
    QFile::link(built + QStringLiteral("/assets/images"), data + QStringLiteral("/assets/images"));
    QFile env(data + QStringLiteral("/assets/.env"));
    if (!env.open(QIODevice::WriteOnly))
        return 1;
    env.write("API_BASE_URL=" + address.captured(1).toUtf8() + "\n");
    env.close();

    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).absolutePath() + QStringLiteral("/bench_startup_bare");
    QMap<QString, QList<double>> bareValues, appValues;
    QTextStream out(stdout);
    for (int run = 0; run < runs; ++run) {
        for (const bool software : { false, true }) {
            const QString renderer = software ? QStringLiteral("sw") : QStringLiteral("gl");
            // Alternated: the bare window first on even runs, the app first on odd ones.
            for (int turn = 0; turn < 2; ++turn) {
                const bool appTurn = (turn == 1) == (run % 2 == 0);
                const Values values = appTurn
                    ? runSide(self, { QStringLiteral("--app"), QStringLiteral("--data"), data }, software)
                    : runSide(bare, {}, software);
                if (appTurn)
                    forgetSession();
                if (values.isEmpty())
                    return 1;
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    (appTurn ? appValues : bareValues)[renderer + QLatin1Char('.') + it.key()].append(it.value());
            }
        }
        out << "run " << (run + 1) << "/" << runs << " done" << Qt::endl;
    }

    auto row = [&](const QString &label, const QString &bareKey, const QString &appKey, double scale) {
        const double b = median(bareValues.value(bareKey)) / scale;
        const double a = median(appValues.value(appKey)) / scale;
        out << qSetFieldWidth(34) << Qt::left << label << qSetFieldWidth(10) << Qt::right
            << (bareKey.isEmpty() ? QStringLiteral("-") : QString::number(b, 'f', 1)) << QString::number(a, 'f', 1)
            << (b > 0 ? QString::number(a / b, 'f', 2) + QLatin1Char('x') : QStringLiteral("-"))
            << qSetFieldWidth(0) << Qt::endl;
    };
    out << Qt::endl << "Medians of " << runs << " alternated runs each (ratio = app / bare)" << Qt::endl;
    out << qSetFieldWidth(34) << Qt::left << "" << qSetFieldWidth(10) << Qt::right << "bare" << "app" << "ratio"
        << qSetFieldWidth(0) << Qt::endl;
    for (const QString &renderer : { QStringLiteral("gl"), QStringLiteral("sw") }) {
        const QString name = renderer == QLatin1String("gl") ? QStringLiteral("GL") : QStringLiteral("software");
        const QString p = renderer + QLatin1Char('.');
        row(QStringLiteral("window built, %1 (ms)").arg(name), p + QStringLiteral("app_built_ms"),
            p + QStringLiteral("app_built_ms"), 1);
        row(QStringLiteral("first frame, %1 (ms)").arg(name), p + QStringLiteral("first_frame_ms"),
            p + QStringLiteral("first_frame_ms"), 1);
        row(QStringLiteral("content fully visible, %1 (ms)").arg(name), p + QStringLiteral("first_frame_ms"),
            p + QStringLiteral("content_visible_ms"), 1);
        row(QStringLiteral("  of which splash fade-in, %1 (ms)").arg(name), QString(),
            p + QStringLiteral("splash_fade_ms"), 1);
        row(QStringLiteral("login page, %1 (ms)").arg(name), p + QStringLiteral("first_frame_ms"),
            p + QStringLiteral("login_page_ms"), 1);
        row(QStringLiteral("RSS at login page, %1 (MB)").arg(name), p + QStringLiteral("rss_page_kb"),
            p + QStringLiteral("rss_login_kb"), 1024);
        row(QStringLiteral("private at login page, %1 (MB)").arg(name), p + QStringLiteral("private_page_kb"),
            p + QStringLiteral("private_login_kb"), 1024);
        row(QStringLiteral("RSS at dashboard, %1 (MB)").arg(name), p + QStringLiteral("rss_page_kb"),
            p + QStringLiteral("rss_dashboard_kb"), 1024);
        row(QStringLiteral("private at dashboard, %1 (MB)").arg(name), p + QStringLiteral("private_page_kb"),
            p + QStringLiteral("private_dashboard_kb"), 1024);
    }
    out << "(the bare window's figures are those of its one page: its first frame stands for"
           " \"content fully visible\" and \"login page\", its memory for both pages; the splash's fade-in"
           " is the time the app asks its content to take to appear)"
        << Qt::endl;
    // ORVELIA_BENCH_RAW=1 also prints every run's value, in run order.
    if (qEnvironmentVariableIsSet("ORVELIA_BENCH_RAW")) {
        for (const auto *side : { &bareValues, &appValues }) {
            for (auto it = side->cbegin(); it != side->cend(); ++it) {
                QStringList values;
                for (const double value : it.value())
                    values << QString::number(value);
                out << (side == &bareValues ? "bare " : "app  ") << it.key() << ": " << values.join(QLatin1Char(' '))
                    << Qt::endl;
            }
        }
    }
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}

/// Runs the driver again under its own Xvfb display and a private session
/// bus with an unlocked throw-away keyring, its home in a temporary folder.
int runInsideDisplayAndKeyring(const QStringList &arguments)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral(".cache")));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QLatin1String(kInside), QStringLiteral("1"));
    environment.insert(QLatin1String(kKeyringPassword), QString::number(QRandomGenerator::global()->generate64(), 16));

    const QString script = QStringLiteral(
        "printf %s \"$ORVELIA_BENCH_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets "
        ">/dev/null || exit 90; exec \"$@\"");
    QProcess wrapper;
    wrapper.setProcessEnvironment(environment);
    wrapper.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own process group, so that whatever it leaves behind can be ended.
    wrapper.setChildProcessModifier([] { ::setsid(); });
    // The display server is kept from resetting when its last client leaves:
    // a reset server compiles its keyboard map again when the next client
    // connects, and that start would wait for it (about 20 ms), whichever
    // side it is. A desktop's server never resets between two starts.
    wrapper.start(QStringLiteral("xvfb-run"),
                  QStringList { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24 -noreset"),
                                QStringLiteral("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"),
                                QStringLiteral("-c"), script, QStringLiteral("sh"),
                                QCoreApplication::applicationFilePath() }
                      + arguments.mid(1));
    if (!wrapper.waitForStarted())
        return 1;
    const qint64 group = wrapper.processId();
    wrapper.waitForFinished(-1);
    ::kill(pid_t(-group), SIGTERM);
    return wrapper.exitStatus() == QProcess::NormalExit ? wrapper.exitCode() : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Only the app's side draws; the driver needs no display of its own.
    if (std::any_of(argv + 1, argv + argc, [](const char *a) { return qstrcmp(a, "--app") == 0; })) {
        QGuiApplication application(argc, argv);
        return runApp(QCoreApplication::arguments());
    }
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (!qEnvironmentVariableIsSet(kInside))
        return runInsideDisplayAndKeyring(arguments);
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 && runsAt + 1 < arguments.size() ? std::max(7, arguments.at(runsAt + 1).toInt()) : 7;
    const qsizetype dataAt = arguments.indexOf(QStringLiteral("--app-data"));
    const QString built = dataAt >= 0 && dataAt + 1 < arguments.size()
        ? QFileInfo(arguments.at(dataAt + 1)).absoluteFilePath()
        : QStringLiteral(APP_DATA_DIR);
    return drive(runs, built);
}

#include "bench_startup.moc"
