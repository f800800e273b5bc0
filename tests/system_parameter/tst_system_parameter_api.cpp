/*
 * Drives the system-parameter client through its coroutine calls against the scripted server of
 * ScriptedApiTest. A test function prepares m_api, waits for the task with QCoro::waitFor, and
 * then checks both the outcome and what the server recorded. A thrown SystemParameterException is
 * turned into text inside a small coroutine, so a data row can hold the expected outcome as one
 * string. intValue() needs no such wrapper, since it falls back to 1 instead of failing.
 */
#include "ScriptedApiTest.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/system_parameter/data/SystemParameterApi.h"
#include "features/system_parameter/data/SystemParameterException.h"

#include <Engine.h>

#include <QCoroTask>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/// The call's outcome in one line: "ok: " and the keys of the returned
/// items (or the values map as JSON), or "error: " and the failure's message.
QCoro::Task<QString> run(SystemParameterApi *api, QString call)
{
    // The failure is caught inside the coroutine, around the co_await, because that is where a
    // task's exception surfaces. Only SystemParameterException becomes text; another type would
    // travel on to the caller's waitFor().
    try {
        if (call == QLatin1String("values")) {
            auto reading = api->values();
            const QVariantMap values = co_await reading;
            // QVariantMap and the JSON object made from it are sorted by key, so the text does not
            // depend on the order in the reply.
            co_return QStringLiteral("ok: ")
                    + QString::fromUtf8(QJsonDocument::fromVariant(values).toJson(QJsonDocument::Compact));
        }
        // Any word but "list" ends up as an update with fixed arguments; the PUT rows and the
        // expected body {"value":3} rely on them.
        auto listing = call == QLatin1String("list") ? api->list() : api->update(QStringLiteral("group_start_min_days"), 3);
        const QList<SystemParameterItem> items = co_await listing;
        QStringList keys;
        for (const SystemParameterItem &item : items)
            keys.append(item.value(QStringLiteral("key")).toString());
        co_return QStringLiteral("ok: ") + keys.join(QLatin1Char(','));
    } catch (const SystemParameterException &error) {
        co_return QStringLiteral("error: ") + error.message();
    }
}

} // namespace

/// The system-parameter client against a scripted server: the requests it
/// sends, how it reads replies and failures, and the one integer parameter
/// that never fails.
class TestSystemParameterApi : public ScriptedApiTest
{
    Q_OBJECT
private Q_SLOTS:

    void intValue_data();
    void intValue();
    void replies_data();
    void replies();
    void tokenIsSentOnlyWhenStored_data();
    void tokenIsSentOnlyWhenStored();
    void keyIsOnePathSegment_data();
    void keyIsOnePathSegment();

};

// The fallback is 1, so the rows with a readable value avoid that number; a row that expects 1
// means the value was rejected.
void TestSystemParameterApi::intValue_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << 200 << QByteArray(R"({"data":{"group_start_min_days":3}})") << 3;
    QTest::newRow("number with a fraction is truncated")
            << 200 << QByteArray(R"({"data":{"group_start_min_days":2.7}})") << 2;
    // Rounding down would give -3 here.
    QTest::newRow("negative fraction truncates toward zero")
            << 200 << QByteArray(R"({"data":{"group_start_min_days":-2.7}})") << -2;
    QTest::newRow("zero is kept") << 200 << QByteArray(R"({"data":{"group_start_min_days":0}})") << 0;
    QTest::newRow("text of an integer") << 200 << QByteArray(R"({"data":{"group_start_min_days":"3"}})") << 3;
    // Text counts only if the whole of it is an integer: "3.5" is refused, though the number 2.7
    // is accepted and cut.
    QTest::newRow("text that is no integer") << 200 << QByteArray(R"({"data":{"group_start_min_days":"x"}})") << 1;
    QTest::newRow("text of a fraction") << 200 << QByteArray(R"({"data":{"group_start_min_days":"3.5"}})") << 1;
    QTest::newRow("boolean") << 200 << QByteArray(R"({"data":{"group_start_min_days":true}})") << 1;
    QTest::newRow("absent") << 200 << QByteArray(R"({"data":{"other":9}})") << 1;
    // 1e12 lies beyond the largest 32-bit int, 2147483647, so it is rejected and not wrapped or
    // clamped.
    QTest::newRow("number too large for an int") << 200 << QByteArray(R"({"data":{"group_start_min_days":1e12}})")
                                                 << 1;
    QTest::newRow("data not an object") << 200 << QByteArray(R"({"data":[3]})") << 1;
    QTest::newRow("body not JSON") << 200 << QByteArray("3") << 1;
    QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Forbidden"})") << 1;
    // The body is readable, but a failing status makes the client ignore it.
    QTest::newRow("server error") << 500 << QByteArray(R"({"data":{"group_start_min_days":3}})") << 1;
}

