/*
 * Sends requests over Qt's network classes and returns each outcome as a reply or an error. The
 * public methods fill a request and a transfer description, and start copies these with the
 * client's settings into the perform coroutine. That one runs the request hooks, builds the wire
 * request, waits for an HttpExchange and passes its result to the reply or error hooks. The
 * exchange turns the signals of one QNetworkReply into a single result: its handlers record why
 * they aborted, finished() translates that, and finish() stores the outcome and signals done.
 */
#include "HttpClient.h"

#include "NetworkAccess.h"
#include "SecureHttpClient.h"
#include "core/utils/DiskSync.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

#include <cmath>

namespace {

// Applies to the whole process and is read when a request starts; a running request keeps its
// limits.
double s_timeoutScale = 1.0;

// Zero or less means no time-out and stays zero. A positive limit is kept at 1 ms or more, since
// rounding down to zero would switch it off: 100 ms scaled by 0.001 rounds to 0 and becomes 1.
std::chrono::milliseconds scaled(std::chrono::milliseconds timeout)
{
    if (timeout.count() <= 0)
        return std::chrono::milliseconds(0);
    const auto value = static_cast<qint64>(std::llround(double(timeout.count()) * s_timeoutScale));
    return std::chrono::milliseconds(std::max<qint64>(1, value));
}

QJsonValue decodeJson(const QByteArray &body)
{
    // Undefined stands for no JSON at all, which keeps it apart from a body that holds a JSON
    // null.
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return document.object();
        if (document.isArray())
            return document.array();
    }
    // A bare JSON scalar ("true", "12", "\"text\"").
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    // The brackets make a scalar parseable: "12" becomes "[12]" and gives 12. The size test
    // refuses "1,2", which would parse as two elements.
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QJsonValue(QJsonValue::Undefined);
}

// Sorts Qt's codes into the few kinds callers tell apart. A proxy that times out counts as no
// connection, not as a time-out; finished() corrects the kind of a connection closed in the middle
// of a reply.
HttpError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return HttpError::Kind::Timeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpError::Kind::NoConnection;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Kind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return HttpError::Kind::Cancelled;
    default:
        return HttpError::Kind::Other;
    }
}

/// A request path is appended to the base URL as given, and doubled slashes
/// in the resulting path are folded, so "…/api/v1/" + "/user" gives "…/api/v1/user".
/// A full "http:" or "https:" URL is taken as it is.
QUrl joinUrl(const QString &baseUrl, const QString &path, const QUrlQuery &query)
{
    static const QRegularExpression absolute(QString::fromLatin1("^https?:"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = path;
    if (!absolute.match(path).hasMatch()) {
        text = baseUrl + path;
        const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
        if (schemeEnd >= 0) {
            // Folding begins after the slashes of the scheme and ends before the query, so a query
            // such as "?to=a//b" is left as given.
            const qsizetype pathStart = schemeEnd + 3;
            qsizetype pathEnd = text.indexOf(QLatin1Char('?'), pathStart);
            if (pathEnd < 0)
                pathEnd = text.size();
            QString middle = text.mid(pathStart, pathEnd - pathStart);
            // One replacement pass turns "////" into "//", so it repeats until no pair is left.
            while (middle.contains(QLatin1String("//")))
                middle.replace(QLatin1String("//"), QLatin1String("/"));
            text = text.left(pathStart) + middle + text.mid(pathEnd);
        }
    }
    QUrl url(text);
    if (!query.isEmpty()) {
        // Starts from the query already in the path and adds to it; a key given in both places
        // appears twice. The encoded form is passed on so that escaped characters stay escaped.
        QUrlQuery merged(url);
        for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded))
            merged.addQueryItem(key, value);
        url.setQuery(merged);
    }
    return url;
}

} // namespace

