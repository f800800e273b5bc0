/*
 * Checks what happens when an invited user accepts or declines, from the request that is sent to
 * the message that is shown. One test works the real screen in an AccountRoot; the others use the
 * state object alone, which open() creates inside a MemberTestScope. That scope collects requests
 * and messages and gives access to the stored groups, or to a scripted server when the tests need
 * replies of their own choosing. Answers run as coroutines, so a test either waits for the task
 * through run() or for the answered signal.
 */
#include "AccountRoot.h"
#include "MemberTestScope.h"

#include "core/network/ApiClientProvider.h"
#include "features/group/presentation/invitations/InvitationDetailBlankScreenState.h"

#include <QJsonArray>

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMs = 15000;
// Demo data: Lukas (5) is invited into group 1 ("Grup Baca Matius"), whose
// member Maria (1) is not the one invited.
constexpr int kMaria = 1;
constexpr int kLukas = 5;
const QString kLukasInvitation = QStringLiteral("1-5");
// Only the beginning of the message; the cause follows after the colon, so it is compared with
// startsWith(). The word in front is the kind of message as the test scope records it, next to
// "ok" and "plain".
const QString kNetworkError = QStringLiteral("error: Terjadi kesalahan jaringan: ");

/// The "data" list of the signed-in user's pending invitations.
QJsonArray pendingInvitations()
{
    QJsonArray list;
    bool done = false;
    // The coroutine reaches the locals through this lambda object, so the lambda has to stay alive
    // while the coroutine is suspended. A temporary called on the spot would be gone by the first
    // co_await.
    auto run = [&]() -> QCoro::Task<> {
        // The shared client belongs to whatever scope is active, so open() has to come before this
        // function is called.
        const HttpClient &client = ApiClientProvider::shared();
        auto listing = client.get(QStringLiteral("/groups/invitations/pending"));
        const HttpResult result = co_await listing;
        // An error, another status or a missing "data" array gives an empty list. The caller
        // therefore checks for one entry before the answer, which shows that the call itself
        // works.
        if (!result.isError() && result.reply().status == 200)
            list = result.reply().json.toObject().value(QLatin1String("data")).toArray();
        // Set after a failure as well, so the wait below ends early instead of running to its
        // limit.
        done = true;
    };
    // The task starts at once and goes on whenever the event loop inside qWaitFor() delivers the
    // reply. It is kept in a variable so that it lives through the wait.
    auto task = run();
    QTest::qWaitFor([&done] { return done; }, kWaitMs);
    return list;
}

} // namespace

/// Answering an invitation: accepting, declining with a reason, the
/// service's refusals as the screen shows them, and replies that arrive
/// after the screen closed.
class TestInvitationAnswer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pendingListOffersTheInvitationUntilAnswered();
    void acceptingJoinsTheGroup();
    void rejectingSendsTheTrimmedReason();
    void blankReasonIsNotSent_data();
    void blankReasonIsNotSent();
    void refusals_data();
    void refusals();
    void onlyTheInvitedUserAnswers();
    void lateRepliesAfterCloseDoNothing_data();
    void lateRepliesAfterCloseDoNothing();
    void screenFromTheKeyboard();

private:
    InvitationDetailBlankScreenState *open(int userId, const QString &inviteId);
    // Takes the task by value and so owns it for the whole wait; a task held in a variable has to
    // be moved in. False means it did not finish in time, not that the answer was refused.
    bool run(QCoro::Task<> task) { return QTest::qWaitFor([&task] { return task.isReady(); }, kWaitMs); }

    std::unique_ptr<MemberTestScope> m_scope;
    std::unique_ptr<InvitationDetailBlankScreenState> m_state;
};

