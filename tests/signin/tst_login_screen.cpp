/*
 * Drives the app's login page in a real window against a scripted local server and checks the page
 * reached, the message shown, the request sent and the session stored. QTest calls init() before
 * each data row, so a row starts with a fresh SignInRoot already standing on the login page, and
 * cleanup() tears it down. Most tests then script the reply to /auth/login, fill in and click the
 * form, wait for the outcome and compare it. The message-method test skips the form: it calls
 * signIn() on a state object of its own, whose look-ups are answered from the row, while pages and
 * messages still appear in the shared root.
 */
#include "SignInRoot.h"

#include "core/theme/AppTheme.h"
#include "features/auth/presentation/screens/LoginScreenState.h"

#include <QRegularExpression>

namespace {

const QString kMaria = QStringLiteral("Maria Simanjuntak");
// The number in the form the service gets it: digits alone, starting with 62. What is typed as
// 081200000001 loses its leading 0 and gains 62, giving 6281200000001.
const QString kMariaPhone = QStringLiteral("6281200000001");

/// The login page's state with the message method in force and the two
/// verification look-ups answered by the test.
class MessageMethodLogin : public LoginScreenState
{
public:
    // Answer to openVerifiedVerification(). True ends the sign-in there, before a request goes
    // out.
    bool verifiedOpen = false;
    // Answer to resumeVerificationIfAny(). True after a refused password keeps the error message
    // from being shown.
    bool resumable = false;
    // Log of the look-ups in the order signIn() makes them, with the number each was given. It
    // shows both a step that was skipped and whether the number had been converted before it was
    // passed on.
    QStringList calls;

protected:
    // Fixes the method for the whole run, so signIn() takes the message branch instead of the OTP
    // one the page tests go through. A coroutine without a wait still returns a task, which the
    // caller can await like any other.
    QCoro::Task<QString> verificationMethod() override
    {
        calls.append(QStringLiteral("method"));
        co_return QStringLiteral("message");
    }
    // Opens no page itself. A row answering true therefore stays on the login page, which is what
    // its expected page says.
    QCoro::Task<bool> openVerifiedVerification(QString phone) override
    {
        calls.append(QStringLiteral("open ") + phone);
        co_return verifiedOpen;
    }
    QCoro::Task<bool> resumeVerificationIfAny(QString phone) override
    {
        calls.append(QStringLiteral("resume ") + phone);
        co_return resumable;
    }
};

} // namespace

/// Sign-in through the real login page: where each answer of the service
/// leads, the messages on the way, and what reaches the service.
class TestLoginScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void signInScenarios_data();
    void signInScenarios();
    void formIsDisabledOnlyWhileTheRequestRuns();
    void resultArrivingAfterThePageClosedIsDropped();
    void linksOpenTheirPages_data();
    void linksOpenTheirPages();
    void messageMethodSteps_data();
    void messageMethodSteps();

private:
    void openLogin();
    void fill(const QString &phone, const QString &password);
    QColor colour(const QString &role) const;

    // Owned for the length of one data row; the helpers below dereference it unchecked, so they
    // can run only between init() and cleanup().
    std::unique_ptr<SignInRoot> m_root;
};

void TestLoginScreen::init()
{
    // The setting lasts for the current test function only, so it is renewed here, and before the
    // root is built, so that a warning from loading the QML fails the test too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<SignInRoot>();
    openLogin();
}

void TestLoginScreen::cleanup()
{
    // The old root has to go before init() makes the next. Its destructor puts back process-wide
    // settings such as the clock source; if the assignment in init() destroyed it instead, that
    // would happen after the new constructor had run and would undo the new root's settings.
    m_root.reset();
}