/// One request on the wire: watches its reply, runs the time-outs, applies
/// the TLS policy and the status rule, and ends exactly once with a result,
/// also when the reply is destroyed under it.
class HttpExchange : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QByteArray method;
        QUrl url;
        HttpStatusRule rule;
        std::chrono::milliseconds connectTimeout { 0 };
        std::chrono::milliseconds receiveTimeout { 0 };
        HttpTlsPolicy tls;
        // Empty when the reply is to be kept in memory.
        QString downloadPath;
        HttpProgress onSent;
        HttpProgress onReceived;
        // Limits replies held in memory; data streamed to a file is not counted against it.
        qint64 maxReplyBytes = HttpClientOptions::defaultMaxReplyBytes;
    };

    HttpExchange(QNetworkReply *reply, Setup setup);
    ~HttpExchange() override;

    bool isDone() const { return m_result.has_value(); }
    // Valid once, after isDone(): it moves the result out without testing that there is one.
    HttpResult takeResult() { return std::move(*m_result); }

    /// Ends before sending anything (a file to upload that cannot be read).
    void failEarly(HttpError error);

Q_SIGNALS:
    void done();

private:
    // The connect time-out applies to the first phase only, the receive time-out to the second.
    enum class Phase { Connecting, Receiving };

    void connectionReady();
    void activity();
    void headersArrived();
    void refuseAsTooLarge();
    void timedOut(const QString &what);
    void readyRead();
    void sslErrors(const QList<QSslError> &errors);
    void finished();
    void replyDestroyed();
    void finish(HttpResult result);
    bool streamsToFile() const;
    bool writeToFile(const QByteArray &data);
    void dropFile();
    HttpError error(HttpError::Kind kind, const QString &message) const
    {
        return HttpError(kind, message, m_setup.method, m_setup.url);
    }

    QPointer<QNetworkReply> m_reply;
    Setup m_setup;
    Phase m_phase = Phase::Connecting;
    QTimer m_connectTimer;
    QTimer m_receiveTimer;
    // Empty unless a timer aborted the reply. It is both the text of the error and the mark that
    // tells a time-out from other aborts.
    QString m_timeout;
    QByteArray m_buffer;
    // Created by the first streamed write and reset once the file is complete or dropped.
    std::unique_ptr<QFile> m_file;
    bool m_fileFailed = false;
    bool m_tooLarge = false;
    qint64 m_received = 0;
    // Holds a value from the moment the exchange is done; finish() sets it once.
    std::optional<HttpResult> m_result;
};

HttpExchange::HttpExchange(QNetworkReply *reply, Setup setup)
    : m_reply(reply)
    , m_setup(std::move(setup))
{
    m_connectTimer.setSingleShot(true);
    m_receiveTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        timedOut(QString::fromLatin1("no connection within %1 ms").arg(m_setup.connectTimeout.count()));
    });
    connect(&m_receiveTimer, &QTimer::timeout, this, [this] {
        timedOut(QString::fromLatin1("nothing received for %1 ms").arg(m_setup.receiveTimeout.count()));
    });

    // There is no reply when a form could not be built; failEarly then supplies the result and no
    // timer runs.
    if (!reply)
        return;
    // A new TLS connection reports encrypted first, while a plain or reused one shows itself by
    // requestSent, so either ends the connecting phase.
    connect(reply, &QNetworkReply::encrypted, this, &HttpExchange::connectionReady);
    connect(reply, &QNetworkReply::requestSent, this, &HttpExchange::connectionReady);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpExchange::headersArrived);
    connect(reply, &QNetworkReply::readyRead, this, &HttpExchange::readyRead);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // The reply closes with a (0, 0) report, which is no progress at all.
        if (sent <= 0 && total <= 0)
            return;
        activity();
        if (m_setup.onSent)
            m_setup.onSent(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > 0)
            activity();
    });
    // Direct: the decision must be made before the handshake goes on.
    connect(reply, &QNetworkReply::sslErrors, this, &HttpExchange::sslErrors, Qt::DirectConnection);
    connect(reply, &QNetworkReply::finished, this, &HttpExchange::finished);
    connect(reply, &QObject::destroyed, this, &HttpExchange::replyDestroyed);

    if (m_setup.connectTimeout.count() > 0)
        m_connectTimer.start(m_setup.connectTimeout);
    // A reply that has already finished will not signal again. The call is queued, so perform can
    // start waiting for done before the result arrives.
    if (reply->isFinished())
        QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}

