/*
 * Drives the OTP page inside a complete sign-in root against a scripted loopback server, and
 * checks the resend cooldown, the code field and where each server answer leads. Each test starts
 * with a fresh root from init(), may script other answers, and then calls openOtp(), which builds
 * the window and pushes the page over the login page. The other helpers need that page on top,
 * because otp() looks its state object up again at each call. Time comes from the root's `now`,
 * which passSeconds() moves, so the countdowns need no real waiting.
 */
#include "SignInRoot.h"

#include "core/theme/AppTheme.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/OtpScreenState.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Handed to the page as its property; the tests expect it back unchanged in the page text and in
// the request bodies.
const QString kPhone = QStringLiteral("6281200000006");

// An undefined `wait` leaves retry_after_seconds out altogether, while QJsonValue(0) writes it as
// 0, so the two differ in the body that is sent.
QJsonObject tooManyRequests(const QJsonValue &wait)
{
    QJsonObject data;
    if (!wait.isUndefined())
        data.insert(QStringLiteral("retry_after_seconds"), wait);
    return envelope(429, QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu."), data,
                    QStringLiteral("TOO_MANY_REQUESTS"));
}

} // namespace

/// The OTP page through the real root: the growing resend cooldown on a
/// clock the test moves, the code field's filtering and the verification.
class TestOtpScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cooldownDoublesWithEachSend();
    void refusalWithAWaitKeepsTheSendCount();
    void refusalWithoutAWaitStartsNoCountdown_data();
    void refusalWithoutAWaitStartsNoCountdown();
    void cooldownNeverOverflows_data();
    void cooldownNeverOverflows();
    void codeFieldTakesDigitsAndVerifiesOnTheFourth();
    void verifiedNumberMovesOnToThePasswordPage();
    void emptyPhoneSendsNothing();
    void closedPageDropsTheLateResult();

private:
    void openOtp(const QString &phone);
    OtpScreenState *otp() const;
    void passSeconds(qint64 seconds);
    QString resendText() const;
    void sendFirstCode();

    // Made in init() and destroyed in cleanup(); items and state objects taken from it must not be
    // used after that.
    std::unique_ptr<SignInRoot> m_root;
};

// QtTest calls this before each test function and, for data-driven ones, before each row, so
// scripted answers and the clock start anew.
void TestOtpScreen::init()
{
    // The pattern matches any text, so a warning logged during a test makes it fail. QtTest clears
    // the pattern after each test function, which is why it is set here each time.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<SignInRoot>();
    // The default answer. A test that wants another one calls on() again for the same route and
    // expects the newer answer to count.
    m_root->server->on("POST", QStringLiteral("/auth/otp/request"), 200,
                       envelope(200, QStringLiteral("Kode OTP telah dikirim ke WhatsApp Anda.")));
}

void TestOtpScreen::cleanup()
{
    m_root.reset();
}

// Pushes the page directly, with `phone` as its property, instead of going through the login form.
// The login page stays below it, and the tests that go back expect to land there.
void TestOtpScreen::openOtp(const QString &phone)
{
    QVERIFY(m_root->build());
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    m_root->scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/OtpScreen.qml")),
            { { QStringLiteral("phone"), phone } });
    QVERIFY(m_root->waitForPage(QStringLiteral("otpScreen")));
    // The other helpers use otp() without checking it, so a page without its state object is
    // reported here.
    QVERIFY(otp());
}

// Searches the current page's QObject children at any depth. The result is null when no page is
// shown or the page on top has no such state, so don't keep the pointer once the page may have
// been left.
OtpScreenState *TestOtpScreen::otp() const
{
    return m_root->currentPage() ? m_root->currentPage()->findChild<OtpScreenState *>() : nullptr;
}

// Calls tick() by hand, so the new cooldown can be read at once without a real timer. The clock
// has to move first, or the tick would still see the old time. One call may skip many seconds.
void TestOtpScreen::passSeconds(qint64 seconds)
{
    m_root->now = m_root->now.addSecs(seconds);
    otp()->tick();
}

// Reads the label from the QML item, so it covers the way from cooldown() to the button text and
// not just the number in the state.
QString TestOtpScreen::resendText() const
{
    return m_root->item(QStringLiteral("resendButton"))->property("text").toString();
}

// Takes the page from its first phase to the second. codeSent() turns true only after the reply,
// hence the retrying check. With the default answer the send count is then 1 and the cooldown 30.
void TestOtpScreen::sendFirstCode()
{
    QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
    QTRY_VERIFY(otp()->codeSent());
}

