#pragma once

#include <MethodChannel.h>

#include <QCoroTask>
#include <QString>
#include <QVariant>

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

private:
    QString m_name;
};
