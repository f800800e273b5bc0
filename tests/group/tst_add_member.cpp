/*
 * Drives AddMemberScreenState through its two coroutines, check() and invite(), and compares the
 * requests sent, the messages shown, the texts on the state and what reaches the share service.
 * Each test starts with open(), which puts a MemberTestScope and a capturing ShareService in place
 * before building the state, then sets a number and waits for the coroutines with run(). Tests
 * opened for user 2 read their results from the store behind standIn, while those opened for user
 * 0 script the replies on the loopback server themselves. cleanup() takes the objects down in the
 * reverse order.
 */
#include "CapturingShareService.h"
#include "MemberTestScope.h"

#include "features/group/presentation/screens/AddMemberScreenState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// An upper bound, not a delay: the waits return as soon as their condition holds, so only a
// failing test takes this long.
constexpr int kWaitMs = 15000;
// Yohanes (2) owns group 6; Lukas (5, 6281200000005) is no member of it.
constexpr int kYohanes = 2;
// The mark that recorded error messages start with; a success is recorded with "ok: " instead.
const QString kError = QStringLiteral("error: ");

} // namespace

/// Adding a person by WhatsApp number: the check, the invitation inside the
/// app for an account, the shared message with the invitation link for a
/// number without one, and what the user sees when a step fails.
class TestAddMember : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void registeredNumberIsInvitedInTheApp();
    void numberWithoutAccountSharesTheLink();
    void numbersTravelAsDigits_data();
    void numbersTravelAsDigits();
    void numberWithoutDigitsIsNotSent_data();
    void numberWithoutDigitsIsNotSent();
    void editingTheNumberHidesTheOutcome();
    void numberEditedDuringTheCheck_data();
    void numberEditedDuringTheCheck();
    void failedCheck_data();
    void failedCheck();
    void refusedInvitationDuringTheCheck();
    void linkMissingFromTheReply();
    void refusedInAppInvitationKeepsTheFields();

private:
    // The returned pointer is borrowed: m_state owns the object, and it is valid until cleanup().
    AddMemberScreenState *open(int userId, const QString &groupId);
    bool run(QCoro::Task<> task);

    // Declared before m_state, so that even without cleanup() the state would be destroyed first.
    std::unique_ptr<MemberTestScope> m_scope;
    std::unique_ptr<AddMemberScreenState> m_state;
    // Handed to the scope in open() and not deleted here. It is usable between open() and
    // cleanup(), which clears it together with the scope.
    CapturingShareService *m_share = nullptr;
};

// The pattern matches any text, so one unexpected warning fails the running test. Qt Test drops
// these patterns after a test function, which is why they are set here and not once for the whole
// class.
void TestAddMember::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestAddMember::cleanup()
{
    // The state goes before the scope it was built on, the reverse of the order in open().
    m_state.reset();
    m_scope.reset();
    m_share = nullptr;
}

// Meant to be called once per test: assigning m_scope a second time would destroy the old scope
// while the old state still exists.
AddMemberScreenState *TestAddMember::open(int userId, const QString &groupId)
{
    m_scope = std::make_unique<MemberTestScope>(userId);
    m_share = new CapturingShareService;
    // Replaced before the state is made, so the state finds the capturing service whether it looks
    // it up at construction or later.
    m_scope->api->scope->replace<ShareService>(m_share);
    m_state = std::make_unique<AddMemberScreenState>();
    m_state->setGroupId(groupId);
    return m_state.get();
}

// The task is taken by value and so stays alive while qWaitFor spins the event loop that delivers
// the replies. False means the time ran out. True tells only that the coroutine ended, not that it
// succeeded, so the tests read the result from the state and the messages.
bool TestAddMember::run(QCoro::Task<> task)
{
    return QTest::qWaitFor([&task] { return task.isReady(); }, kWaitMs);
}