// After n successful sends the wait is 30 × 2^(n−1) seconds: 30, 60, 120 and, after the last click
// of the loop, 240. Each round runs one wait down to zero and then sends again, which starts the
// wait of the next round.
void TestOtpScreen::cooldownDoublesWithEachSend()
{
    openOtp(kPhone);
    QCOMPARE(m_root->item(QStringLiteral("otpHeading"))->property("text").toString(), QStringLiteral("Kirim Kode OTP"));
    QCOMPARE(m_root->item(QStringLiteral("otpExplanation"))->property("text").toString(),
             QStringLiteral("Klik tombol di bawah untuk mengirimkan kode OTP ke WhatsApp ") + kPhone);
    // Nothing is requested until asked.
    QCOMPARE(m_root->server->requests().size(), 0);

    sendFirstCode();
    QCOMPARE(m_root->item(QStringLiteral("otpHeading"))->property("text").toString(),
             QStringLiteral("Masukkan kode OTP"));
    QCOMPARE(m_root->item(QStringLiteral("otpExplanation"))->property("text").toString(),
             QStringLiteral("Kode dikirim ke ") + kPhone);
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Kode OTP berhasil dikirim ke nomor WhatsApp Anda."));
    QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->successColor());
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/request")).first().json()[QStringLiteral("phone")],
             QJsonValue(kPhone));

    QQuickItem *resend = m_root->item(QStringLiteral("resendButton"));
    for (const qint64 cooldown : { 30, 60, 120 }) {
        QCOMPARE(otp()->cooldown(), cooldown);
        QCOMPARE(resendText(), QStringLiteral("Kirim Ulang OTP dalam %1 detik").arg(cooldown));
        QVERIFY(!resend->isEnabled());
        passSeconds(1);
        QCOMPARE(resendText(), QStringLiteral("Kirim Ulang OTP dalam %1 detik").arg(cooldown - 1));
        // One second has passed already, so this leaves exactly one: for 30 that is 1 + 28 = 29
        // seconds gone.
        passSeconds(cooldown - 2);
        QCOMPARE(otp()->cooldown(), 1);
        passSeconds(1);
        QCOMPARE(otp()->cooldown(), 0);
        QCOMPARE(resendText(), QStringLiteral("Kirim Ulang OTP"));
        QVERIFY(resend->isEnabled());

        // Counted before the click, so that the check below asks for exactly one more request in
        // whichever round it runs.
        const qsizetype sent = m_root->server->requestsTo(QStringLiteral("/auth/otp/request")).size();
        QVERIFY(m_root->click(QStringLiteral("resendButton")));
        QTRY_COMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/request")).size(), sent + 1);
        // The request is recorded before its reply reaches the page. Without this wait the next
        // round could still read the old cooldown of 0.
        QTRY_VERIFY(otp()->cooldown() > 0);
    }
    QCOMPARE(otp()->cooldown(), 240);
    // The first send and one for each of the three rounds.
    QCOMPARE(otp()->sendCount(), 4);
}

// A refusal that names a wait starts that wait as given, here 45 seconds, but does not count as a
// send. The doubling then goes on from one send, so the next success gives 60 and not 120.
void TestOtpScreen::refusalWithAWaitKeepsTheSendCount()
{
    openOtp(kPhone);
    sendFirstCode();
    // The first cooldown has to run out, since the resend button is disabled until then.
    passSeconds(30);

    // Answers the next request only; the click after the wait gets the 200 from init() again.
    m_root->server->enqueue("POST", QStringLiteral("/auth/otp/request"), LoopbackReply::json(429, tooManyRequests(45)));
    // Removes the success message of the first send, so that the text read below belongs to the
    // refusal.
    m_root->snackBars()->clear();
    QVERIFY(m_root->click(QStringLiteral("resendButton")));
    QTRY_COMPARE(otp()->cooldown(), 45);
    QCOMPARE(otp()->sendCount(), 1);
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu."));
    QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->colors().error);

    passSeconds(44);
    QCOMPARE(otp()->cooldown(), 1);
    passSeconds(1);
    QVERIFY(m_root->click(QStringLiteral("resendButton")));
    // The second successful send: 30 × 2^1.
    QTRY_COMPARE(otp()->cooldown(), 60);
    QCOMPARE(otp()->sendCount(), 2);
}

