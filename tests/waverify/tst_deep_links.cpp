/*
 * Sends links into DeepLinkHandler over a real SignInRoot window, then reads the result from the
 * page on top, the depth of the page stack, the snack bar and PendingJoinCode. A link enters
 * either by a direct handleDeepLink call or as traffic on the engine channel "orvelia/deep_links".
 * PendingJoinCode is reached through static calls and outlives the window, so init() and cleanup()
 * both clear it. Each test starts on the login page at depth 1, and the expected depths count up
 * from there.
 */
#include "SignInRoot.h"

#include "core/services/AppNavigator.h"
#include "core/services/DeepLinkHandler.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/PendingJoinCode.h"

#include <QRegularExpression>
#include <QTest>

/// The app's "ovl:" links through the root's handler and the real root
/// window: which page opens, which code is parked, which links are ignored.
class TestDeepLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function and before each data row, so rows share no
    // window.
    void init();
    void cleanup();

    void joinCodes_data();
    void joinCodes();
    void links_data();
    void links();
    void initialAndLaterLinksArriveThroughTheEngine();
    void burstOfOneLinkOpensOnePage();
    void parkedCodeOpensOnce();
    void dashboardOpensTheParkedCode();

private:
    std::unique_ptr<SignInRoot> m_root;
};

void TestDeepLinks::init()
{
    // Turns warnings logged during a test into failures, QML ones included. QtTest drops the
    // pattern when a test function ends, so it belongs here and not in a one-time setup.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Has to come before build(): a code left over from an earlier row could otherwise be opened
    // by this window.
    PendingJoinCode::clear();
    m_root = std::make_unique<SignInRoot>(0);
    QVERIFY(m_root->build());
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestDeepLinks::cleanup()
{
    // The window goes first, so whatever its teardown does to the parked code is still wiped by
    // the clear that follows.
    m_root.reset();
    PendingJoinCode::clear();
}

void TestDeepLinks::joinCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code"); // empty: none

    QTest::newRow("typed code") << "abcd1234" << "ABCD1234";
    // Blanks, dash and dot drop out and letters are raised: "ab-cd 12.34" leaves ab, cd, 12 and
    // 34, which join to ABCD1234.
    QTest::newRow("typed with separators and blanks") << "  ab-cd 12.34 " << "ABCD1234";
    QTest::newRow("web link") << "https://orvelia.id/join/abcd-1234  " << "ABCD1234";
    QTest::newRow("short link") << "https://orvelia.id/j/ABCD1234" << "ABCD1234";
    // Seven and nine characters both give no code: a short text is not padded and a long one is
    // not cut to eight.
    QTest::newRow("seven characters") << "ABC1234" << "";
    QTest::newRow("nine characters") << "ABCD12345" << "";
    // With no code after the join path, the letters of the whole text are taken: ovl + join + A
    // are eight characters, hence OVLJOINA. The links test has a row that keeps this reading away
    // from real links.
    QTest::newRow("a link without a code reads as its whole text") << "ovl://join/A" << "OVLJOINA";
    QTest::newRow("empty") << "" << "";
}

void TestDeepLinks::joinCodes()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    // The empty column becomes an empty optional, so a parse() that returned an optional holding
    // "" would fail the row.
    QCOMPARE(JoinCodeApi::parse(text), code.isEmpty() ? std::optional<QString>() : std::optional<QString>(code));
}

