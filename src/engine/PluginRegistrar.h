#pragma once

#include "EngineExport.h"
#include "MethodChannel.h"

#include <QString>

class Engine;
class QQuickWindow;

/// What a native plug-in is given at registration: its name and the means to
/// answer calls on the channels it owns.
class ENGINE_EXPORT PluginRegistrar
{
public:
    PluginRegistrar(Engine *engine, const QString &pluginName);

    QString pluginName() const { return m_pluginName; }
    Engine *engine() const { return m_engine; }
    /// The view the application draws into; null before the application made one.
    QQuickWindow *view() const;

    /// Routes every call on `channel` to `handler`, replacing an earlier one.
    void setMethodCallHandler(const QString &channel, MethodCallHandler handler);
    /// Sends an event to the application on `channel` (see `Engine::sendEvent`).
    void sendEvent(const QString &channel, const QVariant &event);

private:
    Engine *m_engine;
    QString m_pluginName;
};
