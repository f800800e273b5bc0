#pragma once

#include "EngineExport.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

/// One call on a named channel: a method name and its arguments.
struct ENGINE_EXPORT MethodCall
{
    QString method;
    QVariant arguments;
};

/// What a plug-in answered to a call, or why no plug-in could answer.
struct ENGINE_EXPORT ChannelReply
{
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;

    bool ok() const { return kind == Kind::Success; }

    static ChannelReply success(const QVariant &value = {});
    static ChannelReply error(const QString &code, const QString &message, const QVariant &details = {});
    static ChannelReply notImplemented(const QString &method);
};

/// Error code of a call on a channel that no plug-in has registered.
inline constexpr auto channelNotFoundCode = "channel-not-found";
/// Error code of a call that its plug-in dropped without answering.
inline constexpr auto callDroppedCode = "call-dropped";

/// The answering end of one call, handed to the plug-in's handler. It answers
/// exactly once; copies share the call, and a call dropped unanswered is
/// answered with an error so that the caller never waits forever.
class ENGINE_EXPORT MethodResult
{
public:
    explicit MethodResult(std::function<void(const ChannelReply &)> deliver);

    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message, const QVariant &details = {}) const;
    void notImplemented() const;
    void reply(const ChannelReply &reply) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using MethodCallHandler = std::function<void(const MethodCall &, const MethodResult &)>;

/// A call in flight, as the calling side sees it. `finished` is always
/// emitted from the event loop, never from inside `Engine::invokeMethod`.
class ENGINE_EXPORT PendingCall : public QObject
{
    Q_OBJECT
public:
    explicit PendingCall(QObject *parent = nullptr);

    bool isFinished() const { return m_finished; }
    ChannelReply reply() const { return m_reply; }

    void finish(const ChannelReply &reply);

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
    ChannelReply m_reply;
};
