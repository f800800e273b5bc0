/*
 * Runs the development server inside the test process and checks over HTTP who can sign in, which
 * roles reach which routes, how odd paths are answered and what is logged. init() starts a server
 * for each test or table row and cleanup() stops it, so accounts, sessions and added routes do not
 * carry over. Most requests go through call(); sendRaw() writes the request line by hand where a
 * client would tidy the path. The server's log lines collect in m_log, which some tests compare in
 * full. Two file-wide pointers serve the one test that captures process messages.
 */
#include "RouteTestClient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// Upper bound for a single wait, not for a whole test: sendRaw() can spend it once on connecting
// and again on the answer.
constexpr int kWaitMs = 15000;

using Answer = RouteAnswer;

// Holds plain pointers to string literals, which live as long as the program, so copies and
// pointers to entries stay valid without any ownership.
struct DemoAccount
{
    // A lookup label for account(). "reset" and "unverified" describe the state of an account,
    // which is why roleRules() does not look for them among the roles the server lists.
    const char *role;
    const char *phone;
    const char *password;
};

// The demo accounts of data/demo.json with their plain passwords.
const DemoAccount kAccounts[] = {
    { "member", "6281200000001", "member123" },
    { "moderator", "6281200000002", "moderator123" },
    { "admin", "6281200000003", "admin123" },
    { "developer", "6281200000004", "developer123" },
    { "reset", "6281200000005", "reset123" },
    { "unverified", "6281200000006", "verify123" },
};

// Searches kAccounts from the front and returns a pointer into that static array, so the caller
// owns nothing. An unknown label gives nullptr, which has to be checked before use, as signIn()
// does.
const DemoAccount *account(const QString &role)
{
    for (const DemoAccount &candidate : kAccounts) {
        if (role == QLatin1String(candidate.role))
            return &candidate;
    }
    return nullptr;
}

// True if any object anywhere in the value carries a password field.
bool leaksPassword(const QJsonValue &value)
{
    // Arrays and objects are walked recursively; a scalar, a null or an absent value ends the walk
    // as "no leak". A refused login without "data" therefore passes this check and needs its own
    // test for the missing key.
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &item) { return leaksPassword(item); });
    }
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The key decides, whatever its value: "password_salt" or "Password" counts as a leak even
        // when it holds null. The one exception is the exact name "must_change_password", a flag
        // the client needs.
        if (it.key().contains(QLatin1String("password"), Qt::CaseInsensitive)
            && it.key() != QLatin1String("must_change_password"))
            return true;
        if (leaksPassword(it.value()))
            return true;
    }
    return false;
}

// Qt's message handler is a plain function without a context argument, so capture() finds its list
// through this pointer. It is non-null only while bearerTokensNeverReachTheLog() records, and it
// points at a local of that test.
QStringList *s_captured = nullptr;
// The handler that was active before capture() was installed. It is both the forwarding target and
// what gets put back afterwards.
QtMessageHandler s_previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null, hence the fallback to an empty string. It is put in front of the
    // text, as in "qt.httpserver.x message", so that a failing line shows which part of the
    // process printed it.
    if (s_captured)
        s_captured->append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
    // Passing the message on keeps the test framework's own handling alive, including the
    // fail-on-warning rule that init() sets up.
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

} // namespace

// Qt Test runs the private slots one by one and takes the rows for login() from login_data(), and
// likewise for the other pairs. init() and cleanup() surround each row, not only each function.
class TestDevServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void healthIsPublicAndLogged();
    void login_data();
    void login();
    void currentUser_data();
    void currentUser();
    void roleRules_data();
    void roleRules();
    void unknownRoutes_data();
    void unknownRoutes();
    void privilegedRoutesWhateverThePathsForm_data();
    void privilegedRoutesWhateverThePathsForm();
    void escapedSlashStaysInItsSegment();
    void demoDataHoldsNoPlainPasswords();
    void registrationVerificationAndDeletion();
    void sessionValidation_data();
    void sessionValidation();
    void bearerTokensNeverReachTheLog();

