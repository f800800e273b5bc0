/*
 * Runs the account pages end to end: a test scripts HTTP replies on the loopback server, opens a
 * page, fills and clicks its items, then checks which page is on top, how deep the stack is, what
 * the snack bar says and which requests the server recorded. Replies have to be scripted before
 * the action that triggers the request, and queued replies are used up before the standing one for
 * the same path. The tests share one root, rebuilt before each run with the login page at the
 * bottom, so stack depths count from that page as 1. Coroutine tasks are held in locals so that a
 * test can tell whether the caller of a page is still waiting.
 */
#include "SignInRoot.h"

#include "core/services/AppNavigator.h"
#include "features/auth/data/DeviceIdService.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/AuthPages.h"
#include "features/auth/presentation/screens/CreatePasswordScreenState.h"
#include "features/auth/presentation/screens/ForgotPasswordScreenState.h"
#include "features/auth/presentation/screens/RegisterScreenState.h"
#include "features/auth/presentation/screens/WaVerifyScreen.h"
#include "features/auth/presentation/screens/WaVerifyScreenState.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The normalised form. Tests type variants such as 0812-3456-7890 or 081234567890 into the fields
// and expect this value in requests and on later pages: separators dropped, the leading 0 replaced
// by 62.
const QString phone = QStringLiteral("6281234567890");
// Compared character for character with what reaches the URL opener, so the percent-encoded text
// must pass through the page unchanged.
const QString waUrl = QStringLiteral("https://wa.me/6281100005555?text=VERIFIKASI%20OVL");

// Serves both as the data of the resume and start replies and, through info(), as the argument of
// WaVerifyScreen::open. The message text carries WhatsApp's bold asterisks on purpose: the page's
// preview must drop them, turning "Kode: *AB12CD*" into "Kode: AB12CD".
QJsonObject infoData(const QString &status, const QString &purpose = QStringLiteral("register"),
                     const QString &link = waUrl)
{
    return QJsonObject {
        { QStringLiteral("status"), status },
        { QStringLiteral("purpose"), purpose },
        { QStringLiteral("system_number"), QStringLiteral("6281100005555") },
        { QStringLiteral("message_text"), QStringLiteral("*VERIFIKASI OVL*\nKode: *AB12CD*") },
        { QStringLiteral("wa_url"), link },
    };
}

// Goes through fromJson instead of filling the struct by hand, so a page opened directly by a test
// gets its data from the same fields as a scripted reply carries.
WaVerifyInfo info(const QString &status, const QString &purpose = QStringLiteral("register"),
                  const QString &link = waUrl)
{
    return WaVerifyInfo::fromJson(infoData(status, purpose, link));
}

// A poll reply needs no more than the status; the number, message and link stay those the page was
// opened with.
QJsonObject statusReply(const QString &status)
{
    return envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("status"), status } });
}

} // namespace

/// The registration, forgotten-password, verification and password-creation
/// pages through the app's real root window, against a scripted loopback
/// server, with the URL opener captured.
class TestWaVerifyScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function and, for the data-driven
    // ones, around each row, so no row inherits another's pages, requests or launched links.
    void init();
    void cleanup();

    void awaitedPageGivesWhatPopGave();
    void verificationPollsUntilVerified();
    void endViews_data();
    void endViews();
    void refusedPollShowsOfflineAndPollingGoesOn();
    void longWaitHintAfter120Seconds();
    void onlyWhatsAppLinksAreOpened_data();
    void onlyWhatsAppLinksAreOpened();
    void systemNumberForDisplay_data();
    void systemNumberForDisplay();
    void resumeIfAny_data();
    void resumeIfAny();
    void registrationThroughBothMethods_data();
    void registrationThroughBothMethods();
    void forgotPasswordThroughBothMethods_data();
    void forgotPasswordThroughBothMethods();
    void forgottenPasswordReachesTheCodeFieldWithOneRequest();
    void pendingVerificationIsResumedNotStarted_data();
    void pendingVerificationIsResumedNotStarted();
    void loginMessageBranches_data();
    void loginMessageBranches();
    void createPasswordValidates_data();
    void createPasswordValidates();
    void createPasswordSignsInAndClearsTheStack_data();
    void createPasswordSignsInAndClearsTheStack();

private:
    WaVerifyScreenState *verification() const;
    bool type(const QString &field, const QString &text) const;
    QStringList statusRequests() const;

    // Owns the window, the scripted server, the engine, the stored entries and the settable clock.
    // Pointers to pages or their state objects are valid only while this root and the page itself
    // live.
    std::unique_ptr<SignInRoot> m_root;
    // The links handed to the URL opener, in order. Empty means that nothing was launched.
    QStringList m_launched;
    // The success value the captured opener reports. The handler reads it at the time of the call,
    // not when it is registered.
    bool m_launchAnswer = true;
};

