/*
 * Drives the account deletion on the profile page against the scripted loopback server, so each
 * scenario decides for itself how the service answers the DELETE request. A scenario calls
 * openProfile(), scripts that answer, sends the dialog off with confirmWith() and then looks at
 * what is left: the notice, the page on top, the stored session and the requests the server
 * received. The helpers work on the root that openProfile() builds, so it has to run first. The
 * spelling of the confirmation word is checked apart, through a static function that needs no
 * window.
 */
#include "AccountRoot.h"

#include "core/theme/AppTheme.h"
#include "features/auth/presentation/screens/ProfileScreenState.h"

#include <QRegularExpression>

namespace {

// Used both to script the answer and to count the requests. The two must agree, or a count of 0
// would pass without proving anything.
const QString kAccount = QStringLiteral("/user/account");

} // namespace

/// The account deletion: the two-step dialog, a refusal that keeps the
/// session, a deletion that ends it on the login page, and no claim of a
/// deletion when no session is stored.
class TestAccountDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void confirmationWord_data();
    void confirmationWord();
    void refusalKeepsTheSession_data();
    void refusalKeepsTheSession();
    void deletionEndsOnTheLoginPage();
    void withoutASessionNothingIsClaimed();

private:
    void openProfile();
    /// Goes through the dialog: the word, "Lanjut", the password, "Hapus Akun".
    void confirmWith(const QString &password);
    // Looked up again at each call, because the page can be replaced along with its dialog. A page
    // must be on top; the result is null if it has no such child.
    QObject *dialog() const
    {
        return m_root->currentPage()->findChild<QObject *>(QStringLiteral("deleteAccountDialog"));
    }
    // Goes by QObject parentage and ignores visibility, unlike AccountRoot::shown().
    QQuickItem *dialogItem(const QString &name) const
    {
        return dialog()->findChild<QQuickItem *>(name);
    }

    std::unique_ptr<AccountRoot> m_root;
};

void TestAccountDeletion::init()
{
    // The pattern matches every message, so any warning fails the test, even one that no
    // comparison looks for.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestAccountDeletion::cleanup()
{
    // The root is still null after confirmationWord(), which builds none; reset() accepts that.
    m_root.reset();
}

void TestAccountDeletion::openProfile()
{
    m_root = std::make_unique<AccountRoot>(AccountRoot::Service::Scripted);
    m_root->server->on("POST", QStringLiteral("/devices/logout"), 200, envelope(200, QStringLiteral("OK")));
    m_root->server->on("POST", QStringLiteral("/auth/logout"), 200, envelope(200, QStringLiteral("OK")));
    QVERIFY(m_root->signInAs(1));
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    // The state may still be null, hence the first half of the condition. Busy has to be down
    // before a scenario starts, because the scenarios read the same flag to learn that the
    // deletion has ended.
    QTRY_VERIFY_WITH_TIMEOUT(m_root->state<ProfileScreenState>() && !m_root->state<ProfileScreenState>()->busy(), AccountRoot::waitMs);
}

void TestAccountDeletion::confirmWith(const QString &password)
{
    QVERIFY(m_root->press(QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog()->property("opened").toBool(), AccountRoot::waitMs);
    QQuickItem *next = dialogItem(QStringLiteral("deleteNextButton"));
    QVERIFY(!next->isEnabled());
    dialogItem(QStringLiteral("deleteWordField"))->forceActiveFocus();
    // Small letters and a trailing blank are enough to enable the button; the request still
    // carries "HAPUS", as refusalKeepsTheSession() checks.
    m_root->type(QStringLiteral("hapus "));
    QVERIFY(next->isEnabled());
    // Emits the signal by name, which runs its handlers even on a disabled button. That is why
    // isEnabled() is checked first.
    QMetaObject::invokeMethod(next, "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(dialog()->property("passwordStep").toBool(), AccountRoot::waitMs);

    QQuickItem *confirm = dialogItem(QStringLiteral("deleteConfirmButton"));
    QVERIFY(!confirm->isEnabled());
    dialogItem(QStringLiteral("deletePasswordField"))->forceActiveFocus();
    m_root->type(password);
    QVERIFY(confirm->isEnabled());
    // The page may be gone with its dialog as soon as the deletion ends.
    const QPointer<QObject> shown = dialog();
    QMetaObject::invokeMethod(confirm, "clicked");
    // The QPointer turns null if the dialog is destroyed, so the wait ends whether it was closed
    // or deleted. This does not tell whether the answer has been handled; the callers wait for
    // that themselves.
    QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->property("visible").toBool(), AccountRoot::waitMs);
}

void TestAccountDeletion::confirmationWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("small letters") << "hapus" << true;
    QTest::newRow("blanks around") << " HAPUS " << true;
    QTest::newRow("mixed case") << "HaPuS" << true;
    // The word must match as a whole: case and outer blanks are ignored, but four or six letters
    // are refused.
    QTest::newRow("a letter missing") << "HAPU" << false;
    QTest::newRow("a letter more") << "HAPUSS" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAccountDeletion::confirmationWord()
{
    QFETCH(QString, word);
    QFETCH(bool, accepted);
    QCOMPARE(ProfileScreenState::confirmationWordOk(word), accepted);
}

void TestAccountDeletion::refusalKeepsTheSession_data()
{
    QTest::addColumn<int>("status");
    // Both refusals must look the same to the user, whatever the status.
    QTest::newRow("forbidden") << 403;
    QTest::newRow("wrong password") << 422;
}

void TestAccountDeletion::refusalKeepsTheSession()
{
    QFETCH(int, status);
    openProfile();
    m_root->server->on("DELETE", kAccount, status, envelope(status, QStringLiteral("Ditolak.")));
    // Taken after the sign-in, so the later comparison covers every stored entry and not just the
    // token.
    const QMap<QString, QString> stored = m_root->store->entries();

    // Two blanks are a valid password here: they enable the button and must reach the service
    // untrimmed, unlike the confirmation word.
    confirmWith(QStringLiteral("  "));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->server->requestsTo(kAccount).size(), 1, AccountRoot::waitMs);
    const QJsonObject sent = m_root->server->requestsTo(kAccount).first().json().toObject();
    QCOMPARE(sent.value(QStringLiteral("password")).toString(), QStringLiteral("  "));
    QCOMPARE(sent.value(QStringLiteral("confirmation")).toString(), QStringLiteral("HAPUS"));

    QTRY_VERIFY_WITH_TIMEOUT(!m_root->state<ProfileScreenState>()->busy(), AccountRoot::waitMs);
    // The app's own text is shown, not the "Ditolak." of the scripted answer.
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Gagal menghapus akun."));
    QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->colors().error);
    QCOMPARE(m_root->currentName(), QStringLiteral("profileScreen"));
    QCOMPARE(m_root->store->entries(), stored);
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/logout")).size(), 0);
}

