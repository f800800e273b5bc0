#pragma once

#include "EngineExport.h"
#include "EngineProject.h"
#include "MethodChannel.h"
#include "PluginRegistrar.h"

#include <QHash>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;
#include <QQuickWindow>

/// Our thin UI engine over Qt Quick. It loads the application library named by
/// its project, calls the library's entry point, owns the QML engine and the
/// view (the window the application draws into), and carries the named
/// channels through which the application reaches native plug-ins without
/// linking them.
///
/// At destruction the view goes first, then the QML engine, then whatever state
/// the application handed over, so nothing QML still binds to dies early.
class ENGINE_EXPORT Engine : public QObject
{
    Q_OBJECT
public:
    /// Signature of the application's entry point. It returns 0 once the
    /// application has started and has given the engine its view.
    using EntryPoint = int (*)(Engine *engine, int argc, const char *const *argv);

    explicit Engine(const EngineProject &project, QObject *parent = nullptr);
    ~Engine() override;

    const EngineProject &project() const { return m_project; }

    /// Loads the application library and runs its entry point. False when the
    /// library or its entry point cannot be loaded, the entry point reports a
    /// failure, or no view was made; `errorString` then says why. In a program
    /// that draws, the system's font configuration is read on a worker while
    /// the library loads; the entry point runs once both are done.
    bool run();
    /// Runs an entry point that is already linked in (tests, embedders).
    bool run(EntryPoint entryPoint);
    QString errorString() const { return m_errorString; }

    /// The QML engine the application builds its interface with, made on first use.
    QQmlEngine *qmlEngine();

    QQuickWindow *view() const { return m_view; }
    /// Called by the application with its root window. The engine owns it.
    void setView(QQuickWindow *view);

    /// Keeps an object of the application alive until the engine ends; such
    /// objects are deleted after the view and the QML engine, last handed first.
    void adoptApplicationState(QObject *state);

    /// Runs `callback` once, after the view has drawn its next frame, then
    /// drops it. A view that is not shown draws nothing, so the callback
    /// waits until it is shown and has drawn.
    void setNextFrameCallback(std::function<void()> callback);
    /// Draws the view's next frame at once, off screen, for a view whose
    /// window is not shown (a host that shows its window once a frame is
    /// drawn); a pending next-frame callback runs after it, from the event
    /// loop.
    void drawFrameOffScreen();

    /// The registrar of a native plug-in. Registration order is kept.
    PluginRegistrar *registrarForPlugin(const QString &pluginName);
    QStringList registeredPlugins() const { return m_pluginOrder; }

    void setMethodCallHandler(const QString &channel, MethodCallHandler handler);
    bool hasChannel(const QString &channel) const { return m_handlers.contains(channel); }

    /// Calls `method` on `channel`. The call is dispatched from the event loop
    /// and always finishes, with the plug-in's answer or a "channel-not-found"
    /// error. The caller owns the returned object.
    PendingCall *invokeMethod(const QString &channel, const QString &method,
                              const QVariant &arguments = {});

    /// Sends an event from a plug-in to the application on `channel` (a link
    /// that arrived, a change the platform reports). It is delivered as
    /// `channelEvent` from the event loop, never from inside this call, so a
    /// plug-in may send while it handles a call.
    void sendEvent(const QString &channel, const QVariant &event);

Q_SIGNALS:
    /// An event a plug-in sent on `channel`; the application filters by channel.
    void channelEvent(const QString &channel, const QVariant &event);

private:
    bool fail(const QString &message);
    void runNextFrameCallback();

    EngineProject m_project;
    QString m_errorString;
    QLibrary m_library;
    QQmlEngine *m_qmlEngine = nullptr;
    QPointer<QQuickWindow> m_view;
    std::vector<QPointer<QObject>> m_applicationState;
    std::function<void()> m_nextFrameCallback;
    QMetaObject::Connection m_frameConnection;
    QHash<QString, MethodCallHandler> m_handlers;
    QHash<QString, std::shared_ptr<PluginRegistrar>> m_registrars;
    QStringList m_pluginOrder;
};