void TestWaVerifyScreens::init()
{
    // Turns any warning, including those of the QML engine, into a failure of the running test. A
    // test that provokes a warning has to announce it with ignoreMessage first.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Set before any page exists, so that pages opened later poll at this short interval and
    // several polls fit into the default timeout of the QTRY macros. The setter is static, so the
    // value would outlast the root; cleanup sets it to 0 again.
    WaVerifyScreenState::setPollIntervalForTesting(40);
    DeviceIdService::resetForTesting();
    m_root = std::make_unique<SignInRoot>(0);
    m_launched.clear();
    m_launchAnswer = true;
    // Takes the place of the platform's URL opener: it notes the link and reports success, so no
    // browser or WhatsApp starts. It is registered before the root is built, so no page can ask
    // for a launch while it is absent.
    m_root->engine->setMethodCallHandler(QStringLiteral("orvelia/url_launcher"),
                                         [this](const MethodCall &call, const MethodResult &result) {
        m_launched.append(call.arguments.toMap().value(QStringLiteral("url")).toString());
        result.success(m_launchAnswer);
    });
    QVERIFY(m_root->build());
    // Waiting here gives every test the same starting point, a stack holding just the login page.
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestWaVerifyScreens::cleanup()
{
    // The root goes before the static settings are reset, so that they do not change under a page
    // that is still polling.
    m_root.reset();
    WaVerifyScreenState::setPollIntervalForTesting(0);
    DeviceIdService::resetForTesting();
}

// Looks only below the page on top, so it gives null as soon as another page covers or replaces
// the verification page. Callers use the result without a check, which holds because they first
// wait for waVerifyScreen and expect it to stay.
WaVerifyScreenState *TestWaVerifyScreens::verification() const
{
    QQuickItem *page = m_root->currentPage();
    return page ? page->findChild<WaVerifyScreenState *>() : nullptr;
}

// Sets the text property directly, which needs no focus and replaces what the field held. It
// returns false when the item is not found or has no such property, so a misspelt field name fails
// the QVERIFY around the call. Real key presses go through m_root->type instead.
bool TestWaVerifyScreens::type(const QString &field, const QString &text) const
{
    QQuickItem *item = m_root->item(field);
    return item && item->setProperty("text", text);
}

// One entry for each poll the server has recorded: the size counts the polls, the values show
// which number was asked about.
QStringList TestWaVerifyScreens::statusRequests() const
{
    QStringList statuses;
    for (const RecordedRequest &request : m_root->server->requestsTo(QStringLiteral("/auth/wa-verify/status")))
        statuses.append(request.query.queryItemValue(QStringLiteral("phone")));
    return statuses;
}

// Checks that pushForResult is tied to its own page: it finishes with the value given to the pop
// that removes that page, and a pop of a page above it leaves it waiting.
void TestWaVerifyScreens::awaitedPageGivesWhatPopGave()
{
    AppNavigator *pages = m_root->scope->get<AppNavigator>();
    const QUrl preview = AppNavigator::pageUrl(QStringLiteral("features/group/presentation/JoinCodeDetailScreen.qml"));
    QVariantMap properties { { QStringLiteral("code"), QStringLiteral("ABCD1234") } };
    QCoro::Task<QVariant> awaited = pages->pushForResult(preview, properties);
    QVERIFY(m_root->waitForPage(QStringLiteral("joinCodeDetailScreen")));
    // A page pushed on top of it does not end the wait.
    pages->push(preview, properties);
    QTRY_COMPARE(m_root->depth(), 3);
    // This removes just the upper page, which was opened with a plain push, so its value must
    // reach nobody. The depth goes from 3 to 2 with the awaited page on top again.
    pages->pop(QStringLiteral("not this one"));
    QTRY_COMPARE(m_root->depth(), 2);
    // Gives the coroutine time to resume wrongly. Checking isReady straight away could pass merely
    // because the event loop had not run yet.
    QTest::qWait(100);
    QVERIFY(!awaited.isReady());
    pages->pop(QStringLiteral("hasil"));
    QCOMPARE(QCoro::waitFor(std::move(awaited)).toString(), QStringLiteral("hasil"));

    // A page that cannot be shown ends the wait at once, with nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*NoSuchPage.*")));
    // Both messages must be announced, as init makes warnings fatal. ignoreMessage works the other
    // way too: the test fails if an announced message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QQmlComponent: Component is not ready")));
    QCoro::Task<QVariant> missing = pages->pushForResult(AppNavigator::pageUrl(QStringLiteral("NoSuchPage.qml")));
    // An invalid QVariant is the sign for "no result". Without it a caller awaiting a page that
    // failed to load would hang forever.
    QVERIFY(!QCoro::waitFor(std::move(missing)).isValid());
}

void TestWaVerifyScreens::verificationPollsUntilVerified()
{
    LoopbackServer &server = *m_root->server;
    const QString statusPath = QStringLiteral("/auth/wa-verify/status");
    // The two queued replies answer the first two polls and the standing reply answers from the
    // third on, so the page sees pending, pending, verified.
    server.enqueue("GET", statusPath, LoopbackReply::json(200, statusReply(QStringLiteral("pending"))));
    server.enqueue("GET", statusPath, LoopbackReply::json(200, statusReply(QStringLiteral("pending"))));
    server.on("GET", statusPath, 200, statusReply(QStringLiteral("verified")));

    // The third argument is left out, so the page starts on its instructions and does not poll
    // until the user has opened WhatsApp. The task is kept to see later when open returns.
    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("pending")));
    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    QCOMPARE(verification()->view(), WaVerifyScreenState::Instructions);
    QCOMPARE(verification()->senderNote(),
             QStringLiteral("Kirim dari WhatsApp nomor 6281234567890 yang Anda daftarkan."));
    QCOMPARE(verification()->messagePreview(), QStringLiteral("VERIFIKASI OVL\nKode: AB12CD"));
    // Longer than the short poll interval, so a timer started too early would show up as a
    // recorded request.
    QTest::qWait(150);
    QVERIFY2(statusRequests().isEmpty(), "no poll before WhatsApp has opened");

    QVERIFY(m_root->click(QStringLiteral("sendWhatsAppButton")));
    QTRY_COMPARE(m_launched, QStringList { waUrl });
    QVERIFY(m_root->waitForPage(QStringLiteral("createPasswordScreen")));
    // Exactly three: two pending answers and the verified one. A fourth would mean that polling
    // went on after the number was verified.
    QCOMPARE(statusRequests(), QStringList(3, phone));
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Nomor terverifikasi ✓"));
    // The verification page handed over, so whoever opened it goes on.
    QTRY_VERIFY(opened.isReady());
    // Login page plus password page. The verification page was replaced, not covered, so going
    // back from the password page cannot land on a verification that is already finished.
    QCOMPARE(m_root->depth(), 2);
    auto *creation = m_root->currentPage()->findChild<CreatePasswordScreenState *>();
    QVERIFY(creation);
    QCOMPARE(creation->phone(), phone);
    QCOMPARE(creation->purpose(), WaVerifyPurpose::Register);
}