void TestLoginScreen::openLogin()
{
    // Nothing is stored: the splash opens the login page.
    QVERIFY(m_root->build());
    // Also waits for the transition to end, so a click that follows lands on a page that has
    // stopped moving.
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestLoginScreen::fill(const QString &phone, const QString &password)
{
    // Sets the text directly instead of typing it, so the field gets the string exactly as the row
    // gives it. The login page must be on top: item() searches the current page and gives null
    // elsewhere.
    m_root->item(QStringLiteral("phoneField"))->setProperty("text", phone);
    m_root->item(QStringLiteral("passwordField"))->setProperty("text", password);
}

QColor TestLoginScreen::colour(const QString &role) const
{
    AppTheme *theme = m_root->scope->get<AppTheme>();
    if (role == QLatin1String("success"))
        return theme->successColor();
    if (role == QLatin1String("error"))
        return theme->colors().error;
    if (role == QLatin1String("tertiary"))
        return theme->colors().tertiaryContainer;
    // Any other role, such as "plain", gives an invalid colour, which the caller compares with the
    // bar's own: a plain message must set no background colour.
    return QColor();
}

// A row gives the input, the scripted reply and the expected outcome. Status 0 means that no reply
// is scripted, and an empty sentPhone that no request may go out. A depth of 1 means the page
// stands alone, having taken the login page's place or being the login page itself; 2 means it
// lies on top of the login page.
void TestLoginScreen::signInScenarios_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QVariantMap>("pageProperties");
    QTest::addColumn<QString>("sentPhone");

    const QJsonObject maria = envelope(200, QStringLiteral("Login berhasil"),
                                       signInData(QStringLiteral("tok-1"), kMaria, kMariaPhone, false));
    const QJsonObject nameless = envelope(200, QStringLiteral("Login berhasil"),
                                          signInData(QStringLiteral("tok-2"), QString(), kMariaPhone, false));
    const QJsonObject mustChange = envelope(200, QStringLiteral("Login berhasil"),
                                            signInData(QStringLiteral("tok-3"), QStringLiteral("Lukas Hutapea"),
                                                       QStringLiteral("6281200000005"), true));
    const QJsonObject notRegistered = envelope(404, QStringLiteral("Nomor WhatsApp belum terdaftar."), QJsonValue(),
                                               QStringLiteral("PHONE_NOT_REGISTERED"));
    const QJsonObject notVerified = envelope(403, QStringLiteral("Nomor belum diverifikasi, kirim OTP dulu."),
                                             QJsonValue(), QStringLiteral("PHONE_NOT_VERIFIED"));
    const QJsonObject wrongPassword = envelope(401, QStringLiteral("Nomor WhatsApp atau kata sandi salah."));

    // The dashes go as well as the leading 0: 0812-0000-0001 is sent as 6281200000001.
    QTest::newRow("correct password")
            << "0812-0000-0001" << "member123" << 200 << maria << "dashboardScreen" << 1
            << "Selamat datang kembali, Maria Simanjuntak!" << "success"
            << QVariantMap { { "name", kMaria }, { "phone", kMariaPhone } } << kMariaPhone;
    QTest::newRow("empty name") << "6281200000001" << "member123" << 200 << nameless << "dashboardScreen" << 1
                                << "Selamat datang kembali, !" << "success"
                                << QVariantMap { { "name", QString() }, { "phone", kMariaPhone } } << kMariaPhone;
    QTest::newRow("must change the password")
            << "081200000005" << "reset123" << 200 << mustChange << "setPasswordScreen" << 1 << QString() << QString()
            << QVariantMap { { "token", "tok-3" }, { "name", "Lukas Hutapea" }, { "phone", "6281200000005" } }
            << "6281200000005";
    // A number typed without 0 or 62 gets the prefix too: 89999999999 becomes 6289999999999. The
    // registration page nevertheless opens with an empty number.
    QTest::newRow("not registered") << "89999999999" << "rahasia" << 404 << notRegistered << "registerScreen" << 2
                                    << "Nomor WhatsApp belum terdaftar." << "tertiary"
                                    << QVariantMap { { "initialPhone", QString() } } << "6289999999999";
    // Already in international form, so just the plus sign and the spaces are dropped.
    QTest::newRow("not verified, OTP method")
            << "+62 812 0000 0006" << "verify123" << 403 << notVerified << "otpScreen" << 2
            << "Nomor belum diverifikasi, kirim OTP dulu." << "plain"
            << QVariantMap { { "phone", "6281200000006" } } << "6281200000006";
    QTest::newRow("wrong password") << "081200000001" << "salah" << 401 << wrongPassword << "loginScreen" << 1
                                    << "Nomor WhatsApp atau kata sandi salah." << "error" << QVariantMap()
                                    << kMariaPhone;
    // Three spaces count as a password and reach the service untrimmed; the empty one in the last
    // row is stopped in the form.
    QTest::newRow("blank password is sent as typed")
            << "081200000001" << "   " << 401 << wrongPassword << "loginScreen" << 1
            << "Nomor WhatsApp atau kata sandi salah." << "error" << QVariantMap() << kMariaPhone;
    // Without a digit there is no number to send, so the form answers as it does for an empty
    // field.
    QTest::newRow("letters only") << "abc" << "member123" << 0 << QJsonObject() << "loginScreen" << 1
                                  << "Harap isi semua field" << "error" << QVariantMap() << QString();
    QTest::newRow("no password") << "081200000001" << "" << 0 << QJsonObject() << "loginScreen" << 1
                                 << "Harap isi semua field" << "error" << QVariantMap() << QString();
}