private:
    // The path is given without the API prefix: "/health" here shows up in the log as
    // "/api/v1/health". The authorization is the complete header value, scheme included, so that
    // tests can send malformed ones.
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                const QByteArray &authorization = {});
    QString signIn(const QString &role);
    // The request line's target exactly as given (no client tidies it);
    // the reply's status, 0 when none came.
    int sendRaw(const QByteArray &method, const QByteArray &target, const QByteArray &authorization,
                const QByteArray &body = {});

    // Running only between init() and cleanup(). Routes that a test adds to its server() vanish
    // with that server.
    RouteTestClient m_routes;
    // Filled by the callback handed to m_routes.start(), which captures this object; the list must
    // therefore exist until stop() has been called.
    QStringList m_log;
};

// The pattern ".*" matches any text, so a single Qt warning fails the test that caused it. Setting
// it here applies the rule to each test without repeating it.
void TestDevServer::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Emptied before the server starts, since healthIsPublicAndLogged() and unknownRoutes()
    // compare the entire list and would trip over lines of an earlier row.
    m_log.clear();
    m_routes.start([this](const QString &line) { m_log.append(line); });
}

void TestDevServer::cleanup()
{
    m_routes.stop();
}

// An empty JSON object counts as no body, so this helper cannot send "{}" labelled as JSON. Tests
// that need exactly that body use sendRaw().
Answer TestDevServer::call(const QByteArray &method, const QString &path, const QJsonObject &body,
                           const QByteArray &authorization)
{
    // "Content-Type" only with a body.
    RouteRequest request;
    request.body = RouteTestClient::compact(body);
    request.contentType = body.isEmpty() ? QByteArray() : QByteArrayLiteral("application/json");
    request.authorization = authorization;
    return m_routes.send(method, path, request);
}

// Looks up the label's phone and password and signs in with them. An unknown label yields an empty
// token without asking the server, so callers check that the token is not empty before they rely
// on it.
QString TestDevServer::signIn(const QString &role)
{
    const DemoAccount *demo = account(role);
    if (!demo)
        return {};
    return m_routes.signIn(QLatin1String(demo->phone), QLatin1String(demo->password));
}

void TestDevServer::healthIsPublicAndLogged()
{
    const Answer answer = call("GET", QStringLiteral("/health"));
    QCOMPARE(answer.status, 200);
    // Health answers with this bare object and no "meta" envelope, unlike the login route; an
    // additional key would fail the comparison.
    QCOMPARE(answer.body, QJsonObject({ { "status", "ok" } }));
    QCOMPARE(call("GET", QStringLiteral("/user")).status, 401);

    // Comparing the whole list proves more than the presence of the lines: each request leaves
    // exactly one, in the order sent, with the full path and the final status, refusals included.
    QCOMPARE(m_log, QStringList({ QStringLiteral("GET /api/v1/health -> 200"),
                                  QStringLiteral("GET /api/v1/user -> 401") }));
}

void TestDevServer::login_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("userId");       // 0: no session expected
    QTest::addColumn<bool>("mustChange");
    QTest::addColumn<QString>("errorCode");

    const QString welcome = QStringLiteral("Login berhasil");
    const QString wrong = QStringLiteral("Nomor WhatsApp atau kata sandi salah.");

    QTest::newRow("member") << "6281200000001" << "member123" << 200 << welcome << 1 << false << QString();
    QTest::newRow("admin") << "6281200000003" << "admin123" << 200 << welcome << 3 << false << QString();
    // The number may be typed in local form: the leading 0 of "081200000002" stands for 62, giving
    // "6281200000002", the moderator with id 2.
    QTest::newRow("local form 08...") << "081200000002" << "moderator123" << 200 << welcome << 2 << false << QString();
    // With the plus, spaces and dashes dropped, "+62 812-0000-0004" becomes "6281200000004", the
    // developer with id 4.
    QTest::newRow("typed +62 with spaces") << "+62 812-0000-0004" << "developer123" << 200 << welcome << 4 << false << QString();
    QTest::newRow("password reset by admin") << "6281200000005" << "reset123" << 200 << welcome << 5 << true << QString();
    // This row and the next expect one and the same answer, so a wrong password reads alike
    // whether it belongs to nobody or to another account. An unknown number is answered
    // differently, with 404 and a code.
    QTest::newRow("wrong password") << "6281200000001" << "member124" << 401 << wrong << 0 << false << QString();
    QTest::newRow("another user's password") << "6281200000001" << "admin123" << 401 << wrong << 0 << false << QString();
    QTest::newRow("unknown number") << "6281299999999" << "member123" << 404 << "Nomor WhatsApp belum terdaftar."
                                    << 0 << false << "PHONE_NOT_REGISTERED";
    QTest::newRow("unverified, right password") << "6281200000006" << "verify123" << 403
                                                << "Nomor WhatsApp belum diverifikasi." << 0 << false
                                                << "PHONE_NOT_VERIFIED";
    // The same 403 as with the right password: the missing verification is reported without
    // telling whether the password was correct.
    QTest::newRow("unverified, wrong password") << "6281200000006" << "nope" << 403
                                                << "Nomor WhatsApp belum diverifikasi." << 0 << false
                                                << "PHONE_NOT_VERIFIED";
    // An empty password counts as missing and is a validation error (422), not a failed sign-in
    // (401); login() then looks for "password" among the field errors.
    QTest::newRow("password missing") << "6281200000001" << "" << 422 << "Data yang dikirim tidak valid."
                                      << 0 << false << "validation_failed";
}