// Each row gives a final status, the view it must lead to, the texts of that view and the page its
// button opens. The view travels as an int because the column is declared as int, hence the casts
// here and in the comparison.
void TestWaVerifyScreens::endViews_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("next");

    QTest::newRow("none ends as expired") << "none" << int(WaVerifyScreenState::Expired) << "Permintaan kedaluwarsa"
                                          << "Ulangi" << "loginScreen";
    QTest::newRow("expired") << "expired" << int(WaVerifyScreenState::Expired) << "Permintaan kedaluwarsa" << "Ulangi"
                             << "loginScreen";
    QTest::newRow("not registered") << "not_registered" << int(WaVerifyScreenState::NotRegistered)
                                    << "Nomor ini belum terdaftar" << "Daftar" << "registerScreen";
}

void TestWaVerifyScreens::endViews()
{
    QFETCH(QString, status);
    QFETCH(int, view);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QFETCH(QString, next);
    m_root->server->on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(status));

    // Passing true makes the page wait at once, so polls start without a click on the send button
    // and the scripted status arrives by itself.
    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("pending")), true);
    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    QTRY_COMPARE(int(verification()->view()), view);
    QCOMPARE(verification()->endTitle(), title);
    QCOMPARE(verification()->endButton(), button);
    QVERIFY(!verification()->polling());
    // Counted after the end view has appeared. The number must then stand still for 150 ms, which
    // backs up the polling() flag with what the server actually saw.
    const qsizetype polls = statusRequests().size();
    QTest::qWait(150);
    QCOMPARE(statusRequests().size(), polls);

    QVERIFY(m_root->click(QStringLiteral("endButton")));
    QVERIFY(m_root->waitForPage(next));
    QTRY_VERIFY(opened.isReady());
    // "Ulangi" only removes the verification page, leaving depth 1. "Daftar" puts the registration
    // page in its place, leaving depth 2 rather than 3.
    QCOMPARE(m_root->depth(), next == QLatin1String("loginScreen") ? 1 : 2);
    // The number is carried over to the form, so the user does not have to type it a second time.
    if (next == QLatin1String("registerScreen"))
        QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), phone);
}

void TestWaVerifyScreens::refusedPollShowsOfflineAndPollingGoesOn()
{
    LoopbackServer &server = *m_root->server;
    const QString statusPath = QStringLiteral("/auth/wa-verify/status");
    // Two refusals in a row keep the offline mark up beyond a single poll, which gives the checks
    // below time to see it before the first good answer clears it.
    server.enqueue("GET", statusPath, LoopbackReply::json(404, QJsonObject { { "message", "Tidak ditemukan" } }));
    server.enqueue("GET", statusPath, LoopbackReply::json(404, QJsonObject { { "message", "Tidak ditemukan" } }));
    server.on("GET", statusPath, 200, statusReply(QStringLiteral("pending")));

    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("pending")), true);
    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    QCOMPARE(verification()->view(), WaVerifyScreenState::Waiting);
    QTRY_VERIFY(verification()->offline());
    QVERIFY(m_root->item(QStringLiteral("offlineNote"))->isVisible());
    // The next successful poll clears the mark; polling goes on.
    QTRY_VERIFY(!verification()->offline());
    // Two refused polls and at least two good ones, so the timer has survived the errors and also
    // goes on after recovering from them.
    QTRY_VERIFY(statusRequests().size() >= 4);
    QCOMPARE(verification()->view(), WaVerifyScreenState::Waiting);
    QVERIFY(verification()->polling());
    QVERIFY(!opened.isReady());
}

// Moves the root's own clock instead of sleeping. The hint is tied to polling, so after each clock
// change the test waits for further polls before it looks at the flag.
void TestWaVerifyScreens::longWaitHintAfter120Seconds()
{
    m_root->server->on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(QStringLiteral("pending")));
    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("pending")), true);
    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    WaVerifyScreenState *state = verification();
    QTRY_VERIFY(statusRequests().size() >= 2);
    QVERIFY(!state->longWait());

    // Exactly 120 seconds is not more than 120 seconds.
    m_root->now = SignInRoot::start.addSecs(120);
    // Counted after the clock was moved. Waiting for two more requests, not one, allows for a poll
    // that was already under way at the old time.
    qsizetype polls = statusRequests().size();
    QTRY_VERIFY(statusRequests().size() >= polls + 2);
    QVERIFY(!state->longWait());

    // Sending again neither restarts the time nor the timer.
    QVERIFY(m_root->click(QStringLiteral("resendWhatsAppButton")));
    // The page was opened in the waiting state and has launched nothing so far, so this click
    // accounts for the single link.
    QTRY_COMPARE(m_launched.size(), 1);
    // The wait is measured from the start: 121 seconds is over the limit. Had the resend at 120
    // seconds restarted the measurement, only 1 second would have passed here and the hint would
    // stay hidden.
    m_root->now = SignInRoot::start.addSecs(121);
    polls = statusRequests().size();
    QTRY_VERIFY(statusRequests().size() >= polls + 2);
    QVERIFY(state->longWait());
    QVERIFY(m_root->item(QStringLiteral("longWaitHint"))->isVisible());
    QCOMPARE(state->view(), WaVerifyScreenState::Waiting);
}

