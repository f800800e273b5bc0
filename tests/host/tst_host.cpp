/*
 * Checks the host program partly by calling its functions inside the test process and partly by
 * starting a copy of it from a temporary installation. Started programs report back through their
 * exit code, their error output and files the probe library writes, where arguments and links are
 * hex-encoded and have to be decoded here. Programs find each other through the runtime folder in
 * their environment, so a test decides by sharing or separating that folder whether two starts
 * meet. Tests that change the environment of the test process itself put it back before they
 * compare results.
 */
#include "Host.h"
#include "NativePlugins.h"

#include <DeepLinksPlugin.h>

#include <Engine.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A program folder as an installation has it: the host with data/ beside it.
struct Installation
{
    // Deletes the whole installation when the object goes out of scope, so engines and processes
    // using it should be declared after it and end first.
    QTemporaryDir dir;

    QString program() const { return dir.filePath(QStringLiteral("orvelia")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }

    // Can succeed only once per object, because QFile::copy does not overwrite. An empty
    // appLibrary is a valid choice that leaves data/ without its app.so. The assets folder is made
    // in every case, but without a .env in it.
    bool make(const QString &appLibrary)
    {
        if (!QDir().mkpath(data() + QStringLiteral("/assets")))
            return false;
        if (!QFile::copy(QStringLiteral(HOST_PROGRAM), program()))
            return false;
        return appLibrary.isEmpty() || QFile::copy(appLibrary, data() + QStringLiteral("/app.so"));
    }

    // Needs the assets folder from make(). Empty content also counts as success: write() returns
    // 0, which equals the size, and an empty file is left behind.
    bool writeEnv(const QByteArray &content) const
    {
        QFile file(data() + QStringLiteral("/assets/.env"));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
};

// An exitCode of -1 means the program did not start or did not end in time, -2 that it crashed;
// other values are its own. The error output is filled in only when the program ended.
struct Run
{
    int exitCode = -1;
    QByteArray errors;
};

/// The environment of a program started by a test: a runtime folder of its
/// own, so that it never hands its start over to a program of another test.
QProcessEnvironment programEnvironment(const QTemporaryDir &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

// Runs a program to its end. Without an environment it gets a fresh runtime folder, which lives
// until this function returns; a caller that wants the program to meet another one passes the
// environment they share.
Run runProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory,
               QProcessEnvironment environment = {})
{
    QTemporaryDir runtime;
    if (environment.isEmpty())
        environment = programEnvironment(runtime);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(environment);
    process.start();
    Run run;
    // Also false when the program could not be started at all. After the kill a second wait lets
    // the process really end before the QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code means something only after a normal exit, so a crash is given a value of its
    // own.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace

class TestHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void argumentsAfterTheProgramName();
    void windowIsConfiguredAndShownAtOnce();
    void pluginsRegisterInTableOrder();
    void argumentsReachTheEntryPointFromAnyWorkingDirectory();
    void startUpStopsWithoutConfiguration_data();
    void startUpStopsWithoutConfiguration();
    void missingApplicationLibraryExitsWithOne();
    void linkFromTheArguments_data();
    void linkFromTheArguments();
    void secondStartHandsItsLinkToTheFirst_data();
    void secondStartHandsItsLinkToTheFirst();
    void socketFolderIsPrivateToTheUser_data();
    void socketFolderIsPrivateToTheUser();
    void silentConnectionIsClosed();
};

// The first argument, the program name, is dropped: a list of one gives an empty list and a list
// of three gives two. The cross sign must come out as its three UTF-8 bytes.
void TestHost::argumentsAfterTheProgramName()
{
    QCOMPARE(Host::argumentsUtf8({QStringLiteral("orvelia")}), QList<QByteArray>());
    QCOMPARE(Host::argumentsUtf8({QStringLiteral("orvelia"), QStringLiteral("ovl://join/AB12CD34"),
                                  QStringLiteral("Kejadian ✝")}),
             (QList<QByteArray>{"ovl://join/AB12CD34", "Kejadian \xe2\x9c\x9d"}));
}

void TestHost::windowIsConfiguredAndShownAtOnce()
{
    Installation installation;
    QVERIFY(installation.make(QStringLiteral(PROBE_APP)));
    // The probe library is loaded into the test process here, not into a started host. The engine
    // is declared after the installation, so it is gone before the folder with its library is
    // deleted.
    Engine engine{EngineProject(installation.data())};
    QVERIFY2(engine.run(), qPrintable(engine.errorString()));
    QQuickWindow *window = engine.view();
    // The probe hands its window to the engine within its entry point, so the view must be there
    // as soon as run() returns.
    QVERIFY(window);

    Host::openMainWindow(&engine);
    QCOMPARE(window->title(), QStringLiteral("orvelia"));
    QCOMPARE(window->minimumSize(), QSize(800, 600));
    QCOMPARE(window->geometry(), QRect(10, 10, 1280, 800));
    // Shown at once; its first frame is drawn in it, in the view's own colour.
    QVERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->isSceneGraphInitialized());
    // Dark blue is the colour the probe gave its window, so this pixel also shows that the host
    // left the colour alone.
    QCOMPARE(window->grabWindow().pixelColor(20, 20), QColor(Qt::darkBlue));
}

// The engine is never run, so neither an application library nor an existing data folder is
// needed. The comparison covers the order of the plugins as well as their names.
void TestHost::pluginsRegisterInTableOrder()
{
    Engine engine{EngineProject(QStringLiteral("data"))};
    registerNativePlugins(&engine);
    QCOMPARE(engine.registeredPlugins(),
             (QStringList{QStringLiteral("DeepLinksPlugin"), QStringLiteral("FirebaseCorePlugin"),
                          QStringLiteral("SecureStoragePlugin"), QStringLiteral("UrlLauncherPlugin")}));
    QVERIFY(engine.hasChannel(QStringLiteral("orvelia/deep_links")));
    QVERIFY(engine.hasChannel(QStringLiteral("orvelia/secure_storage")));
    QVERIFY(engine.hasChannel(QStringLiteral("orvelia/url_launcher")));
}

void TestHost::argumentsReachTheEntryPointFromAnyWorkingDirectory()
{
    Installation installation;
    QVERIFY(installation.make(QStringLiteral(PROBE_APP)));
    // Serves as working directory, runtime folder and place for the output. It holds no data/, so
    // the host has to find its data from its own location.
    QTemporaryDir elsewhere;
    const QString out = elsewhere.filePath(QStringLiteral("arguments.txt"));
    QProcessEnvironment environment = programEnvironment(elsewhere);
    environment.insert(QStringLiteral("ORVELIA_PROBE_OUT"), out);
    // Makes the probe close its window shortly after it is shown. Otherwise the program would keep
    // running until runProgram() gave up and returned -1.
    environment.insert(QStringLiteral("ORVELIA_PROBE_CLOSE"), QStringLiteral("1"));

    // Chosen for what is easily lost on the way: a space inside an argument, characters of three
    // and four UTF-8 bytes, and an empty argument at the end.
    const QStringList arguments{QStringLiteral("satu"), QStringLiteral("dua kata"),
                                QStringLiteral("Mazmur 23 — gembala 🐑"), QString()};
    const Run run = runProgram(installation.program(), arguments, elsewhere.path(), environment);
    QCOMPARE(run.exitCode, 0);

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList received;
    // The probe ends every argument with a newline, so the empty fourth one gives an empty line
    // and split() yields five pieces. The size check keeps the fourth piece, which is an argument,
    // and drops the fifth, which is only what follows the last newline.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (received.size() < arguments.size())
            received.append(QString::fromUtf8(QByteArray::fromHex(line)));
    }
    QCOMPARE(received, arguments);
}

