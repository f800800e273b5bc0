#pragma once

#include "EngineProject.h"
#include "Win32Window.h"

#include <orvelia_engine.h>

#include <memory>

/// The main window: starts the engine with the application code once the
/// window exists, embeds the engine's view as its content, registers the
/// native plug-ins, shows itself when the engine has drawn its first frame and
/// lets the engine see every window message first.
class EngineWindow : public Win32Window
{
public:
    explicit EngineWindow(const EngineProject &project);
    ~EngineWindow() override;

    /// The running view, or null before the window was created and after it
    /// was destroyed.
    OrveliaViewControllerRef ViewController() const { return m_viewController.get(); }

protected:
    LRESULT OnWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    struct ControllerDeleter
    {
        void operator()(OrveliaViewControllerRef controller) const { OrveliaViewControllerDestroy(controller); }
    };

    static void RevealAfterFrame(void *window);

    EngineProject m_project;
    std::unique_ptr<OrveliaViewControllerState, ControllerDeleter> m_viewController;
};
