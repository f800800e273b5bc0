/*
 * Runs one group action per case against a scripted local server and checks how GroupActionReply
 * reads the answer. Each data row sets the status and body for the leave request, sendOnce() posts
 * it through the real client, and the reply that was read is compared field by field. The last
 * test takes the server away to get a reply with no HTTP answer behind it. The server is new for
 * each case, so a scripted answer does not reach the next one.
 */
#include "ScriptedApiScope.h"

#include "core/network/ScreenHttpClient.h"
#include "features/group/data/GroupActionReply.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

// Handed to read() as the fallback text. A row expecting it therefore says that the body held no
// usable message.
const QString kFailure = QStringLiteral("Gagal memproses.");

// Blocks until the coroutine is done, so tests read top to bottom. The path leaves out the
// "/api/v1" that the scripted route carries.
HttpResult sendOnce(const QString &path)
{
    const ScreenHttpClient client;
    return QCoro::waitFor(client.post(path));
}

} // namespace

/// Reading the answer to a group action from a real reply of a scripted
/// service: what counts as done, which text shows, and when the session is over.
class TestGroupActionReply : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not once per test function.
    void init() { m_api = std::make_unique<ScriptedApiScope>(); }
    void cleanup() { m_api.reset(); }

    void readsReplies_data();
    void readsReplies();
    void transportFailureGivesTheFailureText();

private:
    std::unique_ptr<ScriptedApiScope> m_api;
};

void TestGroupActionReply::readsReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<bool>("unauthorized");
    QTest::addColumn<QString>("message");

    QTest::newRow("ok with meta message") << 200 << QByteArray(R"({"meta":{"message":"Peran diubah."}})")
                                          << true << false << "Peran diubah.";
    QTest::newRow("ok without message") << 200 << QByteArray(R"({"data":{}})") << true << false << "Selesai.";
    // The status alone decides success here: an empty body still counts as done and gets the
    // default text.
    QTest::newRow("created counts as done") << 201 << QByteArray("") << true << false << "Selesai.";
    // "meta" is a string instead of an object, which must read as no message.
    QTest::newRow("ok with a text meta") << 200 << QByteArray(R"({"meta":"x"})") << true << false << "Selesai.";
    QTest::newRow("forbidden with message") << 403 << QByteArray(R"({"meta":{"message":"Tidak diizinkan."}})")
                                            << false << false << "Tidak diizinkan.";
    QTest::newRow("forbidden without message never reads done")
            << 403 << QByteArray(R"({"meta":{"status":403}})") << false << false << kFailure;
    QTest::newRow("blank message is no message") << 403 << QByteArray(R"({"meta":{"message":"  "}})") << false
                                                 << false << kFailure;
    QTest::newRow("validation: top-level message")
            << 422 << QByteArray(R"({"message":"Nama wajib diisi.","errors":{"name":["wajib"]}})") << false << false
            << "Nama wajib diisi.";
    QTest::newRow("meta message before top-level")
            << 422 << QByteArray(R"({"message":"atas","meta":{"message":"meta"}})") << false << false << "meta";
    // A JSON array has no keys to look up, so the fallback text is expected.
    QTest::newRow("list body") << 400 << QByteArray("[1,2]") << false << false << kFailure;
    QTest::newRow("unauthorized") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << false << true
                                  << "Unauthenticated.";
    QTest::newRow("server error keeps its message") << 500 << QByteArray(R"({"meta":{"message":"Rusak."}})")
                                                    << false << false << "Rusak.";
    QTest::newRow("server error without body") << 503 << QByteArray("") << false << false << kFailure;
}

void TestGroupActionReply::readsReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeded);
    QFETCH(bool, unauthorized);
    QFETCH(QString, message);

    m_api->server->on("POST", "/api/v1/groups/5/leave", status, body,
                      { { "Content-Type", "application/json" } });
    const GroupActionReply reply = GroupActionReply::read(sendOnce(QStringLiteral("/groups/5/leave")), kFailure);

    // Even a 503 counts as answered; only a missing HTTP answer does not.
    QCOMPARE(reply.answered, true);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.succeeded, succeeded);
    QCOMPARE(reply.unauthorized, unauthorized);
    QCOMPARE(reply.message, message);
}

void TestGroupActionReply::transportFailureGivesTheFailureText()
{
    // Nothing listens on the service's port any more.
    m_api->server.reset();
    // Only the server is gone; the rest of the scope stays until cleanup(), so the client can
    // still be built and fail on the connection.
    const GroupActionReply reply = GroupActionReply::read(sendOnce(QStringLiteral("/groups/5/leave")), kFailure);

    QVERIFY(!reply.answered);
    QVERIFY(!reply.succeeded);
    QVERIFY(!reply.unauthorized);
    QCOMPARE(reply.status, 0);
    QCOMPARE(reply.message, kFailure);
}

QTEST_GUILESS_MAIN(TestGroupActionReply)
#include "tst_group_action_reply.moc"
