#pragma once

#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

/// One feedback thread ("id", "title", "description", "user" with its
/// "name", "is_closed", "has_admin_reply", "created_at",
/// "last_activity_at", "messages_count", "images_count"; the detail adds
/// "images" (each with an absolute "url"), "messages", "show_chat" and
/// "can_chat"), kept as the service's string-keyed map. A flag counts only
/// when it is exactly JSON true.
using FeedbackItem = QVariantMap;
/// One chat message of a thread: "is_me", "is_admin", "user" with its
/// "name", "content", "image_url" and "created_at".
using FeedbackMessageItem = QVariantMap;

/// The client of the feedback threads ("Kritik & Saran"): lists threads,
/// reads one with its screenshots and messages, creates one and uploads its
/// screenshots, posts chat messages with an optional picture, and closes or
/// reopens a thread.
///
/// It has its own client: the configured base URL, 30 s to connect, 60 s to
/// receive, only "Accept: application/json", no pins and no sign-out on a
/// 401 (a refused reply is a failure like any other). Every request reads
/// the stored token afresh and sends "Authorization: Bearer <token>" only
/// when a non-empty one is stored. A status of 500 or more and a request
/// that got no reply fail with the HTTP client's description.
/// Every operation throws `FeedbackException`.
///
/// App-wide holder (`feedbackApiProvider`): `instance()`.
class FeedbackApi : public QObject
{
    Q_OBJECT
public:
    static constexpr auto genericFailureText = "Terjadi kesalahan.";

    explicit FeedbackApi(QObject *parent);

    static FeedbackApi *instance();

    /// GET "/feedbacks?scope=<scope>" ("all" or "mine"): every thread at once.
    QCoro::Task<QList<FeedbackItem>> list(QString scope) const;
    /// GET "/feedbacks/<id>": the thread with its detail keys.
    QCoro::Task<FeedbackItem> detail(qint64 id) const;
    /// POSTs the thread, then uploads each picture in turn to
    /// "/feedbacks/<id>/images" (file part "image"). A picture that cannot
    /// be read or is refused is only counted: the result is the number of
    /// failed uploads. A refused thread fails the whole call, and then
    /// nothing is uploaded.
    QCoro::Task<int> create(QString title, QString description, QStringList picturePaths) const;
    /// POST "/feedbacks/<id>/messages" as a multipart form: "content" only
    /// when not empty, "image" only with a picture. A picture that cannot be
    /// read fails the call before anything is sent.
    QCoro::Task<FeedbackItem> sendMessage(qint64 id, QString content, std::optional<QString> picturePath) const;
    /// POST "/feedbacks/<id>/close" or ".../reopen": the thread in its new state.
    QCoro::Task<FeedbackItem> setClosed(qint64 id, bool closed) const;

    /// A thread view beside the list changed a thread (a message, a close
    /// or a reopen); the list loads again quietly.
    void reportThreadChanged(qint64 id) { Q_EMIT threadChanged(id); }

    /// The "data" of a reply, or the failure it stands for: a 2xx reply
    /// whose body is a JSON object gives its "data"; any other reply fails
    /// with "meta"."message", else the top-level "message", else the generic
    /// text.
    static QJsonValue data(const HttpResult &result);
    /// The file part "image" of a local picture: sent under the last
    /// component of its path (either separator), typed by its extension.
    static HttpFormField picturePart(const QString &path);
    /// The content type of a file name by the standard MIME table;
    /// "application/octet-stream" for an unknown extension.
    static QByteArray contentTypeFor(const QString &fileName);

Q_SIGNALS:
    void threadChanged(qint64 id);

private:
    QCoro::Task<HttpResult> send(HttpRequest request) const;
    QCoro::Task<HttpResult> upload(QString path, QList<HttpFormField> fields) const;

    HttpClient m_client;
};