void TestAddMember::registeredNumberIsInvitedInTheApp()
{
    AddMemberScreenState *state = open(kYohanes, QStringLiteral("6"));
    // Spaces and dashes are dropped and the leading 0 becomes 62: " 0812-0000-0005 " is sent as
    // 6281200000005.
    state->setPhoneText(QStringLiteral(" 0812-0000-0005 "));
    QVERIFY(run(state->check()));
    // Comparing the whole list also shows that checking a number with an account sends no
    // invitation yet.
    QCOMPARE(m_scope->requests, QStringList { "GET /users/check?phone_number=6281200000005" });
    QCOMPARE(state->outcome(), QStringLiteral("registered"));
    QCOMPARE(state->outcomeText(), QStringLiteral("Nomor WhatsApp terdaftar atas nama Lukas Hutapea di OVL."));
    QCOMPARE(state->messageText(), QString::fromUtf8(AddMemberScreenState::registeredMessage));
    QVERIFY(!state->checking());

    // Emptied so that the next comparison sees just what invite() sends.
    m_scope->requests.clear();
    // An edited message must not leak into the request: the body compared below holds the number
    // and the role and nothing else.
    state->setMessageText(QStringLiteral("Pesan yang tidak ikut terkirim"));
    QVERIFY(run(state->invite()));
    QCOMPARE(m_scope->requests,
             QStringList { R"(POST /groups/6/invite {"phone_number":"6281200000005","role_to_invite":"member"})" });
    // Polled, since the message may be recorded after the coroutine has ended.
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "ok: Undangan berhasil dikirim dalam aplikasi!" },
                              kWaitMs);
    // User 5 is the account behind the number typed above, so the invitation arrived in the
    // service's own data and not just in the request list.
    QVERIFY(m_scope->standIn->store().groups().group(6)->isInvited(5));
    QVERIFY(m_share->shared.isEmpty());
    // Ready for the next number.
    QCOMPARE(state->phoneText(), QString());
    QCOMPARE(state->messageText(), QString());
    QCOMPARE(state->outcome(), QStringLiteral("none"));
}

void TestAddMember::numberWithoutAccountSharesTheLink()
{
    AddMemberScreenState *state = open(kYohanes, QStringLiteral("6"));
    state->setPhoneText(QStringLiteral("0812 9999 9999"));
    QVERIFY(run(state->check()));
    // The service made the invitation during the check.
    QCOMPARE(m_scope->requests,
             QStringList({ "GET /users/check?phone_number=6281299999999",
                           R"(POST /groups/6/invite {"phone_number":"6281299999999","role_to_invite":"member"})" }));
    // The invitation is stored under the normalised digits, not under "0812 9999 9999" as typed.
    // The token is read from the store because the expected link is built from it.
    const QString token = m_scope->standIn->store().groups().group(6)->phoneInvites.value(QStringLiteral("6281299999999"));
    QVERIFY(!token.isEmpty());
    const QString link = QStringLiteral("http://127.0.0.1:%1/invite/%2").arg(m_scope->standIn->port()).arg(token);
    QCOMPARE(state->outcome(), QStringLiteral("unregistered"));
    QCOMPARE(state->outcomeText(), QStringLiteral("Nomor WhatsApp belum terdaftar di aplikasi OVL."));
    QCOMPARE(state->inviteLink(), link);
    QCOMPARE(state->messageText(), QStringLiteral("Halo! Aku ingin mengundangmu bergabung ke Orvelia,\n"
                                                  "sebuah aplikasi untuk membaca Kitab Suci bersama-sama setiap hari.\n"
                                                  "Yuk, download aplikasinya sekarang!"));

    m_scope->requests.clear();
    // Replaces the suggested text. The shared message below must start with it, followed by the
    // fixed request to click, the link and the closing line, which the user's edit does not touch.
    state->setMessageText(QStringLiteral("Halo Tante!"));
    QVERIFY(run(state->invite()));
    QVERIFY(m_scope->requests.isEmpty()); // "Undang" only passes the link on
    QCOMPARE(m_share->shared, QStringList { QStringLiteral("Halo Tante!\n\nSilahkan klik link berikut ini untuk "
                                                           "bergabung:\n")
                                            + link + QStringLiteral("\n\n*###!!! Jangan ubah isi pesan ini !!!###*") });
    QCOMPARE(state->phoneText(), QString());
    QCOMPARE(state->messageText(), QString());
    // The link is cleared along with the number, so it cannot be passed on for the next person.
    QCOMPARE(state->inviteLink(), QString());
    QCOMPARE(state->outcome(), QStringLiteral("none"));
}