void TestHost::startUpStopsWithoutConfiguration_data()
{
    QTest::addColumn<bool>("writeFile");
    QTest::newRow("missing .env") << false;
    QTest::newRow("empty .env") << true;
}

// Uses the real application library, since the probe reads no configuration and would start
// without one. A missing and an empty .env must both end with exit code 1 and a message that names
// the file.
void TestHost::startUpStopsWithoutConfiguration()
{
    QFETCH(bool, writeFile);
    Installation installation;
    QVERIFY(installation.make(QStringLiteral(REAL_APP)));
    if (writeFile)
        QVERIFY(installation.writeEnv(QByteArray()));
    const Run run = runProgram(installation.program(), {}, installation.dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("Start-up stopped"), run.errors.constData());
    QVERIFY(run.errors.contains(".env"));
}

void TestHost::missingApplicationLibraryExitsWithOne()
{
    Installation installation;
    // The empty path makes the installation complete except for app.so, so the failure comes from
    // the host and not from an application.
    QVERIFY(installation.make(QString()));
    const Run run = runProgram(installation.program(), {}, installation.dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.errors.contains("app.so"));
}

void TestHost::linkFromTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("link");

    QTest::newRow("none") << QStringList { QStringLiteral("orvelia") } << QString();
    QTest::newRow("the link the desktop passes")
        << QStringList { QStringLiteral("orvelia"), QStringLiteral("ovl://join/ABCD-1234") } << "ovl://join/ABCD-1234";
    QTest::newRow("the first link after other arguments")
        << QStringList { QStringLiteral("orvelia"), QStringLiteral("--verbose"), QStringLiteral("https://wa.me/1"),
                         QStringLiteral("OVL://register?phone=0812"), QStringLiteral("ovl://join/EFGH5678") }
        << "OVL://register?phone=0812";
    QTest::newRow("the program's own name is no link")
        << QStringList { QStringLiteral("ovl://join/ABCD1234") } << QString();
}