void TestDevServer::login()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, userId);
    QFETCH(bool, mustChange);
    QFETCH(QString, errorCode);

    const Answer answer = call("POST", QStringLiteral("/auth/login"), { { "phone", phone }, { "password", password } });
    QCOMPARE(answer.status, status);
    // The envelope repeats the HTTP status. Absent strings read as empty, so the rows with an
    // empty errorCode also prove that no code is sent on success or for a plain wrong password.
    const QJsonObject meta = answer.body.value("meta").toObject();
    QCOMPARE(meta.value("status").toInt(), status);
    QCOMPARE(meta.value("message").toString(), message);
    QCOMPARE(meta.value("error_code").toString(), errorCode);
    QVERIFY(!leaksPassword(answer.body.value("data")));

    if (userId == 0) {
        // A refusal must lack the "data" key altogether; an empty object under it would fail here.
        QVERIFY(!answer.body.contains("data"));
        if (status == 422)
            QVERIFY(answer.body.value("errors").toObject().contains("password"));
        return;
    }

    const QJsonObject data = answer.body.value("data").toObject();
    const QString token = data.value("token").toString();
    // The token must be exactly 40 lower-case hex digits; the anchors exclude anything before or
    // after them.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(token).hasMatch(), qPrintable(token));
    // The default passed to toBool() is the opposite of what is expected, so a missing or
    // non-boolean field fails. With mustChange false, an absent field reads as true and the
    // comparison breaks.
    QCOMPARE(data.value("must_change_password").toBool(!mustChange), mustChange);
    const QJsonObject user = data.value("user").toObject();
    // QJsonObject returns its keys sorted, so this list must stay alphabetical. It is also
    // complete: a field added to the user object on the server has to be added here.
    QCOMPARE(user.keys(), QStringList({ "id", "name", "phone", "profile_picture", "role" }));
    QCOMPARE(user.value("id").toInt(), userId);
    QVERIFY(user.value("phone").toString().startsWith(QLatin1String("62")));
    // Only an explicit null passes isNull(); an absent field would be Undefined. Clients can count
    // on the key being there.
    QVERIFY(user.value("profile_picture").isNull());

    // The token opens a session for exactly this user.
    const Answer me = call("GET", QStringLiteral("/user"), {}, "Bearer " + token.toLatin1());
    QCOMPARE(me.status, 200);
    // GET /user returns the bare user object without an envelope, equal field by field to the one
    // the login delivered.
    QCOMPARE(me.body, user);
}

void TestDevServer::currentUser_data()
{
    QTest::addColumn<QByteArray>("authorization"); // TOKEN stands for a member's fresh token
    QTest::addColumn<int>("status");

    QTest::newRow("valid token") << QByteArray("Bearer TOKEN") << 200;
    QTest::newRow("no header") << QByteArray() << 401;
    // This token has the right shape, 40 hex digits, but belongs to no session. The refusal must
    // come from looking it up, not from its form.
    QTest::newRow("unknown token") << QByteArray("Bearer 0123456789abcdef0123456789abcdef01234567") << 401;
    QTest::newRow("token without scheme") << QByteArray("TOKEN") << 401;
    QTest::newRow("other scheme") << QByteArray("Basic TOKEN") << 401;
    // One character too many after a genuine token: a comparison that only looked at the beginning
    // would let it through.
    QTest::newRow("token with extra character") << QByteArray("Bearer TOKENx") << 401;
}

