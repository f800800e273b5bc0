/*
 * Builds a full app root for each test and checks what the splash page shows and which page takes
 * its place. Stored session, scripted answers, API address and display wait are set up before
 * build(), because building starts the splash. Tests that look at the splash itself hold it with a
 * Gate: its coroutine counts the arrival, then sleeps until open() emits. Results are read back
 * through the root: current page, store log, recorded requests and snack bar.
 */
#include "SignInRoot.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

const QString kToken = QStringLiteral("token-4d1e");
const QString kNotice = QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali.");

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a server that no longer listens reports port 0. The system picked
    // a free port, so a later connection to it is refused unless another program takes it
    // meanwhile.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

/// Holds the splash's wait open until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    int waiting = 0;
    // The signal is not remembered: opening before a coroutine waits on it wakes nothing, so tests
    // first check `waiting`.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

QCoro::Task<> waitUntilOpened(QPointer<Gate> gate)
{
    // Control does not return to the test between this count and the suspension below, so a test
    // that sees 1 can call open() and be heard.
    ++gate->waiting;
    auto opening = qCoro(gate.data(), &Gate::opened);
    co_await opening;
}

} // namespace

/// Where the splash sends the user, through the real root: by the stored
/// session's age (the app's clock), the server's check and its
/// must-change-password answer.
class TestSplashScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheVersionAndWaitsBeforeRouting();
    void routesByTheStoredSession_data();
    void routesByTheStoredSession();
    void closedBeforeTheWaitEndsDoesNothing();
    void logoOrItsIcon_data();
    void logoOrItsIcon();

private:
    std::unique_ptr<SignInRoot> m_root;
};

void TestSplashScreen::init()
{
    // The pattern matches any text, so every warning fails the test unless it is announced with
    // ignoreMessage(). Qt drops the pattern after each test function, hence its place in init(),
    // ahead of the root's construction.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<SignInRoot>();
}

void TestSplashScreen::cleanup()
{
    // Runs after each data row too, even a failed one, so pages and stored entries do not reach
    // the next row.
    m_root.reset();
}

