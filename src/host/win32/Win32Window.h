#pragma once

#include <windows.h>

#include <string>

/// A position or a size in logical pixels (96 DPI is one logical pixel per
/// physical pixel).
struct LogicalPoint
{
    int x = 0;
    int y = 0;
};
struct LogicalSize
{
    int width = 0;
    int height = 0;
};

/// Sets or clears the dark title bar of a window; replaceable so that the
/// choice can be observed.
using TitleBarDarkModeSetter = void (*)(HWND window, BOOL dark);

/// The title bar follows the user's app mode: "AppsUseLightTheme" 0 makes it
/// dark, any other value light; without a readable value it is left alone.
void ApplyTitleBarTheme(HWND window);

/// Replaces the setter `ApplyTitleBarTheme` uses (null restores the system's).
void SetTitleBarDarkModeSetter(TitleBarDarkModeSetter setter);

/// The program's top-level window: DPI-scaled at creation, with a minimum size
/// and one embedded child window that fills the client area and takes the
/// focus. Derived windows hook into creation, messages and destruction.
class Win32Window
{
public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    /// Makes the window, hidden, with origin and size scaled by the DPI of the
    /// monitor nearest the origin. True when the window exists and
    /// `OnWindowCreated` agreed.
    bool OpenWindow(const std::wstring &title, const LogicalPoint &origin, const LogicalSize &size);

    /// Ends the window and, once no window object is left, the window class.
    void ReleaseWindow();

    RECT ClientBounds() const;
    HWND WindowHandle() const { return m_window; }
    HWND ChildContent() const { return m_childContent; }

    /// Makes `child` the window's content: reparented, filling the client area, focused.
    void EmbedChildWindow(HWND child);

    /// Whether destroying the window ends the message loop.
    void SetPostQuitOnDestroy(bool quit) { m_postQuitOnDestroy = quit; }

    /// Shows the window. True when it was visible before.
    bool RevealWindow();

    /// The window procedure of the window class.
    static LRESULT CALLBACK RouteWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    /// The window-class name, for tests that look the class up.
    static const wchar_t *WindowClassName();

protected:
    virtual LRESULT OnWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

private:
    bool m_postQuitOnDestroy = false;
    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
};