void TestDeepLinks::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("page"); // the page on top afterwards
    QTest::addColumn<QString>("value"); // its code or phone; the parked code on the login page
    QTest::addColumn<bool>("notice");

    const QString login = QStringLiteral("loginScreen");
    const QString preview = QStringLiteral("joinCodeDetailScreen");
    const QString registration = QStringLiteral("registerScreen");
    QTest::newRow("join, signed in: the preview") << "ovl://join/ABCD-1234" << true << preview << "ABCD1234" << false;
    QTest::newRow("join, signed out: parked with the notice") << "ovl://join/ABCD-1234" << false << login << "ABCD1234"
                                                              << true;
    // QUrl lowers scheme and host by itself but leaves the path as written, so the code still has
    // to be raised to upper case.
    QTest::newRow("scheme and host in upper case") << "OVL://JOIN/abcd1234" << true << preview << "ABCD1234" << false;
    QTest::newRow("join without a valid code") << "ovl://join/abc" << false << login << "" << false;
    // parse() would read OVLJOINA from this whole link, as the joinCodes row shows. Nothing may be
    // parked, so the handler must not pass the full text on.
    QTest::newRow("join whose whole text would make a code") << "ovl://join/A" << false << login << "" << false;
    QTest::newRow("a join path is not a registration") << "ovl://join/x?phone=0812" << true << login << "" << false;
    QTest::newRow("register without a phone") << "ovl://register" << false << login << "" << false;
    QTest::newRow("register with an empty phone") << "ovl://register?phone=" << false << login << "" << false;
    QTest::newRow("register, signed out") << "ovl://register?phone=0812" << false << registration << "0812" << false;
    // The query is percent-decoded, %2B to a plus and %20 to a blank, and the number is not
    // normalised further. A stored session does not stop the registration page.
    QTest::newRow("register, signed in, phone as it came") << "ovl://register?phone=%2B62%20812" << true
                                                           << registration << "+62 812" << false;
    // This row and the next carry a valid code and a session, so the wrong host or scheme is the
    // one reason left for ignoring them.
    QTest::newRow("another host") << "ovl://groups/ABCD1234" << true << login << "" << false;
    QTest::newRow("another scheme") << "https://join/ABCD1234" << true << login << "" << false;
}

void TestDeepLinks::links()
{
    QFETCH(QString, link);
    QFETCH(bool, signedIn);
    QFETCH(QString, page);
    QFETCH(QString, value);
    QFETCH(bool, notice);
    if (signedIn)
        m_root->storeSession(QStringLiteral("tok-1"), 0);

    DeepLinkHandler handler;
    handler.setActionDelay(50);
    // waitFor blocks until the coroutine is done, including the action delay, so the checks below
    // do not race with it.
    QCoro::waitFor(handler.handleDeepLink(QUrl(link)));
    QVERIFY(m_root->waitForPage(page));

    if (page == QLatin1String("joinCodeDetailScreen"))
        QCOMPARE(m_root->currentPage()->property("code").toString(), value);
    if (page == QLatin1String("registerScreen"))
        QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), value);
    const bool parks = page == QLatin1String("loginScreen") && !value.isEmpty();
    QCOMPARE(PendingJoinCode::code(), parks ? std::optional<QString>(value) : std::optional<QString>());
    QCOMPARE(m_root->snackBars()->showing(), notice);
    if (notice)
        QCOMPARE(m_root->snackBars()->text(), QString::fromUtf8(DeepLinkHandler::parkedNotice));
    // A page opened by a link lies on top of the login page, which gives 2. A replaced login page
    // or a second copy would show here.
    QCOMPARE(m_root->depth(), page == QLatin1String("loginScreen") ? 1 : 2);
}

void TestDeepLinks::initialAndLaterLinksArriveThroughTheEngine()
{
    // Counts how often the handler asks for the link that started the app; two initDeepLinks()
    // calls must still leave it at 1.
    int initialAsked = 0;
    m_root->engine->setMethodCallHandler(QStringLiteral("orvelia/deep_links"),
                                         [&initialAsked](const MethodCall &call, const MethodResult &result) {
        ++initialAsked;
        // A mismatch returns from the lambda alone, so the call stays unanswered while the test is
        // already marked as failed.
        QCOMPARE(call.method, QStringLiteral("getInitialLink"));
        result.success(QStringLiteral("ovl://register?phone=0811"));
    });
    DeepLinkHandler handler;
    handler.setActionDelay(20);
    QVERIFY(handler.initDeepLinks());
    // A second start is refused with false and must not ask for the initial link again.
    QVERIFY(!handler.initDeepLinks());
    QVERIFY(m_root->waitForPage(QStringLiteral("registerScreen")));
    QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), QStringLiteral("0811"));

    // Links of later starts arrive as events; each acts on its own.
    m_root->storeSession(QStringLiteral("tok-1"), 0);
    m_root->engine->sendEvent(QStringLiteral("orvelia/deep_links"),
                              QVariantMap { { QStringLiteral("link"), QStringLiteral("ovl://join/ABCD1234") } });
    // A well-formed join link on a foreign channel. If the handler listened there, EFGH5678 would
    // open as one more page.
    m_root->engine->sendEvent(QStringLiteral("orvelia/other"),
                              QVariantMap { { QStringLiteral("link"), QStringLiteral("ovl://join/EFGH5678") } });
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    QCOMPARE(m_root->currentPage()->property("code").toString(), QStringLiteral("ABCD1234"));
    // Leaves five times the action delay for an unwanted page to appear before the depth is read.
    QTest::qWait(100);
    // Login, registration and one preview.
    QCOMPARE(m_root->depth(), 3);
    QCOMPARE(initialAsked, 1);
}