void TestSplashScreen::showsTheVersionAndWaitsBeforeRouting()
{
    Gate gate;
    SplashScreenState::setDisplayWaitForTesting([&gate] { return waitUntilOpened(&gate); });
    QVERIFY(m_root->build());
    QCOMPARE(m_root->currentName(), QStringLiteral("splashScreen"));
    // Retrying also runs the event loop, which gives a splash that does not wait the chance to be
    // caught by the checks below.
    QTRY_COMPARE(m_root->item(QStringLiteral("versionText"))->property("text").toString(), QStringLiteral("v9.8.7"));
    // Nothing is read or routed while the splash waits.
    QCOMPARE(gate.waiting, 1);
    QCOMPARE(m_root->currentName(), QStringLiteral("splashScreen"));
    QCOMPARE(m_root->store->log(), QStringList());

    gate.open();
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestSplashScreen::routesByTheStoredSession_data()
{
    QTest::addColumn<QVariant>("token");
    QTest::addColumn<int>("savedDaysAgo");
    QTest::addColumn<bool>("serverReachable");
    // 0 leaves the route unscripted.
    QTest::addColumn<int>("validateStatus");
    QTest::addColumn<QJsonObject>("validateBody");
    QTest::addColumn<QString>("page");
    // Counts only what reaches the scripted server.
    QTest::addColumn<int>("validateRequests");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("cleared");

    const QJsonObject mustChange = envelope(200, QStringLiteral("Sesi valid."),
                                            QJsonObject { { QStringLiteral("must_change_password"), true } });
    const QJsonObject noMeta { { QStringLiteral("data"), QJsonObject { { QStringLiteral("must_change_password"), false } } } };
    const QJsonObject rejected = envelope(401, QStringLiteral("Sesi tidak valid. Silakan masuk kembali."));

    QTest::newRow("nothing stored") << QVariant() << 0 << true << 0 << QJsonObject()
                                    << "loginScreen" << 0 << false << true;
    // QVariant(QString()) is valid although its string is null, so this row does store a session,
    // unlike the invalid QVariant() above.
    QTest::newRow("empty token stored") << QVariant(QString()) << 1 << true << 0 << QJsonObject()
                                        << "loginScreen" << 0 << false << true;
    QTest::newRow("valid, must change the password") << QVariant(kToken) << 1 << true << 200 << mustChange
                                                     << "setPasswordScreen" << 1 << false << false;
    QTest::newRow("valid, reply without meta") << QVariant(kToken) << 29 << true << 200 << noMeta
                                               << "dashboardScreen" << 1 << false << false;
    // With the 29-day row this brackets the age limit: at 29 days the server is asked, at 31 the
    // session is dropped with no request, even though the server would have answered 200.
    QTest::newRow("saved 31 days ago") << QVariant(kToken) << 31 << true << 200 << noMeta
                                       << "loginScreen" << 0 << true << true;
    QTest::newRow("rejected by the server") << QVariant(kToken) << 1 << true << 401 << rejected
                                            << "loginScreen" << 1 << true << true;
    // Expects 0 requests because the call goes to a closed port, not because the splash skips the
    // check.
    QTest::newRow("server unreachable") << QVariant(kToken) << 1 << false << 0 << QJsonObject()
                                        << "loginScreen" << 0 << true << true;
}

void TestSplashScreen::routesByTheStoredSession()
{
    QFETCH(QVariant, token);
    QFETCH(int, savedDaysAgo);
    QFETCH(bool, serverReachable);
    QFETCH(int, validateStatus);
    QFETCH(QJsonObject, validateBody);
    QFETCH(QString, page);
    QFETCH(int, validateRequests);
    QFETCH(bool, notice);
    QFETCH(bool, cleared);

    if (token.isValid())
        m_root->storeSession(token.toString(), savedDaysAgo);
    if (validateStatus)
        m_root->server->on("GET", QStringLiteral("/auth/validate"), validateStatus, validateBody);
    if (!serverReachable)
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:%1").arg(closedPort()));

    QVERIFY(m_root->build());
    QVERIFY2(m_root->waitForPage(page), qPrintable(m_root->currentName()));
    // A depth of 1 shows that the splash was replaced, not left underneath where going back would
    // reach it.
    QCOMPARE(m_root->depth(), 1);

    const QList<RecordedRequest> checks = m_root->server->requestsTo(QStringLiteral("/auth/validate"));
    QCOMPARE(checks.size(), validateRequests);
    for (const RecordedRequest &check : checks)
        QCOMPARE(check.header("Authorization"), "Bearer " + kToken.toUtf8());

    QCOMPARE(m_root->store->entries().isEmpty(), cleared);
    SnackBarHost *snackBars = m_root->snackBars();
    // Compared in both directions, so rows without a notice also fail if one appears.
    QCOMPARE(snackBars->showing(), notice);
    if (notice) {
        QCOMPARE(snackBars->text(), kNotice);
        QVERIFY(snackBars->floating());
        QVERIFY(snackBars->bold());
        QCOMPARE(snackBars->backgroundColor(), QColor(0xBF, 0x36, 0x0C));
        QCOMPARE(snackBars->textColor(), QColor(Qt::white));
    }

    QQuickItem *current = m_root->currentPage();
    if (page == QLatin1String("setPasswordScreen")) {
        // The forced change, for the stored user.
        QCOMPARE(current->property("token").toString(), kToken);
        QCOMPARE(current->property("name").toString(), QStringLiteral("Maria Simanjuntak"));
        QCOMPARE(current->property("phone").toString(), QStringLiteral("6281200000001"));
        QCOMPARE(current->property("title").toString(), QStringLiteral("Ganti Password"));
    } else if (page == QLatin1String("dashboardScreen")) {
        // Opened without a name: the dashboard takes the stored one.
        QTRY_COMPARE(m_root->item(QStringLiteral("dashboardUserName"))->property("text").toString(),
                     QStringLiteral("Maria Simanjuntak"));
        QCOMPARE(m_root->item(QStringLiteral("dashboardUserPhone"))->property("text").toString(),
                 QStringLiteral("6281200000001"));
    }
}

void TestSplashScreen::closedBeforeTheWaitEndsDoesNothing()
{
    Gate gate;
    SplashScreenState::setDisplayWaitForTesting([&gate] { return waitUntilOpened(&gate); });
    // A fresh session gives the splash something to read and check, so the empty logs at the end
    // prove that it stopped.
    m_root->storeSession(kToken, 1);
    QVERIFY(m_root->build());
    QCOMPARE(m_root->currentName(), QStringLiteral("splashScreen"));
    // The coroutine must already be suspended when the page is replaced; otherwise this would test
    // a splash closed before its wait began.
    QTRY_COMPARE(gate.waiting, 1);
    QPointer<SplashScreenState> splash = m_root->currentPage()->findChild<SplashScreenState *>();
    // A null pointer here would make the later wait for the splash's destruction pass without
    // proving anything.
    QVERIFY(splash);

    // Another page takes the splash's place before its wait ends.
    AppScope::current()->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/ForgotPasswordScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("forgotPasswordScreen")));
    QTRY_VERIFY(!splash);

    // The wait ends after the splash is gone: nothing is read, asked or opened.
    gate.open();
    // Lets work queued by the resumed coroutine run, so a wrong read or page change shows before
    // the checks.
    QCoreApplication::processEvents();
    QCOMPARE(m_root->currentName(), QStringLiteral("forgotPasswordScreen"));
    QCOMPARE(m_root->store->log(), QStringList());
    QCOMPARE(m_root->server->requests().size(), 0);
}

