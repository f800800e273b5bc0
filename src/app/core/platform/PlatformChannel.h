#pragma once

#include <MethodChannel.h>

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

/// The application's end of a named plug-in channel. Calls go through the
/// engine of the current app scope and are awaited as coroutines.
class PlatformChannel
{
public:
    explicit PlatformChannel(const QString &name);

    QString name() const { return m_name; }

    /// Calls `method`. Never throws: a missing engine or plug-in, or the
    /// plug-in's own failure, comes back as an error reply.
    QCoro::Task<ChannelReply> invoke(const QString &method, const QVariant &arguments = {}) const;

    /// Calls `handler` with every event that a plug-in sends on this channel,
    /// for as long as `context` lives. False when there is no engine.
    bool listen(QObject *context, std::function<void(const QVariant &event)> handler) const;

private:
    QString m_name;
};