// The rule these rows pin down: https on one of the two WhatsApp hosts, with the default port, or
// the whatsapp: scheme. The link comes from the server's reply, so the page checks it before
// handing it to the system.
void TestWaVerifyScreens::onlyWhatsAppLinksAreOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");

    QTest::newRow("click-to-chat") << waUrl << true;
    QTest::newRow("API host") << "https://api.whatsapp.com/send?phone=6281100005555&text=OVL" << true;
    QTest::newRow("whatsapp: scheme") << "whatsapp://send?phone=6281100005555&text=OVL" << true;
    // Scheme and host are matched without regard to case, yet the launched link must equal this
    // text as written, so the check must not pass on a normalised copy.
    QTest::newRow("host in upper case") << "HTTPS://WA.ME/6281100005555" << true;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    QTest::newRow("another host") << "https://evil.example/wa.me/6281100005555" << false;
    QTest::newRow("a host that only begins like it") << "https://wa.me.evil.example/6281100005555" << false;
    // Everything before the @ is user info, so the host here is evil.example although the text
    // begins with wa.me. A comparison on the start of the string would accept it.
    QTest::newRow("user info before the host") << "https://wa.me@evil.example/6281100005555" << false;
    QTest::newRow("plain http") << "http://wa.me/6281100005555" << false;
    QTest::newRow("another port") << "https://wa.me:8443/6281100005555" << false;
    QTest::newRow("a program's scheme") << "ms-settings:privacy" << false;
}

void TestWaVerifyScreens::onlyWhatsAppLinksAreOpened()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    // A standing pending answer keeps the page in the waiting view once an accepted link has
    // started the polling.
    m_root->server->on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(QStringLiteral("pending")));
    QCoro::Task<> page = WaVerifyScreen::open(phone, info(QStringLiteral("pending"), QStringLiteral("register"), link));
    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    QCOMPARE(WaVerifyScreenState::isWhatsAppLink(link), opened);

    QVERIFY(m_root->click(QStringLiteral("sendWhatsAppButton")));
    if (opened) {
        QTRY_COMPARE(m_launched, QStringList { link });
        QTRY_COMPARE(verification()->view(), WaVerifyScreenState::Waiting);
    } else {
        // A rejected link must never reach the opener. The page shows the same text as for a
        // failed launch, stays on the instructions and starts no polling, as there is no sent
        // message to wait for.
        QTRY_COMPARE(m_root->snackBars()->text(),
                     QString::fromUtf8(WaVerifyScreenState::launchFailedText));
        QVERIFY(m_launched.isEmpty());
        QCOMPARE(verification()->view(), WaVerifyScreenState::Instructions);
        QVERIFY(statusRequests().isEmpty());
    }
}

// A leading 62 becomes 0 and the digits are then grouped as four, four and the rest: 6281100005555
// turns into 081100005555 and so 0811-0000-5555. With 628123456789012 the last group takes all six
// remaining digits.
void TestWaVerifyScreens::systemNumberForDisplay_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shown");

    QTest::newRow("62 and eleven digits") << "6281100005555" << "0811-0000-5555";
    QTest::newRow("a longer number") << "628123456789012" << "0812-3456-789012";
    // The prefix is still replaced, but the resulting eight digits would leave nothing for a third
    // group, so no dashes are put in.
    QTest::newRow("too short to group") << "628110000" << "08110000";
    // Without the 62 the text is returned untouched, not even grouped, although it has the same
    // twelve digits as the converted number in the first row.
    QTest::newRow("without the prefix") << "081100005555" << "081100005555";
    QTest::newRow("none") << "" << "";
}

void TestWaVerifyScreens::systemNumberForDisplay()
{
    QFETCH(QString, number);
    QFETCH(QString, shown);
    QCOMPARE(WaVerifyScreenState::displaySystemNumber(number), shown);
}

void TestWaVerifyScreens::resumeIfAny_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("page"); // empty: nothing opens

    QTest::newRow("pending: waits at once") << 200 << "pending" << "waVerifyScreen";
    QTest::newRow("verified: straight to the password") << 200 << "verified" << "createPasswordScreen";
    QTest::newRow("none") << 200 << "none" << "";
    QTest::newRow("expired") << 200 << "expired" << "";
    QTest::newRow("not registered") << 200 << "not_registered" << "";
    // The body still says pending, so this row and the next show that a failed HTTP status
    // decides, whatever the data claims.
    QTest::newRow("refused") << 422 << "pending" << "";
    QTest::newRow("server error") << 500 << "pending" << "";
}

