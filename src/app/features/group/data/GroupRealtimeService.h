#pragma once

#include "core/realtime/PusherClient.h"
#include "core/services/ForegroundWatcher.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

/// The app's one live connection to the realtime server, and one private
/// channel per group ("private-group." + id) that hands the group's new
/// activity lines ("GroupActivityCreated") and reaction changes
/// ("GroupHistoryReactionUpdated") to callbacks.
///
/// The registry holds one entry per group id, shared by every screen: a
/// second subscription of an id keeps the channel and only replaces the
/// callbacks, so the latest subscriber receives that group's events; an
/// unsubscription removes the id for every subscriber. Each channel is
/// authorised through the service's "/broadcasting/auth" with the token
/// stored at that moment, and subscribed again on every new connection.
///
/// App-wide holder (`groupRealtimeServiceProvider`): `instance()`. A session
/// that ends empties the registry and closes the connection (`endSession`).
class GroupRealtimeService : public QObject
{
    Q_OBJECT
public:
    /// Takes the event's payload, a string-keyed map.
    using Callback = std::function<void(const QVariantMap &payload)>;

    static constexpr auto activityEvent = "GroupActivityCreated";
    static constexpr auto reactionEvent = "GroupHistoryReactionUpdated";
    static constexpr auto channelPrefix = "private-group.";
    static constexpr auto authPath = "/broadcasting/auth";

    explicit GroupRealtimeService(QObject *parent = nullptr);
    ~GroupRealtimeService() override;

    /// The service of the current app scope, made on first use.
    static GroupRealtimeService *instance();
    /// Every road that ends a session calls it: the registry is emptied and
    /// the connection closed, so nothing the previous user subscribed stays.
    static void endSession();

    /// The server's address from the configuration: "wss" when
    /// "REVERB_SCHEME" is "https" in any case, else "ws"; the host, the
    /// port, "/app/" + the application key, and the protocol query.
    static QUrl connectionUrl();

    /// Connects first when needed (a connection under way is joined), then
    /// registers and subscribes the group's channel, or only replaces the
    /// callbacks of a group already registered. Throws `std::runtime_error`
    /// when the connection attempt fails; the group is registered even then
    /// (unless the client could not be made), and its channel subscribed
    /// once the client's own reconnection succeeds.
    QCoro::Task<> subscribeGroup(QString groupId, Callback onActivity, Callback onReaction);
    /// Removes the group from the registry, whoever subscribed it, and
    /// leaves its channel. An id that is not registered changes nothing.
    void unsubscribeGroup(const QString &groupId);
    /// Forgets every entry and the connection; the next subscription
    /// connects again.
    void disconnect();

    /// The registered group ids, in the order of their first subscription.
    QStringList groupIds() const { return m_order; }
    /// The connection, or null before the first subscription and after `disconnect`.
    PusherClient *client() const { return m_client; }

Q_SIGNALS:
    /// The end of a connection attempt (internal: joined subscriptions wait for it).
    void attemptFinished(bool connected, const QString &error);

private:
    struct GroupSubscription
    {
        QPointer<PusherChannel> channel;
        QList<QMetaObject::Connection> listeners;
        Callback onActivity;
        Callback onReaction;
    };

    QCoro::Task<> initialize();
    QCoro::Task<> ensureConnected();
    void connectionEstablished();
    void deliver(const QString &groupId, const QString &event, const QJsonValue &data);
    static QCoro::Task<QString> authorize(QString socketId, QString channelName);
    static std::optional<QVariantMap> readPayload(const QJsonValue &data);

    QPointer<PusherClient> m_client;
    QMetaObject::Connection m_connectionListener;
    bool m_connecting = false;
    /// Why the last attempt failed, for a caller that started it.
    std::optional<QString> m_lastFailure;
    /// Counts `disconnect` calls, so that an attempt that outlived one stops.
    quint64 m_generation = 0;
    QHash<QString, GroupSubscription> m_registry;
    QStringList m_order;
    ForegroundWatcher m_foreground;
};