void TestDevServer::currentUser()
{
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);

    const QString token = signIn(QStringLiteral("member"));
    QVERIFY(!token.isEmpty());
    // Puts the fresh token in place of the marker; "Bearer TOKENx" becomes the token followed by
    // an x. Rows without the marker go out unchanged, although a valid session exists at that
    // moment.
    authorization.replace("TOKEN", token.toLatin1());

    const Answer answer = call("GET", QStringLiteral("/user"), {}, authorization);
    QCOMPARE(answer.status, status);
    if (status == 401) {
        QCOMPARE(answer.body, QJsonObject({ { "message", "Unauthenticated." } }));
        return;
    }
    // The whole object is compared, so this also breaks when the server adds a field or when the
    // demo data of user 1 changes.
    QCOMPARE(answer.body, QJsonObject({ { "id", 1 },
                                        { "name", "Maria Simanjuntak" },
                                        { "phone", "6281200000001" },
                                        { "role", "member" },
                                        { "profile_picture", QJsonValue::Null } }));
}

void TestDevServer::roleRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("role"); // empty: not signed in
    QTest::addColumn<int>("status");

    const QString adminUsers = QStringLiteral("/admin/users");
    QTest::newRow("admin route, signed out") << adminUsers << QString() << 401;
    QTest::newRow("admin route, member") << adminUsers << "member" << 403;
    QTest::newRow("admin route, moderator") << adminUsers << "moderator" << 403;
    QTest::newRow("admin route, admin") << adminUsers << "admin" << 200;
    QTest::newRow("admin route, developer") << adminUsers << "developer" << 200;

    // Registered by the test as Public: the prefix rule must still hold.
    const QString developerPing = QStringLiteral("/developer/ping");
    QTest::newRow("developer route, signed out") << developerPing << QString() << 401;
    // The developer prefix is stricter than the admin one: an admin is refused here, while a
    // developer is let into "/admin/users" above.
    QTest::newRow("developer route, admin") << developerPing << "admin" << 403;
    QTest::newRow("developer route, developer") << developerPing << "developer" << 200;

    // Roles named by a route.
    const QString moderation = QStringLiteral("/moderation/queue");
    QTest::newRow("route roles, member") << moderation << "member" << 403;
    QTest::newRow("route roles, moderator") << moderation << "moderator" << 200;
}

void TestDevServer::roleRules()
{
    QFETCH(QString, path);
    QFETCH(QString, role);
    QFETCH(int, status);

    // Each row has its own server, so both routes are registered anew before the request. This one
    // asks for public access on purpose, and the table still expects 401 and 403 under its prefix.
    m_routes.server().route("GET", QStringLiteral("/developer/ping"), DevServer::Access::Public, [](ApiRequest &) {
        return ApiReply::ok(QStringLiteral("pong"));
    });
    // This form of route() takes the roles admitted. The handler uses request.user without a null
    // check, which relies on the server refusing signed-out callers before it calls a handler with
    // named roles.
    m_routes.server().route("GET", QStringLiteral("/moderation/queue"), QStringList { "moderator", "admin" },
                    [](ApiRequest &request) { return ApiReply::ok(request.user->id); });

    // Left empty for rows without a role, which makes the request a signed-out one.
    QByteArray authorization;
    if (!role.isEmpty()) {
        const QString token = signIn(role);
        QVERIFY(!token.isEmpty());
        authorization = "Bearer " + token.toLatin1();
    }

    const Answer answer = call("GET", path, {}, authorization);
    QCOMPARE(answer.status, status);
    if (status == 401)
        QCOMPARE(answer.body, QJsonObject({ { "message", "Unauthenticated." } }));
    if (status == 403)
        QCOMPARE(answer.body, QJsonObject({ { "message", "Forbidden" } }));
    if (status == 200)
        QCOMPARE(answer.body.value("meta").toObject().value("status").toInt(), 200);

    // Reached by the admin and developer rows. The list sits two levels down: the envelope's
    // "data" is an object whose own "data" is the array.
    if (status == 200 && path == QLatin1String("/admin/users")) {
        const QJsonArray users = answer.body.value("data").toObject().value("data").toArray();
        // A lower bound, so further users can be added to the demo data without touching this
        // test.
        QVERIFY(users.size() >= int(std::size(kAccounts)));
        QVERIFY(!leaksPassword(users));
        QStringList roles;
        for (const QJsonValue &user : users)
            roles.append(user.toObject().value("role").toString());
        for (const char *expected : { "member", "moderator", "admin", "developer" })
            QVERIFY2(roles.contains(QLatin1String(expected)), expected);
    }
}