// Three ways to write one number, all sent as 6281200000001: the first only loses its signs, the
// second has its leading 0 replaced by 62, and the third gets 62 put in front of the 8.
void TestAddMember::numbersTravelAsDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");

    QTest::newRow("plus, spaces and dashes") << "+62 812-0000-0001" << "6281200000001";
    QTest::newRow("leading zero") << "0812 0000 0001" << "6281200000001";
    QTest::newRow("starting with 8") << "81200000001" << "6281200000001";
}

void TestAddMember::numbersTravelAsDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);

    AddMemberScreenState *state = open(kYohanes, QStringLiteral("1"));
    state->setPhoneText(typed);
    QVERIFY(run(state->check()));
    QCOMPARE(m_scope->requests, QStringList { QStringLiteral("GET /users/check?phone_number=") + sent });
    QCOMPARE(state->outcomeText(), QStringLiteral("Nomor WhatsApp terdaftar atas nama Maria Simanjuntak di OVL."));
}

// Texts that are not empty as typed but have no digit left once everything else is stripped.
void TestAddMember::numberWithoutDigitsIsNotSent_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("letters") << "abc";
    QTest::newRow("blank") << "   ";
    QTest::newRow("signs only") << "+ - ( )";
}

void TestAddMember::numberWithoutDigitsIsNotSent()
{
    QFETCH(QString, typed);

    AddMemberScreenState *state = open(kYohanes, QStringLiteral("6"));
    state->setPhoneText(typed);
    // Both actions run, yet the list compared below holds a single error, so the pair must not
    // report the missing number twice.
    QVERIFY(run(state->check()));
    QVERIFY(run(state->invite()));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { kError + AddMemberScreenState::emptyNumberText }, kWaitMs);
    QVERIFY(m_scope->requests.isEmpty());
    // The group's data is looked at as well as the request list: no invitation may exist for an
    // empty number.
    QVERIFY(m_scope->standIn->store().groups().group(6)->phoneInvites.isEmpty());
    QCOMPARE(state->outcome(), QStringLiteral("none"));
    QVERIFY(!state->checking());
}

void TestAddMember::editingTheNumberHidesTheOutcome()
{
    AddMemberScreenState *state = open(kYohanes, QStringLiteral("6"));
    state->setPhoneText(QStringLiteral("6281200000005"));
    QVERIFY(run(state->check()));
    QCOMPARE(state->outcome(), QStringLiteral("registered"));
    // One digit more makes it another number, so the outcome found for the old one must disappear
    // at once, without a new check.
    state->setPhoneText(QStringLiteral("62812000000051"));
    QCOMPARE(state->outcome(), QStringLiteral("none"));
    // "Undang" is out of reach until the next check.
    m_scope->requests.clear();
    // The coroutine still ends normally with nothing checked; it just sends nothing.
    QVERIFY(run(state->invite()));
    QVERIFY(m_scope->requests.isEmpty());
}

// "invitations" is the number of POSTs expected. An edit during the check stops the invitation,
// giving 0; an edit during the invitation comes when that request is already out, giving 1, but
// its outcome is dropped. In the last row " +62 812-3 " and the original "0812 3" both come down
// to 628123, so the check stays valid and goes on to the invitation.
void TestAddMember::numberEditedDuringTheCheck_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("editedDuring"); // "check" or "invite": the request the edit comes in
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("invitations");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("account, another number") << true << "check" << "0812 4" << 0 << "none";
    QTest::newRow("no account, another number before the invitation") << false << "check" << "0812 4" << 0 << "none";
    QTest::newRow("no account, another number during the invitation") << false << "invite" << "0812 4" << 1 << "none";
    QTest::newRow("the same number written otherwise") << false << "check" << " +62 812-3 " << 1 << "unregistered";
}