void TestOtpScreen::refusalWithoutAWaitStartsNoCountdown_data()
{
    QTest::addColumn<QJsonValue>("wait");
    QTest::newRow("no wait") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("wait of 0") << QJsonValue(0);
}

// A refusal without a usable wait leaves the page as it was. The answer is set with on() and not
// enqueue(), so it also meets the second click.
void TestOtpScreen::refusalWithoutAWaitStartsNoCountdown()
{
    QFETCH(QJsonValue, wait);
    m_root->server->on("POST", QStringLiteral("/auth/otp/request"), 429, tooManyRequests(wait));
    openOtp(kPhone);
    QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
    // The snack bar shows that the reply has been handled. The checks for 0 and false below would
    // pass before that as well, so they mean something only after this wait.
    QTRY_VERIFY(m_root->snackBars()->showing());
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu."));
    QCOMPARE(otp()->cooldown(), 0);
    QVERIFY(!otp()->codeSent());
    QCOMPARE(otp()->sendCount(), 0);
    // Still the first phase, and the button asks again at once.
    QTRY_VERIFY(m_root->item(QStringLiteral("sendOtpButton"))->isEnabled());
    QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
    QTRY_COMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/request")).size(), 2);
}

void TestOtpScreen::cooldownNeverOverflows_data()
{
    QTest::addColumn<qint64>("earlierSends");
    QTest::addColumn<qint64>("cooldown");
    // 30 × 2^58 is 8646911284551352320, still below the qint64 maximum of 9223372036854775807. One
    // more doubling would exceed it, so counts above 58 keep this value.
    const qint64 largest = qint64(30) << 58;
    QTest::newRow("first") << qint64(0) << qint64(30);
    QTest::newRow("second") << qint64(1) << qint64(60);
    QTest::newRow("third") << qint64(2) << qint64(120);
    // 30 × 2^10 = 30 × 1024 = 30720.
    QTest::newRow("eleventh") << qint64(10) << qint64(30720);
    QTest::newRow("last doubling") << qint64(58) << largest;
    QTest::newRow("past 64 bits") << qint64(59) << largest;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so such a count must be caught
    // before any shift.
    QTest::newRow("far past 64 bits") << qint64(1000) << largest;
    // With this count even adding 1 to it would overflow.
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << largest;
}

// Checks the formula by itself and then the countdown on the page. The argument of cooldownAfter()
// is the number of sends before the current one, so 0 gives the first wait of 30.
void TestOtpScreen::cooldownNeverOverflows()
{
    QFETCH(qint64, earlierSends);
    QFETCH(qint64, cooldown);
    QCOMPARE(OtpScreenState::cooldownAfter(earlierSends), cooldown);

    // The countdown counts such a wait down like any other.
    openOtp(kPhone);
    // Sets the wait directly, so no request is needed, nor the many sends that would lead to such
    // a wait.
    otp()->startCooldown(cooldown);
    passSeconds(7);
    // For the first row this is 23. The largest wait would not fit into a qint64 as milliseconds,
    // so those rows also cover how the end of the wait is kept.
    QCOMPARE(otp()->cooldown(), cooldown - 7);
    QCOMPARE(resendText(), QStringLiteral("Kirim Ulang OTP dalam %1 detik").arg(cooldown - 7));
}