HttpExchange::~HttpExchange()
{
    if (m_reply) {
        // Disconnected before the abort, since abort() makes the reply signal finished and that
        // must not reach an object being destroyed.
        disconnect(m_reply, nullptr, this, nullptr);
        if (!m_reply->isFinished())
            m_reply->abort();
        // Deleted later, because this destructor may run inside one of the reply's own signals.
        m_reply->deleteLater();
    }
}

void HttpExchange::failEarly(HttpError failure)
{
    finish(std::move(failure));
}

// Starting the receive timer again on each call makes it measure silence and not the whole
// duration: with a limit of 30 s, a transfer that gets a piece every 20 s goes on however long it
// takes.
void HttpExchange::connectionReady()
{
    if (m_phase == Phase::Connecting) {
        m_phase = Phase::Receiving;
        m_connectTimer.stop();
    }
    if (m_setup.receiveTimeout.count() > 0 && !isDone())
        m_receiveTimer.start(m_setup.receiveTimeout);
}

void HttpExchange::activity()
{
    // Any sign of the server also proves the connection stands.
    connectionReady();
}

void HttpExchange::headersArrived()
{
    activity();
    if (!m_reply || isDone() || m_tooLarge || streamsToFile())
        return;
    // A declared length over the limit is refused before its body comes.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_setup.maxReplyBytes)
        refuseAsTooLarge();
}

void HttpExchange::refuseAsTooLarge()
{
    // Set before the abort, so that finished() reports the size and not a cancelled request. The
    // buffer is given back at once, as its content is no longer wanted.
    m_tooLarge = true;
    m_buffer.clear();
    m_buffer.squeeze();
    if (m_reply)
        m_reply->abort();
}

void HttpExchange::timedOut(const QString &what)
{
    if (isDone() || !m_reply)
        return;
    // The reason is stored first, because abort() leaves the reply with a cancel error that alone
    // would read as Cancelled.
    m_timeout = what;
    m_reply->abort();
}

// Needs the status, so it answers false until the headers are in. A refused status also gives
// false: an error page then goes to memory and travels with the error instead of ending up in the
// download file.
bool HttpExchange::streamsToFile() const
{
    if (m_setup.downloadPath.isEmpty() || !m_reply)
        return false;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && m_setup.rule.accepts(status.toInt());
}

bool HttpExchange::writeToFile(const QByteArray &data)
{
    if (m_fileFailed)
        return false;
    if (!m_file) {
        // Opened only when there is an accepted reply to write, so a refused download does not
        // touch a file already at that path.
        m_file = std::make_unique<QFile>(m_setup.downloadPath);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_fileFailed = true;
            return false;
        }
    }
    // A partial write, as on a full disk, counts as a failure, and later pieces are then refused
    // by the test at the top.
    if (!data.isEmpty() && m_file->write(data) != data.size()) {
        m_fileFailed = true;
        return false;
    }
    return true;
}

void HttpExchange::dropFile()
{
    // When nothing was opened there is nothing to remove, and a file already at the path stays.
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    m_file.reset();
}

