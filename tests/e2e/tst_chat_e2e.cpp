#include "AppHarness.h"

#include "../realtime/SoketiFixture.h"

#include <QTest>

using namespace e2e;

namespace {

const QString kTestFunction = QStringLiteral("lineReachesTheOtherProgram");

// Where the program's window (1280 by 800) shows what the test clicks: the
// rail's "Grup" destination, the first group of the list, the chat tab of
// the group's header and the composer's field.
constexpr int kRailGroupsX = 40;
constexpr int kRailGroupsY = 200;
constexpr int kFirstGroupX = 300;
constexpr int kFirstGroupY = 200;
constexpr int kChatTabX = 700;
constexpr int kChatTabY = 100;
constexpr int kComposerX = 800;
constexpr int kComposerY = 770;

} // namespace

/// Two real programs on one virtual display, signed in as two demo users of
/// the same group (Maria and Ruth, "Grup Baca Matius"), against the
/// stand-in service and the realtime server: a line Maria sends from the
/// chat page reaches Ruth's program through the realtime server and raises
/// the unread chat count of the group she has open on its readings page.
class TestChatEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lineReachesTheOtherProgram();

private:
    void runBothPrograms(const QString &runDir);
};

void TestChatEndToEnd::initTestCase()
{
    QVERIFY2(missingTools().isEmpty(), qPrintable(missingTools().join(", ") + " missing (see scripts/packages.txt)"));
    QVERIFY2(SoketiFixture::isAvailable(), "the realtime server of the soketi fixture is not running");
}

void TestChatEndToEnd::lineReachesTheOtherProgram()
{
    const QString inside = qEnvironmentVariable(insideVariable);
    if (inside.isEmpty()) {
        runUnderDisplay(kTestFunction, QStringLiteral(E2E_WORK_DIR "/chat-%1").arg(QCoreApplication::applicationPid()),
                        QStringLiteral(ARTEFACTS_DIR "/chat-e2e.log"));
        return;
    }
    runBothPrograms(inside);
}

void TestChatEndToEnd::runBothPrograms(const QString &runDir)
{
    StandIn service;
    QVERIFY2(service.start(QStringLiteral(DEVSERVER_PROGRAM), SoketiFixture::port()), service.child().output().constData());
    const QByteArray configuration = "API_BASE_URL=" + service.baseUrl().toUtf8() + "\nREVERB_HOST=127.0.0.1\nREVERB_PORT="
            + QByteArray::number(SoketiFixture::port()) + "\nREVERB_APP_KEY=kq4mbnyhuftsaowrzxia\nREVERB_SCHEME=http\n";
    const QString installed = runDir + QStringLiteral("/install");
    QVERIFY(install(installed, QStringLiteral(HOST_PROGRAM), QStringLiteral(APP_LIBRARY), configuration));
    const QString program = installed + QStringLiteral("/orvelia");

    AppInstance maria;
    QVERIFY2(maria.start(program, runDir + QStringLiteral("/maria"), {}), maria.child().output().constData());
    QVERIFY2(maria.signIn(QStringLiteral("6281200000001"), QStringLiteral("member123")), maria.child().output().constData());
    AppInstance ruth;
    QVERIFY2(ruth.start(program, runDir + QStringLiteral("/ruth"), { maria.window() }), ruth.child().output().constData());
    QVERIFY2(ruth.signIn(QStringLiteral("6281200000003"), QStringLiteral("admin123")), ruth.child().output().constData());

    // Both open the group from the group list; Ruth stays on its readings page.
    for (AppInstance *app : { &maria, &ruth }) {
        QVERIFY(app->waitUntilStill());
        QVERIFY(app->keys({ QStringLiteral("Escape") })); // the first-time onboarding, when shown
        QVERIFY(app->click(kRailGroupsX, kRailGroupsY));
        QVERIFY2(app->child().waitForOutput("[Realtime] subscription of group", 30000), app->child().output().constData());
        QVERIFY(app->waitUntilStill());
        QVERIFY(app->click(kFirstGroupX, kFirstGroupY));
        QVERIFY2(app->child().waitForOutput("[GroupDetail] loaded group 1", 30000), app->child().output().constData());
    }
    QVERIFY(ruth.waitUntilStill());
    const QRegularExpressionMatch before = QRegularExpression(QStringLiteral("\\[GroupDetail\\] loaded group 1, unread chat (\\d+)"))
                                                   .match(QString::fromUtf8(ruth.child().output()));
    QVERIFY(before.hasMatch());

    // Maria goes to the chat page and sends a line with the keyboard.
    QVERIFY(maria.waitUntilStill());
    QVERIFY(maria.click(kChatTabX, kChatTabY));
    QVERIFY(maria.waitUntilStill());
    QVERIFY(maria.click(kComposerX, kComposerY));
    QVERIFY(maria.type(QStringLiteral("Salam dari ujung ke ujung")));
    QVERIFY(maria.keys({ QStringLiteral("Return") }));
    QVERIFY2(service.child().waitForOutput("POST /api/v1/groups/1/histories/chat -> 201", 30000),
             service.child().output().constData());

    // Ruth's program hears of it live, on the readings page: the count goes up.
    const int unread = before.captured(1).toInt();
    QVERIFY2(ruth.child().waitForOutput(QRegularExpression(QStringLiteral("\\[GroupDetail\\] live line \\d+ in group 1, unread chat %1")
                                                                   .arg(unread + 1)),
                                        30000),
             ruth.child().output().constData());
    QVERIFY(ruth.waitUntilStill());
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(maria.shoot(QStringLiteral(ARTEFACTS_DIR "/chat-e2e-sender.png")));
    QVERIFY(ruth.shoot(QStringLiteral(ARTEFACTS_DIR "/chat-e2e-receiver.png")));
}

QTEST_MAIN(TestChatEndToEnd)
#include "tst_chat_e2e.moc"
