/*
 * Runs the four join-code calls against a scripted HTTP server and compares each outcome,
 * flattened to one line of text, with the text a table row expects. A row scripts one reply; the
 * test registers it, makes the call, then looks at what the server recorded and whether the
 * session survived. Because a returned value and a thrown exception both become strings, success
 * and failure rows share one test body. The last test covers ids that are turned down before a
 * request goes out.
 */
#include "ScriptedApiTest.h"

#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/JoinCodeException.h"

#include <Engine.h>

#include <QCoroTask>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = 15000;

QString orNone(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("<none>"));
}

/// The call's result in one line ("ok: ..." with the fields the row checks),
/// or "error: " and the message of its `JoinCodeException`.
QCoro::Task<QString> run(JoinCodeApi api, QString call, QString argument)
{
    // The parameters are taken by value, so the coroutine keeps its own copies while it is
    // suspended; references to a caller's temporaries could dangle after the first co_await.
    try {
        if (call == QLatin1String("preview")) {
            auto previewing = api.preview(argument);
            const JoinCodePreview preview = co_await previewing;
            // The seven texts go in with one arg() call, so a "%" sequence inside a field is not
            // taken for a placeholder. The bool then fills %8 as 1 or 0.
            co_return QStringLiteral("ok: %1|%2|%3|%4|%5|%6|%7|%8")
                    .arg(preview.code, preview.status, orNone(preview.statusMessage), preview.groupId,
                         preview.groupName, orNone(preview.description), orNone(preview.inviterName))
                    .arg(preview.isValid());
        }
        if (call == QLatin1String("accept")) {
            auto accepting = api.accept(argument);
            const QString groupId = co_await accepting;
            co_return QStringLiteral("ok: ") + groupId;
        }
        // Any name other than the three tested above ends up in regenerate(), so a misspelt call
        // in a row would show as a missing request on the row's path.
        auto loading = call == QLatin1String("myCode") ? api.myCode(argument) : api.regenerate(argument);
        const JoinCodeInfo info = co_await loading;
        co_return QStringLiteral("ok: %1|%2|%3|%4|%5|%6|%7")
                .arg(info.displayCode, info.qrValue, info.shareUrl, info.status)
                .arg(info.singleUse)
                .arg(info.usesCount)
                .arg(orNone(info.usedByName));
    } catch (const JoinCodeException &error) {
        // Only JoinCodeException becomes text. Another exception type leaves through the task and
        // is not mistaken for an expected "error: " line.
        co_return QStringLiteral("error: ") + error.message();
    }
}

} // namespace

/// The join-code calls over the shared client, against a scripted server:
/// which requests they send and how they read every kind of reply.
class TestJoinCodeApi : public ScriptedApiTest
{
    Q_OBJECT
private Q_SLOTS:

    void replies_data();
    void replies();
    void unusableIdSendsNothing();

};

