/*
 * Wraps one top-level window in an object and scales its size to the monitor's DPI. OpenWindow
 * passes the object to the system, RouteWindowMessage stores it with the window on WM_NCCREATE,
 * and later messages find their way back to OnWindowMessage through it. The window can end from
 * either side, through ReleaseWindow or through WM_DESTROY, and both paths run the
 * OnWindowDestroyed hook. A count of live objects decides when the shared window class is taken
 * down.
 */
#include "Win32Window.h"

#include <dwmapi.h>
#include <orvelia_engine.h>

namespace {

constexpr const wchar_t *windowClassName = L"OrveliaMainWindow";
constexpr int iconResource = 101;
constexpr DWORD darkModeAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr const wchar_t *personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *lightThemeValue = L"AppsUseLightTheme";

// Counts Win32Window objects, not system windows: an object that has not opened its window yet
// also keeps the class registered.
int liveWindowCount = 0;

/// Registers the window class on first use and forgets it when told.
class WindowClassRegistrar
{
public:
    static WindowClassRegistrar &instance()
    {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    void ensureRegistered()
    {
        if (m_registered)
            return;
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = Win32Window::RouteWindowMessage;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(iconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = windowClassName;
        RegisterClassW(&windowClass);
        m_registered = true;
    }

    /// The class stays registered while a window of it still exists (the
    /// last object is destroying its window); a later call takes it down.
    void unregister()
    {
        // UnregisterClassW fails while a window of the class exists. The flag then stays set, so
        // ensureRegistered does not register twice and a later call can try again.
        if (m_registered && UnregisterClassW(windowClassName, nullptr))
            m_registered = false;
    }

private:
    bool m_registered = false;
};

double scaleForMonitor(HMONITOR monitor)
{
    // 96 DPI is scale 1.0, so a monitor with 144 DPI gives 1.5.
    return OrveliaGetDpiForMonitor(monitor) / 96.0;
}

int scaled(int value, double scale)
{
    // The cast drops the fraction: 10 at scale 1.25 is 12.5 and becomes 12.
    return static_cast<int>(value * scale);
}

void systemDarkModeSetter(HWND window, BOOL dark)
{
    DwmSetWindowAttribute(window, darkModeAttribute, &dark, sizeof dark);
}

TitleBarDarkModeSetter darkModeSetter = systemDarkModeSetter;

/// Lets the system scale the title bar and borders with the DPI where it can.
void enableNonClientDpiScaling(HWND window)
{
    // Looked up at run time, because a direct import would keep the program from starting on a
    // Windows that lacks the function.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableScaling = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableScaling>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

} // namespace

void ApplyTitleBarTheme(HWND window)
{
    DWORD light = 1;
    DWORD size = sizeof light;
    if (RegGetValueW(HKEY_CURRENT_USER, personalizeKey, lightThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    // A stored 0 means that apps use the dark theme. When the value cannot be read, the return
    // above leaves the title bar as it is.
    darkModeSetter(window, light == 0 ? TRUE : FALSE);
}

void SetTitleBarDarkModeSetter(TitleBarDarkModeSetter setter)
{
    // Null brings the system setter back, so the pointer can be called without a check.
    darkModeSetter = setter ? setter : systemDarkModeSetter;
}

Win32Window::Win32Window()
{
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    // Must come before ReleaseWindow, which takes the window class down only when it sees a count
    // of 0.
    --liveWindowCount;
    // In a destructor the OnWindowDestroyed call reaches this class's empty version, so a derived
    // class has to release its own things in its own destructor.
    ReleaseWindow();
}

const wchar_t *Win32Window::WindowClassName()
{
    return windowClassName;
}

bool Win32Window::OpenWindow(const std::wstring &title, const LogicalPoint &origin, const LogicalSize &size)
{
    // Lets go of an earlier window first, so one object can be opened again without holding two.
    ReleaseWindow();
    WindowClassRegistrar::instance().ensureRegistered();

    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const double scale = scaleForMonitor(monitor);

    // Origin and size are scaled to physical pixels: at 144 DPI, 10,10 and 1280x800 become 15,15
    // and 1920x1200. The style lacks WS_VISIBLE, so the window stays hidden until RevealWindow.
    // The last argument carries this object to WM_NCCREATE.
    const HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                        scaled(origin.x, scale), scaled(origin.y, scale),
                                        scaled(size.width, scale), scaled(size.height, scale), nullptr,
                                        nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    // False here leaves a window that exists but has no usable content; it goes when the object is
    // destroyed or ReleaseWindow is called.
    return OnWindowCreated();
}

void Win32Window::ReleaseWindow()
{
    // Runs while the window still exists, if there is one. It also runs when none was opened, and
    // again during destruction, so an override must bear repeated calls.
    OnWindowDestroyed();
    // The content belonged to the window; it is gone or going with it.
    m_childContent = nullptr;
    if (m_window) {
        const HWND window = m_window;
        // Cleared before DestroyWindow, which sends WM_DESTROY at once. That handler calls
        // ReleaseWindow again, and the null handle stops a second destruction.
        m_window = nullptr;
        DestroyWindow(window);
    }
    if (liveWindowCount == 0)
        WindowClassRegistrar::instance().unregister();
}

RECT Win32Window::ClientBounds() const
{
    RECT bounds{};
    GetClientRect(m_window, &bounds);
    return bounds;
}

void Win32Window::EmbedChildWindow(HWND child)
{
    // Remembered so that WM_SIZE can fit the child to the client area and WM_ACTIVATE can give it
    // the focus.
    m_childContent = child;
    SetParent(child, m_window);
    const RECT bounds = ClientBounds();
    MoveWindow(child, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    SetFocus(child);
}

bool Win32Window::RevealWindow()
{
    // ShowWindow reports whether the window was visible before, so the first successful reveal
    // returns false.
    return ShowWindow(m_window, SW_SHOWNORMAL) != 0;
}

LRESULT CALLBACK Win32Window::RouteWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Messages that arrive before this one find no stored object and get the default handling
    // below.
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // CreateWindowExW has not returned yet, but messages sent during creation, such as
        // WM_SIZE, already need the handle.
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->OnWindowMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::OnWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    // Clearing the stored pointer sends the messages that still follow, such as WM_NCDESTROY, to
    // the default handling instead of to this object. The handle is cleared before ReleaseWindow
    // so that it only runs the hook and drops the child.
    case WM_DESTROY:
        // The window is on its way out already: release the object's hold on
        // it without destroying it a second time.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        m_window = nullptr;
        ReleaseWindow();
        if (m_postQuitOnDestroy)
            PostQuitMessage(0);
        return 0;

    case WM_DPICHANGED: {
        // The system suggests a rectangle already sized for the new DPI, so it is used without
        // scaling.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_SIZE: {
        const RECT bounds = ClientBounds();
        if (m_childContent)
            MoveWindow(m_childContent, bounds.left, bounds.top, bounds.right - bounds.left,
                       bounds.bottom - bounds.top, TRUE);
        return 0;
    }

    case WM_ACTIVATE:
        if (m_childContent)
            SetFocus(m_childContent);
        return 0;

    case WM_GETMINMAXINFO: {
        const double scale = scaleForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
        auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
        // The limits are in physical pixels: at 144 DPI the least size of 800x600 becomes
        // 1200x900.
        limits->ptMinTrackSize.x = scaled(800, scale);
        limits->ptMinTrackSize.y = scaled(600, scale);
        return 0;
    }

    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    }
    // The message's own handle: it stays valid while the window is being
    // destroyed, after the object has let go of it.
    return DefWindowProcW(window, message, wparam, lparam);
}

// By default a window needs no content, so opening succeeds; an override returns false to make
// OpenWindow fail.
bool Win32Window::OnWindowCreated()
{
    return true;
}

void Win32Window::OnWindowDestroyed()
{
}