void TestInvitationAnswer::init()
{
    // A warning of any text fails the test. It is repeated for each test because Qt drops the
    // pattern when a test function ends.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestInvitationAnswer::cleanup()
{
    // The state goes first, because it was built on the services of the scope and must not outlive
    // them.
    m_state.reset();
    m_scope.reset();
}

InvitationDetailBlankScreenState *TestInvitationAnswer::open(int userId, const QString &inviteId)
{
    // The scope must exist before the state, so that the state finds its client and messages.
    // Tests that pass user 0 script the replies on the scope's loopback server and do not read the
    // demo groups.
    m_scope = std::make_unique<MemberTestScope>(userId);
    m_state = std::make_unique<InvitationDetailBlankScreenState>();
    m_state->setInviteId(inviteId);
    m_state->setGroupId(QStringLiteral("1"));
    return m_state.get();
}

void TestInvitationAnswer::pendingListOffersTheInvitationUntilAnswered()
{
    InvitationDetailBlankScreenState *state = open(kLukas, kLukasInvitation);
    const QJsonArray before = pendingInvitations();
    // The entry is there before the answer and gone after it, so the empty list at the end is the
    // result of accepting and not of a user without invitations.
    QCOMPARE(before.size(), 1);
    const QJsonObject entry = before.first().toObject();
    QCOMPARE(entry.value(QLatin1String("invite_id")).toString(), kLukasInvitation);
    QCOMPARE(entry.value(QLatin1String("group_id")).toInt(), 1);
    QCOMPARE(entry.value(QLatin1String("group_name")).toString(), QStringLiteral("Grup Baca Matius"));
    QCOMPARE(entry.value(QLatin1String("invited_by_name")).toString(), QStringLiteral("Ruth Wijaya"));

    QVERIFY(run(state->accept()));
    QVERIFY(pendingInvitations().isEmpty());
}

void TestInvitationAnswer::acceptingJoinsTheGroup()
{
    InvitationDetailBlankScreenState *state = open(kLukas, kLukasInvitation);
    QSignalSpy answered(state, &InvitationDetailBlankScreenState::answered);
    // The task runs up to its first wait before it returns, so busy() is already true on the next
    // line while the reply is still outstanding. That is why it is held here and not passed
    // straight to run().
    auto accepting = state->accept();
    QVERIFY(state->busy());
    QVERIFY(run(std::move(accepting)));
    // Exactly one request, and without a body: the recorded text ends after the path, unlike that
    // of a rejection.
    QCOMPARE(m_scope->requests, QStringList { "POST /invitations/1-5/accept" });
    QCOMPARE(answered.count(), 1);
    QVERIFY(!state->busy());
    // The message is waited for separately, as it may be recorded a little later than the end of
    // the task.
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "ok: Berhasil bergabung dengan grup!" }, kWaitMs);
    const std::optional<DemoGroups::Group> group = m_scope->standIn->store().groups().group(1);
    // Joining has two sides in the store: the user is added to the members and the invitation
    // disappears. Either one alone would leave the group inconsistent.
    QVERIFY(group->members.contains(kLukas));
    QVERIFY(!group->isInvited(kLukas));
}

void TestInvitationAnswer::rejectingSendsTheTrimmedReason()
{
    InvitationDetailBlankScreenState *state = open(kLukas, kLukasInvitation);
    QSignalSpy answered(state, &InvitationDetailBlankScreenState::answered);
    state->setReason(QStringLiteral("  sibuk  "));
    // Returns true when the rejection is on its way, but hands out no task, so the test has to
    // wait for the signal instead of using run().
    QVERIFY(state->submitRejection());
    QVERIFY(state->busy());
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() == 1, kWaitMs);
    // The typed text "  sibuk  " reaches the service as "sibuk": the spaces at both ends are cut
    // before the body is built.
    QCOMPARE(m_scope->requests, QStringList { R"(POST /invitations/1-5/reject {"reason":"sibuk"})" });
    QVERIFY(!state->busy());
    // A rejection is confirmed with a neutral message, where joining gives one of the "ok" kind.
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "plain: Undangan berhasil ditolak." }, kWaitMs);
    const std::optional<DemoGroups::Group> group = m_scope->standIn->store().groups().group(1);
    QVERIFY(!group->isInvited(kLukas));
    QVERIFY(!group->members.contains(kLukas));

    // The next rejection starts with an empty field.
    state->prepareRejection();
    // Without this step the old reason would still stand in the field when the dialog opens again.
    QCOMPARE(state->reason(), QString());
}

void TestInvitationAnswer::blankReasonIsNotSent_data()
{
    QTest::addColumn<QString>("reason");

    // Three kinds of blank: nothing at all, spaces only, and other white space, so a check for an
    // empty string or for spaces alone would not be enough.
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "    ";
    QTest::newRow("line breaks and tabs") << "\n\t \n";
}

void TestInvitationAnswer::blankReasonIsNotSent()
{
    QFETCH(QString, reason);

    InvitationDetailBlankScreenState *state = open(kLukas, kLukasInvitation);
    state->setReason(reason);
    // The reason is judged before anything is sent: the call reports false, the state never
    // becomes busy and the user is told what is missing.
    QVERIFY(!state->submitRejection());
    QVERIFY(!state->busy());
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "error: Harap masukkan alasan penolakan." }, kWaitMs);
    QVERIFY(m_scope->requests.isEmpty());
    QVERIFY(m_scope->standIn->store().groups().group(1)->isInvited(kLukas));
}