// Covers both outcomes of resumeIfAny: false without opening anything, which lets the caller go on
// with its own flow, or a page is opened and true comes back once that page is gone.
void TestWaVerifyScreens::resumeIfAny()
{
    QFETCH(int, status);
    QFETCH(QString, reported);
    QFETCH(QString, page);
    LoopbackServer &server = *m_root->server;
    server.on("POST", QStringLiteral("/auth/wa-verify/resume"), status,
              envelope(status, QStringLiteral("OK"), infoData(reported)));
    server.on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(QStringLiteral("pending")));

    // A bare QObject is enough as the context. It is declared before the task and therefore
    // outlives it.
    QObject context;
    QCoro::Task<bool> resumed = WaVerifyScreen::resumeIfAny(&context, phone);
    if (page.isEmpty()) {
        QCOMPARE(QCoro::waitFor(std::move(resumed)), false);
        QCOMPARE(m_root->depth(), 1);
        QCOMPARE(m_root->currentName(), QStringLiteral("loginScreen"));
        return;
    }
    QVERIFY(m_root->waitForPage(page));
    if (page == QLatin1String("waVerifyScreen")) {
        QCOMPARE(verification()->view(), WaVerifyScreenState::Waiting);
        QTRY_VERIFY(!statusRequests().isEmpty());
    }
    // The answer comes only once the page has left.
    QTest::qWait(100);
    QVERIFY(!resumed.isReady());
    // Plays the part of the user going back. Even then the answer is true, since it tells that a
    // verification was taken up, not that it was completed.
    m_root->scope->get<AppNavigator>()->pop();
    QCOMPARE(QCoro::waitFor(std::move(resumed)), true);
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestWaVerifyScreens::registrationThroughBothMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("otp") << "otp";
    QTest::newRow("message") << "message";
}

