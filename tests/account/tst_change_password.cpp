#include "AccountRoot.h"

#include "core/theme/AppTheme.h"
#include "features/auth/presentation/screens/ChangePasswordScreenState.h"
#include "features/auth/presentation/screens/ProfileScreenState.h"
#include "features/auth/presentation/screens/VerificationOtpFlowScreenState.h"

#include <QRegularExpression>

namespace {

// The password demo user 1 has when a row starts. It serves as the right answer in the first step
// and as the password that must still hold after a refused change.
const QString kOldPassword = QStringLiteral("member123");

} // namespace

/// The password change and its forgotten-password road, as scenarios
/// against the stand-in service, from the profile page that awaits them.
class TestChangePassword : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void currentPasswordStep_data();
    void currentPasswordStep();
    void newPasswordStep_data();
    void newPasswordStep();
    void forgottenPasswordRoad_data();
    void forgottenPasswordRoad();
    void leavingTheCodePageKeepsTheStep();

private:
    void openFromProfile();
    // Searches the page on top, so it is of use only while the change page is that page.
    ChangePasswordScreenState *changing() const { return m_root->state<ChangePasswordScreenState>(); }
    // Asks the store directly instead of signing in. The user is dereferenced unchecked, which
    // relies on signInAs(1) having succeeded: it returns false for an unknown id.
    bool passwordIs(const QString &password) const
    {
        return m_root->standIn->store().checkPassword(*m_root->standIn->store().userById(1), password);
    }

    std::unique_ptr<AccountRoot> m_root;
};

void TestChangePassword::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The service starts with the root, before any sign-in, because signInAs() reads the user from
    // its store and creates the session there.
    m_root = std::make_unique<AccountRoot>();
}

void TestChangePassword::cleanup()
{
    // The root's destructor ends the QML engine before the service, so no page is left running
    // when the service goes.
    m_root.reset();
}

void TestChangePassword::openFromProfile()
{
    QVERIFY(m_root->signInAs(1));
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    // press() does not wait and fails on a disabled control, so the page has to be idle first.
    QTRY_VERIFY_WITH_TIMEOUT(m_root->state<ProfileScreenState>() && !m_root->state<ProfileScreenState>()->busy(), AccountRoot::waitMs);
    QVERIFY(m_root->press(QStringLiteral("changePasswordButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("changePasswordScreen")));
    // The number comes from the stored session of demo user 1. The code page opened from here must
    // show the same one.
    QCOMPARE(changing()->phone(), QStringLiteral("6281200000001"));
}

void TestChangePassword::currentPasswordStep_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("verified");

    QTest::newRow("empty: nothing sent") << "" << "Silakan masukkan password saat ini." << false;
    QTest::newRow("wrong: the service's 422 text") << "member12" << "Password saat ini salah." << false;
    // The password is not trimmed: with the leading blank it has 10 characters instead of 9 and
    // counts as wrong.
    QTest::newRow("blanks count") << " member123" << "Password saat ini salah." << false;
    // No notice is expected on success; the page just moves on to the new password.
    QTest::newRow("right: on to the new password") << kOldPassword << "" << true;
}

void TestChangePassword::currentPasswordStep()
{
    QFETCH(QString, current);
    QFETCH(QString, notice);
    QFETCH(bool, verified);

    openFromProfile();
    // edit() also covers the empty row: it clears the field, types nothing and finds the text
    // equal to "".
    QVERIFY(m_root->edit(QStringLiteral("currentPasswordField"), current));
    QVERIFY(m_root->press(QStringLiteral("verifyPasswordButton")));
    if (verified) {
        // Success gives no notice to wait for, so the state's own flag is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(changing()->verified(), AccountRoot::waitMs);
        QVERIFY(m_root->item(QStringLiteral("newPasswordField"))->isVisible());
        QVERIFY(m_root->snackBars()->text().isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), notice, AccountRoot::waitMs);
        QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->colors().error);
        QVERIFY(!changing()->verified());
        // A refused password stays in the field, blanks included.
        QCOMPARE(m_root->item(QStringLiteral("currentPasswordField"))->property("text").toString(), current);
    }
    // Not awaited: busy must already be down once the outcome shows.
    QVERIFY(!changing()->busy());
}

void TestChangePassword::newPasswordStep_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("changed");

    // Both rules are broken here, 5 characters and two different texts; the length has to be
    // reported first.
    QTest::newRow("5 characters, even with a mismatch")
            << "abcde" << "xyz" << "Password minimal harus 6 karakter." << false;
    QTest::newRow("trailing blank is a mismatch")
            << "rahasia1" << "rahasia1 " << "Password dan konfirmasi password tidak cocok." << false;
    QTest::newRow("letter case is a mismatch")
            << "rahasia1" << "Rahasia1" << "Password dan konfirmasi password tidak cocok." << false;
    // Nine characters, typed the same twice, pass both rules above, so this refusal has to come
    // from the service.
    QTest::newRow("the service refuses the old one (422)")
            << kOldPassword << kOldPassword << "Password baru harus berbeda dari password lama." << false;
    // Six characters are just enough for the minimum of six.
    QTest::newRow("6 equal characters are sent") << "abcdef" << "abcdef" << "Password berhasil diubah." << true;
}

