/*
 * Speaks the Pusher protocol over a WebSocket and keeps the connection alive. startConnection
 * makes the socket, handleFrame reads its frames, and the established frame moves the client to
 * Connected; later silence leads to a ping, and a missing answer to a drop. Lost connections and
 * failed attempts meet in handleClosed, which resets the channels and picks a retry rule from the
 * error code. Nothing here subscribes channels again on a new connection; a caller does that with
 * subscribe. The counters m_connection and m_attempt tell a suspended authorisation that it is
 * stale.
 */
#include "PusherClient.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr auto kConnectionEstablished = "pusher:connection_established";
constexpr auto kError = "pusher:error";
constexpr auto kPing = "pusher:ping";
constexpr auto kPong = "pusher:pong";
constexpr auto kSubscribe = "pusher:subscribe";
constexpr auto kUnsubscribe = "pusher:unsubscribe";
constexpr auto kSubscriptionError = "pusher:subscription_error";
constexpr auto kSubscriptionSucceeded = "pusher_internal:subscription_succeeded";

/// The frame's "data" as an object: given as one, or as JSON text of one.
QJsonObject dataObject(const QJsonValue &data)
{
    if (data.isObject())
        return data.toObject();
    // Text that is not a JSON object gives an empty object, so lookups in it return their
    // defaults.
    return QJsonDocument::fromJson(data.toString().toUtf8()).object();
}

QString dataText(const QJsonValue &data)
{
    if (data.isString())
        return data.toString();
    if (data.isObject())
        return QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    return data.toVariant().toString();
}

} // namespace

// The client is the parent, so a channel is deleted with it at the latest.
PusherChannel::PusherChannel(const QString &name, Authorizer authorizer, PusherClient *client)
    : QObject(client)
    , m_name(name)
    , m_authorizer(std::move(authorizer))
{
}

PusherClient::PusherClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_activityTimeout(m_options.activityTimeout)
{
    m_activityTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    m_handshakeTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    m_lastingTimer.setSingleShot(true);

    // A frame of any kind stops the pong timer through restartActivityTimer, not just a pong.
    QObject::connect(&m_activityTimer, &QTimer::timeout, this, [this] {
        send(QLatin1String(kPing), QJsonObject());
        m_pongTimer.start(m_options.pongTimeout);
    });
    // The socket is dropped before the signal goes out, so slots already find the old connection
    // gone; the retry is planned last.
    QObject::connect(&m_pongTimer, &QTimer::timeout, this, [this] {
        dropSocket();
        Q_EMIT connectionError(QStringLiteral("no answer to ping"), 0);
        handleClosed();
    });
    QObject::connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        dropSocket();
        Q_EMIT connectionError(QStringLiteral("connection not established in time"), 0);
        handleClosed();
    });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Unavailable)
            startConnection();
    });
    // A connection that ends sooner leaves the count standing, so a server that accepts and closes
    // at once still meets growing delays.
    QObject::connect(&m_lastingTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Connected)
            m_failedAttempts = 0;
    });
}

PusherClient::~PusherClient()
{
    ++m_connection;
    if (m_socket) {
        // Signals are cut before the abort, which could otherwise run the handlers on a client
        // that is being destroyed.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

void PusherClient::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

QCoro::Task<> PusherClient::open()
{
    if (m_state == State::Connected)
        co_return;
    // A call during a running attempt joins it and waits for the same signal. From any other state
    // this is a fresh start, which also lifts an earlier refusal.
    if (m_state != State::Connecting) {
        m_refused = false;
        m_failedAttempts = 0;
        m_reconnectTimer.stop();
        startConnection();
        // Refused before it had to wait (an unusable address): nothing will be signalled.
        if (m_state != State::Connecting)
            throw std::runtime_error("connection failed: " + m_options.url.toString().toStdString());
    }
    auto finished = qCoro(this, &PusherClient::attemptFinished);
    const auto [established, error] = co_await finished;
    if (!established)
        throw std::runtime_error(error.toStdString());
}

void PusherClient::startConnection()
{
    dropSocket();
    ++m_connection;
    // Cleared here and not in dropSocket, because handleClosed and reconnect still read the code
    // after the socket is gone.
    m_errorCode = 0;
    setState(State::Connecting);

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    // The handlers compare their captured socket with the current one, so a late signal of a
    // replaced socket changes nothing.
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
        if (socket == m_socket)
            handleFrame(text);
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket != m_socket)
            return;
        // A code from an earlier pusher:error frame comes before the socket's own close code. Only
        // 4000 to 4299 is stored below; a close code such as 1006 is reported but leaves the plain
        // backoff in force.
        const int code = m_errorCode ? m_errorCode : int(socket->closeCode());
        const QString reason = socket->closeReason().isEmpty() ? socket->errorString() : socket->closeReason();
        dropSocket();
        if (code >= 4000 && code <= 4299)
            m_errorCode = code;
        Q_EMIT connectionError(QStringLiteral("connection closed (%1): %2").arg(code).arg(reason), code);
        handleClosed();
    });
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        // A socket that never connected reports no disconnection: end it here.
        if (socket != m_socket || socket->state() != QAbstractSocket::UnconnectedState)
            return;
        const QString reason = socket->errorString();
        dropSocket();
        Q_EMIT connectionError(QStringLiteral("connection failed: %1").arg(reason), 0);
        handleClosed();
    });
    // Covers the whole way to the established frame, not just the opening of the socket.
    m_handshakeTimer.start(m_options.pongTimeout);
    socket->open(m_options.url);
}

