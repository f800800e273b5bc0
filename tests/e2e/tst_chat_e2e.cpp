#include "AppHarness.h"

#include "SoketiFixture.h"

#include <QTest>

using namespace e2e;

namespace {

const QString kTestFunction = QStringLiteral("lineReachesTheOtherProgram");
const QString kGroupName = QStringLiteral("Grup Baca Matius");
const QString kLine = QStringLiteral("Salam dari ujung ke ujung");

// Where the program's window (1280 by 800, list and detail side by side)
// shows what the test clicks: the rail's group destination, the group
// list's search field and first card, the detail header's chat tab and the
// chat page's message field.
constexpr QPoint kRailGroups(40, 268);
constexpr QPoint kGroupSearch(240, 96);
constexpr QPoint kFirstGroup(200, 180);
constexpr QPoint kChatTab(1200, 88);
constexpr QPoint kComposer(800, 768);
// The group page below its header, and the message field.
constexpr QRect kGroupPage(460, 120, 800, 600);
constexpr QRect kComposerField(460, 740, 700, 50);

bool click(AppInstance &app, QPoint at)
{
    return app.click(at.x(), at.y());
}

/// Opens the group named `kGroupName` from the group list, once the group's
/// live channel is joined; its page opens on the readings.
void openGroup(AppInstance &app)
{
    QVERIFY(click(app, kRailGroups));
    QVERIFY2(app.child().waitForOutput("[Realtime] subscription succeeded: private-group.1", 60000),
             app.child().output().constData());
    QVERIFY(app.waitUntilStill());
    QVERIFY(click(app, kGroupSearch));
    QVERIFY(app.type(kGroupName));
    QVERIFY(app.waitUntilStill());
    QVERIFY(click(app, kFirstGroup));
    QVERIFY2(app.child().waitForOutput("[GroupDetail] loaded group 1,", 60000), app.child().output().constData());
    QVERIFY(app.waitUntilStill());
}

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
                        QStringLiteral(ARTEFACTS_DIR "/chat-e2e.log"), runTimeoutMs, windowsWide(2));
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

    const QString mariaPhone = QStringLiteral("6281200000001");
    const QString ruthPhone = QStringLiteral("6281200000003");
    AppInstance maria;
    QVERIFY(skipWelcome(runDir + QStringLiteral("/maria"), mariaPhone));
    QVERIFY2(maria.start(program, runDir + QStringLiteral("/maria"), {}), maria.child().output().constData());
    QVERIFY2(maria.signIn(mariaPhone, QStringLiteral("member123")), maria.child().output().constData());
    AppInstance ruth;
    QVERIFY(skipWelcome(runDir + QStringLiteral("/ruth"), ruthPhone));
    QVERIFY2(ruth.start(program, runDir + QStringLiteral("/ruth"), { maria.window() }), ruth.child().output().constData());
    QVERIFY2(ruth.signIn(ruthPhone, QStringLiteral("admin123")), ruth.child().output().constData());

    // Both open the group; Ruth stays on its readings page.
    FailureShots shots(QStringLiteral(ARTEFACTS_DIR "/chat-e2e"));
    shots.add(QStringLiteral("maria"), &maria);
    shots.add(QStringLiteral("ruth"), &ruth);
    for (AppInstance *app : { &maria, &ruth }) {
        QVERIFY(app->waitUntilStill());
        openGroup(*app);
        if (QTest::currentTestFailed())
            return;
    }
    // Opening the group opens none of its readings by itself.
    QVERIFY2(!service.child().output().contains("POST /api/v1/readings/opens"), service.child().output().constData());
    const QRegularExpressionMatch before = QRegularExpression(QStringLiteral("\\[GroupDetail\\] loaded group 1, unread chat (\\d+)"))
                                                   .match(QString::fromUtf8(ruth.child().output()));
    QVERIFY(before.hasMatch());

    // Maria goes to the chat page and sends a line with the keyboard.
    QVERIFY(maria.clickUntilChanged(kChatTab.x(), kChatTab.y(), kGroupPage));
    QVERIFY(maria.waitUntilStill());
    QVERIFY(click(maria, kComposer));
    const QImage emptyField = maria.grab();
    QVERIFY(maria.type(kLine));
    QVERIFY(maria.waitForChange(emptyField, 30000, kComposerField));
    QVERIFY(ruth.waitUntilStill());
    const QImage ruthBefore = ruth.grab();
    QVERIFY(!ruthBefore.isNull());
    QVERIFY(maria.keys({ QStringLiteral("Return") }));
    QVERIFY2(service.child().waitForOutput("POST /api/v1/groups/1/histories/chat -> 201", 60000),
             service.child().output().constData());
    // Ruth's program hears of it live, on the readings page: the count goes
    // up by one, and the chat tab's badge shows it.
    const int unread = before.captured(1).toInt();
    QVERIFY2(ruth.child().waitForOutput(QRegularExpression(QStringLiteral("\\[GroupDetail\\] live line \\d+ in group 1, unread chat %1\\b")
                                                                   .arg(unread + 1)),
                                        60000),
             ruth.child().output().constData());
    QVERIFY(ruth.waitForChange(ruthBefore, 30000, QRect(kChatTab - QPoint(24, 24), QSize(48, 48))));
    QVERIFY(ruth.waitUntilStill());
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(maria.shoot(QStringLiteral(ARTEFACTS_DIR "/chat-e2e-sender.png")));
    QVERIFY(ruth.shoot(QStringLiteral(ARTEFACTS_DIR "/chat-e2e-receiver.png")));
}

QTEST_MAIN(TestChatEndToEnd)
#include "tst_chat_e2e.moc"
