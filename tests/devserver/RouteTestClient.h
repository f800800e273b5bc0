#pragma once

#include "DevServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

#include <functional>
#include <memory>

/// One reply of the stand-in service: its status (0 when none came in
/// time) and its body as a JSON object (empty when it is none).
struct RouteAnswer
{
    int status = 0;
    QJsonObject body;

    /// "data" as an object.
    QJsonObject data() const { return body.value(QLatin1String("data")).toObject(); }
    /// "data" as a list.
    QJsonArray list() const { return body.value(QLatin1String("data")).toArray(); }
    /// "meta" "message".
    QString message() const
    {
        return body.value(QLatin1String("meta")).toObject().value(QLatin1String("message")).toString();
    }
};

/// How one request goes out.
struct RouteRequest
{
    /// Sent as it is; nothing when empty.
    QByteArray body;
    /// The "Content-Type" header; none when empty.
    QByteArray contentType = "application/json";
    /// The whole "Authorization" header; none when empty.
    QByteArray authorization;
    int waitMs = 15000;
};

/// What the stand-in's route tests talk to: the service with the demo
/// data on a free loopback port, and a client that sends one request at a
/// time and waits for its reply.
class RouteTestClient
{
public:
    using Log = std::function<void(const QString &line)>;

    RouteTestClient() = default;
    ~RouteTestClient();
    RouteTestClient(const RouteTestClient &) = delete;
    RouteTestClient &operator=(const RouteTestClient &) = delete;

    /// Starts the service afresh (a running one stops first); its request
    /// log goes to `log`, or nowhere. A failure fails the running test.
    void start(Log log = {});
    /// Stops the service and forgets the connections to it.
    void stop();
    DevServer &server() const { return *m_server; }

    /// `method` to `pathAndQuery` below the API's base URL.
    RouteAnswer send(const QByteArray &method, const QString &pathAndQuery, const RouteRequest &request = {});
    /// The token of a sign-in with this phone and password; empty when refused.
    QString signIn(const QString &phone, const QString &password);
    /// "Bearer " and a fresh session of the demo user `userId`; empty for 0.
    QByteArray sessionOf(int userId) const;

    /// "Bearer " and the token; empty for an empty token.
    static QByteArray bearer(const QString &token);
    /// The object as compact JSON; empty for an empty object.
    static QByteArray compact(const QJsonObject &body);

private:
    std::unique_ptr<DevServer> m_server;
    QNetworkAccessManager m_network;
};
