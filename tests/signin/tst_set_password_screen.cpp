/*
 * Checks the set-password page on its two roads, which its properties decide: with a token alone
 * it ends on the login page, and with a `name` as well, even an empty one, it is the forced change
 * that ends on the dashboard. init() scripts a successful save, builds the root and waits for the
 * login page. open() then pushes the page over it, and fill() sets both entries before a test
 * clicks the save button. The requests recorded by the loopback server show whether something was
 * sent and what it held.
 */
#include "SignInRoot.h"

#include "core/theme/AppTheme.h"

#include <QRegularExpression>

namespace {

// Given to the page as a property; the save request is expected to carry it as "Bearer tok-fresh".
const QString kToken = QStringLiteral("tok-fresh");

QUrl setPasswordPage()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/SetPasswordScreen.qml"));
}

} // namespace

/// The set-password page on both roads: the checks before anything is
/// sent, where each road ends, and the forced change that cannot be left.
class TestSetPasswordScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void checksBeforeSending_data();
    void checksBeforeSending();
    void otpRoadEndsOnTheLoginPage();
    void otpRoadCanGoBack();
    void forcedChangeEndsOnTheDashboard_data();
    void forcedChangeEndsOnTheDashboard();
    void refusedSaveKeepsTheFields();

private:
    void open(const QVariantMap &properties);
    void fill(const QString &password, const QString &confirmation);

    // One root per test or data row, with its window, server and scope; pointers taken from it end
    // with cleanup().
    std::unique_ptr<SignInRoot> m_root;
};

// The window is built here already, so a test can touch the login page before it opens the
// password page, as otpRoadEndsOnTheLoginPage() does.
void TestSetPasswordScreen::init()
{
    // Makes a warning with any text fail the running test. It has to be set anew for each test,
    // since QtTest drops the pattern at the end.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<SignInRoot>();
    // The data is null, so a name or phone shown after the save cannot come from this answer.
    m_root->server->on("POST", QStringLiteral("/auth/password/set"), 200,
                       envelope(200, QStringLiteral("Password berhasil disimpan."), QJsonValue(QJsonValue::Null)));
    QVERIFY(m_root->build());
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
}

void TestSetPasswordScreen::cleanup()
{
    m_root.reset();
}

/// Pushes the page over the login page, so that a page that lets itself be
/// left would show it. (The forced change normally stands alone.)
void TestSetPasswordScreen::open(const QVariantMap &properties)
{
    m_root->scope->get<AppNavigator>()->push(setPasswordPage(), properties);
    QVERIFY(m_root->waitForPage(QStringLiteral("setPasswordScreen")));
    // The login page and this one. The back key tests need a page below, or staying would prove
    // nothing.
    QCOMPARE(m_root->depth(), 2);
}

// Sets the texts as properties instead of typing them, so the focus does not matter and blanks
// arrive as given. A click on the save button has to follow.
void TestSetPasswordScreen::fill(const QString &password, const QString &confirmation)
{
    m_root->item(QStringLiteral("newPasswordField"))->setProperty("text", password);
    m_root->item(QStringLiteral("confirmationField"))->setProperty("text", confirmation);
}

// The rows lie on both sides of the 6-character limit. The expected message also tells the test
// whether its row is an accepted one.
void TestSetPasswordScreen::checksBeforeSending_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    // The entries are equal, so only the length can be the reason for the refusal.
    QTest::newRow("5 characters") << "abcde" << "abcde" << "Password minimal harus 6 karakter.";
    // Both entries have 6 characters, so only the comparison can refuse them.
    QTest::newRow("entries differ") << "abcdef" << "abcdeg" << "Password dan konfirmasi password tidak cocok.";
    QTest::newRow("6 equal characters") << "abcdef" << "abcdef" << "Password baru berhasil disimpan. Silakan masuk.";
    // Six spaces pass, so the entries are not trimmed before they are counted.
    QTest::newRow("blanks count") << "      " << "      " << "Password baru berhasil disimpan. Silakan masuk.";
}

void TestSetPasswordScreen::checksBeforeSending()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);

    open({ { QStringLiteral("token"), kToken } });
    fill(password, confirmation);
    QVERIFY(m_root->click(QStringLiteral("savePasswordButton")));
    // A refusal by the page needs no reply, while the success message comes only after one; the
    // retrying check serves both.
    QTRY_COMPARE(m_root->snackBars()->text(), message);

    // Both success messages begin with these words, while the refusals go on with "minimal" and
    // "dan". The message of a new row has to keep to this split.
    const bool accepted = message.startsWith(QLatin1String("Password baru"));
    // Read after the message has appeared, when the request of an accepted row has already been
    // answered.
    const QList<RecordedRequest> sent = m_root->server->requestsTo(QStringLiteral("/auth/password/set"));
    QCOMPARE(sent.size(), accepted ? 1 : 0);
    QCOMPARE(m_root->snackBars()->backgroundColor(),
             accepted ? m_root->scope->get<AppTheme>()->successColor() : m_root->scope->get<AppTheme>()->colors().error);
    // For a refused row `sent` is empty, and first() must not be called on an empty list.
    if (accepted) {
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(sent.first().jsonKeys(), QStringList({ "password", "password_confirmation" }));
        QCOMPARE(sent.first().json()[QStringLiteral("password")].toString(), password);
        // Both entries travel as typed; for the row of blanks that is six spaces each.
        QCOMPARE(sent.first().json()[QStringLiteral("password_confirmation")].toString(), confirmation);
    } else {
        QCOMPARE(m_root->currentName(), QStringLiteral("setPasswordScreen"));
    }
}