void TestSystemParameterApi::intValue()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expected);

    m_api->server->on("GET", QStringLiteral("/api/v1/system-parameters"), status, body,
                 { { "Content-Type", "application/json" } });
    SystemParameterApi *api = SystemParameterApi::instance();
    auto reading = api->intValue();
    QCOMPARE(QCoro::waitFor(std::move(reading)), expected);
    // Nothing is cached: every call asks again.
    auto again = api->intValue();
    QCOMPARE(QCoro::waitFor(std::move(again)), expected);
    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1/system-parameters")).size(), 2);
}

void TestSystemParameterApi::replies_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    // The list and update calls go below developer/, the plain values map does not. The path
    // scripted is also the one whose requests are counted, so a client asking elsewhere fails the
    // row.
    const QString list = QStringLiteral("/api/v1/developer/system-parameters");
    const QString update = QStringLiteral("/api/v1/developer/system-parameters/group_start_min_days");
    const QString values = QStringLiteral("/api/v1/system-parameters");

    QTest::newRow("list") << "list" << QByteArray("GET") << list << 200
                          << QByteArray(R"({"data":[{"key":"a","type":"boolean","value":true},{"key":"b"}]})")
                          << "ok: a,b";
    QTest::newRow("list: data not a list") << "list" << QByteArray("GET") << list << 200
                                           << QByteArray(R"({"data":{"key":"a"}})") << "error: Terjadi kesalahan.";
    // One bad entry fails the whole list; the good one before it is not returned.
    QTest::newRow("list: an entry that is no object")
            << "list" << QByteArray("GET") << list << 200 << QByteArray(R"({"data":[{"key":"a"},3]})")
            << "error: Terjadi kesalahan.";
    QTest::newRow("update returns the whole list")
            << "update" << QByteArray("PUT") << update << 200
            << QByteArray(R"({"data":[{"key":"group_start_min_days","value":3},{"key":"x"}]})")
            << "ok: group_start_min_days,x";
    // A field error takes precedence over meta.message, and of several texts for the field the
    // first is used.
    QTest::newRow("422: first text of the first field's list")
            << "update" << QByteArray("PUT") << update << 422
            << QByteArray(R"({"meta":{"message":"Validasi gagal."},"errors":{"value":["Terlalu besar.","Lain."]}})")
            << "error: Terlalu besar.";
    QTest::newRow("422: a single text per field")
            << "update" << QByteArray("PUT") << update << 422 << QByteArray(R"({"errors":{"value":"Bukan angka."}})")
            << "error: Bukan angka.";
    // Three sources are tried in turn: errors, meta.message, then the top-level message. With
    // errors empty the second one wins and "lain" is passed over.
    QTest::newRow("422: empty errors, then meta message")
            << "update" << QByteArray("PUT") << update << 422
            << QByteArray(R"({"errors":{},"meta":{"message":"Nilai ditolak."},"message":"lain"})")
            << "error: Nilai ditolak.";
    QTest::newRow("top-level message") << "list" << QByteArray("GET") << list << 401
                                       << QByteArray(R"({"message":"Unauthenticated."})")
                                       << "error: Unauthenticated.";
    QTest::newRow("403 without any message") << "list" << QByteArray("GET") << list << 403 << QByteArray("{}")
                                             << "error: Terjadi kesalahan.";
    QTest::newRow("failing body not JSON") << "list" << QByteArray("GET") << list << 404 << QByteArray("Not Found")
                                           << "error: Terjadi kesalahan.";
    // Here the body's message is not used: the text comes from the status alone, unlike the 401
    // row above.
    QTest::newRow("503 is the HTTP client's failure")
            << "list" << QByteArray("GET") << list << 503 << QByteArray(R"({"message":"Maintenance"})")
            << "error: server menjawab dengan status 503";
    QTest::newRow("values") << "values" << QByteArray("GET") << values << 200
                            << QByteArray(R"({"data":{"group_start_min_days":2,"flag":true}})")
                            << R"(ok: {"flag":true,"group_start_min_days":2})";
    QTest::newRow("values: data not an object") << "values" << QByteArray("GET") << values << 200
                                                << QByteArray(R"({"data":null})") << "error: Terjadi kesalahan.";
}