void HttpExchange::readyRead()
{
    activity();
    if (!m_reply || m_tooLarge)
        return;
    const QByteArray data = m_reply->readAll();
    if (!streamsToFile()) {
        // Tested before appending, so the buffer stays within the limit. It catches what the
        // declared length cannot: with a limit of 1000 and 900 held, a piece of 200 is refused
        // even if no length was sent.
        if (m_buffer.size() + data.size() > m_setup.maxReplyBytes) {
            refuseAsTooLarge();
            return;
        }
        m_buffer += data;
        return;
    }
    if (!writeToFile(data)) {
        // writeToFile has set m_fileFailed, from which finished() takes the reason for this abort.
        m_reply->abort();
        return;
    }
    // Reported on every piece: the reply's own progress signal is spaced
    // out and would leave a short download without any report.
    m_received += data.size();
    if (m_setup.onReceived) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        qint64 total = length.isValid() ? length.toLongLong() : -1;
        if (total < m_received)
            total = -1; // a compressed transfer: the length counts other bytes
        m_setup.onReceived(m_received, total);
    }
}

void HttpExchange::sslErrors(const QList<QSslError> &)
{
    // With trustNoRoots the handshake has no CA certificates to verify against, so it reports
    // errors here and acceptCertificate decides. If that refuses, the errors stand and the reply
    // ends as BadCertificate.
    if (!m_reply || !m_setup.tls.trustNoRoots || !m_setup.tls.acceptCertificate)
        return; // the platform's verdict stands
    const QSslCertificate certificate = m_reply->sslConfiguration().peerCertificate();
    const QUrl url = m_reply->url();
    if (m_setup.tls.acceptCertificate(certificate, url.host(), url.port(443)))
        m_reply->ignoreSslErrors();
}

// Covers a reply deleted before it finished, for example along with its manager. Without a result
// here, the coroutine waiting for done would never resume.
void HttpExchange::replyDestroyed()
{
    if (!isDone())
        finish(error(HttpError::Kind::Cancelled, QString::fromLatin1("the request was dropped")));
}