// Characters other than digits are dropped, a short code is stopped on the page, and the fourth
// digit sends the code without a click. The verify route refuses, so the page stays open and the
// field can be read afterwards.
void TestOtpScreen::codeFieldTakesDigitsAndVerifiesOnTheFourth()
{
    m_root->server->on("POST", QStringLiteral("/auth/otp/verify"), 422,
                       envelope(422, QStringLiteral("Kode OTP salah."), QJsonValue(), QStringLiteral("OTP_INVALID")));
    openOtp(kPhone);
    sendFirstCode();
    QQuickItem *input = m_root->item(QStringLiteral("otpCodeInput"));
    // The field takes the focus by itself once the code is sent; the keys typed next are meant for
    // it.
    QTRY_VERIFY(input->hasActiveFocus());

    // Seven characters, of which only 1, 2 and 3 get through.
    m_root->type(QStringLiteral("1a2-b 3"));
    QCOMPARE(input->property("text").toString(), QStringLiteral("123"));
    QCOMPARE(otp()->code(), QStringLiteral("123"));

    m_root->snackBars()->clear();
    QVERIFY(m_root->click(QStringLiteral("verifyButton")));
    // This message comes from the page itself, without a reply to wait for, so a plain comparison
    // is enough.
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Masukkan 4 digit kode OTP."));
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/verify")).size(), 0);

    m_root->snackBars()->clear();
    // Makes sure the field has the focus again after the click on the button.
    input->forceActiveFocus();
    // The 4 completes the code, the x is filtered out and the 9 finds the field full, so the text
    // ends as 1234.
    m_root->type(QStringLiteral("4x9"));
    QCOMPARE(input->property("text").toString(), QStringLiteral("1234"));
    QTRY_COMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/verify")).size(), 1);
    // Compares the whole key list, so an extra field in the body would fail too.
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/verify")).first().jsonKeys(),
             QStringList({ "phone", "code" }));
    const QJsonValue body = m_root->server->requestsTo(QStringLiteral("/auth/otp/verify")).first().json();
    QCOMPARE(body[QStringLiteral("code")].toString(), QStringLiteral("1234"));
    QCOMPARE(body[QStringLiteral("phone")].toString(), kPhone);

    // Refused: the message, and the code stays for another try.
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Kode OTP salah."));
    QCOMPARE(m_root->currentName(), QStringLiteral("otpScreen"));
    QCOMPARE(input->property("text").toString(), QStringLiteral("1234"));
}

// Follows the token from the verify reply to the next page's property and to the store.
void TestOtpScreen::verifiedNumberMovesOnToThePasswordPage()
{
    m_root->server->on("POST", QStringLiteral("/auth/otp/verify"), 200,
                       envelope(200, QStringLiteral("Verifikasi berhasil."),
                                signInData(QStringLiteral("tok-otp"), QStringLiteral("Ester Nainggolan"), kPhone, false)));
    openOtp(kPhone);
    sendFirstCode();
    m_root->snackBars()->clear();
    // No button is clicked: the fourth digit sends the code.
    m_root->type(QStringLiteral("4321"));

    QVERIFY(m_root->waitForPage(QStringLiteral("setPasswordScreen")));
    QCOMPARE(m_root->snackBars()->text(),
             QStringLiteral("Nomor WhatsApp berhasil diverifikasi! Silakan tentukan password baru."));
    QQuickItem *page = m_root->currentPage();
    QCOMPARE(page->property("token").toString(), QStringLiteral("tok-otp"));
    // A page opened without a name is the ordinary road after an OTP and not the forced change.
    // isValid() tells a missing name from an empty one.
    QVERIFY(!page->property("name").isValid());
    QCOMPARE(page->property("title").toString(), QStringLiteral("Tentukan Password"));
    QCOMPARE(m_root->store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-otp"));

    // The OTP page is gone: back leads to the page below it.
    QCOMPARE(m_root->depth(), 2);
    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

// Without a number the explanation stays general, and the click ends in an error message. Requests
// to all routes are counted, so none may go out.
void TestOtpScreen::emptyPhoneSendsNothing()
{
    openOtp(QString());
    QCOMPARE(m_root->item(QStringLiteral("otpExplanation"))->property("text").toString(),
             QStringLiteral("Kirim dan masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda"));
    QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Nomor telepon tidak ditemukan. Silakan kembali."));
    QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->colors().error);
    QCOMPARE(m_root->server->requests().size(), 0);
}

// The page is left while its request is still under way. The reply must then neither show a
// message nor change the page.
void TestOtpScreen::closedPageDropsTheLateResult()
{
    m_root->server->on("POST", QStringLiteral("/auth/otp/request"),
                       LoopbackReply::json(200, envelope(200, QStringLiteral("Kode OTP telah dikirim.")), {}, 300));
    openOtp(kPhone);
    QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
    // Leaving before the request has reached the server would not test a late reply.
    QTRY_COMPARE(m_root->server->requestsTo(QStringLiteral("/auth/otp/request")).size(), 1);
    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    // The notifier belongs to the scope and outlives the page, so its flag still tells when the
    // request is over.
    QTRY_VERIFY(!m_root->scope->get<AuthNotifier>()->isLoading());
    // The checks below are for something that must not happen, so a wrongly shown message gets a
    // moment to appear first.
    QTest::qWait(50);
    QVERIFY(!m_root->snackBars()->showing());
    QCOMPARE(m_root->currentName(), QStringLiteral("loginScreen"));
}

QTEST_MAIN(TestOtpScreen)
#include "tst_otp_screen.moc"