// Follows the road after an OTP to its end and shows that the login page there is a new one, not
// the one that lay below.
void TestSetPasswordScreen::otpRoadEndsOnTheLoginPage()
{
    // Marks the old login page. Were that page shown again, this text would still be in its field,
    // though the page name would be the same.
    m_root->item(QStringLiteral("phoneField"))->setProperty("text", QStringLiteral("0812 typed before"));
    open({ { QStringLiteral("token"), kToken } });
    QCOMPARE(m_root->currentPage()->property("title").toString(), QStringLiteral("Tentukan Password"));
    QCOMPARE(m_root->item(QStringLiteral("setPasswordExplanation"))->property("text").toString(),
             QStringLiteral("Gunakan password yang kuat dan mudah diingat untuk mengamankan akun Anda."));

    fill(QStringLiteral("rahasia1"), QStringLiteral("rahasia1"));
    QVERIFY(m_root->click(QStringLiteral("savePasswordButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    // Every earlier page is gone; the login form is a fresh one.
    QCOMPARE(m_root->depth(), 1);
    QCOMPARE(m_root->item(QStringLiteral("phoneField"))->property("text").toString(), QString());
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Password baru berhasil disimpan. Silakan masuk."));
}

// Counterpart to the forced change: here the back button is visible and the back key leaves the
// page.
void TestSetPasswordScreen::otpRoadCanGoBack()
{
    open({ { QStringLiteral("token"), kToken } });
    QVERIFY(m_root->item(QStringLiteral("backButton"))->isVisible());
    QTest::keyClick(m_root->window, Qt::Key_Back);
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    QCOMPARE(m_root->depth(), 1);
}

void TestSetPasswordScreen::forcedChangeEndsOnTheDashboard_data()
{
    // The properties go to the page as they are, so a row can also leave a key out, which differs
    // from giving it an empty value.
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::newRow("name and phone")
            << QVariantMap { { "token", kToken }, { "name", "Lukas Hutapea" }, { "phone", "6281200000005" } }
            << "Lukas Hutapea" << "6281200000005";
    // An empty name still counts as given and is enough for the forced road. Without a phone the
    // dashboard is expected to get an empty one.
    QTest::newRow("empty name, no phone") << QVariantMap { { "token", kToken }, { "name", QString() } } << QString()
                                          << QString();
}

// Tries to leave the page first and saves afterwards. The name and phone given to this page must
// reach the dashboard, since the save answer holds neither.
void TestSetPasswordScreen::forcedChangeEndsOnTheDashboard()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QString, name);
    QFETCH(QString, phone);

    open(properties);
    QQuickItem *page = m_root->currentPage();
    QCOMPARE(page->property("title").toString(), QStringLiteral("Ganti Password"));
    QCOMPARE(m_root->item(QStringLiteral("setPasswordExplanation"))->property("text").toString(),
             QStringLiteral("Anda masuk dengan password sementara dari admin. Buat password baru sebelum melanjutkan."));
    // The button is still found as an item; it is only hidden.
    QVERIFY(!m_root->item(QStringLiteral("backButton"))->isVisible());

    // Neither the back key nor Escape leaves the page.
    QTest::keyClick(m_root->window, Qt::Key_Back);
    QTest::keyClick(m_root->window, Qt::Key_Escape);
    // There is no change to wait for when nothing should happen, so a wrongly started move gets 50
    // ms to show itself.
    QTest::qWait(50);
    QCOMPARE(m_root->currentName(), QStringLiteral("setPasswordScreen"));
    QCOMPARE(m_root->depth(), 2);

    fill(QStringLiteral("rahasia1"), QStringLiteral("rahasia1"));
    QVERIFY(m_root->click(QStringLiteral("savePasswordButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
    // The login page is gone as well as the password page, so the back key at the end has nothing
    // to return to.
    QCOMPARE(m_root->depth(), 1);
    QCOMPARE(m_root->currentPage()->property("name").toString(), name);
    QCOMPARE(m_root->currentPage()->property("phone").toString(), phone);
    // The label gets time to catch up with the page property checked above.
    QTRY_COMPARE(m_root->item(QStringLiteral("dashboardUserName"))->property("text").toString(), name);
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Password berhasil diganti."));
    QTest::keyClick(m_root->window, Qt::Key_Back);
    QCOMPARE(m_root->currentName(), QStringLiteral("dashboardScreen"));
}

// The entries are equal and 6 characters long, so they pass the page's own checks and the refusal
// comes from the server.
void TestSetPasswordScreen::refusedSaveKeepsTheFields()
{
    // Takes the place of the successful answer from init().
    m_root->server->on("POST", QStringLiteral("/auth/password/set"), 422,
                       envelope(422, QStringLiteral("Password terlalu umum."), QJsonValue(),
                                QStringLiteral("VALIDATION_ERROR")));
    open({ { QStringLiteral("token"), kToken } });
    fill(QStringLiteral("123456"), QStringLiteral("123456"));
    QVERIFY(m_root->click(QStringLiteral("savePasswordButton")));
    QTRY_COMPARE(m_root->snackBars()->text(), QStringLiteral("Password terlalu umum."));
    QCOMPARE(m_root->currentName(), QStringLiteral("setPasswordScreen"));
    // Both fields keep their text, so the user can change it and save again.
    QCOMPARE(m_root->item(QStringLiteral("newPasswordField"))->property("text").toString(), QStringLiteral("123456"));
    QCOMPARE(m_root->item(QStringLiteral("confirmationField"))->property("text").toString(), QStringLiteral("123456"));
}

QTEST_MAIN(TestSetPasswordScreen)
#include "tst_set_password_screen.moc"