void TestSystemParameterApi::replies()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    m_api->server->on(method, path, status, body, { { "Content-Type", "application/json" } });
    QCOMPARE(QCoro::waitFor(run(SystemParameterApi::instance(), call)), expected);

    const QList<RecordedRequest> requests = m_api->server->requestsTo(path);
    // Exactly one request, for the failing rows too: the client does not retry.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, method);
    QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
    // The body is compared byte for byte, so it must be compact JSON with value as its only key;
    // the GET calls send none.
    if (method == "PUT")
        QCOMPARE(requests.first().body, QByteArray(R"({"value":3})"));
    else
        QVERIFY(requests.first().body.isEmpty());
}

void TestSystemParameterApi::tokenIsSentOnlyWhenStored_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("authorization");

    QTest::newRow("stored") << "tok" << QByteArray("Bearer tok");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("none") << QString() << QByteArray();
}

void TestSystemParameterApi::tokenIsSentOnlyWhenStored()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, authorization);

    // The scope's constructor has already stored "tok", so the case without an entry needs the
    // storage cleared; a null QString marks it.
    if (token.isNull())
        m_api->storage->clearEntries();
    else
        m_api->storage->setEntry(QStringLiteral("auth_token"), token);
    m_api->server->on("GET", QStringLiteral("/api/v1/system-parameters"), 200,
                 QByteArray(R"({"data":{"group_start_min_days":4}})"), { { "Content-Type", "application/json" } });
    auto reading = SystemParameterApi::instance()->intValue();
    // 4 differs from the fallback 1, which shows that the reading succeeds without a token too.
    QCOMPARE(QCoro::waitFor(std::move(reading)), 4);
    const QList<RecordedRequest> requests = m_api->server->requestsTo(QStringLiteral("/api/v1/system-parameters"));
    QCOMPARE(requests.size(), 1);
    // header() returns an empty array for a field that was not sent, which is what the rows
    // without a token expect.
    QCOMPARE(requests.first().header("Authorization"), authorization);
}

void TestSystemParameterApi::keyIsOnePathSegment_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sentPath");

    // The server sees the key whole as the last segment: sent unencoded,
    // "../.." would have been resolved away, and "?" and "#" would have
    // ended the path.
    const QString base = QStringLiteral("/api/v1/developer/system-parameters/");
    QTest::newRow("plain") << "group_start_min_days" << base + "group_start_min_days";
    // Left unencoded, the two ".." would climb out of developer/system-parameters and the request
    // would go to /api/v1/auth/logout.
    QTest::newRow("slash and dot segments") << "../../auth/logout" << base + "../../auth/logout";
    QTest::newRow("query and fragment") << "a?b=1#c" << base + "a?b=1#c";
    QTest::newRow("space and non-ASCII") << "jam mulai é" << base + "jam mulai é";
    // Percent-encoding leaves dots as they are, so this key cannot be made a plain segment; an
    // empty sentPath means the client must refuse without sending anything.
    QTest::newRow("dot-dot") << ".." << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestSystemParameterApi::keyIsOnePathSegment()
{
    QFETCH(QString, key);
    QFETCH(QString, sentPath);

    // The key is a by-value parameter and not a capture: a parameter is copied into the
    // coroutine's frame and stays valid while it is suspended.
    auto updating = [](QString key) -> QCoro::Task<QString> {
        try {
            auto sending = SystemParameterApi::instance()->update(key, true);
            co_await sending;
            co_return QString();
        } catch (const SystemParameterException &error) {
            co_return error.message();
        }
    };
    auto outcome = updating(key);
    const QString message = QCoro::waitFor(std::move(outcome));
    if (sentPath.isEmpty()) {
        QCOMPARE(message, QStringLiteral("Terjadi kesalahan."));
        QVERIFY(m_api->server->requests().isEmpty());
        return;
    }
    // No reply is scripted, so the server answers 404 and the update fails; the message is not
    // checked here, since only the path that was sent matters.
    QCOMPARE(m_api->server->requests().size(), 1);
    QCOMPARE(m_api->server->requests().first().path, sentPath);
    QVERIFY(m_api->server->requests().first().query.isEmpty());
}

QTEST_MAIN(TestSystemParameterApi)
#include "tst_system_parameter_api.moc"
