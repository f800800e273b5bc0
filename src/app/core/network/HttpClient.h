#pragma once

#include "HttpHeaders.h"
#include "HttpResult.h"
#include "JsonBody.h"

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>

/// Which statuses count as replies; any other status fails the request.
struct HttpStatusRule
{
    int min = 100;
    int max = 499;

    bool accepts(int status) const { return status >= min && status <= max; }

    /// Every status below 500.
    static HttpStatusRule below500() { return { 100, 499 }; }
    static HttpStatusRule from200To499() { return { 200, 499 }; }
    static HttpStatusRule successOnly() { return { 200, 299 }; }
};

/// The base options of a client.
struct HttpClientOptions
{
    /// Request paths are appended to it; empty when each request names its full URL.
    QString baseUrl;
    /// Time allowed to open the connection (TLS included) and send the
    /// request; zero for none.
    std::chrono::milliseconds connectTimeout { 0 };
    /// Longest silence allowed once the request is under way: waiting for the
    /// reply and between two pieces of it; zero for none. A long download
    /// that keeps receiving never runs into it.
    std::chrono::milliseconds receiveTimeout { 0 };
    /// Sent with every request; a request's own headers win.
    HttpHeaders defaultHeaders;
    HttpStatusRule statusRule;
    /// A reply body kept in memory may be this large at most; a larger one
    /// is dropped as it arrives and the request fails as too large. Bodies
    /// that a download writes to its file are not bounded.
    qint64 maxReplyBytes = defaultMaxReplyBytes;

    static constexpr qint64 defaultMaxReplyBytes = qint64(32) * 1024 * 1024;
};

/// One request. `path` is appended to the base URL unless it is a full
/// "http:" or "https:" URL.
struct HttpRequest
{
    QByteArray method = "GET";
    QString path;
    QUrlQuery query;
    /// Added to the client's default headers; a field of the same name replaces the default.
    HttpHeaders headers;
    /// Sent as the JSON body, keys in their order, when defined.
    JsonBody json;
    /// Sent as the body when `json` is undefined and this is not empty.
    QByteArray body;
};

/// One part of a multipart form: a text value, or a file read from disk.
struct HttpFormField
{
    QString name;
    QString value;
    /// When set, the part is this file's content and `value` is ignored.
    QString filePath;
    /// The file name the server sees; the file's own name when empty.
    QString fileName;
    QByteArray contentType;

    static HttpFormField text(const QString &name, const QString &value) { return { name, value, {}, {}, {} }; }
    static HttpFormField file(const QString &name, const QString &filePath, const QByteArray &contentType = {})
    {
        return { name, {}, filePath, {}, contentType };
    }
};

/// Bytes done and the total (-1 while unknown).
using HttpProgress = std::function<void(qint64 done, qint64 total)>;

/// Hooks around every request of a client. `onRequest` may change the
/// request and is awaited before it is sent; the other two see the outcome
/// before the caller does and cannot change it.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<> onRequest(HttpRequest &request);
    virtual void onReply(const HttpRequest &request, const HttpReply &reply);
    /// Every failure, also one that carries a reply.
    virtual void onError(const HttpRequest &request, const HttpError &error);
};

/// How a client treats the server's TLS certificate. The default follows
/// the platform's usual verification; a policy that trusts no roots hands
/// every certificate to `acceptCertificate`, which decides alone.
struct HttpTlsPolicy
{
    bool trustNoRoots = false;
    /// Given the server's own certificate, the host and the port.
    std::function<bool(const QSslCertificate &certificate, const QString &host, int port)> acceptCertificate;
    /// Names the policy: connections are kept and reused only among
    /// requests of the same policy, so that a connection checked under one
    /// policy never carries a request of another.
    QString key;
};

/// An HTTP client over the app's shared QNetworkAccessManager: base options,
/// interceptors and a TLS policy, and requests awaited as coroutines.
///
/// Every client talks to the one service, so every request is pinned when
/// the configuration holds pins ("PINNED_CERT_SHA256", read as the request
/// starts): a client that sets no TLS policy of its own gets the pinning
/// one, and with a wrong pin nothing of the request leaves the device.
///
/// A client is a plain value; copies share its interceptors. Each request
/// takes what it needs from the client when it starts, so a client may go
/// away (its screen closed) while its requests run on: they are not
/// cancelled, and the awaiting coroutine always resumes with a result.
class HttpClient
{
public:
    explicit HttpClient(HttpClientOptions options = {});
    virtual ~HttpClient();

    const HttpClientOptions &options() const { return m_options; }
    HttpClientOptions &options() { return m_options; }
    void setDefaultHeader(const QByteArray &name, const QByteArray &value) { m_options.defaultHeaders.set(name, value); }

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void setTlsPolicy(HttpTlsPolicy policy) { m_tls = std::move(policy); }
    const HttpTlsPolicy &tlsPolicy() const { return m_tls; }

    QCoro::Task<HttpResult> send(HttpRequest request) const;

    QCoro::Task<HttpResult> get(const QString &path, const QUrlQuery &query = {}, const HttpHeaders &headers = {}) const;
    QCoro::Task<HttpResult> post(const QString &path, const JsonBody &json = {},
                                 const HttpHeaders &headers = {}) const;
    QCoro::Task<HttpResult> put(const QString &path, const JsonBody &json = {},
                                const HttpHeaders &headers = {}) const;
    QCoro::Task<HttpResult> patch(const QString &path, const JsonBody &json = {},
                                  const HttpHeaders &headers = {}) const;
    QCoro::Task<HttpResult> deleteResource(const QString &path,
                                           const JsonBody &json = {},
                                           const HttpHeaders &headers = {}) const;

    /// POSTs a multipart form; `onSent` follows the upload.
    QCoro::Task<HttpResult> upload(const QString &path, const QList<HttpFormField> &fields,
                                   const HttpHeaders &headers = {}, HttpProgress onSent = {}) const;

    /// GETs `path` into the file at `filePath`, written as it arrives; the
    /// reply's body stays empty. A failed download leaves no file behind
    /// (a file that was there before stays as it was when nothing of the
    /// new one was written yet).
    QCoro::Task<HttpResult> download(const QString &path, const QString &filePath, HttpProgress onReceived = {},
                                     const HttpHeaders &headers = {}) const;

    /// The URL a request for `path` goes to.
    QUrl urlFor(const QString &path, const QUrlQuery &query = {}) const;

    /// Multiplies every client's time-outs (tests set it small, so that the
    /// clients' real settings can be tested in milliseconds).
    static void setTimeoutScaleForTesting(double scale);

private:
    struct Transfer;
    QCoro::Task<HttpResult> start(HttpRequest request, Transfer transfer) const;

    HttpClientOptions m_options;
    QList<std::shared_ptr<HttpInterceptor>> m_interceptors;
    HttpTlsPolicy m_tls;
};