void TestLoginScreen::signInScenarios()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, page);
    QFETCH(int, depth);
    QFETCH(QString, message);
    QFETCH(QString, role);
    QFETCH(QVariantMap, pageProperties);
    QFETCH(QString, sentPhone);

    if (status)
        m_root->server->on("POST", QStringLiteral("/auth/login"), status, reply);
    fill(phone, password);
    QVERIFY(m_root->click(QStringLiteral("loginButton")));

    SnackBarHost *snackBars = m_root->snackBars();
    // When the login page is expected, it is on top from the start and waitForPage() would return
    // at once, before the reply. The message is the sign that the attempt is over. On the other
    // rows the change of page is that sign.
    if (page == QLatin1String("loginScreen"))
        QTRY_VERIFY(snackBars->showing());
    QVERIFY2(m_root->waitForPage(page), qPrintable(m_root->currentName()));
    QCOMPARE(m_root->depth(), depth);

    const QList<RecordedRequest> sent = m_root->server->requestsTo(QStringLiteral("/auth/login"));
    QCOMPARE(sent.size(), sentPhone.isEmpty() ? 0 : 1);
    if (!sentPhone.isEmpty()) {
        // Compares whole lists, so an additional key or another order fails as well.
        QCOMPARE(sent.first().jsonKeys(), QStringList({ "phone", "password" }));
        QCOMPARE(sent.first().json()[QStringLiteral("phone")].toString(), sentPhone);
        QCOMPARE(sent.first().json()[QStringLiteral("password")].toString(), password);
    }

    // Works in both directions: a row without a message, such as the forced password change,
    // requires that no bar is showing.
    QCOMPARE(snackBars->showing(), !message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(snackBars->text(), message);
        QVERIFY(!snackBars->floating());
        QCOMPARE(snackBars->backgroundColor(), colour(role));
        if (role == QLatin1String("tertiary"))
            QCOMPARE(snackBars->textColor(), m_root->scope->get<AppTheme>()->colors().onTertiaryContainer);
    }

    QQuickItem *current = m_root->currentPage();
    // Both sides are compared as strings. Rows that stay on the login page have an empty map and
    // skip the loop.
    for (auto it = pageProperties.cbegin(); it != pageProperties.cend(); ++it)
        QCOMPARE(current->property(qPrintable(it.key())).toString(), it.value().toString());

    if (page == QLatin1String("setPasswordScreen")) {
        // The forced change: no way back to the login page.
        QCOMPARE(current->property("title").toString(), QStringLiteral("Ganti Password"));
        QTest::keyClick(m_root->window, Qt::Key_Back);
        QTest::keyClick(m_root->window, Qt::Key_Escape);
        QCOMPARE(m_root->currentName(), page);
        QCOMPARE(m_root->depth(), 1);
    }
    if (page == QLatin1String("loginScreen")) {
        // The form keeps what was typed.
        QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), phone);
        QCOMPARE(m_root->item(QStringLiteral("passwordField"))->property("text").toString(), password);
    }
}