void TestInvitationAnswer::refusals_data()
{
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    // The service's wording is read from "message" inside "meta"; the rows below show what is
    // displayed when it is there, missing or not to be used.
    const QByteArray worded = R"({"meta":{"status":403,"message":"Undangan sudah kedaluwarsa."}})";
    QTest::newRow("accept, 403 with a message") << true << 403 << worded << "error: Undangan sudah kedaluwarsa.";
    QTest::newRow("reject, 403 with a message") << false << 403 << worded << "error: Undangan sudah kedaluwarsa.";
    QTest::newRow("accept, 201 is no success") << true << 201 << QByteArray(R"({"meta":{"message":"Dibuat."}})")
                                               << "error: Dibuat.";
    // A "message" at the top level does not count, so the screen falls back to its own sentence
    // for accepting.
    QTest::newRow("accept, no message") << true << 404 << QByteArray(R"({"message":"Not Found"})")
                                        << "error: Gagal menerima undangan.";
    QTest::newRow("reject, no message") << false << 422 << QByteArray("{}") << "error: Gagal menolak undangan.";
    QTest::newRow("accept, 401 only refuses") << true << 401
                                              << QByteArray(R"({"meta":{"message":"Unauthenticated."}})")
                                              << "error: Unauthenticated.";
    // A list cannot be read as the expected object, so this 403 ends as a network error and not as
    // a refusal with the fallback text.
    QTest::newRow("accept, a list instead of an object") << true << 403 << QByteArray("[]") << kNetworkError;
    // A server failure is reported as a network error even though the body has a message in the
    // right place.
    QTest::newRow("reject, server failure") << false << 500 << QByteArray(R"({"meta":{"message":"x"}})")
                                            << kNetworkError;
}

void TestInvitationAnswer::refusals()
{
    QFETCH(bool, accepting);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    InvitationDetailBlankScreenState *state = open(0, QStringLiteral("7"));
    LoopbackServer *server = m_scope->api->server.get();
    const QString path = QStringLiteral("/api/v1/invitations/7/") + (accepting ? "accept" : "reject");
    // The reply is set for this path before the answer starts. The server, not the demo service,
    // then decides the status and the body of the row.
    server->on("POST", path, status, body, { { "Content-Type", "application/json" } });
    QSignalSpy answered(state, &InvitationDetailBlankScreenState::answered);
    // Both branches give the same kind of task, so one body serves accepting and rejecting. The
    // task has to finish normally after a refusal too.
    QVERIFY(run(accepting ? state->accept() : state->reject(QStringLiteral("sibuk"))));

    // A refusal is no answer: the signal stays silent, so a screen listening to it remains open
    // and the user can try again.
    QCOMPARE(answered.count(), 0);
    QVERIFY(!state->busy());
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages.size(), 1, kWaitMs);
    QVERIFY2(m_scope->messages.first().startsWith(message), qPrintable(m_scope->messages.first()));
    // One request with the stored token; a 401 here starts no sign-out.
    const QList<RecordedRequest> requests = server->requests();
    // One request also means that no row causes a second attempt, neither the 401 nor the 500.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().path, path);
    QCOMPARE(requests.first().header("authorization"), QByteArray("Bearer tok"));
    // The token is still stored after the 401 row, so the refusal did not sign the user out.
    QCOMPARE(m_scope->api->storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok"));
}