void HttpExchange::finished()
{
    if (isDone() || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    if (m_timeout.isEmpty() && !m_tooLarge && reply->bytesAvailable() > 0)
        readyRead(); // the last piece, written and reported like the others
    // Stopped after the last read, because readyRead starts the receive timer again.
    m_connectTimer.stop();
    m_receiveTimer.stop();

    // The exchange's own reasons are tested before the reply's error code, which after an abort
    // says only that the request was cancelled.
    if (m_tooLarge) {
        finish(error(HttpError::Kind::TooLarge,
                     QString::fromLatin1("reply larger than %1 bytes refused").arg(m_setup.maxReplyBytes)));
        return;
    }

    const QNetworkReply::NetworkError code = reply->error();
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    if (!m_timeout.isEmpty()) {
        dropFile();
        finish(error(HttpError::Kind::Timeout, m_timeout));
        return;
    }
    if (m_fileFailed) {
        // Read before dropFile, which resets the file and its error text with it.
        const QString why = m_file ? m_file->errorString() : QString::fromLatin1("cannot write the file");
        dropFile();
        finish(error(HttpError::Kind::Other, QString::fromLatin1("download not saved: ") + why));
        return;
    }
    // Codes below 200 are transport failures; the others stand for an HTTP
    // status, which the status rule judges below.
    if (code != QNetworkReply::NoError && (int(code) < 200 || !statusValue.isValid())) {
        dropFile();
        HttpError::Kind kind = kindOf(code);
        // A connection that closes in the middle of a reply did reach the server.
        if (code == QNetworkReply::RemoteHostClosedError && statusValue.isValid())
            kind = HttpError::Kind::Other;
        finish(error(kind, reply->errorString()));
        return;
    }

    HttpReply result;
    // From here on there is an HTTP status, possibly one that Qt reports as an error, and the
    // status rule alone decides between reply and failure.
    result.status = statusValue.toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        result.headers.append(name, value);
    result.url = reply->url();
    const bool streamed = streamsToFile();
    if (streamed) {
        // Down to the disk before the caller puts the file in place and
        // records it: a power cut must not leave a cut-short file behind.
        if (!writeToFile(QByteArray()) || !m_file->flush() || !DiskSync::file(*m_file)) {
            // The empty write above creates the file for a reply without a body, so an accepted
            // download leaves a file even when it has zero bytes.
            const QString why = m_file ? m_file->errorString() : QString::fromLatin1("cannot write the file");
            dropFile();
            finish(error(HttpError::Kind::Other, QString::fromLatin1("download not saved: ") + why));
            return;
        }
        m_file->close();
        m_file.reset();
    } else {
        result.body = std::move(m_buffer);
        m_buffer.clear();
        // Decoding is tried whatever content type was declared; a body that is not JSON leaves
        // this undefined and is still there as bytes.
        result.json = decodeJson(result.body);
    }

    if (m_setup.rule.accepts(result.status)) {
        finish(std::move(result));
        return;
    }
    dropFile();
    HttpError failure = error(HttpError::Kind::BadStatus, QString::fromLatin1("status %1").arg(result.status));
    // The refused reply goes along with the error, so hooks and callers can still read its status
    // and body. The message above is built first, since this moves the result away.
    failure.setReply(std::move(result));
    finish(std::move(failure));
}

void HttpExchange::finish(HttpResult result)
{
    // The first result stands; a signal that comes later cannot replace it.
    if (isDone())
        return;
    m_connectTimer.stop();
    m_receiveTimer.stop();
    m_result = std::move(result);
    // Kept last: whoever waits for done may take the result and destroy this exchange, so no
    // member may be used after it.
    Q_EMIT done();
}

// The three default hooks do nothing, so an interceptor overrides only those it needs.
QCoro::Task<> HttpInterceptor::onRequest(HttpRequest &)
{
    co_return;
}

void HttpInterceptor::onReply(const HttpRequest &, const HttpReply &) {}

void HttpInterceptor::onError(const HttpRequest &, const HttpError &) {}

// What a form or a download adds to a plain request. The empty one that send() passes means
// neither.
struct HttpClient::Transfer
{
    QList<HttpFormField> form;
    bool multipart = false;
    QString downloadPath;
    HttpProgress onSent;
    HttpProgress onReceived;
};

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options))
{
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    // Hooks run in the order added. Requests already started hold their own copy of the list and
    // do not see the new one.
    m_interceptors.append(std::move(interceptor));
}

void HttpClient::setTimeoutScaleForTesting(double scale)
{
    s_timeoutScale = scale > 0 ? scale : 1.0;
}

QUrl HttpClient::urlFor(const QString &path, const QUrlQuery &query) const
{
    // The same join that perform uses, but without the interceptors, which may still change a
    // request's path or query.
    return joinUrl(m_options.baseUrl, path, query);
}

namespace {

// A name inside a form part's quoted header parameter, in UTF-8: a quote and
// line breaks are written as "%22", "%0D" and "%0A", as browsers send them,
// so that a name can neither end the parameter nor start a header of its own.
QByteArray formParameter(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return bytes;
}

QCoro::Task<HttpResult> perform(HttpClientOptions options, QList<std::shared_ptr<HttpInterceptor>> interceptors,
                                HttpTlsPolicy tls, HttpRequest request, QList<HttpFormField> form, bool multipart,
                                QString downloadPath, HttpProgress onSent, HttpProgress onReceived)
{
    HttpHeaders headers = options.defaultHeaders;
    headers.setAll(request.headers);
    request.headers = headers;
    // The hooks run one after another on the merged headers, so each sees the defaults and what
    // the hooks before it changed. The URL, body and headers are read from the request only
    // afterwards.
    for (const auto &interceptor : std::as_const(interceptors)) {
        QCoro::Task<> hook = interceptor->onRequest(request);
        co_await hook;
    }

    const QUrl url = joinUrl(options.baseUrl, request.path, request.query);
    QNetworkRequest wire(url);
    // No cookies are stored or sent: the bearer token alone says who calls.
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (onSent)
        wire.setAttribute(QNetworkRequest::EmitAllUploadProgressSignalsAttribute, true);
    if (tls.trustNoRoots) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // An empty CA list makes the platform's check fail for any certificate, which brings the
        // decision to HttpExchange::sslErrors.
        configuration.setCaCertificates({});
        wire.setSslConfiguration(configuration);
    }