void TestDevServer::unknownRoutes_data()
{
    // These rows give the full path instead of one relative to the API prefix, because the prefix
    // itself is under test.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("unknown endpoint") << QByteArray("GET") << "/api/v1/nothing" << 404
                                      << "GET /api/v1/nothing -> 404";
    // A path that exists under another method gives 405, which tells it apart from a path that
    // does not exist at all (404).
    QTest::newRow("known path, wrong method") << QByteArray("POST") << "/api/v1/health" << 405
                                              << "POST /api/v1/health -> 405";
    QTest::newRow("outside the api prefix") << QByteArray("GET") << "/health" << 404 << "GET /health -> 404";
    // "/api/v10/health" begins with the characters "/api/v1". A prefix test that ignored the
    // segment border would accept it and look for a route in the rest.
    QTest::newRow("prefix look-alike") << QByteArray("GET") << "/api/v10/health" << 404
                                       << "GET /api/v10/health -> 404";
}

void TestDevServer::unknownRoutes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, fullPath);
    QFETCH(int, status);
    QFETCH(QString, logLine);

    // Built here because call() works with paths below the prefix. setPath() replaces the whole
    // path of the base address, prefix included.
    QUrl url = m_routes.server().baseUrl();
    url.setPath(fullPath);
    QNetworkAccessManager network;
    // The reply is declared after the manager and so is destroyed first; deleting it detaches it
    // from the manager, its parent, and nothing is deleted twice.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(QNetworkRequest(url), method));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // isFinished() is asked first, as a reply that is already done would not emit the signal again
    // and the wait would run to its limit.
    QVERIFY(reply->isFinished() || finished.wait(kWaitMs));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QJsonObject meta = QJsonDocument::fromJson(reply->readAll()).object().value("meta").toObject();
    QCOMPARE(meta.value("status").toInt(), status);
    QCOMPARE(m_log, QStringList { logLine });
}

int TestDevServer::sendRaw(const QByteArray &method, const QByteArray &target, const QByteArray &authorization,
                           const QByteArray &body)
{
    // A bare socket sends the target byte for byte. QUrl and the network manager could normalise
    // dots, slashes or escapes before the server saw them.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_routes.server().port());
    if (!socket.waitForConnected(kWaitMs))
        return 0;
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!authorization.isEmpty())
        request += "Authorization: " + authorization + "\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/json\r\n";
    // The length is sent even for an empty body, as 0, and the blank line closes the headers. A
    // wrong length would leave the server waiting or cut the body short.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);
    QByteArray answer;
    // qWaitFor() keeps the event loop running, which a server on the same thread needs in order to
    // answer. Data is gathered across reads, since the status line may arrive in pieces, and the
    // wait ends at the first line break or when the connection closes.
    const bool answered = QTest::qWaitFor([&] {
        answer += socket.readAll();
        return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    }, kWaitMs);
    if (!answered)
        return 0;
    // "HTTP/1.1 403 Forbidden"
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    // "HTTP/1.1 403 Forbidden" splits into three parts and the second gives 403. If the connection
    // closed without a byte, the split yields one empty part and the result is 0, which no test
    // expects.
    return statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
}

