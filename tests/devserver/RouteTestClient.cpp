/*
 * Runs a DevServer for route tests and turns each asynchronous HTTP exchange into a blocking call
 * that returns status and parsed body. start must come before the calls that reach the server,
 * since they dereference m_server. A session comes either from the login route through signIn or
 * straight from the server's store through sessionOf.
 */
#include "RouteTestClient.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

RouteTestClient::~RouteTestClient()
{
    stop();
}

void RouteTestClient::start(Log log)
{
    stop();
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog(log ? std::move(log) : Log([](const QString &) {}));
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen(0) != 0);
}

void RouteTestClient::stop()
{
    // Kept-alive connections go before the server they lead to, so a restarted one is reached over
    // new connections.
    m_network.clearConnectionCache();
    m_server.reset();
}

RouteAnswer RouteTestClient::send(const QByteArray &method, const QString &pathAndQuery, const RouteRequest &request)
{
    QNetworkRequest wire(QUrl(m_server->baseUrl().toString() + pathAndQuery));
    if (!request.authorization.isEmpty())
        wire.setRawHeader("Authorization", request.authorization);
    if (!request.contentType.isEmpty())
        wire.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(wire, method, request.body));
    // A reply that is already finished emits no further signal, and waiting for one would use up
    // the whole waitMs.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(request.waitMs);
    }
    // The default answer has status 0, which marks a timeout; leaving the function also destroys
    // the pending reply.
    if (!reply->isFinished())
        return {};
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
             QJsonDocument::fromJson(reply->readAll()).object() };
}

QString RouteTestClient::signIn(const QString &phone, const QString &password)
{
    const QJsonObject credentials { { QStringLiteral("phone"), phone }, { QStringLiteral("password"), password } };
    RouteRequest request;
    request.body = compact(credentials);
    // A refusal has no token to find, and each missing level of the JSON yields an empty value
    // down to the empty string.
    return send("POST", QStringLiteral("/auth/login"), request).data().value(QLatin1String("token")).toString();
}

QByteArray RouteTestClient::sessionOf(int userId) const
{
    return userId ? bearer(m_server->store().createSession(userId)) : QByteArray();
}

QByteArray RouteTestClient::bearer(const QString &token)
{
    return token.isEmpty() ? QByteArray() : "Bearer " + token.toUtf8();
}

QByteArray RouteTestClient::compact(const QJsonObject &body)
{
    return body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
}
