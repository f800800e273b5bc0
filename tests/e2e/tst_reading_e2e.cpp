#include "AppHarness.h"

#include "SoketiFixture.h"

#include <QTest>

using namespace e2e;

namespace {

const QString kTestFunction = QStringLiteral("attendanceReachesTheOtherProgram");
const QString kGroupName = QStringLiteral("Persekutuan Doa Pagi");

// Where the program's window (1280 by 800, list and detail side by side)
// shows what the test clicks. The group's plan started two days ago: its
// readings page lists the two introductions, yesterday's and today's
// readings (both unattended), then the first day's (attended).
constexpr QPoint kRailGroups(40, 268);
constexpr QPoint kGroupSearch(240, 96);
constexpr QPoint kFirstGroup(200, 180);
constexpr QPoint kChatTab(1200, 88);
constexpr QPoint kYesterdayCard(865, 328);
constexpr QPoint kTodayCard(865, 410);
// On the reading page of today (two passages): the back arrow, the
// attendance tab and its "Beritahu Grup".
constexpr QPoint kBack(24, 24);
constexpr QPoint kAttendanceTab(242, 75);
constexpr QPoint kNotifyGroup(640, 538);
// The sheet that asks for yesterday's reading too: a switch per reading;
// with both on, the sheet grows by its own "Beritahu Grup".
constexpr QPoint kYesterdaySwitch(905, 692);
constexpr QPoint kTodaySwitch(905, 752);
constexpr QPoint kSheetNotifyGroup(640, 755);
// The lower part of the window, which the sheet covers (above it, the busy
// button beneath the sheet keeps turning).
constexpr QRect kSheet(320, 570, 640, 230);
// The completion page the last reading of the plan opens.
constexpr QPoint kCompletionDone(640, 604);
// The group page below its header; the middle of the reading page.
constexpr QRect kGroupPage(460, 120, 800, 600);
constexpr QRect kReadingMiddle(320, 300, 640, 200);

bool click(AppInstance &app, QPoint at)
{
    return app.click(at.x(), at.y()) && app.waitUntilStill();
}

/// A click that changes `area` of the window, once the change has come to
/// rest there (the page beneath may keep moving).
bool clickIn(AppInstance &app, QPoint at, const QRect &area)
{
    const QImage before = app.grab();
    return !before.isNull() && app.click(at.x(), at.y()) && app.waitForChange(before, 30000, area)
        && app.waitUntilStill(area);
}

int occurrences(Child &child, const QByteArray &text)
{
    return int(child.output().count(text));
}

bool waitForOccurrences(Child &child, const QByteArray &text, int count, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return occurrences(child, text) >= count; }, timeoutMs);
}

/// Opens the group from the group list, once its live channel is joined;
/// its page opens on the readings.
void openGroup(AppInstance &app)
{
    QVERIFY(click(app, kRailGroups));
    QVERIFY2(app.child().waitForOutput("[Realtime] subscription succeeded: private-group.2", 60000),
             app.child().output().constData());
    QVERIFY(app.waitUntilStill());
    QVERIFY(click(app, kGroupSearch));
    QVERIFY(app.type(kGroupName));
    QVERIFY(app.waitUntilStill());
    QVERIFY(click(app, kFirstGroup));
    QVERIFY2(app.child().waitForOutput("[GroupDetail] loaded group 2,", 60000), app.child().output().constData());
    QVERIFY(app.waitUntilStill());
}

} // namespace

/// Two real programs on one virtual display, signed in as the two members
/// of "Persekutuan Doa Pagi" (Maria, who made it, and Yohanes), against the
/// stand-in service and the realtime server. Maria opens today's reading,
/// the last of the group's short plan, and confirms it with yesterday's,
/// which she had opened but not confirmed; the attendance line reaches
/// Yohanes's chat page live, and Maria's group page reloads after the
/// completion page.
class TestReadingEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void attendanceReachesTheOtherProgram();

private:
    void runBothPrograms(const QString &runDir);
};

void TestReadingEndToEnd::initTestCase()
{
    QVERIFY2(missingTools().isEmpty(), qPrintable(missingTools().join(", ") + " missing (see scripts/packages.txt)"));
    QVERIFY2(SoketiFixture::isAvailable(), "the realtime server of the soketi fixture is not running");
}

void TestReadingEndToEnd::attendanceReachesTheOtherProgram()
{
    const QString inside = qEnvironmentVariable(insideVariable);
    if (inside.isEmpty()) {
        runUnderDisplay(kTestFunction,
                        QStringLiteral(E2E_WORK_DIR "/reading-%1").arg(QCoreApplication::applicationPid()),
                        QStringLiteral(ARTEFACTS_DIR "/reading-e2e.log"), runTimeoutMs, windowsWide(2));
        return;
    }
    runBothPrograms(inside);
}

