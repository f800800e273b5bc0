#include "../e2e/AppHarness.h"

#include <QImage>
#include <QTest>

using namespace e2e;

namespace {

const QString kTestFunction = QStringLiteral("signsInAsTheDemoMember");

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
    void signInThroughTheWindow(const QString &runDir);
};

void TestSignInEndToEnd::initTestCase()
{
    QStringList missing = missingTools();
    if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
        missing.append(QStringLiteral("secret-tool"));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ") + " missing (see scripts/packages.txt)"));
}

void TestSignInEndToEnd::signsInAsTheDemoMember()
{
    const QString inside = qEnvironmentVariable(insideVariable);
    if (inside.isEmpty()) {
        runUnderDisplay(kTestFunction, QStringLiteral(E2E_WORK_DIR "/signin-%1").arg(QCoreApplication::applicationPid()),
                        QStringLiteral(ARTEFACTS_DIR "/signin-e2e.log"));
        return;
    }
    signInThroughTheWindow(inside);
}

void TestSignInEndToEnd::signInThroughTheWindow(const QString &runDir)
{
    qputenv("ORVELIA_DEVSERVER_OTP", "2468");
    StandIn service;
    QVERIFY2(service.start(QStringLiteral(DEVSERVER_PROGRAM)), service.child().output().constData());

    // An installation of our own: the program with data/ beside it, whose
    // configuration points at the stand-in service.
    const QString installed = runDir + QStringLiteral("/install");
    QVERIFY(install(installed, QStringLiteral(HOST_PROGRAM), QStringLiteral(APP_LIBRARY),
                    "API_BASE_URL=" + service.baseUrl().toUtf8() + "\n"));
    QVERIFY(!QDir(installed + QStringLiteral("/data/fonts")).isEmpty());

    // The splash stays 3 seconds, finds no session and opens the login page;
    // the member signs in there with the keyboard.
    AppInstance app;
    QVERIFY2(app.start(installed + QStringLiteral("/orvelia"), runDir + QStringLiteral("/member"), {}),
             app.child().output().constData());
    QVERIFY2(app.signIn(QStringLiteral("6281200000001"), QStringLiteral("member123")), app.child().output().constData());
    QVERIFY2(service.child().output().contains("POST /api/v1/auth/login -> 200"), service.child().output().constData());

    // The session went into the keyring (the secret itself is not shown).
    QVERIFY2(!app.child().output().contains("secure storage write"), app.child().output().constData());
    const QByteArray stored = app.runOnBus(QStringLiteral("secret-tool"),
                                           { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("user"),
                                             QStringLiteral("auth_token") });
    QVERIFY(stored.contains("label = orvelia"));
    QVERIFY(stored.contains("schema = org.qt.keychain"));
    QVERIFY(app.waitUntilStill());

    const QString shot = QStringLiteral(ARTEFACTS_DIR "/signin-e2e-dashboard.png");
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(app.shoot(shot));
    const QImage image(shot);
    QCOMPARE(image.size(), QSize(windowWidth, windowHeight));
}

QTEST_MAIN(TestSignInEndToEnd)
#include "tst_signin_e2e.moc"
