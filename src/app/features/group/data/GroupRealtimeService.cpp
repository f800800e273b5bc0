/*
 * Keeps one realtime client and a registry of group channels, and passes each channel's events to
 * the callbacks stored for its group. `subscribeGroup` first waits in `ensureConnected`, which
 * starts `initialize` or joins an attempt under way, and then registers the group. Incoming events
 * go through `deliver`, which looks the callbacks up at that moment. `m_registry` and `m_order`
 * must change together, and `m_generation` tells a resumed attempt whether `disconnect` ran while
 * it was waiting.
 */
#include "GroupRealtimeService.h"

#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/realtime/PusherClient.h"
#include "core/utils/AppScope.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <stdexcept>
#include <string>

namespace {

constexpr auto kClientName = "orvelia-qt";
constexpr auto kClientVersion = "1.0";
constexpr auto kProtocol = "7";

void log(const QString &line)
{
    qDebug().noquote() << line;
}

QByteArray formField(const char *name, const QString &value)
{
    // Only the value is percent-encoded, so `name` must be plain already. A value "a&b" becomes
    // "a%26b" and cannot split the form into another field.
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

GroupRealtimeService::GroupRealtimeService(QObject *parent)
    : QObject(parent)
{
    // Back in front after a while away: a connection that dropped meanwhile
    // is tried again now instead of at its next scheduled attempt.
    QObject::connect(&m_foreground, &ForegroundWatcher::resumed, this, [this] {
        if (m_client)
            m_client->retryNow();
    });
}

GroupRealtimeService::~GroupRealtimeService()
{
    // The member function without arguments hides the overloads of `QObject`, which is why the
    // calls that cut signal connections are written as `QObject::disconnect`.
    disconnect();
}

GroupRealtimeService *GroupRealtimeService::instance()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<GroupRealtimeService>() : nullptr;
}

void GroupRealtimeService::endSession()
{
    if (GroupRealtimeService *service = instance())
        service->disconnect();
}

QUrl GroupRealtimeService::connectionUrl()
{
    QUrl url;
    const bool secure = AppEnv::reverbScheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(AppEnv::reverbHost());
    url.setPort(AppEnv::reverbPort());
    url.setPath(QStringLiteral("/app/") + AppEnv::reverbAppKey());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client"), QLatin1String(kClientName));
    query.addQueryItem(QStringLiteral("version"), QLatin1String(kClientVersion));
    query.addQueryItem(QStringLiteral("protocol"), QLatin1String(kProtocol));
    url.setQuery(query);
    return url;
}

QCoro::Task<> GroupRealtimeService::initialize()
{
    // Set before the first suspension, so that a subscription arriving meanwhile joins this
    // attempt instead of starting a second one.
    m_connecting = true;
    // If the count is 3 here and `disconnect` raises it to 4, a newer attempt may already own
    // `m_connecting`. The old attempt then sees 3 against 4 and leaves without touching the flag
    // or signalling.
    const quint64 generation = m_generation;
    QPointer<GroupRealtimeService> self(this);
    QString failure;
    try {
        // The client is kept after a failed attempt, so it and its signal connections are made
        // only once until `disconnect` drops them.
        if (!m_client) {
            PusherClient::Options options;
            options.url = connectionUrl();
            m_client = new PusherClient(options, this);
            QObject::connect(m_client, &PusherClient::connectionError, this, [this](const QString &message) {
                log(QStringLiteral("[Realtime] connection error: ") + message);
                if (m_client)
                    m_client->reconnect();
            });
        }
        // Connected before `open`, so that the first established connection is not missed.
        // `disconnect` resets the handle, and the next client gets a listener of its own.
        if (!m_connectionListener) {
            m_connectionListener = QObject::connect(m_client, &PusherClient::connectionEstablished, this,
                                                    &GroupRealtimeService::connectionEstablished);
        }
        auto opening = m_client->open();
        co_await opening;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // A `disconnect` meanwhile has already released the waiting subscriptions.
    if (!self || generation != m_generation)
        co_return;
    m_connecting = false;
    if (!failure.isEmpty()) {
        log(QStringLiteral("[Realtime] init failed: ") + failure);
        // Stored before the signal goes out, because a caller whose attempt ended without
        // suspending reads the reason from here and never waits for the signal.
        m_lastFailure = failure;
        Q_EMIT attemptFinished(false, failure);
    } else {
        Q_EMIT attemptFinished(true, QString());
    }
}

QCoro::Task<> GroupRealtimeService::ensureConnected()
{
    // An existing client is enough, even if its connection is down at the moment: the group is
    // registered and `connectionEstablished` subscribes its channel later.
    if (m_client && !m_connecting)
        co_return;
    if (!m_connecting) {
        m_lastFailure.reset();
        // The task is not awaited: it runs up to its first suspension and then continues by
        // itself, reporting its end through `attemptFinished`.
        initialize();
        // Over before it had to wait: nothing will be signalled.
        if (!m_connecting) {
            if (m_lastFailure)
                throw std::runtime_error(m_lastFailure->toStdString());
            co_return;
        }
    }
    auto finished = qCoro(this, &GroupRealtimeService::attemptFinished);
    const auto [connected, error] = co_await finished;
    if (!connected)
        throw std::runtime_error(error.toStdString());
}

void GroupRealtimeService::connectionEstablished()
{
    log(QStringLiteral("[Realtime] connection established"));
    if (!m_client)
        return;
    // Channels registered while the connection was down are subscribed here too.
    const QStringList ids = m_order;
    // Walks a copy of the order, so a change to `m_order` during the loop cannot invalidate the
    // iteration. An id that has left the registry meanwhile is skipped.
    for (const QString &id : ids) {
        const auto entry = m_registry.constFind(id);
        if (entry == m_registry.cend() || !entry->channel)
            continue;
        // A new connection starts without subscriptions, so the channels are subscribed again,
        // except those whose state says they have been left.
        if (entry->channel->state() != PusherChannel::State::Unsubscribed)
            m_client->subscribe(entry->channel);
    }
}

QCoro::Task<> GroupRealtimeService::subscribeGroup(QString groupId, Callback onActivity, Callback onReaction)
{
    QPointer<GroupRealtimeService> self(this);
    std::optional<std::string> failure;
    // The failure is kept as text and thrown only at the exits below, because registration has to
    // go ahead even when the connection attempt failed.
    try {
        auto connecting = ensureConnected();
        co_await connecting;
    } catch (const std::exception &error) {
        failure = error.what();
    }
    // The session ended while connecting: nothing is registered for it.
    if (!self || !m_client) {
        if (failure)
            throw std::runtime_error(*failure);
        co_return;
    }

    // A failed attempt leaves the client reconnecting by itself: the group
    // is registered all the same, and its channel is subscribed once a
    // connection stands. The caller still learns of the failure.
    const auto existing = m_registry.find(groupId);
    // Looked up after the wait on purpose: two calls for the same id may wait for the same
    // connection, and the second must find the entry the first one made instead of adding
    // duplicate listeners.
    if (existing != m_registry.end()) {
        existing->onActivity = std::move(onActivity);
        existing->onReaction = std::move(onReaction);
        if (failure)
            throw std::runtime_error(*failure);
        co_return;
    }

    const QString channelName = QLatin1String(channelPrefix) + groupId;
    PusherChannel *channel = m_client->channel(channelName, &GroupRealtimeService::authorize);
    GroupSubscription entry;
    entry.channel = channel;
    entry.onActivity = std::move(onActivity);
    entry.onReaction = std::move(onReaction);
    // The connections are kept in the entry so that `unsubscribeGroup` and `disconnect` can cut
    // exactly these listeners.
    entry.listeners.append(QObject::connect(channel, &PusherChannel::subscriptionSucceeded, this, [channelName] {
        log(QStringLiteral("[Realtime] subscription succeeded: ") + channelName);
    }));
    entry.listeners.append(
            QObject::connect(channel, &PusherChannel::subscriptionError, this, [channelName](const QString &data) {
                log(QStringLiteral("[Realtime] subscription error on %1: %2").arg(channelName, data));
            }));
    // The lambda captures the group id and not the callback, so replacing the callbacks in the
    // registry takes effect without connecting the channel again.
    entry.listeners.append(QObject::connect(channel, &PusherChannel::eventReceived, this,
                                            [this, groupId](const QString &event, const QJsonValue &data) {
                                                if (event == QLatin1String(activityEvent))
                                                    deliver(groupId, event, data);
                                            }));
    entry.listeners.append(QObject::connect(channel, &PusherChannel::eventReceived, this,
                                            [this, groupId](const QString &event, const QJsonValue &data) {
                                                if (event == QLatin1String(reactionEvent))
                                                    deliver(groupId, event, data);
                                            }));
    // The entry is registered before the channel is subscribed, so that an event or a new
    // connection arriving from then on finds it.
    m_registry.insert(groupId, entry);
    m_order.append(groupId);
    m_client->subscribe(channel);
    if (failure)
        throw std::runtime_error(*failure);
}

void GroupRealtimeService::deliver(const QString &groupId, const QString &event, const QJsonValue &data)
{
    const auto entry = m_registry.constFind(groupId);
    if (entry == m_registry.cend())
        return;
    // A payload that cannot be read as an object is dropped without a message, and the callback is
    // not called.
    const std::optional<QVariantMap> payload = readPayload(data);
    if (!payload)
        return;
    // A copy: the callback may unsubscribe the group and drop the entry.
    const Callback callback = event == QLatin1String(activityEvent) ? entry->onActivity : entry->onReaction;
    if (callback)
        callback(*payload);
}

void GroupRealtimeService::unsubscribeGroup(const QString &groupId)
{
    const auto entry = m_registry.find(groupId);
    if (entry == m_registry.end())
        return;
    // Copied before `erase`, which invalidates the iterator, while the listeners and the channel
    // are still needed below.
    const GroupSubscription subscription = *entry;
    m_registry.erase(entry);
    m_order.removeOne(groupId);
    for (const QMetaObject::Connection &listener : subscription.listeners)
        QObject::disconnect(listener);
    // The channel is a guarded pointer and turns null if the client has deleted it, so both are
    // tested before the name is read.
    if (m_client && subscription.channel)
        m_client->unsubscribe(subscription.channel->name());
}

void GroupRealtimeService::disconnect()
{
    for (const GroupSubscription &subscription : std::as_const(m_registry)) {
        for (const QMetaObject::Connection &listener : subscription.listeners)
            QObject::disconnect(listener);
    }
    m_registry.clear();
    m_order.clear();
    QObject::disconnect(m_connectionListener);
    m_connectionListener = {};
    // Raised before the waiting callers are released, so that an attempt still suspended in
    // `initialize` recognises itself as outdated when it resumes.
    ++m_generation;
    if (PusherClient *client = m_client.data()) {
        // Cleared before `close`, so that code running from here on sees no client and the next
        // subscription makes a new one.
        m_client = nullptr;
        // Cut before closing, because the connection error handler would otherwise ask this client
        // to reconnect. Deletion is deferred, since this call may come from one of the client's
        // own signals.
        QObject::disconnect(client, nullptr, this, nullptr);
        client->close();
        client->deleteLater();
    }
    // Subscriptions waiting in `ensureConnected` would otherwise never resume. They receive the
    // "disconnected" error, find no client and register nothing.
    if (m_connecting) {
        m_connecting = false;
        Q_EMIT attemptFinished(false, QStringLiteral("disconnected"));
    }
}

QCoro::Task<QString> GroupRealtimeService::authorize(QString socketId, QString channelName)
{
    // Through the app's shared client: its TLS checks and pins, its time-outs,
    // and the token stored at this moment, so a token of an ended session
    // never authorises a channel.
    AppScope *scope = AppScope::current();
    if (!scope)
        throw std::runtime_error("no app scope");
    const HttpClient client = scope->get<ApiClientProvider>()->client();
    HttpRequest request;
    request.method = "POST";
    request.path = QLatin1String(authPath);
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.headers.set("Accept", "application/json");
    // For socket "1.2" and group 12 the body is "socket_id=1.2&channel_name=private-group.12".
    request.body = formField("socket_id", socketId) + '&' + formField("channel_name", channelName);
    auto sending = client.send(request);
    const HttpResult result = co_await sending;
    if (result.isError())
        throw std::runtime_error(result.error().toString().toStdString());
    const HttpReply &reply = result.reply();
    if (reply.status != 200)
        throw std::runtime_error(QStringLiteral("authorisation refused with status %1").arg(reply.status).toStdString());
    const QJsonValue auth = reply.json.toObject().value(QLatin1String("auth"));
    // `toObject` gives an empty object for any other kind of body, so a missing "auth" and a wrong
    // body end in the same exception.
    if (!reply.json.isObject() || !auth.isString())
        throw std::runtime_error("authorisation reply without \"auth\"");
    co_return auth.toString();
}

std::optional<QVariantMap> GroupRealtimeService::readPayload(const QJsonValue &data)
{
    if (data.isObject())
        return data.toObject().toVariantMap();
    // The data may also arrive as JSON text inside a string: the text {"id":5} gives a map with
    // "id", while [5] or broken text gives nothing.
    if (data.isString()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data.toString().toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            return document.object().toVariantMap();
    }
    return std::nullopt;
}