void TestHost::linkFromTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, link);
    QCOMPARE(DeepLinkInstance::linkFromArguments(arguments), link);
}

void TestHost::secondStartHandsItsLinkToTheFirst_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("in the runtime folder") << true;
    QTest::newRow("without XDG_RUNTIME_DIR") << false;
}

// Starts the program three times from one installation with one environment. The first stays open,
// the second must pass its link on and end, and the third must take over the role once the first
// has gone.
void TestHost::secondStartHandsItsLinkToTheFirst()
{
    QFETCH(bool, runtimeFolder);
    Installation installation;
    QVERIFY(installation.make(QStringLiteral(PROBE_APP)));
    QTemporaryDir runtime;
    // Shared by all three starts, which append to it, so it shows which program received which
    // link. It lies in this folder even in the row that removes XDG_RUNTIME_DIR.
    const QString links = runtime.filePath(QStringLiteral("links.txt"));
    QProcessEnvironment environment = programEnvironment(runtime);
    environment.insert(QStringLiteral("ORVELIA_PROBE_LINKS"), links);
    // Without a runtime folder the socket goes to a private folder in the
    // temporary folder, here one of the test's own.
    QTemporaryDir temporary;
    // The user id is part of the name: for user 1000 the folder is orvelia-1000.
    const QString ownFolder = temporary.filePath(QStringLiteral("orvelia-%1").arg(::getuid()));
    if (!runtimeFolder) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    }
    // Reads the probe's file afresh on each call, as the QTRY macros need. A file not yet there
    // gives an empty list, and pieces without a space, such as the one after the last newline, are
    // skipped. For example, "event 6f76" becomes "event ov".
    auto linesOf = [&links] {
        QFile file(links);
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                lines.append(QString::fromUtf8(line.left(space)) + QLatin1Char(' ')
                             + QString::fromUtf8(QByteArray::fromHex(line.mid(space + 1))));
        }
        return lines;
    };

    QProcess first;
    first.setProgram(installation.program());
    first.setArguments({QStringLiteral("ovl://join/ABCD-1234")});
    first.setProcessEnvironment(environment);
    first.start();
    QVERIFY(first.waitForStarted());
    // The second start has to wait for this line: it shows that the first program is up and has
    // fetched its own link. Starting both together would leave open which of them becomes the
    // first.
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(), QStringList{QStringLiteral("initial ovl://join/ABCD-1234")}, 20000);
    if (!runtimeFolder) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ownFolder + QStringLiteral("/orvelia-links")), 20000);
        QVERIFY(DeepLinkInstance::isPrivateFolder(ownFolder));
    }

    // The second start ends at once, and its link reaches the first program.
    const Run second = runProgram(installation.program(), {QStringLiteral("ovl://register?phone=0812")},
                                  installation.dir.path(), environment);
    // Had the second start become a running program of its own, no link would have reached it to
    // close its window, and runProgram() would have returned -1 after its time limit.
    QCOMPARE(second.exitCode, 0);
    // Compares the complete list, so it also shows that the second start wrote no "initial" line
    // and therefore did not run the probe's entry point to that end.
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(),
                              (QStringList{QStringLiteral("initial ovl://join/ABCD-1234"),
                                           QStringLiteral("event ovl://register?phone=0812")}),
                              20000);
    // The probe closes its window 50 ms after the first handed-over link, so the first program
    // ends without being killed.
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);

    // Once the first has ended, a new start is the running program itself.
    QProcess third;
    third.setProgram(installation.program());
    third.setArguments({QStringLiteral("ovl://join/EFGH5678")});
    third.setProcessEnvironment(environment);
    third.start();
    QVERIFY(third.waitForStarted());
    // Looks for the line with contains(), because the file still holds the two lines of the first
    // program.
    QTRY_VERIFY_WITH_TIMEOUT(linesOf().contains(QStringLiteral("initial ovl://join/EFGH5678")), 20000);
    // No further link will arrive to close this window, so the third program has to be stopped
    // from here.
    third.kill();
    third.waitForFinished();
}