void TestDeepLinks::burstOfOneLinkOpensOnePage()
{
    // Answers the initial-link question with an empty value, so the pages counted below come from
    // events alone.
    m_root->engine->setMethodCallHandler(QStringLiteral("orvelia/deep_links"),
                                         [](const MethodCall &, const MethodResult &result) { result.success({}); });
    m_root->storeSession(QStringLiteral("tok-1"), 0);
    DeepLinkHandler handler;
    handler.setActionDelay(20);
    QVERIFY(handler.initDeepLinks());
    auto send = [this](const QString &link) {
        m_root->engine->sendEvent(QStringLiteral("orvelia/deep_links"), QVariantMap { { QStringLiteral("link"), link } });
    };
    // Yields an empty string while another page is on top, so QTRY_COMPARE can poll it during a
    // page change without reading a missing code property.
    auto topCode = [this] {
        return m_root->currentName() == QLatin1String("joinCodeDetailScreen")
                ? m_root->currentPage()->property("code").toString()
                : QString();
    };

    // Three hundred starts with one link, then another link: two pages.
    // Scheme and host in other letter cases are the same link.
    for (int i = 0; i < 300; ++i)
        send(i % 2 ? QStringLiteral("ovl://join/ABCD1234") : QStringLiteral("OVL://JOIN/ABCD1234"));
    // A different link is not held back by the repeat window of the first.
    send(QStringLiteral("ovl://join/EFGH5678"));
    QTRY_COMPARE(topCode(), QStringLiteral("EFGH5678"));
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    // Login plus one page for each of the two links; without the repeat check there would be three
    // hundred and two.
    QCOMPARE(m_root->depth(), 3);

    // Once the burst has been quiet for the window, the link acts again.
    m_root->now = m_root->now.addMSecs(DeepLinkHandler::repeatWindowMs);
    // The root's clock was moved by hand, so the window passes without real waiting and the depth
    // grows from 3 to 4.
    send(QStringLiteral("ovl://join/ABCD1234"));
    QTRY_COMPARE(topCode(), QStringLiteral("ABCD1234"));
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    QCOMPARE(m_root->depth(), 4);
}

void TestDeepLinks::parkedCodeOpensOnce()
{
    QVERIFY(!PendingJoinCode::openIfAny());
    PendingJoinCode::setCode(QStringLiteral("AAAA1111"));
    // There is one slot: the later code replaces AAAA1111, and no queue builds up.
    PendingJoinCode::setCode(QStringLiteral("ABCD1234"));
    QVERIFY(PendingJoinCode::openIfAny());
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    QCOMPARE(m_root->currentPage()->property("code").toString(), QStringLiteral("ABCD1234"));
    // Opening takes the code out of the slot, which is why the next openIfAny() returns false.
    QCOMPARE(PendingJoinCode::code(), std::optional<QString>());
    QVERIFY(!PendingJoinCode::openIfAny());
}

void TestDeepLinks::dashboardOpensTheParkedCode()
{
    PendingJoinCode::setCode(QStringLiteral("ABCD1234"));
    // The test does not call openIfAny() itself; showing the dashboard has to be enough.
    // replaceAll drops the login page, so depth 2 below means dashboard plus preview.
    m_root->scope->get<AppNavigator>()->replaceAll(
        AppNavigator::pageUrl(QStringLiteral("features/daily_reading/presentation/DashboardScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    QCOMPARE(m_root->currentPage()->property("code").toString(), QStringLiteral("ABCD1234"));
    QCOMPARE(m_root->depth(), 2);
    QVERIFY(!PendingJoinCode::code());
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestDeepLinks)
#include "tst_deep_links.moc"
