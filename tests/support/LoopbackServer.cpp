#include "LoopbackServer.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char *name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return name ? QByteArray(name).toUpper() : QByteArrayLiteral("UNKNOWN");
}

// QHttpServer 6.4 looks the reason phrase up in a fixed table and throws on
// a code it does not know, so only codes of its own enum may reach it.
bool isSendableStatus(int status)
{
    return status >= 200 && status <= 599
            && QMetaEnum::fromType<StatusCode>().valueToKey(status) != nullptr;
}

bool hasHeader(const LoopbackReply::Headers &headers, const char *name)
{
    return std::any_of(headers.cbegin(), headers.cend(), [name](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void send(QHttpServerResponder &responder, const LoopbackReply &reply)
{
    // The initializer-list overloads of write() cannot take headers known
    // only at run time, so the answer is written field by field.
    responder.writeStatusLine(StatusCode(reply.status));
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    // A script may set its own (wrong) length to imitate a truncated body.
    if (!hasHeader(reply.headers, "content-length"))
        responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

} // namespace

LoopbackServer::LoopbackServer(QObject *parent)
    : LoopbackServer(Transport::Plain, parent)
{
}

LoopbackServer::LoopbackServer(Transport transport, QObject *parent)
    : QObject(parent)
{
    if (transport == Transport::Tls) {
        m_certificate = TestCertificate::generate();
        if (!m_certificate.isValid()) {
            m_error = m_certificate.errorString();
            return;
        }
    }
    start();
}

LoopbackServer::LoopbackServer(const TestCertificate &certificate, QObject *parent)
    : QObject(parent)
    , m_certificate(certificate)
{
    if (!m_certificate.isValid()) {
        m_error = QStringLiteral("invalid certificate: ") + m_certificate.errorString();
        return;
    }
    start();
}

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::start()
{
    m_server = std::make_unique<QHttpServer>();
    // Every request goes through the missing handler: no router rules are
    // added, so matching stays exact and under this class's control.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
    // sslSetup only affects servers created by a later listen().
    if (isTls())
        m_server->sslSetup(m_certificate.certificate(), m_certificate.privateKey());

    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        m_error = QStringLiteral("could not listen on 127.0.0.1");
}

QUrl LoopbackServer::baseUrl() const
{
    QUrl url;
    url.setScheme(isTls() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

QUrl LoopbackServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

QString LoopbackServer::key(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

void LoopbackServer::on(const QByteArray &method, const QString &path, int status,
                        const QByteArray &body, const Headers &headers, int delayMs)
{
    on(method, path, LoopbackReply { status, body, headers, delayMs });
}

void LoopbackServer::on(const QByteArray &method, const QString &path, int status,
                        const QJsonObject &json, const Headers &headers, int delayMs)
{
    on(method, path, LoopbackReply::json(status, json, headers, delayMs));
}

void LoopbackServer::on(const QByteArray &method, const QString &path, int status,
                        const QJsonDocument &json, const Headers &headers, int delayMs)
{
    on(method, path, LoopbackReply::withJson(status, json, headers, delayMs));
}

void LoopbackServer::on(const QByteArray &method, const QString &path, const LoopbackReply &reply)
{
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void LoopbackServer::on(const QByteArray &method, const QString &path, Handler handler)
{
    m_scripts[key(method, path)].handler = std::move(handler);
}

void LoopbackServer::enqueue(const QByteArray &method, const QString &path, const LoopbackReply &reply)
{
    m_scripts[key(method, path)].queue.enqueue(reply);
}

void LoopbackServer::clearScripts()
{
    m_scripts.clear();
}

QList<RecordedRequest> LoopbackServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

LoopbackReply LoopbackServer::replyFor(const RecordedRequest &request)
{
    const auto script = m_scripts.find(key(request.method, request.path));
    if (script != m_scripts.end()) {
        if (!script->queue.isEmpty())
            return script->queue.dequeue();
        if (script->handler)
            return script->handler(request);
    }
    return LoopbackReply::json(404, QJsonObject { { QStringLiteral("message"), QStringLiteral("not scripted") } });
}

void LoopbackServer::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    recorded.encodedPath = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.query();
    for (const auto &[name, value] : request.headers()) {
        QByteArray &slot = recorded.headers[name.toLower()];
        slot = slot.isEmpty() ? value : slot + ", " + value;
    }
    recorded.body = request.body();
    m_requests.append(recorded);

    LoopbackReply reply = replyFor(recorded);
    if (!isSendableStatus(reply.status)) {
        qWarning("LoopbackServer: QHttpServer 6.4 cannot send status %d (%s %s); answering 500",
                 reply.status, recorded.method.constData(), qPrintable(recorded.path));
        reply = LoopbackReply { 500, QByteArrayLiteral("unsendable status"), {}, reply.delayMs };
    }

    emit requestReceived(recorded);

    if (reply.delayMs <= 0) {
        // A client that already hung up gets nothing: writing to its closed
        // socket only makes Qt warn.
        const QTcpSocket *socket = responder.socket();
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(responder, reply);
        return;
    }

    // QHttpServerResponder is move-only and may outlive the handler call, so
    // the timer owns it. The socket (and the request the responder points
    // at) is deleted if the client hangs up first: then nothing is sent.
    QPointer<QTcpSocket> socket = responder.socket();
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    QTimer::singleShot(reply.delayMs, this, [socket, held, reply] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(*held, reply);
    });
}