// A private runtime folder is preferred. If it is unset, missing or open to others, the user's own
// folder in the temporary folder takes its place and is created when absent. If something
// unsuitable already stands there, the result is empty and no other place is tried.
void TestHost::socketFolderIsPrivateToTheUser_data()
{
    QTest::addColumn<QString>("runtime"); // "private", "open", "missing" or "unset"
    QTest::addColumn<QString>("own"); // the temporary folder's "orvelia-<uid>": "absent", "private", "open",
                                      // "link" (to a private folder) or "foreign" (another user's)
    QTest::addColumn<QString>("expected"); // "runtime", "own" or "" (none)

    QTest::newRow("a private runtime folder") << "private" << "absent" << "runtime";
    QTest::newRow("no runtime folder: our own, made private") << "unset" << "absent" << "own";
    QTest::newRow("a runtime folder others may enter") << "open" << "absent" << "own";
    QTest::newRow("a runtime folder that is not there") << "missing" << "private" << "own";
    QTest::newRow("our own folder left open") << "unset" << "open" << "";
    QTest::newRow("a link in place of our folder") << "unset" << "link" << "";
    QTest::newRow("another user's folder in its place") << "unset" << "foreign" << "";
}

void TestHost::socketFolderIsPrivateToTheUser()
{
    QFETCH(QString, runtime);
    QFETCH(QString, own);
    QFETCH(QString, expected);

    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString runtimePath = base.filePath(QStringLiteral("run"));
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    const QString ownPath = temporary + QStringLiteral("/orvelia-%1").arg(::getuid());
    QVERIFY(QDir().mkpath(temporary));
    // mkdir() reduces the mode by the umask, so 0777 could turn into 0755; the chmod() afterwards
    // sets exactly the mode the row asks for.
    auto makeFolder = [](const QString &path, mode_t mode) {
        return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0
                && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };

    // "missing" and "unset" create nothing here; they differ below, where only "missing" still
    // puts the path into the environment.
    if (runtime == QLatin1String("private"))
        QVERIFY(makeFolder(runtimePath, 0700));
    else if (runtime == QLatin1String("open"))
        QVERIFY(makeFolder(runtimePath, 0755));
    if (own == QLatin1String("private")) {
        QVERIFY(makeFolder(ownPath, 0700));
    } else if (own == QLatin1String("open")) {
        QVERIFY(makeFolder(ownPath, 0777));
    } else if (own == QLatin1String("link")) {
        // The target is itself private, so a refusal can only be due to the link.
        const QString target = base.filePath(QStringLiteral("elsewhere"));
        QVERIFY(makeFolder(target, 0700));
        QVERIFY(QFile::link(target, ownPath));
    } else if (own == QLatin1String("foreign")) {
        QVERIFY(makeFolder(ownPath, 0700));
        // Ordinary users may not give folders away, so this row is skipped for them. That happens
        // before the environment is changed, so nothing has to be restored.
        if (::chown(QFile::encodeName(ownPath).constData(), 65534, 65534) != 0)
            QSKIP("giving a folder to another user needs root");
    }

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    if (runtime == QLatin1String("unset"))
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // Both calls must be made while the changed variables are in force, since the results depend
    // on them.
    const QString folder = DeepLinkInstance::socketFolder();
    const QString name = DeepLinkInstance::serverName();
    // Restored before the first comparison, because a failing QCOMPARE leaves the function at once
    // and would carry the changed values into the next test.
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemporary);

    const QString wanted = expected == QLatin1String("runtime") ? runtimePath
                         : expected == QLatin1String("own")     ? ownPath
                                                                : QString();
    QCOMPARE(folder, wanted);
    QCOMPARE(name, wanted.isEmpty() ? QString() : wanted + QStringLiteral("/orvelia-links"));
    if (!wanted.isEmpty())
        QVERIFY(DeepLinkInstance::isPrivateFolder(wanted));
    // A folder that is not private is left as it was, never repaired.
    if (own == QLatin1String("open"))
        QCOMPARE(QFileInfo(ownPath).permissions() & QFileDevice::ExeOther, QFileDevice::ExeOther);
}