void TestDevServer::privilegedRoutesWhateverThePathsForm_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    // Whether the path reaches the service as written; an escaped letter may
    // be read as the letter on the way in (it is the same path), and then
    // the route's own rights answer.
    QTest::addColumn<bool>("unusual");

    const QByteArray none;
    // The rows from here to the escaped dots all point at the user list through a path that is not
    // in plain form: doubled or trailing slashes, or dot segments, written openly or escaped.
    QTest::newRow("doubled slash before") << QByteArray("GET") << QByteArray("/api/v1//admin/users") << none << true;
    QTest::newRow("doubled slash inside") << QByteArray("GET") << QByteArray("/api/v1/admin//users") << none << true;
    QTest::newRow("trailing slash") << QByteArray("GET") << QByteArray("/api/v1/admin/users/") << none << true;
    QTest::newRow("dot segment") << QByteArray("GET") << QByteArray("/api/v1/./admin/users") << none << true;
    QTest::newRow("dot-dot segment") << QByteArray("GET") << QByteArray("/api/v1/user/../admin/users") << none << true;
    QTest::newRow("escaped dots") << QByteArray("GET") << QByteArray("/api/v1/user/%2e%2E/admin/users") << none << true;
    // %61 is the letter a, so this is "/api/v1/admin/users" in another spelling. It may be matched
    // as that route, whose role rule then answers 403, or be refused with 400.
    QTest::newRow("escaped letter") << QByteArray("GET") << QByteArray("/api/v1/%61dmin/users") << none << false;
    QTest::newRow("escaped letter inside") << QByteArray("GET") << QByteArray("/api/v1/adm%69n/users") << none << false;
    // This row and the next two would change something if they got through: block user 2, reset
    // that user's password, or set a parameter to 9. The test body checks each of these
    // afterwards.
    QTest::newRow("block, doubled slash") << QByteArray("PUT") << QByteArray("/api/v1//admin/users/2")
                                          << QByteArray(R"({"is_blocked":true,"block_reason":"x"})") << true;
    QTest::newRow("reset, dot segment") << QByteArray("POST") << QByteArray("/api/v1/./admin/users/2/reset-password")
                                        << QByteArray("{}") << true;
    QTest::newRow("parameters, doubled slash")
            << QByteArray("PUT") << QByteArray("/api/v1//developer/system-parameters/group_start_min_days")
            << QByteArray(R"({"value":9})") << true;
    QTest::newRow("never signed in, escaped letter")
            << QByteArray("GET") << QByteArray("/api/v1/%64eveloper/never-logged-in") << none << false;
}

// A member's token reaches no administrators' or developers' route, however
// the path is written: rights follow the route that matched, and an unusual
// path matches none.
void TestDevServer::privilegedRoutesWhateverThePathsForm()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(bool, unusual);

    const QByteArray member = "Bearer " + signIn("member").toLatin1();
    const QByteArray developer = "Bearer " + signIn("developer").toLatin1();
    // The reference state, read as a developer because a member may not see it. It is checked to
    // be non-empty, as two empty answers would compare equal later on.
    const QJsonObject parametersBefore = call("GET", QStringLiteral("/developer/system-parameters"), {}, developer).body;
    QVERIFY(!parametersBefore.isEmpty());
    // Copied by value: a pointer into the store would show later changes too and make the
    // comparison with "after" meaningless. User 2 must exist in the demo data, since the result is
    // dereferenced directly.
    const DemoUser before = *m_routes.server().store().userById(2);

    const int status = sendRaw(method, target, member, body);
    if (unusual)
        QCOMPARE(status, 400);
    else
        QVERIFY2(status == 400 || status == 403, qPrintable(QString::number(status)));
    // Nor is an unusual path read as the route it might stand for by anyone.
    if (unusual)
        QCOMPARE(sendRaw(method, target, developer, body), 400);

    const DemoUser after = *m_routes.server().store().userById(2);
    QCOMPARE(after.blocked, before.blocked);
    // The old password still has to match, which proves that the reset-password request had no
    // effect.
    QVERIFY(m_routes.server().store().checkPassword(after, QStringLiteral("moderator123")));
    QCOMPARE(call("GET", QStringLiteral("/developer/system-parameters"), {}, developer).body, parametersBefore);
}