void TestAccountDeletion::deletionEndsOnTheLoginPage()
{
    openProfile();
    m_root->server->on("DELETE", kAccount, 200, envelope(200, QStringLiteral("Akun berhasil dihapus.")));

    confirmWith(QStringLiteral("member123"));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Akun Anda telah dihapus."), AccountRoot::waitMs);
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    QVERIFY(!m_root->store->contains(QLatin1String(AuthTokenStorage::keyToken)));
    // A successful deletion still goes through the logout, exactly once; a refused one sends none.
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/logout")).size(), 1);
    // No way back: the login page is the only page.
    QCOMPARE(m_root->depth(), 1);
    m_root->scope->get<AppNavigator>()->pop();
    QCOMPARE(m_root->depth(), 1);
    QCOMPARE(m_root->currentName(), QStringLiteral("loginScreen"));
}

void TestAccountDeletion::withoutASessionNothingIsClaimed()
{
    openProfile();
    // Success is scripted although no request is expected: if one were sent, the app would
    // announce the deletion and the checks below would fail.
    m_root->server->on("DELETE", kAccount, 200, envelope(200, QStringLiteral("Akun berhasil dihapus.")));
    // The session went away from the storage while the page was shown.
    m_root->store->clearEntries();

    confirmWith(QStringLiteral("member123"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_root->state<ProfileScreenState>()->busy(), AccountRoot::waitMs);
    QVERIFY(m_root->snackBars()->text() != QLatin1String("Akun Anda telah dihapus."));
    QCOMPARE(m_root->snackBars()->backgroundColor(), m_root->scope->get<AppTheme>()->colors().error);
    // The missing session has to be noticed before anything is sent.
    QCOMPARE(m_root->server->requestsTo(kAccount).size(), 0);
    QCOMPARE(m_root->currentName(), QStringLiteral("profileScreen"));
}

QTEST_MAIN(TestAccountDeletion)
#include "tst_account_deletion.moc"
