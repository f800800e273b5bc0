#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class QWebSocket;
class PusherClient;

/// One channel of a `PusherClient`. Made by the client, which owns it until
/// the channel is unsubscribed.
class PusherChannel : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Initial,      ///< never subscribed, or the connection that carried it ended
        Subscribing,  ///< asked for; authorising or waiting for the server
        Subscribed,
        Failed,       ///< the authorisation or the server refused it
        Unsubscribed,
    };
    Q_ENUM(State)

    /// Gives the "auth" text of the subscribe message for a socket id and a
    /// channel name, or throws (any exception) when the channel may not be
    /// joined. Private channels need one.
    using Authorizer = std::function<QCoro::Task<QString>(QString socketId, QString channelName)>;

    QString name() const { return m_name; }
    State state() const { return m_state; }

Q_SIGNALS:
    void subscriptionSucceeded();
    /// The reason as text: the authorisation's failure or the server's data.
    void subscriptionError(const QString &data);
    /// An event on this channel; `data` as the frame carried it (usually
    /// JSON text, sometimes an object).
    void eventReceived(const QString &event, const QJsonValue &data);

private:
    friend class PusherClient;
    PusherChannel(const QString &name, Authorizer authorizer, PusherClient *client);

    QString m_name;
    Authorizer m_authorizer;
    State m_state = State::Initial;
    /// Counts subscription attempts, so that the answer of an older one is dropped.
    quint64 m_attempt = 0;
};

/// A client of the Pusher channels protocol, version 7, over one WebSocket.
///
/// It keeps the connection up: pings after a quiet spell and gives up on a
/// silent server, and after a dropped connection it reconnects by itself,
/// waiting 1 s, 2 s, 4 s ... up to `maxReconnectDelay` between attempts. The
/// server's close codes steer it: 4000-4099 end the connection for good,
/// 4100-4199 reconnect after at least one second, 4200-4299 at once when it
/// is the first failure, and after the growing wait when such closes repeat.
/// Failures are counted until a connection has stayed up for
/// `lastingConnection`: a server that closes every connection right after
/// greeting it is not answered with a storm of connections.
///
/// Private channels are authorised a few at a time, for the current
/// connection only: those still waiting when it ends are never authorised.
///
/// Channels are not subscribed again by the client after a reconnection:
/// their state falls back to `Initial` and the owner, told by
/// `connectionEstablished`, subscribes those it still wants.
class PusherClient : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Disconnected, ///< not connected and not trying (never opened, closed, or refused for good)
        Connecting,
        Connected,
        Unavailable,  ///< the connection dropped; a reconnection is scheduled
    };
    Q_ENUM(State)

    struct Options
    {
        QUrl url;
        /// Quiet time after which the client pings; the server's own value
        /// wins when it is shorter.
        std::chrono::milliseconds activityTimeout { 120000 };
        /// Time allowed for the answer to a ping, and for the connection to
        /// be established.
        std::chrono::milliseconds pongTimeout { 30000 };
        std::chrono::milliseconds maxReconnectDelay { 30000 };
        /// A connection that stays up this long ends the count of failures.
        std::chrono::milliseconds lastingConnection { 30000 };
    };

    /// Authorisations of one connection that may run at the same time.
    static constexpr int maxAuthorizationsInFlight = 4;

    explicit PusherClient(Options options, QObject *parent = nullptr);
    ~PusherClient() override;

    const Options &options() const { return m_options; }
    State state() const { return m_state; }
    /// The socket id of the current connection; empty while not connected.
    QString socketId() const { return m_socketId; }

    /// Connects unless connected or connecting, and completes when the
    /// connection is established. Throws `std::runtime_error` when this
    /// attempt fails; the client then goes on reconnecting as it would after
    /// any dropped connection.
    QCoro::Task<> open();
    /// Ends the connection and every scheduled reconnection. An open
    /// connection is closed with a close frame; one not yet open is dropped.
    void close();
    /// Asks for a reconnection after a connection error: schedules one unless
    /// one is under way or scheduled, or the server refused the connection
    /// for good.
    void reconnect();
    /// Reconnects at once when the connection is down and a reconnection is
    /// waiting (for example when the app's window becomes active again).
    void retryNow();

    /// The channel of that name, made on first use.
    PusherChannel *channel(const QString &name, PusherChannel::Authorizer authorizer = {});
    PusherChannel *existingChannel(const QString &name) const { return m_channels.value(name); }
    /// Subscribes now when connected; otherwise marks the channel as wanted
    /// (`Subscribing`) and leaves it to the owner to subscribe it again once
    /// the connection is established.
    void subscribe(PusherChannel *channel);
    /// Leaves the channel and forgets it; the channel object goes away later.
    void unsubscribe(const QString &name);

Q_SIGNALS:
    void stateChanged(PusherClient::State state);
    void connectionEstablished(const QString &socketId);
    /// Anything that broke or refused the connection, and `pusher:error`
    /// events; `code` is the close or error code, 0 when there is none.
    void connectionError(const QString &message, int code);
    /// The end of one connection attempt (internal: `open` waits for it).
    void attemptFinished(bool established, const QString &error);
    /// A reconnection was scheduled after that many milliseconds.
    void reconnectScheduled(int delayMs);

private:
    enum class Retry { Never, Backoff, AfterOneSecond, AtOnce };

    void setState(State state);
    void startConnection();
    void dropSocket();
    void handleFrame(const QString &text);
    void handleClosed();
    void scheduleReconnect(Retry retry);
    void send(const QString &event, const QJsonValue &data, const QString &channel = {});
    void restartActivityTimer();
    void resetChannels();
    void startAuthorizations();
    QCoro::Task<> authorizeAndSubscribe(QPointer<PusherChannel> channel);

    Options m_options;
    State m_state = State::Disconnected;
    QPointer<QWebSocket> m_socket;
    QString m_socketId;
    QHash<QString, PusherChannel *> m_channels;
    std::chrono::milliseconds m_activityTimeout;
    QTimer m_activityTimer;
    QTimer m_pongTimer;
    QTimer m_handshakeTimer;
    QTimer m_reconnectTimer;
    QTimer m_lastingTimer;
    /// Failed attempts and dropped connections since the last lasting one.
    int m_failedAttempts = 0;
    /// The close code the server asked for with its last `pusher:error`.
    int m_errorCode = 0;
    bool m_refused = false;
    /// Counts connections, so that coroutines of an ended one stop.
    quint64 m_connection = 0;
    /// Private channels of the current connection waiting for their turn to
    /// be authorised, and the number of its authorisations under way.
    QList<QPointer<PusherChannel>> m_authorizationQueue;
    int m_authorizationsInFlight = 0;
};
