#include "Engine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <thread>

Engine::Engine(const EngineProject &project, QObject *parent)
    : QObject(parent)
    , m_project(project)
{
}

Engine::~Engine()
{
    if (m_frameConnection)
        disconnect(m_frameConnection);
    delete m_view.data();
    delete m_qmlEngine;
    for (auto it = m_applicationState.rbegin(); it != m_applicationState.rend(); ++it)
        delete it->data();
    // The application library stays mapped: objects it made may still be
    // released by Qt after this point, and their code lives there.
}

bool Engine::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

bool Engine::run()
{
    // Reading the system's font configuration is the longest step before a
    // window can lay out its first text, and it needs nothing of the
    // application: it runs on a worker while the application library and its
    // libraries load, and is done before the entry point runs, so the
    // application finds it read and never reads it a second time.
    std::jthread fontConfiguration;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        fontConfiguration = std::jthread([] { FcInit(); });

    m_library.setFileName(m_project.applicationLibraryPath());
    const bool loaded = m_library.load();
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    if (!loaded)
        return fail(QStringLiteral("Cannot load the application library %1: %2")
                        .arg(m_project.applicationLibraryPath(), m_library.errorString()));

    const QByteArray symbol = m_project.entryPoint().isEmpty()
                                  ? QByteArray(EngineProject::defaultEntryPoint)
                                  : m_project.entryPoint();
    auto entryPoint = reinterpret_cast<EntryPoint>(m_library.resolve(symbol.constData()));
    if (!entryPoint)
        return fail(QStringLiteral("The application library has no entry point '%1'")
                        .arg(QString::fromLatin1(symbol)));
    return run(entryPoint);
}

bool Engine::run(EntryPoint entryPoint)
{
    const QList<QByteArray> arguments = m_project.entryPointArguments();
    std::vector<const char *> argv;
    argv.reserve(arguments.size());
    for (const QByteArray &argument : arguments)
        argv.push_back(argument.constData());

    const int status = entryPoint(this, int(argv.size()), argv.empty() ? nullptr : argv.data());
    if (status != 0)
        return fail(QStringLiteral("The application did not start (status %1)").arg(status));
    if (!m_view)
        return fail(QStringLiteral("The application made no view"));
    return true;
}

QQmlEngine *Engine::qmlEngine()
{
    if (!m_qmlEngine)
        m_qmlEngine = new QQmlEngine;
    return m_qmlEngine;
}

void Engine::setView(QQuickWindow *view)
{
    m_view = view;
}

void Engine::adoptApplicationState(QObject *state)
{
    m_applicationState.emplace_back(state);
}

void Engine::setNextFrameCallback(std::function<void()> callback)
{
    if (m_frameConnection)
        disconnect(m_frameConnection);
    m_nextFrameCallback = std::move(callback);
    if (!m_view || !m_nextFrameCallback)
        return;
    // frameSwapped comes from the render thread; queue it to ours, once. A
    // view that is not on screen draws nothing: its first frame is drawn
    // when it is shown, in the window itself, never rendered twice.
    m_frameConnection = connect(
        m_view.data(), &QQuickWindow::frameSwapped, this, [this] { runNextFrameCallback(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void Engine::drawFrameOffScreen()
{
    if (!m_view)
        return;
    // A window that is not shown renders through a grab (synchronised and
    // drawn like any frame, into an image); the frame the window shows is
    // drawn again when it is shown.
    m_view->grabWindow();
    if (!m_nextFrameCallback)
        return;
    if (m_frameConnection)
        disconnect(m_frameConnection);
    QTimer::singleShot(0, this, [this] { runNextFrameCallback(); });
}

void Engine::runNextFrameCallback()
{
    auto callback = std::move(m_nextFrameCallback);
    m_nextFrameCallback = nullptr;
    if (callback)
        callback();
}

PluginRegistrar *Engine::registrarForPlugin(const QString &pluginName)
{
    auto &registrar = m_registrars[pluginName];
    if (!registrar) {
        registrar = std::make_shared<PluginRegistrar>(this, pluginName);
        m_pluginOrder.append(pluginName);
    }
    return registrar.get();
}

void Engine::setMethodCallHandler(const QString &channel, MethodCallHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

PendingCall *Engine::invokeMethod(const QString &channel, const QString &method,
                                  const QVariant &arguments)
{
    auto *pending = new PendingCall;
    QPointer<PendingCall> guard(pending);
    QTimer::singleShot(0, this, [this, guard, channel, method, arguments] {
        if (!guard)
            return;
        auto deliver = [guard](const ChannelReply &reply) {
            if (guard)
                guard->finish(reply);
        };
        const auto handler = m_handlers.value(channel);
        if (!handler) {
            deliver(ChannelReply::error(QLatin1String(channelNotFoundCode),
                                        QStringLiteral("No plug-in handles the channel '%1'").arg(channel)));
            return;
        }
        handler(MethodCall{method, arguments}, MethodResult(deliver));
    });
    return pending;
}

void Engine::sendEvent(const QString &channel, const QVariant &event)
{
    QTimer::singleShot(0, this, [this, channel, event] { Q_EMIT channelEvent(channel, event); });
}
