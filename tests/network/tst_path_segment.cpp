/*
 * Checks that an id placed in a request path stays exactly one path segment. Table rows pair a raw
 * id with its encoded form; the encoder's result is compared directly, then a GET with that id
 * goes through a real HttpClient to a loopback server, whose recorded path must hold the raw id
 * again. Ids that no encoding can keep in place must throw instead. The configuration is loaded
 * once before the requests, and a warning during a test fails it.
 */
#include "LoopbackServer.h"

#include "core/config/AppEnv.h"
#include "core/network/HttpClient.h"
#include "core/network/PathSegment.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTest>

/// Ids placed into request paths: always exactly one segment.
class TestPathSegment : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every request reads the configured pins: the configuration is loaded.
    void initTestCase() { AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1/api/v1\n")); }
    void cleanupTestCase() { AppEnv::reset(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void encodesOneSegment_data();
    void encodesOneSegment();
    void refusesIdsThatAreNoSegment();
};

void TestPathSegment::encodesOneSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("segment");

    QTest::newRow("number") << "42" << "42";
    QTest::newRow("join code") << "ABCD1234" << "ABCD1234";
    QTest::newRow("unreserved marks") << "a-b_c.d~e" << "a-b_c.d~e";
    QTest::newRow("slash") << "5/members" << "5%2Fmembers";
    QTest::newRow("climbing up") << "../admin" << "..%2Fadmin";
    QTest::newRow("query and fragment") << "5?role=admin#x" << "5%3Frole%3Dadmin%23x";
    // The percent sign is escaped too, so decoding once gives 5%2F back; left as it is, the id
    // would be read as 5/ instead.
    QTest::newRow("percent") << "5%2F" << "5%252F";
    QTest::newRow("space and plus") << "a b+c" << "a%20b%2Bc";
    QTest::newRow("non-ASCII") << "grup-é" << "grup-%C3%A9";
}

void TestPathSegment::encodesOneSegment()
{
    QFETCH(QString, id);
    QFETCH(QString, segment);

    QCOMPARE(PathSegment::encode(id), segment);

    // On the wire the id stays one segment between its neighbours.
    LoopbackServer server;
    HttpClientOptions options;
    options.baseUrl = server.baseUrl().toString() + QStringLiteral("/api/v1");
    const HttpClient client(options);
    const QString path = QStringLiteral("/groups/") + PathSegment::encode(id) + QStringLiteral("/join-code");
    const HttpResult result = QCoro::waitFor(client.get(path));
    QVERIFY(result.anyReply());
    // The reply's URL is compared in its encoded form and the server's recorded path in its
    // decoded form: 5%2Fmembers goes out and 5/members is read.
    QCOMPARE(result.anyReply()->url.path(QUrl::FullyEncoded), QStringLiteral("/api/v1/groups/") + segment + QStringLiteral("/join-code"));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().path, QStringLiteral("/api/v1/groups/") + id + QStringLiteral("/join-code"));
}

void TestPathSegment::refusesIdsThatAreNoSegment()
{
    // Whatever their encoding, these resolve into another path.
    for (const QString &id : { QString(), QStringLiteral("."), QStringLiteral("..") })
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, PathSegment::encode(id));
}

QTEST_MAIN(TestPathSegment)
#include "tst_path_segment.moc"
