#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"
#include "DemoReadings.h"
#include "DemoStore.h"
#include "RealtimeTrigger.h"
#include "scripture/ArchiveStore.h"
#include "scripture/ScriptureLibrary.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

/// A stand-in for the REST service, for development and tests: demo data
/// in memory, served on 127.0.0.1 under /api/v1 with the real service's
/// access rules.
///
/// Access rules: routes need a bearer-token session unless registered as
/// Public (no or unknown token: 401 {"message":"Unauthenticated."}); a route
/// may name the roles allowed (others: 403 {"message":"Forbidden"}); and
/// whatever a route says, routes under /admin/ are for admins and
/// developers, routes under /developer/ for developers only, whatever form
/// the path was written in. A path in an unusual form (doubled or trailing
/// slash, "." or "..") is refused with 400 rather than read as another path.
///
/// Routes of each area live in their own file under routes/ and register
/// themselves in the constructor.
class DevServer : public QObject
{
    Q_OBJECT

public:
    enum class Access { Public, SignedIn };
    using Handler = std::function<ApiReply(ApiRequest &)>;
    using RequestLog = std::function<void(const QString &line)>;

    static constexpr QLatin1String apiPrefix { "/api/v1" };

    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    // The demo data in the source tree, baked in at build time.
    static QString defaultDataPath();
    bool loadData(const QString &path, QString *error = nullptr);
    DemoStore &store() { return m_store; }
    // The realtime server's settings and the client that pushes events
    // through it; the settings file beside the demo data, unless replaced.
    // A route that creates a chat line or changes reactions ends with
    // realtime().toGroup(id, "GroupActivityCreated" or
    // "GroupHistoryReactionUpdated", payload), as the real service does.
    RealtimeTrigger &realtime() { return *m_realtime; }
    /// Scripture text from the installed SWORD modules, read on first use
    /// ($ORVELIA_SWORD_PATH names another module folder).
    ScriptureLibrary &scripture() { return m_scripture; }
    /// Each user's highlights, notes and reading history.
    ArchiveStore &archives() { return m_archives; }
    /// Each member's openings and attendances of the group readings.
    DemoReadings &readings() { return m_readings; }

    // Binds 127.0.0.1 only; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // http://127.0.0.1:PORT/api/v1
    QUrl baseUrl() const;

    // pattern is below /api/v1; a segment written {name} matches any one
    // segment and lands in ApiRequest::params.
    void route(const QByteArray &method, const QString &pattern, Handler handler);
    void route(const QByteArray &method, const QString &pattern, Access access, Handler handler);
    void route(const QByteArray &method, const QString &pattern, const QStringList &roles,
               Handler handler);

    // One line per request, "METHOD /path -> status"; stdout by default.
    void setRequestLog(RequestLog log) { m_log = std::move(log); }
    // Sees every request below /api/v1 (headers and body included) with its
    // answer; tests check what a client sent.
    using RequestObserver = std::function<void(const ApiRequest &request, const ApiReply &reply)>;
    void setRequestObserver(RequestObserver observer) { m_observer = std::move(observer); }
    // Tests: a reply given here for a request replaces whatever its route
    // would answer (a fault of the service at one step of a flow); the
    // route is not run.
    using ReplyOverride = std::function<std::optional<ApiReply>(const ApiRequest &request)>;
    void setReplyOverride(ReplyOverride override) { m_override = std::move(override); }

private:
    struct Route
    {
        QByteArray method;
        QStringList segments;
        Access access = Access::SignedIn;
        QStringList roles; // empty: any signed-in user
        Handler handler;
    };

    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    ApiReply dispatch(ApiRequest &request, const QStringList &segments);
    std::optional<ApiReply> checkAccess(const Route &route, ApiRequest &request) const;
    static bool matches(const Route &route, const QStringList &segments,
                        QHash<QString, QString> *params);

    std::unique_ptr<QHttpServer> m_server;
    DemoStore m_store;
    RealtimeTrigger *m_realtime;
    ScriptureLibrary m_scripture;
    ArchiveStore m_archives;
    DemoReadings m_readings;
    QList<Route> m_routes;
    RequestLog m_log;
    RequestObserver m_observer;
    ReplyOverride m_override;
    quint16 m_port = 0;
};
