#pragma once

#include "LoopbackReply.h"
#include "RecordedRequest.h"
#include "TestCertificate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QUrl>

#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

/// A scripted HTTP(S) server on 127.0.0.1 for tests of network clients.
///
/// The test says what each method and path answers, then inspects what the
/// client sent. Matching uses the exact path; the query string is recorded
/// but not matched. For one method and path the server answers, in order:
/// the next queued reply (enqueue), else the current script (on; a later
/// call replaces an earlier one), else 404 {"message":"not scripted"}.
class LoopbackServer : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Plain, Tls };

    using Headers = LoopbackReply::Headers;
    using Handler = std::function<LoopbackReply(const RecordedRequest &)>;

    explicit LoopbackServer(QObject *parent = nullptr);
    // Tls makes a fresh self-signed certificate for 127.0.0.1.
    explicit LoopbackServer(Transport transport, QObject *parent = nullptr);
    // Serves TLS with the given certificate, e.g. one a test pinned or did not.
    explicit LoopbackServer(const TestCertificate &certificate, QObject *parent = nullptr);
    ~LoopbackServer() override;

    bool isListening() const { return m_port != 0; }
    QString errorString() const { return m_error; }
    bool isTls() const { return !m_certificate.certificate().isNull(); }

    quint16 port() const { return m_port; }
    // http://127.0.0.1:PORT (https for TLS), no trailing slash.
    QUrl baseUrl() const;
    // baseUrl() joined with "/path?query".
    QUrl url(const QString &pathAndQuery) const;

    void on(const QByteArray &method, const QString &path, int status, const QByteArray &body,
            const Headers &headers = {}, int delayMs = 0);
    void on(const QByteArray &method, const QString &path, int status, const QJsonObject &json,
            const Headers &headers = {}, int delayMs = 0);
    void on(const QByteArray &method, const QString &path, int status, const QJsonDocument &json,
            const Headers &headers = {}, int delayMs = 0);
    void on(const QByteArray &method, const QString &path, const LoopbackReply &reply);
    void on(const QByteArray &method, const QString &path, Handler handler);
    void enqueue(const QByteArray &method, const QString &path, const LoopbackReply &reply);
    void clearScripts();

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    QSslCertificate certificate() const { return m_certificate.certificate(); }
    QByteArray certificateSha256Base64() const { return m_certificate.sha256Base64(); }

signals:
    // Emitted once the request is recorded, before the (possibly delayed) answer is sent.
    void requestReceived(const RecordedRequest &request);

private:
    struct Script
    {
        Handler handler;
        QQueue<LoopbackReply> queue;
    };

    void start();
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    LoopbackReply replyFor(const RecordedRequest &request);
    static QString key(const QByteArray &method, const QString &path);

    std::unique_ptr<QHttpServer> m_server;
    TestCertificate m_certificate;
    QHash<QString, Script> m_scripts;
    QList<RecordedRequest> m_requests;
    QString m_error;
    quint16 m_port = 0;
};