void TestAddMember::numberEditedDuringTheCheck()
{
    QFETCH(bool, registered);
    QFETCH(QString, editedDuring);
    QFETCH(QString, edited);
    QFETCH(int, invitations);
    QFETCH(QString, outcome);

    AddMemberScreenState *state = open(0, QStringLiteral("12"));
    LoopbackServer &server = *m_scope->api->server;
    // Builds a handler for one of the two requests. The handler edits the number before it returns
    // its reply, so the edit falls exactly between the request and the answer the state is waiting
    // for.
    const auto editing = [state, edited](const QString &during, const QString &request, const QByteArray &reply) {
        return [state, edited, during, request, reply](const RecordedRequest &) {
            // Both handlers are registered, but only the one whose request the row names makes the
            // edit.
            if (during == request)
                state->setPhoneText(edited);
            return LoopbackReply::withJson(200, QJsonDocument::fromJson(reply));
        };
    };
    server.on("GET", QStringLiteral("/api/v1/users/check"),
              editing(editedDuring, QStringLiteral("check"),
                      registered ? R"({"data":{"is_registered":true,"name":"Lukas"}})" : R"({"data":{"is_registered":false}})"));
    server.on("POST", QStringLiteral("/api/v1/groups/12/invite"),
              editing(editedDuring, QStringLiteral("invite"), R"({"data":{"invite_link":"http://127.0.0.1/invite/x"}})"));
    state->setPhoneText(QStringLiteral("0812 3"));
    QVERIFY(run(state->check()));

    // The check leaves the field as the user last wrote it and does not put the checked number
    // back.
    QCOMPARE(state->phoneText(), edited);
    QCOMPARE(server.requestsTo(QStringLiteral("/api/v1/groups/12/invite")).size(), invitations);
    QCOMPARE(state->outcome(), outcome);
    QVERIFY(!state->checking());
    QVERIFY(m_scope->messages.isEmpty());
    // "Undang" never acts on a number that was not checked.
    QVERIFY(run(state->invite()));
    QCOMPARE(server.requestsTo(QStringLiteral("/api/v1/groups/12/invite")).size(), invitations);
    // Only the row that ends as "unregistered" has a link to share; in the others invite() must do
    // nothing.
    QCOMPARE(m_share->shared.size(), outcome == QLatin1String("unregistered") ? 1 : 0);
}

void TestAddMember::failedCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    QTest::newRow("200 without data") << 200 << QByteArray(R"({"meta":{"status":200}})")
                                      << "Error: Exception: Gagal memeriksa nomor WhatsApp.";
    QTest::newRow("200 without data, with a message") << 200 << QByteArray(R"({"meta":{"message":"Nomor aneh."}})")
                                                       << "Error: Exception: Nomor aneh.";
    QTest::newRow("refused") << 403 << QByteArray(R"({"meta":{"message":"Tidak boleh."},"data":{}})")
                             << "Error: Exception: Tidak boleh.";
    QTest::newRow("not an object") << 200 << QByteArray("[1]") << "Error: Exception: Gagal memeriksa nomor WhatsApp.";
    QTest::newRow("data is true") << 200 << QByteArray(R"({"data":true})")
                                  << "Error: Exception: Gagal memeriksa nomor WhatsApp.";
    QTest::newRow("data is a list") << 200 << QByteArray(R"({"data":[{"is_registered":false}]})")
                                    << "Error: Exception: Gagal memeriksa nomor WhatsApp.";
    QTest::newRow("data is a text, with a message")
            << 200 << QByteArray(R"({"data":"ok","meta":{"message":"Balasan aneh."}})") << "Error: Exception: Balasan aneh.";
}

void TestAddMember::failedCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    AddMemberScreenState *state = open(0, QStringLiteral("12"));
    m_scope->api->server->on("GET", QStringLiteral("/api/v1/users/check"), status, body);
    state->setPhoneText(QStringLiteral("0812"));
    QVERIFY(run(state->check()));
    // Two prefixes meet here: kError from the recording and "Error: Exception: " from the shown
    // text, as in "error: Error: Exception: Nomor aneh."
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { kError + message }, kWaitMs);
    QCOMPARE(state->outcome(), QStringLiteral("none"));
    QVERIFY(!state->checking());
    // A reply without usable data must not be read as "no account", which would have sent an
    // invitation.
    QVERIFY(m_scope->api->server->requestsTo(QStringLiteral("/api/v1/groups/12/invite")).isEmpty());
}