// Ends the connection without a close frame and leaves m_state and m_errorCode alone; the timers
// and the socket handlers follow it with handleClosed.
void PusherClient::dropSocket()
{
    m_activityTimer.stop();
    m_pongTimer.stop();
    m_handshakeTimer.stop();
    m_lastingTimer.stop();
    m_socketId.clear();
    // Authorisations of the ended connection are neither started nor used.
    ++m_connection;
    m_authorizationQueue.clear();
    m_authorizationsInFlight = 0;
    if (QWebSocket *socket = m_socket.data()) {
        // The pointer is cleared and the signals are cut first, since an abort may report the
        // disconnection at once and run the close path twice. Deletion is deferred because this
        // can run inside one of the socket's own signals.
        m_socket = nullptr;
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

void PusherClient::resetChannels()
{
    m_authorizationQueue.clear();
    m_authorizationsInFlight = 0;
    for (PusherChannel *channel : std::as_const(m_channels)) {
        // The raised number makes a running authorisation give up when it resumes. Failed channels
        // also go back to Initial.
        ++channel->m_attempt;
        if (channel->m_state != PusherChannel::State::Unsubscribed)
            channel->m_state = PusherChannel::State::Initial;
    }
}

void PusherClient::handleClosed()
{
    // Read before setState overwrites it, since only a running attempt has callers waiting in
    // open.
    const bool wasConnecting = m_state == State::Connecting;
    const int code = m_errorCode;
    resetChannels();
    ++m_failedAttempts;

    Retry retry = Retry::Backoff;
    // For example 4001 ends the retries, 4100 waits at least a second, 4200 may go at once, and 0
    // uses the plain backoff.
    if (code >= 4000 && code <= 4099)
        retry = Retry::Never;
    else if (code >= 4100 && code <= 4199)
        retry = Retry::AfterOneSecond;
    else if (code >= 4200 && code <= 4299)
        retry = Retry::AtOnce;

    m_refused = retry == Retry::Never;
    setState(m_refused ? State::Disconnected : State::Unavailable);
    if (wasConnecting)
        Q_EMIT attemptFinished(false, QStringLiteral("connection failed"));
    // Tested again because a slot of the signals above may already have closed the client or
    // started a new attempt.
    if (m_state == State::Unavailable)
        scheduleReconnect(retry);
}

void PusherClient::scheduleReconnect(Retry retry)
{
    // A running timer keeps its delay, so asking again neither shortens nor extends the wait.
    if (m_refused || m_state != State::Unavailable || m_reconnectTimer.isActive())
        return;
    // Failures 1, 2, 3 and 4 give 1000, 2000, 4000 and 8000 ms, until the configured maximum caps
    // them. Stopping the exponent at 16, or 65536000 ms, keeps a long run of failures from
    // overflowing the shift.
    const int exponent = std::clamp(m_failedAttempts - 1, 0, 16);
    const std::chrono::milliseconds backoff = std::min<std::chrono::milliseconds>(
            std::chrono::milliseconds(1000LL << exponent), m_options.maxReconnectDelay);
    // The one-second floor holds even when the maximum is lower. Going at once is granted for the
    // first failure only; from the second on the backoff applies, so repeated 4200 codes do not
    // cause a tight loop.
    std::chrono::milliseconds delay = backoff;
    if (retry == Retry::AfterOneSecond)
        delay = std::max<std::chrono::milliseconds>(backoff, 1s);
    else if (retry == Retry::AtOnce && m_failedAttempts <= 1)
        delay = 0ms;
    m_reconnectTimer.start(delay);
    Q_EMIT reconnectScheduled(int(delay.count()));
}

// Has an effect only in Unavailable with no retry pending. Codes 4000 to 4099 need no case,
// because handleClosed leaves the client Disconnected after them and scheduleReconnect then
// returns.
void PusherClient::reconnect()
{
    const int code = m_errorCode;
    Retry retry = Retry::Backoff;
    if (code >= 4100 && code <= 4199)
        retry = Retry::AfterOneSecond;
    else if (code >= 4200 && code <= 4299)
        retry = Retry::AtOnce;
    scheduleReconnect(retry);
}

void PusherClient::retryNow()
{
    if (m_state != State::Unavailable)
        return;
    // The failure count stays, unlike in open, so a further failure leads to the next longer wait.
    m_reconnectTimer.stop();
    startConnection();
}

void PusherClient::close()
{
    const bool wasConnecting = m_state == State::Connecting;
    m_reconnectTimer.stop();
    if (QWebSocket *socket = m_socket.data()) {
        // Detached before closing, so that the disconnected handler does not take this for a loss
        // and plan a retry.
        m_socket = nullptr;
        QObject::disconnect(socket, nullptr, this, nullptr);
        m_activityTimer.stop();
        m_pongTimer.stop();
        m_handshakeTimer.stop();
        m_lastingTimer.stop();
        // Only an open connection is closed with a close frame: one still
        // being made, or whose handshake has not been answered, takes no
        // frame and is dropped.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
        socket->deleteLater();
    }
    m_socketId.clear();
    ++m_connection;
    resetChannels();
    setState(State::Disconnected);
    // Wakes the callers suspended in open, which then throw.
    if (wasConnecting)
        Q_EMIT attemptFinished(false, QStringLiteral("connection closed"));
}

void PusherClient::send(const QString &event, const QJsonValue &data, const QString &channel)
{
    // Without a socket the frame is dropped; nothing is queued for the next connection.
    if (!m_socket)
        return;
    QJsonObject frame { { QStringLiteral("event"), event }, { QStringLiteral("data"), data } };
    if (!channel.isEmpty())
        frame.insert(QStringLiteral("channel"), channel);
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void PusherClient::restartActivityTimer()
{
    m_pongTimer.stop();
    // Before Connected no ping is due; the handshake timer alone watches the connection.
    if (m_state == State::Connected)
        m_activityTimer.start(m_activityTimeout);
}

void PusherClient::handleFrame(const QString &text)
{
    // Text that does not parse gives an empty object, which still counts as a sign of life below.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = frame.value(QLatin1String("event")).toString();
    const QString channelName = frame.value(QLatin1String("channel")).toString();
    const QJsonValue data = frame.value(QLatin1String("data"));
    restartActivityTimer();

    if (event == QLatin1String(kConnectionEstablished)) {
        const QJsonObject info = dataObject(data);
        const QString socketId = info.value(QLatin1String("socket_id")).toString();
        // During the handshake the timer keeps running and ends the attempt if no usable frame
        // follows.
        if (socketId.isEmpty())
            return;
        m_handshakeTimer.stop();
        m_socketId = socketId;
        // The failures are forgotten only once this connection has lasted.
        m_lastingTimer.start(m_options.lastingConnection);
        // Starts from the configured value each time, so a shorter one from an earlier connection
        // does not stick. With 120 s configured, a server's 30 gives 30 s, while its 300 leaves
        // 120 s.
        m_activityTimeout = m_options.activityTimeout;
        const int serverSeconds = info.value(QLatin1String("activity_timeout")).toInt();
        if (serverSeconds > 0)
            m_activityTimeout = std::min<std::chrono::milliseconds>(m_activityTimeout, std::chrono::seconds(serverSeconds));
        // The state has to change first: restartActivityTimer starts the timer only when
        // Connected, so its call at the top had no such effect yet.
        setState(State::Connected);
        restartActivityTimer();
        Q_EMIT attemptFinished(true, QString());
        Q_EMIT connectionEstablished(socketId);
        return;
    }
    if (event == QLatin1String(kPing)) {
        send(QLatin1String(kPong), QJsonObject());
        return;
    }
    if (event == QLatin1String(kPong))
        return;
    if (event == QLatin1String(kError)) {
        const QJsonObject error = dataObject(data);
        const int code = error.value(QLatin1String("code")).toInt();
        // The close that follows may carry a code of its own; the error's wins.
        if (code >= 4000 && code <= 4299)
            m_errorCode = code;
        // The socket stays open here; the stored code takes effect when the connection closes.
        Q_EMIT connectionError(error.value(QLatin1String("message")).toString(), code);
        return;
    }

    // What is left belongs to a channel. Frames still under way after an unsubscribe find none and
    // are ignored.
    PusherChannel *channel = m_channels.value(channelName);
    if (!channel || channel->m_state == PusherChannel::State::Unsubscribed)
        return;
    // Other events reach listeners with their data as received, possibly still JSON text;
    // remaining pusher_internal: events are held back.
    if (event == QLatin1String(kSubscriptionSucceeded)) {
        channel->m_state = PusherChannel::State::Subscribed;
        Q_EMIT channel->subscriptionSucceeded();
    } else if (event == QLatin1String(kSubscriptionError)) {
        channel->m_state = PusherChannel::State::Failed;
        Q_EMIT channel->subscriptionError(dataText(data));
    } else if (!event.startsWith(QLatin1String("pusher_internal:"))) {
        Q_EMIT channel->eventReceived(event, data);
    }
}

PusherChannel *PusherClient::channel(const QString &name, PusherChannel::Authorizer authorizer)
{
    // For a known name the authoriser passed in is ignored and the first one stays.
    if (PusherChannel *existing = m_channels.value(name))
        return existing;
    auto *channel = new PusherChannel(name, std::move(authorizer), this);
    m_channels.insert(name, channel);
    return channel;
}

void PusherClient::subscribe(PusherChannel *channel)
{
    // Turns away a channel that was unsubscribed, even if a new one now has its name.
    if (!channel || m_channels.value(channel->name()) != channel)
        return;
    ++channel->m_attempt;
    channel->m_state = PusherChannel::State::Subscribing;
    // The state alone is noted and no frame is sent later, so the caller subscribes again once
    // connected.
    if (m_state != State::Connected)
        return;
    const QString name = channel->name();
    const bool isPrivate = name.startsWith(QLatin1String("private-")) || name.startsWith(QLatin1String("presence-"));
    // A private channel without an authoriser also goes straight on, to fail there without taking
    // a place in the queue.
    if (!isPrivate || !channel->m_authorizer) {
        authorizeAndSubscribe(channel);
        return;
    }
    // Asked again while waiting: it keeps its place in the queue.
    if (!m_authorizationQueue.contains(channel))
        m_authorizationQueue.append(channel);
    startAuthorizations();
}

void PusherClient::startAuthorizations()
{
    // Each call below runs up to its first suspension before it returns, so the count is already
    // raised when the limit is tested again.
    while (m_state == State::Connected && m_authorizationsInFlight < maxAuthorizationsInFlight
           && !m_authorizationQueue.isEmpty()) {
        const QPointer<PusherChannel> channel = m_authorizationQueue.takeFirst();
        if (!channel || channel->m_state != PusherChannel::State::Subscribing
            || m_channels.value(channel->name()) != channel)
            continue;
        authorizeAndSubscribe(channel);
    }
}

QCoro::Task<> PusherClient::authorizeAndSubscribe(QPointer<PusherChannel> channel)
{
    // Both numbers are taken before the wait and compared after it, to tell whether the answer is
    // still wanted.
    const quint64 attempt = channel->m_attempt;
    const quint64 connection = m_connection;
    const QString name = channel->name();
    QString auth;
    if (name.startsWith(QLatin1String("private-")) || name.startsWith(QLatin1String("presence-"))) {
        QString failure;
        if (!channel->m_authorizer) {
            failure = QStringLiteral("no authoriser for a private channel");
        } else {
            // The client may be deleted during the wait; after it, no member may be touched until
            // this pointer has been tested.
            QPointer<PusherClient> self(this);
            ++m_authorizationsInFlight;
            // Turning exceptions into a failure text lets every outcome reach the step that gives
            // the place back.
            try {
                auto authorization = channel->m_authorizer(m_socketId, name);
                auth = co_await authorization;
            } catch (const std::exception &error) {
                failure = QString::fromUtf8(error.what());
            } catch (...) {
                failure = QStringLiteral("authorisation failed");
            }
            if (!self)
                co_return;
            // An ended connection took its count with it.
            if (m_connection == connection && m_authorizationsInFlight > 0) {
                // Done before the test for a stale attempt, so that a channel left meanwhile frees
                // its place too.
                --m_authorizationsInFlight;
                // The next waiting channel starts once this one has gone its way.
                QMetaObject::invokeMethod(this, &PusherClient::startAuthorizations, Qt::QueuedConnection);
            }
            // The channel was left, or the connection ended, meanwhile.
            if (!channel || channel->m_attempt != attempt || m_connection != connection)
                co_return;
        }
        if (!failure.isEmpty()) {
            channel->m_state = PusherChannel::State::Failed;
            Q_EMIT channel->subscriptionError(failure);
            co_return;
        }
    }
    QJsonObject data { { QStringLiteral("channel"), name } };
    if (!auth.isEmpty())
        data.insert(QStringLiteral("auth"), auth);
    send(QLatin1String(kSubscribe), data);
}

void PusherClient::unsubscribe(const QString &name)
{
    // Taken out of the map first, so that channel() can make a new one under the same name.
    PusherChannel *channel = m_channels.take(name);
    if (!channel)
        return;
    ++channel->m_attempt;
    channel->m_state = PusherChannel::State::Unsubscribed;
    if (m_state == State::Connected)
        send(QLatin1String(kUnsubscribe), QJsonObject { { QStringLiteral("channel"), name } });
    // Deferred, since the call may come from a slot of this very channel.
    channel->deleteLater();
}
