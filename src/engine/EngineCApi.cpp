// The engine's embedding interface (capi/orvelia_engine.h) over `Engine`.
// A host that uses it makes the QGuiApplication first; without one no engine
// can be made. There are no Windows messages here, and the font database is
// read once at start-up, so those two calls have nothing to do.
#include "capi/orvelia_engine.h"

#include "Engine.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <memory>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <shellscalingapi.h>
#endif

struct OrveliaViewControllerState
{
    std::unique_ptr<Engine> engine;
};

namespace {

Engine *engineOf(OrveliaEngineRef engine)
{
    return reinterpret_cast<Engine *>(engine);
}

OrveliaEngineRef refOf(Engine *engine)
{
    return reinterpret_cast<OrveliaEngineRef>(engine);
}

QString pathOf(const wchar_t *path)
{
    return path ? QString::fromWCharArray(path) : QString();
}

} // namespace

extern "C" {

OrveliaEngineRef OrveliaEngineCreate(const OrveliaEngineProperties *properties)
{
    if (!properties || !qGuiApp)
        return nullptr;
    EngineProject project(pathOf(properties->assets_path), pathOf(properties->icu_data_path),
                          pathOf(properties->application_library_path));
    if (properties->entry_point)
        project.setEntryPoint(QByteArray(properties->entry_point));
    QList<QByteArray> arguments;
    for (int i = 0; i < properties->entry_point_argc && properties->entry_point_argv; ++i)
        arguments.append(QByteArray(properties->entry_point_argv[i]));
    project.setEntryPointArguments(arguments);

    auto engine = std::make_unique<Engine>(project);
    if (!engine->run()) {
        qWarning("orvelia: %s", qPrintable(engine->errorString()));
        return nullptr;
    }
    return refOf(engine.release());
}

void OrveliaEngineDestroy(OrveliaEngineRef engine)
{
    delete engineOf(engine);
}

OrveliaPluginRegistrarRef OrveliaEngineGetPluginRegistrar(OrveliaEngineRef engine, const char *pluginName)
{
    if (!engine || !pluginName)
        return nullptr;
    return reinterpret_cast<OrveliaPluginRegistrarRef>(
        engineOf(engine)->registrarForPlugin(QString::fromUtf8(pluginName)));
}

void OrveliaEngineSetNextFrameCallback(OrveliaEngineRef engine, OrveliaFrameCallback callback, void *userData)
{
    if (!engine)
        return;
    if (!callback) {
        engineOf(engine)->setNextFrameCallback(nullptr);
        return;
    }
    engineOf(engine)->setNextFrameCallback([callback, userData] { callback(userData); });
}

void OrveliaEngineReloadSystemFonts(OrveliaEngineRef)
{
}

OrveliaViewControllerRef OrveliaViewControllerCreate(int width, int height, OrveliaEngineRef engine)
{
    std::unique_ptr<Engine> owned(engineOf(engine));
    if (!owned || !owned->view())
        return nullptr;
    QQuickWindow *view = owned->view();
    const qreal ratio = view->devicePixelRatio();
    view->resize(qRound(width / ratio), qRound(height / ratio));
    auto *controller = new OrveliaViewControllerState;
    controller->engine = std::move(owned);
    return controller;
}

void OrveliaViewControllerDestroy(OrveliaViewControllerRef controller)
{
    delete controller;
}

OrveliaEngineRef OrveliaViewControllerGetEngine(OrveliaViewControllerRef controller)
{
    return controller ? refOf(controller->engine.get()) : nullptr;
}

OrveliaViewRef OrveliaViewControllerGetView(OrveliaViewControllerRef controller)
{
    if (!controller || !controller->engine)
        return nullptr;
    return reinterpret_cast<OrveliaViewRef>(controller->engine->view());
}

void OrveliaViewControllerForceRedraw(OrveliaViewControllerRef controller)
{
    QQuickWindow *view = controller ? controller->engine->view() : nullptr;
    if (!view)
        return;
    if (view->isExposed()) {
        view->requestUpdate();
        return;
    }
    // The host keeps its window hidden until the next-frame callback runs:
    // the frame is drawn off screen, then the callback runs.
    controller->engine->drawFrameOffScreen();
}

bool OrveliaViewControllerHandleTopLevelWindowProc(OrveliaViewControllerRef, void *, unsigned int, uintptr_t,
                                                   intptr_t, intptr_t *)
{
    return false;
}

void *OrveliaViewGetNativeWindow(OrveliaViewRef view)
{
    if (!view)
        return nullptr;
    return reinterpret_cast<void *>(reinterpret_cast<QQuickWindow *>(view)->winId());
}

void OrveliaEngineResyncOutputStreams(void)
{
}

unsigned int OrveliaGetDpiForMonitor(void *monitor)
{
#if defined(Q_OS_WIN)
    UINT x = 96;
    UINT y = 96;
    if (!monitor || FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    return x;
#else
    // No system here hands out monitor handles: whatever the host passes is
    // never looked into, and the answer is the primary screen's.
    Q_UNUSED(monitor);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return static_cast<unsigned int>(qRound(96 * screen->devicePixelRatio()));
#endif
}

} // extern "C"