void TestLoginScreen::formIsDisabledOnlyWhileTheRequestRuns()
{
    // The checks up to the second wait for the button must run while this reply is outstanding,
    // which is why it is not sent at once. A 401 keeps the login page open, so the item pointers
    // taken below stay valid to the end.
    m_root->server->on("POST", QStringLiteral("/auth/login"),
                       LoopbackReply::json(401, envelope(401, QStringLiteral("Nomor WhatsApp atau kata sandi salah.")),
                                           {}, 300));
    fill(QStringLiteral("081200000001"), QStringLiteral("salah"));
    QQuickItem *button = m_root->item(QStringLiteral("loginButton"));
    QVERIFY(m_root->click(QStringLiteral("loginButton")));

    QQuickItem *phone = m_root->item(QStringLiteral("phoneField"));
    QQuickItem *password = m_root->item(QStringLiteral("passwordField"));
    QTRY_VERIFY(!button->isEnabled());
    // Asks for inputActive rather than the enabled state: in Qt Quick a disabled item disables its
    // children too, and the eye button in the password field has to take a click further down.
    QVERIFY(!phone->property("inputActive").toBool());
    QVERIFY(!password->property("inputActive").toBool());
    QVERIFY(button->findChild<QQuickItem *>(QStringLiteral("busyIndicator"))->isVisible());
    // Typing goes nowhere meanwhile.
    phone->forceActiveFocus();
    // Keys go to the item with active focus. Had the field not been given it first, the unchanged
    // text would prove nothing.
    m_root->type(QStringLiteral("99"));
    QCOMPARE(phone->property("text").toString(), QStringLiteral("081200000001"));
    // The eye button and the links stay usable.
    QQuickItem *eye = password->findChild<QQuickItem *>(QStringLiteral("revealButton"));
    QVERIFY(password->property("hidden").toBool());
    // Aims at the eye found inside the password field; SignInRoot::click() would search the whole
    // page for that name.
    QTest::mouseClick(m_root->window, Qt::LeftButton, Qt::NoModifier,
                      eye->mapToScene(QPointF(eye->width() / 2, eye->height() / 2)).toPoint());
    QVERIFY(!password->property("hidden").toBool());
    QVERIFY(m_root->item(QStringLiteral("forgotPasswordButton"))->isEnabled());
    QVERIFY(m_root->item(QStringLiteral("registerButton"))->isEnabled());

    // Passes once the 401 has been handled; the form then has to be back in its first state.
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(phone->property("inputActive").toBool());
    QVERIFY(password->property("inputActive").toBool());
    QVERIFY(!button->findChild<QQuickItem *>(QStringLiteral("busyIndicator"))->isVisible());
}

void TestLoginScreen::resultArrivingAfterThePageClosedIsDropped()
{
    m_root->server->on("POST", QStringLiteral("/auth/login"),
                       LoopbackReply::json(200,
                                           envelope(200, QStringLiteral("Login berhasil"),
                                                    signInData(QStringLiteral("tok-9"), kMaria, kMariaPhone, false)),
                                           {}, 300));
    fill(QStringLiteral("081200000001"), QStringLiteral("member123"));
    QVERIFY(m_root->click(QStringLiteral("loginButton")));
    // The request must have reached the server before the page is closed, or the test would not
    // cover an answer that finds its page gone.
    QTRY_COMPARE(m_root->server->requestsTo(QStringLiteral("/auth/login")).size(), 1);

    // Replaces the whole stack. A page merely put on top would leave the login page open beneath
    // it.
    m_root->scope->get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/ForgotPasswordScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("forgotPasswordScreen")));
    // The session is still stored; nothing changes on screen.
    QTRY_COMPARE(m_root->store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-9"));
    // Leaves time for a late page change or message to show up before the screen is checked.
    QTest::qWait(100);
    QCOMPARE(m_root->currentName(), QStringLiteral("forgotPasswordScreen"));
    QCOMPARE(m_root->depth(), 1);
    QVERIFY(!m_root->snackBars()->showing());
}

void TestLoginScreen::linksOpenTheirPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::newRow("Lupa Password?") << "forgotPasswordButton" << "forgotPasswordScreen";
    QTest::newRow("Daftar Baru") << "registerButton" << "registerScreen";
}