    QByteArray body;
    // Defined JSON takes the place of raw bytes; a request that sets both sends only the JSON.
    const bool hasJson = request.json.isDefined();
    if (hasJson)
        body = request.json.toJson();
    else
        body = request.body;
    if (multipart) {
        // The form sets its own type with the boundary.
        request.headers.remove("Content-Type");
    } else if (!body.isEmpty() && !request.headers.contains("Content-Type")) {
        request.headers.set("Content-Type", hasJson ? QByteArrayLiteral("application/json")
                                                    : QByteArrayLiteral("application/octet-stream"));
    }
    // Copied last, after the hooks and the content type rules had their say.
    for (const auto &[name, value] : request.headers.fields())
        wire.setRawHeader(name, value);

    HttpExchange::Setup setup;
    setup.method = request.method;
    setup.url = url;
    setup.rule = options.statusRule;
    setup.connectTimeout = scaled(options.connectTimeout);
    setup.receiveTimeout = scaled(options.receiveTimeout);
    setup.tls = tls;
    setup.downloadPath = downloadPath;
    setup.onSent = std::move(onSent);
    setup.onReceived = std::move(onReceived);
    setup.maxReplyBytes = options.maxReplyBytes;

    QNetworkAccessManager *manager = NetworkAccess::manager(tls.key);
    std::unique_ptr<HttpExchange> exchange;
    if (multipart) {
        // Ownership forms a chain: the files belong to the form, and the form to the reply once
        // that exists, so they last as long as the upload reads them and go with the reply.
        auto *parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QString unreadable;
        for (const HttpFormField &field : std::as_const(form)) {
            QHttpPart part;
            QByteArray disposition = "form-data; name=\"" + formParameter(field.name) + '"';
            if (field.filePath.isEmpty()) {
                part.setRawHeader("Content-Disposition", disposition);
                part.setBody(field.value.toUtf8());
            } else {
                auto *file = new QFile(field.filePath, parts);
                if (!file->open(QIODevice::ReadOnly)) {
                    unreadable = field.filePath + QString::fromLatin1(": ") + file->errorString();
                    break;
                }
                const QString fileName = field.fileName.isEmpty() ? QFileInfo(field.filePath).fileName()
                                                                  : field.fileName;
                disposition += "; filename=\"" + formParameter(fileName) + '"';
                part.setRawHeader("Content-Disposition", disposition);
                part.setHeader(QNetworkRequest::ContentTypeHeader,
                               field.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                                           : field.contentType);
                // The part reads from the open file while sending, so a large upload is not loaded
                // into memory first.
                part.setBodyDevice(file);
            }
            parts->append(part);
        }
        if (!unreadable.isEmpty()) {
            // No reply owns the form yet, so it is deleted here together with the files already
            // opened.
            delete parts;
            // An exchange without a reply carries the failure, so it takes the same way out as the
            // others and the interceptors hear of it through onError.
            exchange = std::make_unique<HttpExchange>(nullptr, setup);
            exchange->failEarly(HttpError(HttpError::Kind::Other, QString::fromLatin1("cannot read ") + unreadable,
                                          request.method, url));
        } else {
            QNetworkReply *reply = manager->sendCustomRequest(wire, request.method, parts);
            parts->setParent(reply);
            exchange = std::make_unique<HttpExchange>(reply, setup);
        }
    } else if (body.isEmpty()) {
        exchange = std::make_unique<HttpExchange>(manager->sendCustomRequest(wire, request.method), setup);
    } else {
        exchange = std::make_unique<HttpExchange>(manager->sendCustomRequest(wire, request.method, body), setup);
    }

