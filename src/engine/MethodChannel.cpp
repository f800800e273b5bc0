/*
 * Builds the replies of channel calls and keeps each call to a single answer. The answering
 * methods of MethodResult all end in reply, which passes the first answer to the deliver function
 * in a state that the copies share. If the last copy goes away unanswered, the state's destructor
 * delivers an error instead. PendingCall follows the same rule on the calling side: the first
 * finish counts and later ones are ignored.
 */
#include "MethodChannel.h"

ChannelReply ChannelReply::success(const QVariant &value)
{
    ChannelReply reply;
    reply.kind = Kind::Success;
    reply.value = value;
    return reply;
}

ChannelReply ChannelReply::error(const QString &code, const QString &message, const QVariant &details)
{
    ChannelReply reply;
    reply.kind = Kind::Error;
    reply.errorCode = code;
    reply.errorMessage = message;
    reply.errorDetails = details;
    return reply;
}

ChannelReply ChannelReply::notImplemented(const QString &method)
{
    ChannelReply reply;
    reply.kind = Kind::NotImplemented;
    reply.errorMessage = QStringLiteral("The plug-in does not implement '%1'").arg(method);
    return reply;
}

struct MethodResult::State
{
    std::function<void(const ChannelReply &)> deliver;
    bool answered = false;

    // Runs when the last copy of the MethodResult is gone, so a handler may keep a copy and answer
    // after it has returned.
    ~State()
    {
        if (!answered && deliver)
            deliver(ChannelReply::error(QLatin1String(callDroppedCode),
                                        QStringLiteral("The plug-in dropped the call without answering")));
    }
};

MethodResult::MethodResult(std::function<void(const ChannelReply &)> deliver)
    : m_state(std::make_shared<State>())
{
    m_state->deliver = std::move(deliver);
}

void MethodResult::reply(const ChannelReply &reply) const
{
    if (m_state->answered)
        return;
    // Set before delivering, so an answer given again from inside the deliver function is ignored.
    m_state->answered = true;
    m_state->deliver(reply);
}

void MethodResult::success(const QVariant &value) const
{
    reply(ChannelReply::success(value));
}

void MethodResult::error(const QString &code, const QString &message, const QVariant &details) const
{
    reply(ChannelReply::error(code, message, details));
}

void MethodResult::notImplemented() const
{
    ChannelReply r;
    r.kind = ChannelReply::Kind::NotImplemented;
    r.errorMessage = QStringLiteral("The plug-in does not implement this method");
    reply(r);
}

PendingCall::PendingCall(QObject *parent)
    : QObject(parent)
{
}

void PendingCall::finish(const ChannelReply &reply)
{
    if (m_finished)
        return;
    // The flag and the reply are stored before the signal, so a slot can read both, and a nested
    // finish returns early.
    m_finished = true;
    m_reply = reply;
    Q_EMIT finished();
}
