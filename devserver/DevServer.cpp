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

struct PrefixRule
{
    QLatin1String prefix;
    QStringList roles;
};

// Held here rather than on each route so a route added later under these
// prefixes cannot forget the guard.
const QList<PrefixRule> &prefixRules()
{
    static const QList<PrefixRule> rules {
        { QLatin1String("/admin/"), { QStringLiteral("admin"), QStringLiteral("developer") } },
        { QLatin1String("/developer/"), { QStringLiteral("developer") } },
    };
    return rules;
}

QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QByteArray methodName(QHttpServerRequest::Method method)
{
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
    if (previousFilter)
        previousFilter(category);
    if (qstrncmp(category->categoryName(), "qt.httpserver", 13) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

void silenceHttpServerDebug()
{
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
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(apiPrefix));
}

void DevServer::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    route(method, pattern, Access::SignedIn, std::move(handler));
}

void DevServer::route(const QByteArray &method, const QString &pattern, Access access, Handler handler)
{
    m_routes.append(Route { method.toUpper(), splitPath(pattern), access, {}, std::move(handler) });
}

void DevServer::route(const QByteArray &method, const QString &pattern, const QStringList &roles,
                      Handler handler)
{
    m_routes.append(Route { method.toUpper(), splitPath(pattern), Access::SignedIn, roles, std::move(handler) });
}

bool DevServer::matches(const Route &route, const QStringList &segments, QHash<QString, QString> *params)
{
    if (route.segments.size() != segments.size())
        return false;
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

std::optional<ApiReply> DevServer::checkAccess(const Route &route, ApiRequest &request) const
{
    const bool guardedPrefix = std::any_of(prefixRules().cbegin(), prefixRules().cend(),
                                           [&](const PrefixRule &rule) { return request.path.startsWith(rule.prefix); });
    if (route.access == Access::Public && !guardedPrefix)
        return std::nullopt;

    request.token = request.bearerToken();
    request.user = m_store.userForToken(request.token);
    if (!request.user)
        return ApiReply::unauthenticated();

    if (!route.roles.isEmpty() && !route.roles.contains(request.user->role))
        return ApiReply::forbidden();
    for (const PrefixRule &rule : prefixRules()) {
        if (request.path.startsWith(rule.prefix) && !rule.roles.contains(request.user->role))
            return ApiReply::forbidden();
    }
    return std::nullopt;
}

ApiReply DevServer::dispatch(ApiRequest &request)
{
    const QStringList segments = splitPath(request.path);
    bool pathKnown = false;
    for (const Route &route : std::as_const(m_routes)) {
        QHash<QString, QString> params;
        if (!matches(route, segments, &params))
            continue;
        pathKnown = true;
        if (route.method != request.method)
            continue;
        request.params = params;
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

    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.query = httpRequest.query();
    for (const auto &[name, value] : httpRequest.headers())
        request.headers.insert(name.toLower(), value);
    request.body = httpRequest.body();

    ApiReply reply;
    if (fullPath == apiPrefix || fullPath.startsWith(apiPrefix + QLatin1Char('/'))) {
        request.path = fullPath.mid(apiPrefix.size());
        std::optional<ApiReply> replaced = m_override ? m_override(request) : std::nullopt;
        reply = replaced ? *replaced : dispatch(request);
        if (m_observer)
            m_observer(request, reply);
    } else {
        reply = ApiReply::error(404, QStringLiteral("Endpoint tidak ditemukan."), QStringLiteral("not_found"));
    }

    // QHttpServer 6.4 throws on a status missing from its reason-phrase table.
    if (!QMetaEnum::fromType<StatusCode>().valueToKey(reply.status)) {
        reply = ApiReply::error(500, QStringLiteral("Status %1 tidak dapat dikirim.").arg(reply.status),
                                QStringLiteral("server_error"));
    }

    const bool isFile = !reply.fileType.isEmpty();
    const QByteArray body = isFile ? reply.fileBytes : QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
    responder.writeStatusLine(StatusCode(reply.status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), isFile ? reply.fileType : QByteArrayLiteral("application/json"));
    for (const auto &[name, value] : std::as_const(reply.headers))
        responder.writeHeader(name, value);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    responder.writeBody(body);

    if (m_log)
        m_log(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), fullPath).arg(reply.status));
}
