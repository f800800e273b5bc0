/*
 * Passes a plug-in's requests on to the engine it was registered with. The engine is held as a
 * plain pointer and must outlive any use of the registrar.
 */
#include "PluginRegistrar.h"

#include "Engine.h"

PluginRegistrar::PluginRegistrar(Engine *engine, const QString &pluginName)
    : m_engine(engine)
    , m_pluginName(pluginName)
{
}

QQuickWindow *PluginRegistrar::view() const
{
    return m_engine->view();
}

void PluginRegistrar::setMethodCallHandler(const QString &channel, MethodCallHandler handler)
{
    m_engine->setMethodCallHandler(channel, std::move(handler));
}

void PluginRegistrar::sendEvent(const QString &channel, const QVariant &event)
{
    m_engine->sendEvent(channel, event);
}