// The server's verify-method answer picks the branch. The endpoints of both branches are scripted
// in either row, so a wrong choice shows in the recorded requests and not as a missing reply.
void TestWaVerifyScreens::registrationThroughBothMethods()
{
    QFETCH(QString, method);
    LoopbackServer &server = *m_root->server;
    server.on("GET", QStringLiteral("/auth/verify-method"), 200,
              envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("method"), method } }));
    server.on("POST", QStringLiteral("/auth/register"), 200, envelope(200, QStringLiteral("OTP dikirim.")));
    server.on("POST", QStringLiteral("/auth/wa-verify/resume"), 200,
              envelope(200, QStringLiteral("OK"), infoData(QStringLiteral("none"))));
    server.on("POST", QStringLiteral("/auth/wa-verify/start"), 200,
              envelope(200, QStringLiteral("OK"), infoData(QStringLiteral("pending"))));

    m_root->scope->get<AppNavigator>()->push(AuthPages::registration());
    QVERIFY(m_root->waitForPage(QStringLiteral("registerScreen")));
    // Used again after the verification page closes. That works in the message branch because the
    // form stays below that page; in the otp branch the form is replaced, so the pointer must not
    // be used there.
    auto *registration = m_root->currentPage()->findChild<RegisterScreenState *>();
    QVERIFY(registration);

    // Validation first: nothing is sent for a blank name.
    QVERIFY(type(QStringLiteral("nameField"), QStringLiteral("   ")));
    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("0812-3456-7890")));
    QVERIFY(m_root->click(QStringLiteral("registerButton")));
    QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(RegisterScreenState::missingFieldsText));
    // Not even the verify-method question has gone out: the fields are checked before the first
    // request.
    QVERIFY(server.requests().isEmpty());

    QVERIFY(type(QStringLiteral("nameField"), QStringLiteral("  Maria Simanjuntak ")));
    QVERIFY(m_root->click(QStringLiteral("registerButton")));

    if (method == QLatin1String("otp")) {
        QVERIFY(m_root->waitForPage(QStringLiteral("otpScreen")));
        // 0812-3456-7890 was typed; the dashes are gone and the leading 0 has become 62.
        QCOMPARE(m_root->currentPage()->property("phone").toString(), phone);
        const RecordedRequest sent = server.requestsTo(QStringLiteral("/auth/register")).first();
        // The exact key list makes sure that nothing beyond the name and the number is sent.
        QCOMPARE(sent.jsonKeys(), QStringList({ "name", "phone" }));
        QCOMPARE(sent.json()[QStringLiteral("name")].toString(), QStringLiteral("Maria Simanjuntak"));
        QCOMPARE(sent.json()[QStringLiteral("phone")].toString(), phone);
        QVERIFY(server.requestsTo(QStringLiteral("/auth/wa-verify/start")).isEmpty());
        // The registration sent no code: the page asks for one first.
        QVERIFY(server.requestsTo(QStringLiteral("/auth/otp/request")).isEmpty());
        QVERIFY(m_root->item(QStringLiteral("sendOtpButton"))->isVisible());
        QVERIFY(!m_root->item(QStringLiteral("otpCodeField"))->isVisible());
        // The registration page was replaced: back leads to the login page.
        QCOMPARE(m_root->depth(), 2);
        return;
    }

    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    // The form is still awaiting the verification page, so it stays busy underneath and cannot be
    // submitted a second time.
    QVERIFY(registration->busy());
    const RecordedRequest started = server.requestsTo(QStringLiteral("/auth/wa-verify/start")).first();
    // Compared as raw text, which also fixes the order of the keys. The comparison stops at the
    // opening quote of device_id, leaving the id itself open.
    QVERIFY(QString::fromUtf8(started.body).startsWith(
        QStringLiteral(R"({"purpose":"register","phone":"6281234567890","name":"Maria Simanjuntak","device_id":")")));
    QVERIFY(server.requestsTo(QStringLiteral("/auth/register")).isEmpty());

    // "Ganti nomor": back on the form, usable at once, fields as they were.
    QVERIFY(m_root->click(QStringLiteral("changeNumberButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("registerScreen")));
    // Needs the retrying check: the page is visible again before the waiting coroutine has
    // necessarily resumed and cleared the flag.
    QTRY_VERIFY(!registration->busy());
    // Trimming and normalising apply to what is sent, not to the fields, so the user finds the
    // text exactly as typed, spaces and dashes included.
    QCOMPARE(m_root->item(QStringLiteral("nameField"))->property("text").toString(),
             QStringLiteral("  Maria Simanjuntak "));
    QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), QStringLiteral("0812-3456-7890"));
    QVERIFY(m_root->item(QStringLiteral("registerButton"))->isEnabled());
}

void TestWaVerifyScreens::forgotPasswordThroughBothMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("otp") << "otp";
    QTest::newRow("message") << "message";
}

// The counterpart of the registration test. Here the otp branch requests the code itself before
// the OTP page opens, while the message branch starts a verification with the reset_password
// purpose.
void TestWaVerifyScreens::forgotPasswordThroughBothMethods()
{
    QFETCH(QString, method);
    LoopbackServer &server = *m_root->server;
    server.on("GET", QStringLiteral("/auth/verify-method"), 200,
              envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("method"), method } }));
    server.on("POST", QStringLiteral("/auth/otp/request"), 200, envelope(200, QStringLiteral("OTP dikirim.")));
    server.on("POST", QStringLiteral("/auth/wa-verify/resume"), 200,
              envelope(200, QStringLiteral("OK"), infoData(QStringLiteral("none"))));
    server.on("POST", QStringLiteral("/auth/wa-verify/start"), 200,
              envelope(200, QStringLiteral("OK"), infoData(QStringLiteral("pending"), QStringLiteral("reset_password"))));

    m_root->scope->get<AppNavigator>()->push(AuthPages::forgotPassword());
    QVERIFY(m_root->waitForPage(QStringLiteral("forgotPasswordScreen")));
    // Text without a single digit leaves no number after normalising, so it is treated like an
    // empty field.
    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("tidak ada angka")));
    QVERIFY(m_root->click(QStringLiteral("sendButton")));
    QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(ForgotPasswordScreenState::missingPhoneText));
    QVERIFY(server.requests().isEmpty());

    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("0812 3456 7890")));
    QVERIFY(m_root->click(QStringLiteral("sendButton")));

    if (method == QLatin1String("otp")) {
        QVERIFY(m_root->waitForPage(QStringLiteral("otpScreen")));
        QCOMPARE(m_root->currentPage()->property("phone").toString(), phone);
        QCOMPARE(server.requestsTo(QStringLiteral("/auth/otp/request")).first().json()[QStringLiteral("phone")].toString(),
                 phone);
        QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(ForgotPasswordScreenState::otpSentText));
        QCOMPARE(m_root->depth(), 2);
        return;
    }

    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    // The note depends on the purpose: for a reset it speaks of the number used for the account,
    // for a registration of the number being registered.
    QCOMPARE(verification()->senderNote(),
             QStringLiteral("Kirim dari WhatsApp nomor 6281234567890 yang Anda gunakan untuk akun ini."));
    // The key after phone is device_id: unlike the registration, a reset sends no name.
    QVERIFY(QString::fromUtf8(server.requestsTo(QStringLiteral("/auth/wa-verify/start")).first().body)
                .startsWith(QStringLiteral(R"({"purpose":"reset_password","phone":"6281234567890","device_id":")")));
    QVERIFY(server.requestsTo(QStringLiteral("/auth/otp/request")).isEmpty());
}

// The forgotten-password form has already requested a code, so the OTP page must start at the code
// entry. If it asked again, the user would get a second code, and the count of requests would be
// 2.
void TestWaVerifyScreens::forgottenPasswordReachesTheCodeFieldWithOneRequest()
{
    LoopbackServer &server = *m_root->server;
    server.on("GET", QStringLiteral("/auth/verify-method"), 200,
              envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("method"), QStringLiteral("otp") } }));
    server.on("POST", QStringLiteral("/auth/otp/request"), 200, envelope(200, QStringLiteral("OTP dikirim.")));
    server.on("POST", QStringLiteral("/auth/otp/verify"), 200,
              envelope(200, QStringLiteral("Verifikasi berhasil."),
                       signInData(QStringLiteral("tok-otp"), QStringLiteral("Maria"), phone, false)));
    // Holds the server by reference and counts anew at each call, so it can be used before and
    // after the code is entered.
    auto codeRequests = [&server] { return server.requestsTo(QStringLiteral("/auth/otp/request")).size(); };

    m_root->scope->get<AppNavigator>()->push(AuthPages::forgotPassword());
    QVERIFY(m_root->waitForPage(QStringLiteral("forgotPasswordScreen")));
    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("081234567890")));
    QVERIFY(m_root->click(QStringLiteral("sendButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("otpScreen")));

    // The code already went out: the page is at the code entry, with the
    // countdown of that request running and the field taking the typing.
    QCOMPARE(codeRequests(), 1);
    QVERIFY(!m_root->item(QStringLiteral("sendOtpButton"))->isVisible());
    QVERIFY(m_root->item(QStringLiteral("otpCodeField"))->isVisible());
    QCOMPARE(m_root->item(QStringLiteral("otpHeading"))->property("text").toString(),
             QStringLiteral("Masukkan kode OTP"));
    QQuickItem *resend = m_root->item(QStringLiteral("resendButton"));
    QCOMPARE(resend->property("text").toString(), QStringLiteral("Kirim Ulang OTP dalam 30 detik"));
    QVERIFY(!resend->isEnabled());
    // Focus has to be there before the typing below: those key presses are not addressed to an
    // item but go to whichever one has the focus.
    QTRY_VERIFY(m_root->item(QStringLiteral("otpCodeInput"))->hasActiveFocus());

    // No button is pressed afterwards; entering the fourth digit is what sends the code.
    m_root->type(QStringLiteral("1234"));
    QVERIFY(m_root->waitForPage(QStringLiteral("setPasswordScreen")));
    const RecordedRequest verified = server.requestsTo(QStringLiteral("/auth/otp/verify")).first();
    QCOMPARE(verified.json()[QStringLiteral("code")].toString(), QStringLiteral("1234"));
    QCOMPARE(verified.json()[QStringLiteral("phone")].toString(), phone);
    QCOMPARE(codeRequests(), 1);
}

void TestWaVerifyScreens::pendingVerificationIsResumedNotStarted_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("registration") << "registerScreen";
    QTest::newRow("forgotten password") << "forgotPasswordScreen";
}

// With a verification already pending, both forms must take it up again. Calling start as well
// would open a second one beside the message the user may have sent already.
void TestWaVerifyScreens::pendingVerificationIsResumedNotStarted()
{
    QFETCH(QString, form);
    LoopbackServer &server = *m_root->server;
    server.on("GET", QStringLiteral("/auth/verify-method"), 200,
              envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("method"), QStringLiteral("message") } }));
    server.on("POST", QStringLiteral("/auth/wa-verify/resume"), 200,
              envelope(200, QStringLiteral("OK"), infoData(QStringLiteral("pending"))));
    server.on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(QStringLiteral("pending")));

    const bool registration = form == QLatin1String("registerScreen");
    m_root->scope->get<AppNavigator>()->push(registration ? AuthPages::registration() : AuthPages::forgotPassword());
    QVERIFY(m_root->waitForPage(form));
    // Only the registration form has a name field, and without a name its validation would stop
    // before any request.
    if (registration)
        QVERIFY(type(QStringLiteral("nameField"), QStringLiteral("Maria")));
    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("081234567890")));
    QVERIFY(m_root->click(registration ? QStringLiteral("registerButton") : QStringLiteral("sendButton")));

    QVERIFY(m_root->waitForPage(QStringLiteral("waVerifyScreen")));
    // Waiting at once, without the instructions, because the request was made earlier; the polls
    // that follow show that the timer runs too.
    QCOMPARE(verification()->view(), WaVerifyScreenState::Waiting);
    QTRY_VERIFY(!statusRequests().isEmpty());
    QVERIFY(server.requestsTo(QStringLiteral("/auth/wa-verify/start")).isEmpty());
}

