/*
 * Carries calls and events between a named channel and the engine of the current app scope, which
 * is looked up on each use and not stored. invoke suspends until the call is finished, while
 * listen filters the engine's events by name.
 */
#include "PlatformChannel.h"

#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QCoroSignal>

#include <memory>

PlatformChannel::PlatformChannel(const QString &name)
    : m_name(name)
{
}

QCoro::Task<ChannelReply> PlatformChannel::invoke(const QString &method, const QVariant &arguments) const
{
    AppScope *scope = AppScope::current();
    Engine *engine = scope ? scope->engine() : nullptr;
    if (!engine)
        co_return ChannelReply::error(QLatin1String(channelNotFoundCode),
                                      QStringLiteral("No engine carries the channel '%1'").arg(m_name));
    std::unique_ptr<PendingCall> call(engine->invokeMethod(m_name, method, arguments));
    // Waiting for the signal of a call that has already finished would never resume.
    if (!call->isFinished()) {
        auto finished = qCoro(call.get(), &PendingCall::finished);
        co_await finished;
    }
    co_return call->reply();
}

bool PlatformChannel::listen(QObject *context, std::function<void(const QVariant &event)> handler) const
{
    AppScope *scope = AppScope::current();
    Engine *engine = scope ? scope->engine() : nullptr;
    if (!engine)
        return false;
    // Name and handler move into the connection, so listening goes on even when this object is
    // gone.
    QObject::connect(engine, &Engine::channelEvent, context,
                     [name = m_name, handler = std::move(handler)](const QString &channel, const QVariant &event) {
        if (channel == name)
            handler(event);
    });
    return true;
}