// The check itself succeeds, but the invitation it then makes is refused with 403 and an empty
// object. The user gets a text of its own, without the "Error: Exception: " prefix, and the
// outcome falls back to "none", as if nothing had been checked.
void TestAddMember::refusedInvitationDuringTheCheck()
{
    AddMemberScreenState *state = open(0, QStringLiteral("12"));
    m_scope->api->server->on("GET", QStringLiteral("/api/v1/users/check"), 200,
                             QJsonDocument::fromJson(R"({"data":{"is_registered":false}})"));
    m_scope->api->server->on("POST", QStringLiteral("/api/v1/groups/12/invite"), 403, QByteArray("{}"));
    state->setPhoneText(QStringLiteral("0812 3"));
    QVERIFY(run(state->check()));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages,
                              QStringList { kError + "Anda tidak bisa mengundang anggota ke grup ini." }, kWaitMs);
    QCOMPARE(state->outcome(), QStringLiteral("none"));
    QVERIFY(!state->checking());
}

void TestAddMember::linkMissingFromTheReply()
{
    AddMemberScreenState *state = open(0, QStringLiteral("12"));
    m_scope->api->server->on("GET", QStringLiteral("/api/v1/users/check"), 200,
                             QJsonDocument::fromJson(R"({"data":{"is_registered":"true"}})"));
    m_scope->api->server->on("POST", QStringLiteral("/api/v1/groups/12/invite"), 200,
                             QJsonDocument::fromJson(R"({"data":{}})"));
    state->setPhoneText(QStringLiteral("0812 3"));
    QVERIFY(run(state->check()));
    // "true" as text is no account.
    QCOMPARE(state->outcome(), QStringLiteral("unregistered"));
    // An answer without invite_link is not an error during the check; the link just stays empty
    // and is noticed when invite() needs it.
    QCOMPARE(state->inviteLink(), QString());
    QVERIFY(run(state->invite()));
    QTRY_COMPARE_WITH_TIMEOUT(
            m_scope->messages,
            QStringList { kError + "Tautan undangan belum siap. Silakan klik tombol panah terlebih dahulu." }, kWaitMs);
    QVERIFY(m_share->shared.isEmpty());
    // The number and the outcome survive the error, so the user can check again without retyping.
    QCOMPARE(state->phoneText(), QStringLiteral("0812 3"));
    QCOMPARE(state->outcome(), QStringLiteral("unregistered"));
}

// When the invitation to an account fails, nothing is cleared: unlike after a success, the number
// and the "registered" outcome stay for another try.
void TestAddMember::refusedInAppInvitationKeepsTheFields()
{
    AddMemberScreenState *state = open(0, QStringLiteral("12"));
    m_scope->api->server->on("GET", QStringLiteral("/api/v1/users/check"), 200,
                             QJsonDocument::fromJson(R"({"data":{"is_registered":true}})"));
    m_scope->api->server->on("POST", QStringLiteral("/api/v1/groups/12/invite"), 422, QByteArray("{}"));
    state->setPhoneText(QStringLiteral("0812 3"));
    QVERIFY(run(state->check()));
    QCOMPARE(state->outcome(), QStringLiteral("registered"));
    // No name in the reply.
    QCOMPARE(state->outcomeText(), QStringLiteral("Nomor WhatsApp terdaftar di OVL."));
    QVERIFY(run(state->invite()));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { kError + "Error: Exception: Gagal mengirim undangan." },
                              kWaitMs);
    QCOMPARE(state->phoneText(), QStringLiteral("0812 3"));
    QCOMPARE(state->outcome(), QStringLiteral("registered"));
}

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included after it.
QTEST_MAIN(TestAddMember)
#include "tst_add_member.moc"