void TestWaVerifyScreens::loginMessageBranches_data()
{
    QTest::addColumn<QString>("before"); // what resume reports before the sign-in
    QTest::addColumn<QString>("after"); // and after a refused one
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("logins");

    QTest::newRow("a verified verification: the password, no sign-in")
        << "verified" << "" << "createPasswordScreen" << 0;
    QTest::newRow("refused with a pending verification: its page")
        << "none" << "pending" << "waVerifyScreen" << 1;
    QTest::newRow("refused with nothing open: the service's message")
        << "none" << "none" << "loginScreen" << 1;
}

// With the message method the login asks resume before it signs in, and again when the sign-in is
// refused. The rows cover where each of the two answers leads.
void TestWaVerifyScreens::loginMessageBranches()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, page);
    QFETCH(int, logins);
    LoopbackServer &server = *m_root->server;
    server.on("GET", QStringLiteral("/auth/verify-method"), 200,
              envelope(200, QStringLiteral("OK"), QJsonObject { { QStringLiteral("method"), QStringLiteral("message") } }));
    // Queued, so it answers just the first resume, the one before the sign-in. The standing reply
    // scripted next answers the one after the refusal.
    server.enqueue("POST", QStringLiteral("/auth/wa-verify/resume"),
                   LoopbackReply::json(200, envelope(200, QStringLiteral("OK"), infoData(before))));
    server.on("POST", QStringLiteral("/auth/wa-verify/resume"), 200,
              envelope(200, QStringLiteral("OK"), infoData(after.isEmpty() ? QStringLiteral("none") : after)));
    server.on("GET", QStringLiteral("/auth/wa-verify/status"), 200, statusReply(QStringLiteral("pending")));
    server.on("POST", QStringLiteral("/auth/login"), 401,
              envelope(401, QStringLiteral("Nomor WhatsApp atau kata sandi salah.")));

    QVERIFY(type(QStringLiteral("phoneField"), QStringLiteral("081234567890")));
    QVERIFY(type(QStringLiteral("passwordField"), QStringLiteral("salah")));
    QVERIFY(m_root->click(QStringLiteral("loginButton")));
    // The login page is on top from the start, so waiting for the page would succeed before
    // anything had happened. The message is the event that shows the attempt is over.
    if (page == QLatin1String("loginScreen")) {
        QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Nomor WhatsApp atau kata sandi salah."));
    } else {
        QVERIFY(m_root->waitForPage(page));
    }
    QCOMPARE(server.requestsTo(QStringLiteral("/auth/login")).size(), logins);
    QVERIFY(server.requestsTo(QStringLiteral("/auth/wa-verify/start")).isEmpty());
    if (page == QLatin1String("waVerifyScreen")) {
        QCOMPARE(verification()->view(), WaVerifyScreenState::Waiting);
        // One resume before the sign-in and one after its refusal.
        QCOMPARE(server.requestsTo(QStringLiteral("/auth/wa-verify/resume")).size(), 2);
    }
}