void TestInvitationAnswer::onlyTheInvitedUserAnswers()
{
    InvitationDetailBlankScreenState *state = open(kMaria, kLukasInvitation);
    QVERIFY(run(state->accept()));
    // The second attempt starts only after the first has ended. Each is refused on its own, so the
    // same message is expected twice.
    QVERIFY(run(state->reject(QStringLiteral("bukan saya"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages,
                              QStringList({ "error: Undangan ini bukan untuk Anda.", "error: Undangan ini bukan untuk Anda." }),
                              kWaitMs);
    // Refusing the wrong user must leave the real invitation open.
    QVERIFY(m_scope->standIn->store().groups().group(1)->isInvited(kLukas));
}

void TestInvitationAnswer::lateRepliesAfterCloseDoNothing_data()
{
    QTest::addColumn<bool>("accepting");

    QTest::newRow("accept") << true;
    QTest::newRow("reject") << false;
}

void TestInvitationAnswer::lateRepliesAfterCloseDoNothing()
{
    QFETCH(bool, accepting);

    InvitationDetailBlankScreenState *state = open(0, QStringLiteral("7"));
    LoopbackServer *server = m_scope->api->server.get();
    // The reply waits until the screen is gone.
    const QString path = QStringLiteral("/api/v1/invitations/7/") + (accepting ? "accept" : "reject");
    // The last argument delays the reply, which gives the test time to destroy the state while the
    // request is still open.
    server->on("POST", path, 200, QByteArray(R"({"meta":{"message":"OK"}})"), { { "Content-Type", "application/json" } },
               300);
    bool answered = false;
    connect(state, &InvitationDetailBlankScreenState::answered, this, [&answered] { answered = true; });
    auto answering = accepting ? state->accept() : state->reject(QStringLiteral("sibuk"));
    // The state is destroyed only after the request has arrived; any sooner and the test would not
    // cover a reply that comes too late.
    QTRY_COMPARE_WITH_TIMEOUT(server->requests().size(), 1, kWaitMs);
    // From here on the pointer named state is invalid, so only the local flag and the scope are
    // read.
    m_state.reset();
    // The coroutine outlives the object it was started on and must still come to its end, without
    // touching that object.
    QVERIFY(run(std::move(answering)));
    QVERIFY(!answered);
    // Delivers what may still be queued, so that a message on its way would be recorded before the
    // list is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_scope->messages.isEmpty());
}

void TestInvitationAnswer::screenFromTheKeyboard()
{
    // This test has its own root and leaves the two members empty; cleanup() then has nothing to
    // release.
    AccountRoot root;
    QVERIFY(root.signInAs(kLukas, QSize(1000, 800)));
    QVERIFY(QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                             && !root.navigator()->property("busy").toBool(); },
                            AccountRoot::waitMs));
    const QUrl page = AppNavigator::pageUrl(
            QStringLiteral("features/group/presentation/invitations/InvitationDetailBlankScreen.qml"));
    root.scope->get<AppNavigator>()->push(page, { { "inviteId", kLukasInvitation },
                                                  { "groupId", "1" },
                                                  { "invitedByName", "Yohanes Pardede" },
                                                  { "groupName", "Grup Baca Matius" },
                                                  { "description", "   " } });
    QVERIFY(root.waitForPage(QStringLiteral("invitationDetailScreen")));
    // A description of spaces still has its box.
    QVERIFY(root.shown(QStringLiteral("descriptionBox")));
    QCOMPARE(root.shown(QStringLiteral("groupName"))->property("text").toString(), QStringLiteral("Grup Baca Matius"));

    // "Lihat Grup": the group read-only, then back.
    QVERIFY(root.press(QStringLiteral("viewGroupButton")));
    QVERIFY(root.waitForPage(QStringLiteral("groupSettingsScreen")));
    // The invitation page has to pass on both the group and the preview flag, as the user is not a
    // member yet.
    QCOMPARE(root.currentPage()->property("previewOnly").toBool(), true);
    QCOMPARE(root.currentPage()->property("groupId").toString(), QStringLiteral("1"));
    QVERIFY(root.click(QStringLiteral("backButton")));
    QVERIFY(root.waitForPage(QStringLiteral("invitationDetailScreen")));

    // The dialog stays while the reason is blank.
    QQuickWindow *window = root.window.data();
    QVERIFY(root.press(QStringLiteral("rejectButton")));
    QQuickItem *field = nullptr;
    // findChild() also finds the field in a closed dialog, so being shown is checked separately.
    // The focus must arrive by itself, because type() sends its keys to the focused item.
    QTRY_VERIFY((field = root.currentPage()->findChild<QQuickItem *>(QStringLiteral("reasonField"))) && field->isVisible()
                && field->hasActiveFocus());
    root.type(QStringLiteral("   "));
    QQuickItem *submit = root.currentPage()->findChild<QQuickItem *>(QStringLiteral("rejectSubmit"));
    QVERIFY(submit);
    submit->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(root.snackBars()->text(), QStringLiteral("Harap masukkan alasan penolakan."),
                              AccountRoot::waitMs);
    // The message alone would not prove that the dialog stayed open, so the field must still be
    // shown for a second try.
    QVERIFY(field->isVisible());

    // The focus went to the button for the press, so it has to return to the field before typing.
    // With the word added to the blanks, the reason is no longer empty.
    field->forceActiveFocus();
    root.type(QStringLiteral("sibuk"));
    submit->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    // A successful rejection closes the screen without a further key press.
    QTRY_VERIFY_WITH_TIMEOUT(root.currentName() != QLatin1String("invitationDetailScreen"), AccountRoot::waitMs);
    QVERIFY(!root.standIn->store().groups().group(1)->isInvited(kLukas));
}

// Supplies main() with a GUI application, which the screen test needs for its window.
QTEST_MAIN(TestInvitationAnswer)
#include "tst_invitation_answer.moc"