// An id holding "/" travels as one escaped segment and reaches its route,
// with the rights of that route.
void TestDevServer::escapedSlashStaysInItsSegment()
{
    // Registered without naming any access; the 403 for a member below comes from the developer
    // prefix.
    m_routes.server().route("GET", QStringLiteral("/developer/echo/{id}"), [](ApiRequest &request) {
        return ApiReply::ok(request.param(QStringLiteral("id")));
    });
    const QByteArray member = "Bearer " + signIn("member").toLatin1();
    const QByteArray developer = "Bearer " + signIn("developer").toLatin1();

    // %2F is an escaped slash, so "a%2F..%2Fb" is one segment and its dots are no dot segment.
    // Decoding before matching would turn it into "a/../b", three segments, and miss the route.
    QCOMPARE(sendRaw("GET", "/api/v1/developer/echo/a%2F..%2Fb", member), 403);
    QCOMPARE(sendRaw("GET", "/api/v1/developer/echo/a%2F..%2Fb", developer), 200);
    // The normal client must keep the escapes as well; the handler then receives the id in decoded
    // form.
    const Answer echoed = call("GET", QStringLiteral("/developer/echo/a%2F..%2Fb"), {}, developer);
    QCOMPARE(echoed.body.value("data").toString(), QStringLiteral("a/../b"));
}

void TestDevServer::demoDataHoldsNoPlainPasswords()
{
    QFile file(DevServer::defaultDataPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    // The file is searched as raw bytes first, so a plain password is found under any key and even
    // outside the users' list.
    const QByteArray raw = file.readAll();
    for (const DemoAccount &demo : kAccounts)
        QVERIFY2(!raw.contains(demo.password), demo.password);

    // Salts must differ per user: a repeated one makes the set smaller than the list. Missing
    // salts read as empty strings, so two users without one would also fail.
    QSet<QString> salts;
    const QJsonArray users = QJsonDocument::fromJson(raw).object().value("users").toArray();
    for (const QJsonValue &value : users) {
        const QJsonObject user = value.toObject();
        QVERIFY(!user.contains("password"));
        salts.insert(user.value("password_salt").toString());
    }
    QCOMPARE(salts.size(), users.size());
}

void TestDevServer::bearerTokensNeverReachTheLog()
{
    // Everything the process may print, the HTTP server's own debug output
    // asked for explicitly, as a developer chasing a fault would.
    QStringList captured;
    // Set before the handler is installed, so that the list is there from the first message on.
    s_captured = &captured;
    s_previousHandler = qInstallMessageHandler(capture);
    // Debug output of these categories is normally off; without this rule there would be little to
    // search for tokens.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver*=true"));

    const QString token = signIn(QStringLiteral("member"));
    const Answer user = call("GET", QStringLiteral("/user"), {}, "Bearer " + token.toUtf8());
    // A refused token must stay out of the log too, since it may be a mistyped or expired real
    // one.
    const Answer refused = call("GET", QStringLiteral("/user"), {}, QByteArrayLiteral("Bearer not-a-session-token"));

    // Everything is put back before the first check. QVERIFY and QCOMPARE leave the function when
    // they fail, and s_captured would then point at a list that no longer exists.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(s_previousHandler);
    s_captured = nullptr;

    QVERIFY(!token.isEmpty());
    QCOMPARE(user.status, 200);
    QCOMPARE(refused.status, 401);
    // One line each for the sign-in and the two requests; this makes sure the search below has the
    // server's own lines to look at.
    QCOMPARE(m_log.size(), 3);
    for (const QString &line : captured + m_log) {
        QVERIFY2(!line.contains(token), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("not-a-session-token")), qPrintable(line));
    }
}

QTEST_MAIN(TestDevServer)
#include "tst_devserver.moc"