// Each row gives the call, the request it must produce, the scripted reply and the outcome. Values
// are streamed in column order, and their types must match the columns and the QFETCH lines in
// replies().
void TestJoinCodeApi::replies_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("signsOut");

    // Shared by the 503 rows, where this text wins over whatever the body says.
    const QString noConnection = QStringLiteral("error: Tidak dapat terhubung ke server. Periksa koneksi internet.");
    const QString preview = QStringLiteral("/api/v1/join-codes/ABCD1234");
    const QString accept = QStringLiteral("/api/v1/join-codes/ABCD1234/accept");
    const QString myCode = QStringLiteral("/api/v1/groups/5/join-code");
    const QString regenerate = QStringLiteral("/api/v1/groups/5/join-code/regenerate");

    // The numeric group_id 7 is expected as the text "7", and the JSON null as an absent message,
    // not an empty one.
    QTest::newRow("preview: every key")
            << "preview" << "ABCD1234" << QByteArray("GET") << preview << 200
            << QByteArray(R"({"data":{"code":"ABCD1234","status":"valid","status_message":null,"group_id":7,)"
                          R"("group_name":"Komsel Roma","description":"Surat Roma","inviter_name":"Yohanes"}})")
            << "ok: ABCD1234|valid|<none>|7|Komsel Roma|Surat Roma|Yohanes|1" << false;
    // Without keys the status falls back to "invalid", so the last field is 0. Code, group id and
    // group name are empty, and the three optional fields are absent. The next two rows expect the
    // same line for an array and for a non-JSON body: a malformed 200 reply is no error.
    QTest::newRow("preview: no keys") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 200
                                      << QByteArray(R"({"data":{}})") << "ok: |invalid|<none>|||<none>|<none>|0" << false;
    QTest::newRow("preview: data not an object")
            << "preview" << "ABCD1234" << QByteArray("GET") << preview << 200 << QByteArray(R"({"data":[1,2]})")
            << "ok: |invalid|<none>|||<none>|<none>|0" << false;
    QTest::newRow("preview: body not JSON") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 200
                                            << QByteArray("OK") << "ok: |invalid|<none>|||<none>|<none>|0" << false;
    QTest::newRow("preview: closed") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 200
                                     << QByteArray(R"({"data":{"status":"closed","status_message":"Tutup"}})")
                                     << "ok: |closed|Tutup|||<none>|<none>|0" << false;
    // Both places hold a message here, and the one inside "meta" must win over the top-level
    // "lain".
    QTest::newRow("preview: 422 with meta message")
            << "preview" << "ABCD1234" << QByteArray("GET") << preview << 422
            << QByteArray(R"({"meta":{"status":422,"message":"Kode tidak valid."},"message":"lain"})")
            << "error: Kode tidak valid." << false;
    // "meta" is a string here, so the lookup has to move on to the top-level message.
    QTest::newRow("preview: 422 with top-level message")
            << "preview" << "ABCD1234" << QByteArray("GET") << preview << 422
            << QByteArray(R"({"meta":"x","message":"Kode kedaluwarsa."})") << "error: Kode kedaluwarsa." << false;
    QTest::newRow("preview: 404 without message") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 404
                                                  << QByteArray("{}") << "error: Permintaan gagal." << false;
    QTest::newRow("preview: 503") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 503
                                  << QByteArray(R"({"message":"Maintenance"})") << noConnection << false;
    // A 401 still reports the server's message like other refusals, but it also ends the session.
    QTest::newRow("preview: 401") << "preview" << "ABCD1234" << QByteArray("GET") << preview << 401
                                  << QByteArray(R"({"message":"Unauthenticated."})") << "error: Unauthenticated."
                                  << true;
    QTest::newRow("accept: group id") << "accept" << "ABCD1234" << QByteArray("POST") << accept << 200
                                      << QByteArray(R"({"data":{"group_id":7}})") << "ok: 7" << false;
    // A 201 counts as success too, and null data gives an empty group id instead of an exception.
    QTest::newRow("accept: no group id") << "accept" << "ABCD1234" << QByteArray("POST") << accept << 201
                                         << QByteArray(R"({"data":null})") << "ok: " << false;
    QTest::newRow("accept: 422") << "accept" << "ABCD1234" << QByteArray("POST") << accept << 422
                                 << QByteArray(R"({"meta":{"message":"Anda sudah menjadi anggota grup ini."}})")
                                 << "error: Anda sudah menjadi anggota grup ini." << false;
    QTest::newRow("accept: 503") << "accept" << "ABCD1234" << QByteArray("POST") << accept << 503 << QByteArray()
                                 << noConnection << false;
    // The sign-out depends on the status alone: this body has no message, so the general text is
    // shown and the session still ends.
    QTest::newRow("accept: 401") << "accept" << "ABCD1234" << QByteArray("POST") << accept << 401 << QByteArray("{}")
                                 << "error: Permintaan gagal." << true;
    // The string "true" does not count as a boolean and gives 0, while the string "3" is read as
    // the number 3. A missing status means "active" here, unlike the "invalid" of a preview.
    QTest::newRow("my code: loose types")
            << "myCode" << "5" << QByteArray("GET") << myCode << 200
            << QByteArray(R"({"data":{"display_code":"ABCD-1234","qr_value":"q","share_url":"s",)"
                          R"("single_use":"true","uses_count":"3","used_by_name":null}})")
            << "ok: ABCD-1234|q|s|active|0|3|<none>" << false;
    // A count that is not a number becomes 0, even though the code is marked used.
    QTest::newRow("my code: used up")
            << "myCode" << "5" << QByteArray("GET") << myCode << 200
            << QByteArray(R"({"data":{"status":"used","single_use":true,"uses_count":"x","used_by_name":"Ruth"}})")
            << "ok: |||used|1|0|Ruth" << false;
    QTest::newRow("regenerate: 403") << "regenerate" << "5" << QByteArray("POST") << regenerate << 403
                                     << QByteArray(R"({"message":"Forbidden"})") << "error: Forbidden" << false;
}

// Checks one row from three sides: the text the caller gets, the single request the server saw,
// and the state of the session afterwards.
void TestJoinCodeApi::replies()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(bool, signsOut);

    // The reply has to be registered before the call starts, as the request goes out during the
    // wait below.
    m_api->server->on(method, path, status, body, { { "Content-Type", "application/json" } });
    const JoinCodeApi api(ApiClientProvider::shared());
    QCOMPARE(QCoro::waitFor(run(api, call, argument)), expected);

    const QList<RecordedRequest> requests = m_api->server->requestsTo(path);
    // Exactly one request, also for 503 and 401, so a retry would fail the row. A request to a
    // different path would leave this list empty.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
    QVERIFY(requests.first().body.isEmpty());
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok"));

    SessionManager *sessions = SessionManager::instance();
    if (signsOut) {
        // The sign-out may still be running when the call has answered, so both conditions are
        // polled. Waiting for the session to become idle also keeps this row's work out of the
        // next one.
        QTRY_VERIFY_WITH_TIMEOUT(m_api->storage->entry(QStringLiteral("auth_token")).isEmpty(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!sessions->isBusy(), kWaitMs);
    } else {
        QVERIFY(!sessions->isBusy());
        QCOMPARE(m_api->storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok"));
    }
}

// A null id leaves an empty path segment, and "." and ".." are dot segments that URL resolution
// removes, so the request could reach another endpoint. Such ids must fail with the general
// message.
void TestJoinCodeApi::unusableIdSendsNothing()
{
    const JoinCodeApi api(ApiClientProvider::shared());
    for (const QString &id : { QString(), QStringLiteral("."), QStringLiteral("..") }) {
        QCOMPARE(QCoro::waitFor(run(api, QStringLiteral("myCode"), id)), QStringLiteral("error: Permintaan gagal."));
        QCOMPARE(QCoro::waitFor(run(api, QStringLiteral("preview"), id)), QStringLiteral("error: Permintaan gagal."));
    }
    // Looks at the requests to all paths, since a mangled id could have gone anywhere. Six calls
    // have been made by now, two for each id.
    QVERIFY(m_api->server->requests().isEmpty());
}

QTEST_MAIN(TestJoinCodeApi)
#include "tst_join_code_api.moc"