    // An exchange that failed early has emitted done already, and waiting for it now would never
    // end.
    if (!exchange->isDone()) {
        auto done = qCoro(exchange.get(), &HttpExchange::done);
        co_await done;
    }
    HttpResult result = exchange->takeResult();
    // Lets go of the reply, and with it any form and open files, before the hooks run.
    exchange.reset();

    // The hooks get the request as the onRequest hooks left it, in the same order as before. They
    // are told of the result but cannot change it.
    for (const auto &interceptor : std::as_const(interceptors)) {
        if (result.isReply())
            interceptor->onReply(request, result.reply());
        else
            interceptor->onError(request, result.error());
    }
    co_return result;
}

} // namespace

QCoro::Task<HttpResult> HttpClient::start(HttpRequest request, Transfer transfer) const
{
    // Everything is copied into the coroutine: the client may be gone before it ends.
    // A client without a policy of its own is pinned when pins are configured.
    HttpTlsPolicy tls = m_tls.trustNoRoots ? m_tls : SecureHttpClient::configuredPolicy();
    return perform(m_options, m_interceptors, std::move(tls), std::move(request), std::move(transfer.form),
                   transfer.multipart, std::move(transfer.downloadPath), std::move(transfer.onSent),
                   std::move(transfer.onReceived));
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request) const
{
    // The empty transfer keeps the reply in memory and reports no progress.
    return start(std::move(request), {});
}

namespace {

HttpRequest makeRequest(const QByteArray &method, const QString &path, const JsonBody &json,
                        const HttpHeaders &headers)
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.json = json;
    request.headers = headers;
    return request;
}

} // namespace

QCoro::Task<HttpResult> HttpClient::get(const QString &path, const QUrlQuery &query, const HttpHeaders &headers) const
{
    HttpRequest request = makeRequest("GET", path, JsonBody(), headers);
    // Kept apart from the path, so joinUrl adds it to any query the path already has.
    request.query = query;
    return send(std::move(request));
}

QCoro::Task<HttpResult> HttpClient::post(const QString &path, const JsonBody &json, const HttpHeaders &headers) const
{
    return send(makeRequest("POST", path, json, headers));
}

QCoro::Task<HttpResult> HttpClient::put(const QString &path, const JsonBody &json, const HttpHeaders &headers) const
{
    return send(makeRequest("PUT", path, json, headers));
}

QCoro::Task<HttpResult> HttpClient::patch(const QString &path, const JsonBody &json, const HttpHeaders &headers) const
{
    return send(makeRequest("PATCH", path, json, headers));
}

QCoro::Task<HttpResult> HttpClient::deleteResource(const QString &path, const JsonBody &json,
                                                   const HttpHeaders &headers) const
{
    return send(makeRequest("DELETE", path, json, headers));
}

// Sends the fields as a multipart form. A file that cannot be read ends the call with an error
// before anything is sent.
QCoro::Task<HttpResult> HttpClient::upload(const QString &path, const QList<HttpFormField> &fields,
                                           const HttpHeaders &headers, HttpProgress onSent) const
{
    Transfer transfer;
    transfer.form = fields;
    transfer.multipart = true;
    transfer.onSent = std::move(onSent);
    return start(makeRequest("POST", path, JsonBody(), headers), std::move(transfer));
}

// An accepted reply has an empty body, because its bytes went to filePath. A failure after writing
// has begun removes that file, and an earlier one of the same name is lost as well, so the path
// should be one the caller can spare.
QCoro::Task<HttpResult> HttpClient::download(const QString &path, const QString &filePath, HttpProgress onReceived,
                                             const HttpHeaders &headers) const
{
    Transfer transfer;
    transfer.downloadPath = filePath;
    transfer.onReceived = std::move(onReceived);
    return start(makeRequest("GET", path, JsonBody(), headers), std::move(transfer));
}

#include "HttpClient.moc"