// Here the test process plays the first program itself: claim() makes it listen, and the two
// sockets below are its clients. Server and clients share one thread, so answers come only while
// the event loop runs.
void TestHost::silentConnectionIsClosed()
{
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString name = DeepLinkInstance::serverName();
    // In a fresh runtime folder there is no other program to hand over to, so the claim must make
    // this process the primary one.
    QCOMPARE(DeepLinkInstance::claim({QStringLiteral("orvelia")}), DeepLinkInstance::Outcome::Primary);
    // The variable is no longer needed, as name already holds the full path of the socket.
    qputenv("XDG_RUNTIME_DIR", savedRuntime);

    // A connection that never sends its line is closed by the program...
    QLocalSocket silent;
    silent.connectToServer(name);
    // Connecting works without the event loop, because the system completes it as soon as a
    // listening socket is there.
    QVERIFY(silent.waitForConnected(5000));
    // ...while one that does is answered meanwhile.
    QLocalSocket talking;
    talking.connectToServer(name);
    QVERIFY(talking.waitForConnected(5000));
    // The newline ends the message; the answer is a line of its own, "ok".
    talking.write("ovl://join/ABCD1234\n");
    // QTRY_VERIFY keeps the event loop turning, which lets the server side read the link and the
    // client side receive the answer.
    QTRY_VERIFY(talking.canReadLine());
    QCOMPARE(talking.readLine(), QByteArray("ok\n"));

    // The server should hang up after its idle timeout; four times that span leaves room for a
    // slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 4 * DeepLinkInstance::idleTimeoutMs);
}

QTEST_MAIN(TestHost)
#include "tst_host.moc"