void TestSplashScreen::logoOrItsIcon_data()
{
    QTest::addColumn<QByteArray>("logoFile"); // null: no file
    QTest::addColumn<bool>("logoShown");

    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    // The 60-pixel width is what the test later expects as the logo's implicitWidth.
    QImage drawn(60, 60, QImage::Format_ARGB32);
    // A new QImage of a given size holds uninitialised pixels until filled.
    drawn.fill(Qt::darkBlue);
    QVERIFY(drawn.save(&buffer, "PNG"));

    QTest::newRow("logo in the assets") << picture << true;
    QTest::newRow("no logo in the assets") << QByteArray() << false;
    QTest::newRow("a logo that does not read") << QByteArray("not a picture") << false;
}

/// The logo is read beside the first frame; the book icon stands in, and is
/// only built, when there is no logo to show.
void TestSplashScreen::logoOrItsIcon()
{
    QFETCH(QByteArray, logoFile);
    QFETCH(bool, logoShown);

    // The root's data folder ("data") is looked up from the working folder.
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // Declared after `folder`, so it runs first on leaving, also after a failed check: the working
    // folder is restored before the temporary one is deleted.
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    if (!logoFile.isNull()) {
        QVERIFY(QDir().mkpath(QStringLiteral("data/assets/images")));
        // Scoped to this block so that the file is flushed and closed before build() can load it.
        QFile logo(QStringLiteral("data/assets/images/logo.png"));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(logoFile);
    }

    // Only "not a picture" gives a file that exists but cannot be decoded. Its warning would fail
    // the test under init()'s rule, and once announced it must appear.
    if (!logoFile.isNull() && !logoShown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to get image from provider")));

    Gate gate;
    SplashScreenState::setDisplayWaitForTesting([&gate] { return waitUntilOpened(&gate); });
    QVERIFY(m_root->build());
    QCOMPARE(m_root->currentName(), QStringLiteral("splashScreen"));
    QQuickItem *logo = m_root->item(QStringLiteral("splashLogo"));
    QQuickItem *iconLoader = m_root->item(QStringLiteral("splashIconLoader"));
    QVERIFY(logo && iconLoader);

    if (logoShown) {
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QVERIFY(logo->isVisible());
        QCOMPARE(logo->property("implicitWidth").toReal(), 60.0);
        // A null item means that the loader has built no icon, not merely hidden it.
        QVERIFY(!iconLoader->property("item").value<QQuickItem *>());
    } else {
        QTRY_VERIFY(iconLoader->property("item").value<QQuickItem *>());
        QVERIFY(!logo->isVisible());
        QCOMPARE(iconLoader->property("item").value<QQuickItem *>()->property("text").toString(), QStringLiteral("menu_book"));
    }
    // Releases the coroutine while the gate still exists; the page that follows is not checked
    // here.
    gate.open();
}

// The moc include below is needed because the Q_OBJECT classes are defined in this .cpp file.
QTEST_MAIN(TestSplashScreen)
#include "tst_splash_screen.moc"