// Six characters are the minimum, so "abcde" is too short while "abcdef" gets as far as the
// comparison with the confirmation.
void TestWaVerifyScreens::createPasswordValidates_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("error");

    const QString tooShort = QString::fromUtf8(CreatePasswordScreenState::tooShortText);
    const QString mismatch = QString::fromUtf8(CreatePasswordScreenState::mismatchText);
    QTest::newRow("five characters") << "abcde" << "abcde" << tooShort;
    QTest::newRow("short and different: the length is told") << "abc" << "xyz" << tooShort;
    QTest::newRow("a trailing space differs") << "abcdef" << "abcdef " << mismatch;
    // Passwords are not trimmed: six spaces meet the length rule, and the five in the confirmation
    // then count as different. With trimming, this row would report a password that is too short.
    QTest::newRow("six spaces count") << "      " << "     " << mismatch;
}

void TestWaVerifyScreens::createPasswordValidates()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, error);
    // An info that is already verified leads straight to the password page, with no verification
    // page and no poll in between.
    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("verified")));
    QVERIFY(m_root->waitForPage(QStringLiteral("createPasswordScreen")));
    auto *creation = m_root->currentPage()->findChild<CreatePasswordScreenState *>();
    QVERIFY(creation);
    QVERIFY(type(QStringLiteral("passwordField"), password));
    QVERIFY(type(QStringLiteral("confirmationField"), confirmation));
    QVERIFY(m_root->click(QStringLiteral("saveButton")));
    QTRY_COMPARE(creation->error(), error);
    QVERIFY(m_root->item(QStringLiteral("errorText"))->isVisible());
    QVERIFY(!creation->busy());
    // Covers the opening of the page as well as the save: neither the direct route here nor a
    // rejected password sends anything.
    QVERIFY(m_root->server->requests().isEmpty());
}

void TestWaVerifyScreens::createPasswordSignsInAndClearsTheStack_data()
{
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notice");

    QTest::newRow("registration") << "register" << "Buat Password" << "Pendaftaran berhasil. Selamat datang!";
    QTest::newRow("password reset") << "reset_password" << "Password Baru" << "Password berhasil diganti.";
}

void TestWaVerifyScreens::createPasswordSignsInAndClearsTheStack()
{
    QFETCH(QString, purpose);
    QFETCH(QString, title);
    QFETCH(QString, notice);
    LoopbackServer &server = *m_root->server;
    // The first save is refused and every later one succeeds, so a single run covers the error on
    // the page and the retry.
    server.enqueue("POST", QStringLiteral("/auth/wa-verify/complete"),
                   LoopbackReply::json(422, QJsonObject { { "message", "Verifikasi belum selesai." } }));
    server.on("POST", QStringLiteral("/auth/wa-verify/complete"), 200,
              envelope(200, QStringLiteral("OK"), signInData(QStringLiteral("tok-wa"), QStringLiteral("Maria"), phone, false)));

    // Puts a page between the login and the password page, making the stack three deep. Otherwise
    // the final depth of 1 would say little about the clearing of the pages underneath.
    m_root->scope->get<AppNavigator>()->push(AuthPages::registration());
    QVERIFY(m_root->waitForPage(QStringLiteral("registerScreen")));
    QCoro::Task<> opened = WaVerifyScreen::open(phone, info(QStringLiteral("verified"), purpose));
    QVERIFY(m_root->waitForPage(QStringLiteral("createPasswordScreen")));
    auto *creation = m_root->currentPage()->findChild<CreatePasswordScreenState *>();
    QCOMPARE(creation->title(), title);
    QCOMPARE(creation->verifiedText(), QStringLiteral("Nomor 6281234567890 terverifikasi"));

    // Both fields show or hide together.
    QVERIFY(m_root->item(QStringLiteral("passwordField"))->property("hidden").toBool());
    creation->toggleObscured();
    QVERIFY(!m_root->item(QStringLiteral("passwordField"))->property("hidden").toBool());
    QVERIFY(!m_root->item(QStringLiteral("confirmationField"))->property("hidden").toBool());

    QVERIFY(type(QStringLiteral("passwordField"), QStringLiteral("rahasia")));
    QVERIFY(type(QStringLiteral("confirmationField"), QStringLiteral("rahasia")));
    QVERIFY(m_root->click(QStringLiteral("saveButton")));
    // The server's own message is shown on the page, and busy is released so that the user can try
    // again.
    QTRY_COMPARE(creation->error(), QStringLiteral("Verifikasi belum selesai."));
    QVERIFY(!creation->busy());
    QCOMPARE(m_root->currentName(), QStringLiteral("createPasswordScreen"));

    // The fields are not filled again: a refused save has to leave both passwords in place.
    QVERIFY(m_root->click(QStringLiteral("saveButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
    QCOMPARE(m_root->depth(), 1);
    // The password page goes when the stack is cleared, not by an ordinary pop, and the caller of
    // open must still be released.
    QTRY_VERIFY(opened.isReady());
    QTRY_COMPARE(m_root->snackBars()->text(), notice);
    QCOMPARE(m_root->store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-wa"));
    // The refused save and the accepted one; the sign-in afterwards does not complete the
    // verification again.
    QCOMPARE(server.requestsTo(QStringLiteral("/auth/wa-verify/complete")).size(), 2);
    QVERIFY(!m_root->scope->get<AuthNotifier>()->state().lastVerifyResult);
}

// QTEST_MAIN supplies main and runs the slots. The .moc include at the end is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWaVerifyScreens)
#include "tst_wa_verify_screens.moc"