void TestChangePassword::newPasswordStep()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, notice);
    QFETCH(bool, changed);

    openFromProfile();
    QVERIFY(m_root->edit(QStringLiteral("currentPasswordField"), kOldPassword));
    QVERIFY(m_root->press(QStringLiteral("verifyPasswordButton")));
    // The fields for the new password are used only after this; edit() fails on a field that is
    // not shown.
    QTRY_VERIFY_WITH_TIMEOUT(changing()->verified(), AccountRoot::waitMs);

    QVERIFY(m_root->edit(QStringLiteral("newPasswordField"), password));
    QVERIFY(m_root->edit(QStringLiteral("confirmationField"), confirmation));
    QVERIFY(m_root->press(QStringLiteral("saveNewPasswordButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), notice, AccountRoot::waitMs);
    if (changed) {
        // Closed with true: the profile awaited it and is on top again.
        QVERIFY(m_root->waitForPage(QStringLiteral("profileScreen")));
        QVERIFY(passwordIs(password));
    } else {
        QCOMPARE(m_root->currentName(), QStringLiteral("changePasswordScreen"));
        // A refused new password must not send the user back to the first step.
        QVERIFY(changing()->verified());
        QVERIFY(passwordIs(kOldPassword));
    }
}

void TestChangePassword::forgottenPasswordRoad_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("changed");

    // The constructor of AccountRoot fixes this code in the service's store, so the test can type
    // it without receiving a message.
    const QString right = QString::fromLatin1(AccountRoot::otpCode);
    QTest::newRow("short password") << right << "abc12" << "Password minimal harus 6 karakter." << false;
    // "1111" is not the fixed "4321", yet the flow still reaches the new password; the error
    // appears only when that is saved.
    QTest::newRow("wrong code, judged with the change") << "1111" << "rahasia1" << "Kode OTP salah." << false;
    QTest::newRow("right code") << right << "rahasia1" << "Password berhasil diubah." << true;
}

void TestChangePassword::forgottenPasswordRoad()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, notice);
    QFETCH(bool, changed);

    openFromProfile();
    QVERIFY(m_root->press(QStringLiteral("forgotPasswordButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("verificationOtpFlowScreen")));
    // Kept for the whole test, but read after saving only in the refused case: on success the page
    // closes and may take its state along.
    auto *flow = m_root->state<VerificationOtpFlowScreenState>();
    QCOMPARE(flow->purpose(), QStringLiteral("passwordReset"));
    QCOMPARE(flow->phone(), QStringLiteral("6281200000001"));

    QVERIFY(m_root->press(QStringLiteral("sendOtpButton")));
    // Step 1 takes the code and step 2 the new password.
    QTRY_COMPARE_WITH_TIMEOUT(flow->step(), 1, AccountRoot::waitMs);
    // A complete code moves on without a request.
    m_root->item(QStringLiteral("otpCodeInput"))->forceActiveFocus();
    m_root->type(code);
    QTRY_COMPARE_WITH_TIMEOUT(flow->step(), 2, AccountRoot::waitMs);
    // Drops any earlier notice, so the comparison after saving cannot match an old text.
    m_root->snackBars()->clear();

    QVERIFY(m_root->edit(QStringLiteral("newPasswordField"), password));
    QVERIFY(m_root->edit(QStringLiteral("confirmationField"), password));
    QVERIFY(m_root->press(QStringLiteral("saveNewPasswordButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), notice, AccountRoot::waitMs);
    if (changed) {
        // Both pages close with true, back to the profile.
        QVERIFY(m_root->waitForPage(QStringLiteral("profileScreen")));
        QVERIFY(passwordIs(password));
    } else {
        QCOMPARE(m_root->currentName(), QStringLiteral("verificationOtpFlowScreen"));
        // Even a wrong code leaves the user on the new password step, with nothing changed in the
        // service.
        QCOMPARE(flow->step(), 2);
        QVERIFY(passwordIs(kOldPassword));
    }
}

void TestChangePassword::leavingTheCodePageKeepsTheStep()
{
    openFromProfile();
    QVERIFY(m_root->press(QStringLiteral("forgotPasswordButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("verificationOtpFlowScreen")));
    QVERIFY(m_root->press(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("changePasswordScreen")));
    // Coming back without a change must not count as proof of the current password, so the new
    // password stays locked.
    QVERIFY(!changing()->verified());
}

QTEST_MAIN(TestChangePassword)
#include "tst_change_password.moc"