void TestReadingEndToEnd::runBothPrograms(const QString &runDir)
{
    StandIn service;
    QVERIFY2(service.start(QStringLiteral(DEVSERVER_PROGRAM), SoketiFixture::port()), service.child().output().constData());
    Child &log = service.child();
    const QByteArray configuration = "API_BASE_URL=" + service.baseUrl().toUtf8() + "\nREVERB_HOST=127.0.0.1\nREVERB_PORT="
            + QByteArray::number(SoketiFixture::port()) + "\nREVERB_APP_KEY=kq4mbnyhuftsaowrzxia\nREVERB_SCHEME=http\n";
    const QString installed = runDir + QStringLiteral("/install");
    QVERIFY(install(installed, QStringLiteral(HOST_PROGRAM), QStringLiteral(APP_LIBRARY), configuration));
    const QString program = installed + QStringLiteral("/orvelia");

    const QString mariaPhone = QStringLiteral("6281200000001");
    const QString yohanesPhone = QStringLiteral("6281200000002");
    AppInstance maria;
    QVERIFY(skipWelcome(runDir + QStringLiteral("/maria"), mariaPhone));
    QVERIFY2(maria.start(program, runDir + QStringLiteral("/maria"), {}), maria.child().output().constData());
    QVERIFY2(maria.signIn(mariaPhone, QStringLiteral("member123")), maria.child().output().constData());
    AppInstance yohanes;
    QVERIFY(skipWelcome(runDir + QStringLiteral("/yohanes"), yohanesPhone));
    QVERIFY2(yohanes.start(program, runDir + QStringLiteral("/yohanes"), { maria.window() }),
             yohanes.child().output().constData());
    QVERIFY2(yohanes.signIn(yohanesPhone, QStringLiteral("moderator123")), yohanes.child().output().constData());

    FailureShots shots(QStringLiteral(ARTEFACTS_DIR "/reading-e2e"));
    shots.add(QStringLiteral("maria"), &maria);
    shots.add(QStringLiteral("yohanes"), &yohanes);
    for (AppInstance *app : { &maria, &yohanes }) {
        QVERIFY(app->waitUntilStill());
        openGroup(*app);
        if (QTest::currentTestFailed())
            return;
    }
    // Opening the group opens none of its readings by itself.
    QCOMPARE(occurrences(log, "POST /api/v1/readings/opens"), 0);

    // Yohanes reads the group's chat.
    QVERIFY(yohanes.clickUntilChanged(kChatTab.x(), kChatTab.y(), kGroupPage));
    QVERIFY(yohanes.waitUntilStill());
    const QImage chatBefore = yohanes.grab();
    QVERIFY(!chatBefore.isNull());

    // Maria opens yesterday's reading and goes back, then confirms today's:
    // the sheet asks for yesterday's too.
    QVERIFY(maria.clickUntilChanged(kYesterdayCard.x(), kYesterdayCard.y(), kGroupPage));
    QVERIFY2(waitForOccurrences(log, "POST /api/v1/readings/opens -> 200", 1), log.output().constData());
    QVERIFY(maria.clickUntilChanged(kBack.x(), kBack.y(), kGroupPage));
    QVERIFY(maria.waitUntilStill());
    QVERIFY(maria.clickUntilChanged(kTodayCard.x(), kTodayCard.y(), kGroupPage));
    QVERIFY2(waitForOccurrences(log, "POST /api/v1/readings/opens -> 200", 2), log.output().constData());
    QVERIFY(maria.waitUntilStill());
    QVERIFY(maria.clickUntilChanged(kAttendanceTab.x(), kAttendanceTab.y(), kReadingMiddle));
    QVERIFY(maria.waitUntilStill());
    // The button turns busy while the sheet is open.
    QVERIFY(clickIn(maria, kNotifyGroup, kSheet));
    QCOMPARE(occurrences(log, "POST /api/v1/readings/attendances"), 0);
    QVERIFY(clickIn(maria, kYesterdaySwitch, kSheet));
    QCOMPARE(occurrences(log, "POST /api/v1/readings/attendances"), 0);
    QVERIFY(clickIn(maria, kTodaySwitch, kSheet));
    QVERIFY(maria.click(kSheetNotifyGroup.x(), kSheetNotifyGroup.y()));
    QVERIFY2(log.waitForOutput("POST /api/v1/readings/attendances -> 200", 60000), log.output().constData());
    QVERIFY2(log.waitForOutput("POST /api/v1/groups/2/histories/chat -> 201", 60000), log.output().constData());
    QVERIFY2(log.waitForOutput("POST /api/v1/groups/2/histories/mark-read -> 200", 60000), log.output().constData());

    // The line reaches Yohanes's program live and shows on his chat page,
    // which he is reading: nothing counts as unread.
    QVERIFY2(yohanes.child().waitForOutput(QRegularExpression(QStringLiteral("\\[GroupDetail\\] live line \\d+ in group 2, unread chat 0\\b")),
                                           60000),
             yohanes.child().output().constData());
    QVERIFY(yohanes.waitForChange(chatBefore, 30000, kGroupPage));

    // The plan is complete: Maria closes the completion page and her group
    // page loads again.
    QVERIFY(maria.waitUntilStill());
    QVERIFY(QDir().mkpath(QStringLiteral(ARTEFACTS_DIR)));
    QVERIFY(maria.shoot(QStringLiteral(ARTEFACTS_DIR "/reading-e2e-completion.png")));
    QVERIFY(click(maria, kCompletionDone));
    QVERIFY2(QTest::qWaitFor([&] { return occurrences(maria.child(), "[GroupDetail] loaded group 2,") >= 2; }, 60000),
             maria.child().output().constData());
    QVERIFY(maria.waitUntilStill());
    QVERIFY(yohanes.waitUntilStill());
    QVERIFY(maria.shoot(QStringLiteral(ARTEFACTS_DIR "/reading-e2e-sender.png")));
    QVERIFY(yohanes.shoot(QStringLiteral(ARTEFACTS_DIR "/reading-e2e-receiver.png")));
}

QTEST_MAIN(TestReadingEndToEnd)
#include "tst_reading_e2e.moc"
