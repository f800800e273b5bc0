/*
 * Ties the engine's life to that of the main window. Once the window exists, OnWindowCreated
 * starts the engine, hands it to a view controller, registers the plug-ins and embeds the view.
 * The window stays hidden until the first frame is drawn and RevealAfterFrame shows it. From then
 * on window messages go to the engine first, and the base class gets those it did not handle.
 */
#include "EngineWindow.h"

#include "NativePlugins.h"

#include <vector>

namespace {

/// Starts an engine for the project; null when the engine or the application
/// library cannot be loaded.
OrveliaEngineRef createEngine(const EngineProject &project)
{
    // These pointers refer to strings owned by the project, so both the project and this vector
    // must live at least until OrveliaEngineCreate returns.
    std::vector<const char *> argv;
    argv.reserve(project.entryPointArguments.size());
    for (const std::string &argument : project.entryPointArguments)
        argv.push_back(argument.c_str());

    OrveliaEngineProperties properties{};
    properties.assets_path = project.assetsPath.c_str();
    properties.icu_data_path = project.icuDataPath.c_str();
    properties.application_library_path = project.applicationLibraryPath.c_str();
    properties.entry_point = project.entryPoint.c_str();
    properties.entry_point_argc = static_cast<int>(argv.size());
    properties.entry_point_argv = argv.empty() ? nullptr : argv.data();
    for (int i = 0; i < 3; ++i)
        properties.settings[i] = project.settings[i];
    return OrveliaEngineCreate(&properties);
}

} // namespace

EngineWindow::EngineWindow(const EngineProject &project)
    : m_project(project)
{
}

EngineWindow::~EngineWindow()
{
    // Needed here although OnWindowDestroyed does the same: the base destructor can no longer
    // reach this class's override. The view and engine thus end before the base class destroys the
    // window.
    m_viewController.reset();
}

bool EngineWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;

    const RECT bounds = ClientBounds();
    m_viewController.reset();
    // An engine that could not load is no view: the controller fails with it.
    OrveliaEngineRef engine = createEngine(m_project);
    // The controller takes the engine over even when it fails, so destroying the engine here as
    // well would end it twice.
    if (engine)
        m_viewController.reset(OrveliaViewControllerCreate(bounds.right - bounds.left, bounds.bottom - bounds.top, engine));
    if (!m_viewController)
        return false;
    OrveliaEngineRef running = OrveliaViewControllerGetEngine(m_viewController.get());
    OrveliaViewRef view = OrveliaViewControllerGetView(m_viewController.get());
    if (!running || !view)
        return false;

    RegisterNativePlugins(running);
    EmbedChildWindow(static_cast<HWND>(OrveliaViewGetNativeWindow(view)));
    // Set before the forced redraw, because the callback runs after the next frame. That frame is
    // drawn although the window is still hidden, and it is what gets the window shown.
    OrveliaEngineSetNextFrameCallback(running, RevealAfterFrame, this);
    OrveliaViewControllerForceRedraw(m_viewController.get());
    return true;
}

void EngineWindow::RevealAfterFrame(void *window)
{
    static_cast<EngineWindow *>(window)->RevealWindow();
}

void EngineWindow::OnWindowDestroyed()
{
    // Ends the engine and the application code with it.
    m_viewController.reset();
}

LRESULT EngineWindow::OnWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Null while the window is being created, so those early messages go straight to the base
    // class.
    if (m_viewController) {
        intptr_t result = 0;
        if (OrveliaViewControllerHandleTopLevelWindowProc(m_viewController.get(), window, message, wparam, lparam,
                                                          &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_viewController)
        OrveliaEngineReloadSystemFonts(OrveliaViewControllerGetEngine(m_viewController.get()));
    return Win32Window::OnWindowMessage(window, message, wparam, lparam);
}
