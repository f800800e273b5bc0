#pragma once

#include "GroupRealtimeService.h"
#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

#include <optional>

/// What a GET of a list sent as "data" (the group list, the pending
/// invitations) came back with, told apart the way the screens that show
/// such a list answer it.
struct EntryListReply
{
    enum class Outcome {
        /// Status 200 with an object whose "data" is a list: `entries`.
        Listed,
        /// Status 401: the session has ended.
        SessionExpired,
        /// No usable reply (no connection, a time-out, a status the client
        /// refuses): `error` describes it.
        Failed,
        /// Any other status, or a body without a "data" list.
        WrongShape,
    };

    Outcome outcome = Outcome::WrongShape;
    QString error;
    /// The elements of "data" in order; one that is not an object stands
    /// here as an empty map.
    QList<QVariantMap> entries;
    /// Every element of "data" was an object.
    bool allObjects = true;
};

/// The requests the dashboard and the group list both send, each with the
/// bearer token given: a list of entries and the signed-in user's own id.
/// They only report what came back; the screen decides what it shows.
namespace GroupListRequests {

/// "Authorization: Bearer <token>".
HttpHeaders bearer(const QString &token);

/// GET `path` with `query`.
QCoro::Task<EntryListReply> fetchEntries(HttpClient client, QString path, QUrlQuery query, QString token);

/// Subscribes a listed group for live activity (the reaction callback does
/// nothing); the caller does not wait for it, and a failure only goes to
/// `log`.
QCoro::Task<> subscribeQuietly(QPointer<GroupRealtimeService> service, QString groupId,
                               GroupRealtimeService::Callback onActivity, const QLoggingCategory &log);

} // namespace GroupListRequests

/// The signed-in user's id as text, asked for with GET "/user" (only the
/// reply's top-level "id" is read) while it is still unknown. A failure,
/// any status but 200 and a reply without an id all leave it unknown,
/// silently, so that the next call asks again. Made as a child of the
/// screen that keeps it, so that a reply arriving after the screen closed
/// is dropped.
class OwnUserId : public QObject
{
    Q_OBJECT
public:
    explicit OwnUserId(QObject *parent);

    const std::optional<QString> &value() const { return m_id; }
    /// A chat line's "user_id" is the user's own; never while the id is unknown.
    bool isOwn(const QVariant &userId) const;

    /// Asks the service unless the id is known already.
    QCoro::Task<> ensure(HttpClient client, QString token);

private:
    std::optional<QString> m_id;
};