void TestLoginScreen::linksOpenTheirPages()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    QVERIFY(m_root->click(button));
    QVERIFY(m_root->waitForPage(page));
    QCOMPARE(m_root->depth(), 2);
    // Searched on the page now on top, so this is the opened page's own back button. It can lead
    // to the login page because that stayed beneath, as the depth of 2 shows.
    QVERIFY(m_root->click(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

// The rows follow the order of the steps: method, look-up of a verified verification, sign-in
// request, and the resume look-up after a 401 or a 403. A step that ends the sign-in leaves the
// later ones out of the expected calls.
void TestLoginScreen::messageMethodSteps_data()
{
    QTest::addColumn<bool>("verifiedOpen");
    QTest::addColumn<bool>("resumable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("signInRequests");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");

    const QString phone = kMariaPhone;
    const QJsonObject wrong = envelope(401, QStringLiteral("Nomor WhatsApp atau kata sandi salah."));
    const QJsonObject unverified = envelope(403, QStringLiteral("Nomor WhatsApp belum diverifikasi."), QJsonValue(),
                                            QStringLiteral("PHONE_NOT_VERIFIED"));
    const QJsonObject unregistered = envelope(404, QStringLiteral("Nomor WhatsApp belum terdaftar."), QJsonValue(),
                                              QStringLiteral("PHONE_NOT_REGISTERED"));

    QTest::newRow("verified verification open: no sign-in")
            << true << false << 0 << QJsonObject() << QStringList { "method", "open " + phone } << 0 << "loginScreen"
            << QString();
    QTest::newRow("wrong password, verification resumed")
            << false << true << 401 << wrong << QStringList { "method", "open " + phone, "resume " + phone } << 1
            << "loginScreen" << QString();
    QTest::newRow("wrong password, nothing open")
            << false << false << 401 << wrong << QStringList { "method", "open " + phone, "resume " + phone } << 1
            << "loginScreen" << "Nomor WhatsApp atau kata sandi salah.";
    // The same error code leads to the OTP page with the service's message under the OTP method.
    // Here it leads to registration, with the number filled in and no message.
    QTest::newRow("not verified: registration with the number")
            << false << false << 403 << unverified << QStringList { "method", "open " + phone, "resume " + phone } << 1
            << "registerScreen" << QString();
    // The resume look-up would answer true here, so calling it by mistake could show in the
    // outcome as well as in the list of calls.
    QTest::newRow("not registered: no resume")
            << false << true << 404 << unregistered << QStringList { "method", "open " + phone } << 1
            << "registerScreen" << "Nomor WhatsApp belum terdaftar.";
}

void TestLoginScreen::messageMethodSteps()
{
    QFETCH(bool, verifiedOpen);
    QFETCH(bool, resumable);
    QFETCH(int, status);
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, calls);
    QFETCH(int, signInRequests);
    QFETCH(QString, page);
    QFETCH(QString, message);

    if (status)
        m_root->server->on("POST", QStringLiteral("/auth/login"), status, reply);
    MessageMethodLogin login;
    login.verifiedOpen = verifiedOpen;
    login.resumable = resumable;
    // Runs the event loop until the sign-in has finished, so the calls and the request count are
    // final below, and the local state object outlives the coroutine using it.
    QCoro::waitFor(login.signIn(QStringLiteral("081200000001"), QStringLiteral("member123")));

    QCOMPARE(login.calls, calls);
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/login")).size(), signInRequests);
    QVERIFY(m_root->waitForPage(page));
    if (page == QLatin1String("registerScreen")) {
        // The number is handed on only for an unverified account: PHONE_NOT_VERIFIED expects
        // 6281200000001 in the field, PHONE_NOT_REGISTERED an empty one.
        const bool withNumber = reply.value(QStringLiteral("meta"))[QStringLiteral("error_code")].toString()
                == QLatin1String("PHONE_NOT_VERIFIED");
        QCOMPARE(m_root->currentPage()->property("initialPhone").toString(), withNumber ? kMariaPhone : QString());
    }
    // Compared on all rows: where no message is expected, the bar's text must still be empty.
    QCOMPARE(m_root->snackBars()->text(), message);
}

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
