/*
 * Takes each HTTP request through one path: the handler copies it into an ApiRequest, splits the
 * encoded path into segments, finds a registered route, checks access and writes the reply. Routes
 * are kept in a list that the constructor fills through the register functions, and the first one
 * matching both path and method answers. An override can replace the answer before routing, and an
 * observer sees the outcome for paths below the API prefix. The data stores live in the server
 * object and are reached by the routes through its accessors.
 */
#include "DevServer.h"

#include "DemoChat.h"
#include "routes/Routes.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaEnum>

#include <cstdio>

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

// Ties the first segment of a route to the roles that may use anything beneath it.
struct PrefixRule
{
    QLatin1String segment;
    QStringList roles;
};

// Held here rather than on each route so a route added later under these
// prefixes cannot forget the guard. Read from the route that matched, never
// from the path as written.
const QList<PrefixRule> &prefixRules()
{
    static const QList<PrefixRule> rules {
        { QLatin1String("admin"), { QStringLiteral("admin"), QStringLiteral("developer") } },
        { QLatin1String("developer"), { QStringLiteral("developer") } },
    };
    return rules;
}

// Looks at the first segment of the registered pattern; null means no extra rule applies. The
// pointer stays valid because the list is static.
const PrefixRule *prefixRuleOf(const QStringList &routeSegments)
{
    if (routeSegments.isEmpty())
        return nullptr;
    for (const PrefixRule &rule : prefixRules()) {
        if (routeSegments.first() == rule.segment)
            return &rule;
    }
    return nullptr;
}

QStringList splitPattern(const QString &pattern)
{
    // Skipping empty parts makes the leading slash harmless: "/groups/{id}" gives "groups" and
    // "{id}".
    return pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool isUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~';
}

// The segments of a request path below the API prefix, as sent (percent
// escapes still in place), each decoded; none for a path written in an
// unusual form: an empty segment (doubled or trailing slash), a "." or ".."
// segment, or an escape of a letter, digit or "-._~". Such paths are
// refused, never read as the path they might stand for. An escaped "/"
// stays inside its segment (an id may hold one).
std::optional<QStringList> requestSegments(const QByteArray &encodedPath)
{
    // A request for the bare prefix has no segments, so it can match only a pattern that has none
    // either.
    if (encodedPath.isEmpty())
        return QStringList();
    if (!encodedPath.startsWith('/'))
        return std::nullopt;
    QStringList segments;
    // Splitting comes before decoding, so an escaped slash cannot add a segment.
    const QList<QByteArray> parts = encodedPath.mid(1).split('/');
    for (const QByteArray &part : parts) {
        for (qsizetype i = part.indexOf('%'); i >= 0; i = part.indexOf('%', i + 1)) {
            bool ok = false;
            const int value = part.mid(i + 1, 2).toInt(&ok, 16);
            // "%41" stands for "A" and is refused, "%2" is too short, and "%2F" passes.
            if (!ok || part.mid(i + 1, 2).size() != 2 || isUnreserved(char(value)))
                return std::nullopt;
        }
        const QString segment = QUrl::fromPercentEncoding(part);
        // Checked after decoding; an empty part comes from "a//b" or from a trailing slash.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        segments.append(segment);
    }
    return segments;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    // The enum key, such as "Get", is upper-cased to compare equal to the methods stored by
    // route(). A value without a key gives a name of its own instead of a null string.
    const char *name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return name ? QByteArray(name).toUpper() : QByteArrayLiteral("UNKNOWN");
}

void printLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The HTTP server's own debug output prints each request with its headers,
// bearer tokens included: it stays off whatever the logging rules ask.
void withoutHttpServerDebug(QLoggingCategory *category)
{
    // The earlier filter goes first, so that what it enables for the server's categories is
    // switched off again below.
    if (previousFilter)
        previousFilter(category);
    // Comparing 13 characters covers the category itself and those whose names continue from it.
    if (qstrncmp(category->categoryName(), "qt.httpserver", 13) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

void silenceHttpServerDebug()
{
    // The static runs the installation once per process, however many servers are created. A
    // second one would get this same filter back as the previous one, and it would then call
    // itself without end.
    static const bool installed = [] {
        previousFilter = QLoggingCategory::installFilter(withoutHttpServerDebug);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

DevServer::DevServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_realtime(new RealtimeTrigger(this))
    , m_scripture(qEnvironmentVariable("ORVELIA_SWORD_PATH"))
    , m_log(printLine)
{
    silenceHttpServerDebug();
    // Missing settings are reported but do not stop the server from being built. The environment
    // is applied before the settings are handed over, so the client gets the final port and
    // secret.
    RealtimeSettings settings;
    QString error;
    if (RealtimeSettings::load(RealtimeSettings::defaultPath(), &settings, &error)) {
        settings.applyEnvironment();
        m_realtime->setSettings(settings);
    } else {
        printLine(QStringLiteral("[Realtime] no settings: ") + error);
    }

    // All requests come through the missing handler: routing, access rules
    // and logging stay in one place instead of QHttpServer's router.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });

    // Registration order matters where two patterns fit the same path and method: dispatch() takes
    // the earlier one.
    registerHealthRoutes(*this);
    registerAuthRoutes(*this);
    registerAccountRoutes(*this);
    registerUserRoutes(*this);
    registerAdminRoutes(*this);
    registerDeviceRoutes(*this);
    registerWaVerifyRoutes(*this);
    registerBroadcastRoutes(*this);
    registerJoinCodeRoutes(*this);
    registerScriptureRoutes(*this);
    registerArchiveRoutes(*this);
    // Group routes and group history routes get the same object, so both work on one set of chat
    // data.
    const auto chat = std::make_shared<DemoChat>();
    registerGroupRoutes(*this, chat);
    registerSystemParameterRoutes(*this);
    registerProfileRoutes(*this);
    registerFeedbackRoutes(*this);
    registerGroupHistoryRoutes(*this, chat);
    registerReadingRoutes(*this);
    registerTutorialRoutes(*this);
    registerGroupMemberRoutes(*this);
    registerInvitationRoutes(*this);
    registerRecapRoutes(*this);
    registerMenuAdminRoutes(*this);
}

DevServer::~DevServer() = default;

QString DevServer::defaultDataPath()
{
    return QStringLiteral(ORVELIA_DEVSERVER_DEMO_DATA);
}

bool DevServer::loadData(const QString &path, QString *error)
{
    return m_store.load(path, error);
}

quint16 DevServer::listen(quint16 port)
{
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port;
}

QUrl DevServer::baseUrl() const
{
    // The port is 0 until listen() has succeeded, so the address is usable only after that.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(apiPrefix));
}

void DevServer::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    route(method, pattern, Access::SignedIn, std::move(handler));
}

void DevServer::route(const QByteArray &method, const QString &pattern, Access access, Handler handler)
{
    m_routes.append(Route { method.toUpper(), splitPattern(pattern), access, {}, std::move(handler) });
}

void DevServer::route(const QByteArray &method, const QString &pattern, const QStringList &roles,
                      Handler handler)
{
    m_routes.append(Route { method.toUpper(), splitPattern(pattern), Access::SignedIn, roles, std::move(handler) });
}

bool DevServer::matches(const Route &route, const QStringList &segments, QHash<QString, QString> *params)
{
    // Lengths must agree, so a placeholder stands for exactly one segment: "/groups/{id}" fits
    // "groups/7" with id = 7, but not "groups/7/members".
    if (route.segments.size() != segments.size())
        return false;
    // Captures go into a local first, so a pattern that fails halfway leaves the caller's params
    // untouched.
    QHash<QString, QString> captured;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = route.segments.at(i);
        if (expected.startsWith(QLatin1Char('{')) && expected.endsWith(QLatin1Char('}')))
            captured.insert(expected.mid(1, expected.size() - 2), segments.at(i));
        else if (expected != segments.at(i))
            return false;
    }
    *params = captured;
    return true;
}

// Returns the refusal to send, or nothing when the handler may run. It also fills in the token and
// user that handlers read from the request.
std::optional<ApiReply> DevServer::checkAccess(const Route &route, ApiRequest &request) const
{
    const PrefixRule *prefixRule = prefixRuleOf(route.segments);
    // A prefix rule outweighs Public, so such a route under "admin" still needs a session. For
    // other public routes the token is not looked up here and the user stays unset.
    if (route.access == Access::Public && !prefixRule)
        return std::nullopt;

    request.token = request.bearerToken();
    request.user = m_store.userForToken(request.token);
    if (!request.user)
        return ApiReply::unauthenticated();

    if (!route.roles.isEmpty() && !route.roles.contains(request.user->role))
        return ApiReply::forbidden();
    // Both role lists must hold: a route under "developer" that names "admin" still refuses an
    // admin.
    if (prefixRule && !prefixRule->roles.contains(request.user->role))
        return ApiReply::forbidden();
    return std::nullopt;
}

ApiReply DevServer::dispatch(ApiRequest &request, const QStringList &segments)
{
    bool pathKnown = false;
    for (const Route &route : std::as_const(m_routes)) {
        QHash<QString, QString> params;
        if (!matches(route, segments, &params))
            continue;
        pathKnown = true;
        // The search goes on, since another route may serve the same path with this method.
        if (route.method != request.method)
            continue;
        request.params = params;
        // Access is checked once path and method both fit, so the 404 and 405 answers below need
        // no session.
        if (std::optional<ApiReply> refusal = checkAccess(route, request))
            return *refusal;
        return route.handler(request);
    }
    if (pathKnown)
        return ApiReply::error(405, QStringLiteral("Metode tidak diizinkan."), QStringLiteral("method_not_allowed"));
    return ApiReply::error(404, QStringLiteral("Endpoint tidak ditemukan."), QStringLiteral("not_found"));
}

void DevServer::handle(const QHttpServerRequest &httpRequest, QHttpServerResponder &&responder)
{
    const QString fullPath = httpRequest.url().path();
    // The encoded form is kept for routing, because the decoded path no longer shows which
    // characters were escaped.
    const QByteArray encodedPath = httpRequest.url().path(QUrl::FullyEncoded).toLatin1();
    const QByteArray encodedPrefix = QByteArray(apiPrefix.data(), apiPrefix.size());

    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.query = httpRequest.query();
    // Names are lower-cased so that lookups do not depend on how the client wrote them.
    for (const auto &[name, value] : httpRequest.headers())
        request.headers.insert(name.toLower(), value);
    request.body = httpRequest.body();

    ApiReply reply;
    // The slash is part of the test, so "/api/v1x" does not count as below the prefix.
    if (encodedPath == encodedPrefix || encodedPath.startsWith(encodedPrefix + '/')) {
        request.path = fullPath.mid(apiPrefix.size());
        const std::optional<QStringList> segments = requestSegments(encodedPath.mid(encodedPrefix.size()));
        // The override is asked before the path form is judged, so it can also answer for a path
        // that would get 400.
        std::optional<ApiReply> replaced = m_override ? m_override(request) : std::nullopt;
        if (replaced)
            reply = *replaced;
        else if (!segments)
            reply = ApiReply::error(400, QStringLiteral("Alamat permintaan tidak valid."), QStringLiteral("bad_path"));
        else
            reply = dispatch(request, *segments);
        // Runs after dispatch, so the request already carries the params and user that routing
        // filled in.
        if (m_observer)
            m_observer(request, reply);
    } else {
        reply = ApiReply::error(404, QStringLiteral("Endpoint tidak ditemukan."), QStringLiteral("not_found"));
    }

    // QHttpServer 6.4 throws on a status missing from its reason-phrase table.
    if (!QMetaEnum::fromType<StatusCode>().valueToKey(reply.status)) {
        // The observer has already seen the reply with its first status; the client and the log
        // get 500.
        reply = ApiReply::error(500, QStringLiteral("Status %1 tidak dapat dikirim.").arg(reply.status),
                                QStringLiteral("server_error"));
    }

    // A content type set in fileType selects the raw bytes; otherwise the JSON body is sent.
    const bool isFile = !reply.fileType.isEmpty();
    const QByteArray body = isFile ? reply.fileBytes : QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
    responder.writeStatusLine(StatusCode(reply.status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), isFile ? reply.fileType : QByteArrayLiteral("application/json"));
    for (const auto &[name, value] : std::as_const(reply.headers))
        responder.writeHeader(name, value);
    // Counts the bytes of the encoded body, not its characters.
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    responder.writeBody(body);

    // The logged path leaves out the query string.
    if (m_log)
        m_log(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), fullPath).arg(reply.status));
}