void TestDevServer::registrationVerificationAndDeletion()
{
    // Fixes the code in advance, as the test has no other way to learn it. It must be set before
    // the code is requested.
    m_routes.server().store().setFixedOtpCode(QStringLiteral("4321"));
    // Registered in local form with dashes; "0813-1111-2222" is then used as "6281311112222"
    // throughout, so the steps below also depend on the number being normalised when stored.
    const QJsonObject newcomer { { "name", "Tabita" }, { "phone", "0813-1111-2222" } };
    QCOMPARE(call("POST", QStringLiteral("/auth/register"), newcomer).status, 200);

    // The registration sent no code: the first request goes through, a
    // second one inside the cooldown is refused with the wait.
    QCOMPARE(call("POST", QStringLiteral("/auth/otp/request"), { { "phone", "6281311112222" } }).status, 200);
    const Answer again = call("POST", QStringLiteral("/auth/otp/request"), { { "phone", "6281311112222" } });
    QCOMPARE(again.status, 429);
    const int wait = again.body.value("data").toObject().value("retry_after_seconds").toInt();
    // The lower bound also catches a missing field, which would read as 0.
    QVERIFY(wait >= 1 && wait <= 30);

    // The newcomer has no password yet. The answer is the missing verification, whatever password
    // was sent.
    QCOMPARE(call("POST", QStringLiteral("/auth/login"), { { "phone", "6281311112222" }, { "password", "x" } })
                     .body.value("meta").toObject().value("error_code").toString(),
             QStringLiteral("PHONE_NOT_VERIFIED"));

    // A wrong code is refused but does not use up the right one, which the next request redeems.
    const Answer wrongCode = call("POST", QStringLiteral("/auth/otp/verify"), { { "phone", "6281311112222" }, { "code", "1234" } });
    QCOMPARE(wrongCode.status, 422);
    const Answer verified = call("POST", QStringLiteral("/auth/otp/verify"), { { "phone", "6281311112222" }, { "code", "4321" } });
    QCOMPARE(verified.status, 200);
    // Verifying the number opens a session right away. The account has no password at this point,
    // so this token is what allows one to be set.
    const QByteArray bearer = "Bearer " + verified.body.value("data").toObject().value("token").toString().toUtf8();
    QCOMPARE(verified.body.value("data").toObject().value("user").toObject().value("name").toString(), QStringLiteral("Tabita"));
    // The code is spent.
    QCOMPARE(call("POST", QStringLiteral("/auth/otp/verify"), { { "phone", "6281311112222" }, { "code", "4321" } }).status, 422);

    // The two differ only in the case of the last letter, so the comparison must be exact.
    QCOMPARE(call("POST", QStringLiteral("/auth/password/set"), { { "password", "rahasia" }, { "password_confirmation", "rahasiA" } }, bearer).status, 422);
    QCOMPARE(call("POST", QStringLiteral("/auth/password/set"), { { "password", "rahasia" }, { "password_confirmation", "rahasia" } }, bearer).status, 200);
    QCOMPARE(call("POST", QStringLiteral("/auth/login"), { { "phone", "6281311112222" }, { "password", "rahasia" } }).status, 200);

    // Deletion needs both the word in capitals and the current password. Each is wrong once on its
    // own, and the third request shows that the refusals left account and session intact.
    QCOMPARE(call("DELETE", QStringLiteral("/user/account"), { { "confirmation", "HAPUS" }, { "password", "salah" } }, bearer).status, 422);
    QCOMPARE(call("DELETE", QStringLiteral("/user/account"), { { "confirmation", "hapus" }, { "password", "rahasia" } }, bearer).status, 422);
    QCOMPARE(call("DELETE", QStringLiteral("/user/account"), { { "confirmation", "HAPUS" }, { "password", "rahasia" } }, bearer).status, 200);
    // The session ends with its account, and the number then counts as not registered instead of
    // wrong or blocked.
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, bearer).status, 401);
    QCOMPARE(call("POST", QStringLiteral("/auth/login"), { { "phone", "6281311112222" }, { "password", "rahasia" } })
                     .body.value("meta").toObject().value("error_code").toString(),
             QStringLiteral("PHONE_NOT_REGISTERED"));
}

void TestDevServer::sessionValidation_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("metaStatus");
    QTest::addColumn<bool>("mustChange");
    QTest::newRow("member") << "member" << 200 << false;
    QTest::newRow("password reset by admin") << "reset" << 200 << true;
    QTest::newRow("no session") << QString() << 401 << false;
}

// Checks the status inside the envelope, not the HTTP one. In the row without a session "data" may
// be absent, and must_change_password then reads as false.
void TestDevServer::sessionValidation()
{
    QFETCH(QString, role);
    QFETCH(int, metaStatus);
    QFETCH(bool, mustChange);
    // The row without a role still sends a bearer header, so it tests a token that opens no
    // session, not a missing header.
    const QString token = role.isEmpty() ? QStringLiteral("unknown") : signIn(role);
    const Answer answer = call("GET", QStringLiteral("/auth/validate"), {}, "Bearer " + token.toUtf8());
    QCOMPARE(answer.body.value("meta").toObject().value("status").toInt(), metaStatus);
    QCOMPARE(answer.body.value("data").toObject().value("must_change_password").toBool(), mustChange);
}
