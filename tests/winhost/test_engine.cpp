// A stand-in for the engine library with the same interface: it loads the
// application library named by the project and calls its entry point, makes a
// plain child window as its view, draws one frame into it when asked to
// redraw, and records what the host asks of it in the test log.
//
// Knobs, from the environment:
// - ORVELIA_TEST_REFUSE_VIEW: no view can be made;
// - ORVELIA_TEST_NO_REGISTRAR=<plug-in name>: no registrar for that plug-in;
// - ORVELIA_TEST_CLAIM_MESSAGE=<number>: that top-level message is handled
//   here, with the result 42;
// - ORVELIA_TEST_CLOSE_AFTER_FRAME: the top-level window is closed once it was
//   shown after the first frame.
#include <orvelia_engine.h>

#include "TestLog.h"

#include <shellscalingapi.h>

#include <map>
#include <memory>
#include <string>

// Owned by the registrars map of the engine, so a reference handed to a plug-in stays valid until
// endEngine deletes that engine.
struct OrveliaPluginRegistrarState
{
    std::string name;
};

// What an engine reference points to. It is made in OrveliaEngineCreate and deleted in endEngine,
// which also unloads the application library held here.
struct OrveliaEngineState
{
    HMODULE application = nullptr;
    // Good for one frame: drawFrame clears it together with its user data before calling it, so a
    // host that wants to hear of a later frame has to set it again.
    OrveliaFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    std::map<std::string, std::unique_ptr<OrveliaPluginRegistrarState>> registrars;
};

struct OrveliaViewState
{
    HWND window = nullptr;
};

// Owns its engine as well as its windows, so destroying the controller ends the engine too. The
// view is a member, so a view reference is valid only as long as the controller.
struct OrveliaViewControllerState
{
    OrveliaEngineState *engine = nullptr;
    OrveliaViewState view;
    // The view's first parent. A WS_CHILD window cannot be made without one, and the host's window
    // is not known at that point.
    HWND holder = nullptr;
};

namespace {

constexpr UINT drawFrameMessage = WM_APP + 1;
constexpr const wchar_t *viewClassName = L"OrveliaTestEngineView";
constexpr const wchar_t *holderClassName = L"OrveliaTestEngineHolder";

using EntryPoint = int (*)(OrveliaEngineRef engine, int argc, const char *const *argv);

// Finds the module that contains this function by its address, which gives the library and not the
// program that loaded it. The reference count is left alone, so the handle must not be passed to
// FreeLibrary.
HMODULE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// Writes position and size instead of the four edges: left 12, top 12, right 1612, bottom 1012
// becomes "12,12,1600x1000".
std::string rectText(const RECT &rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right - rect.left)
           + "x" + std::to_string(rect.bottom - rect.top);
}

// Logs one "frame" line before the host's callback and one "shown" line after it, so a test can
// see that it was the callback that made the top-level window visible.
void drawFrame(HWND view)
{
    // The pointer is stored after the window has been created, so it is null until
    // OrveliaViewControllerCreate has finished with the view.
    auto *controller = reinterpret_cast<OrveliaViewControllerState *>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (!controller)
        return;
    if (HDC dc = GetDC(view)) {
        RECT client{};
        GetClientRect(view, &client);
        HBRUSH brush = CreateSolidBrush(RGB(0x1b, 0x3a, 0x6b));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        ReleaseDC(view, dc);
    }
    // The topmost parent: the host's window once the view has been embedded there, the hidden
    // holder before that.
    const HWND top = GetAncestor(view, GA_ROOT);
    testlog::write("frame toplevel-visible=" + std::to_string(IsWindowVisible(top) ? 1 : 0));

    OrveliaEngineState *engine = controller->engine;
    // Copied and cleared before the call, so a callback that sets the next frame callback does not
    // have its new one wiped out.
    const OrveliaFrameCallback callback = engine->frameCallback;
    void *userData = engine->frameUserData;
    engine->frameCallback = nullptr;
    engine->frameUserData = nullptr;
    if (callback)
        callback(userData);

    RECT windowRect{};
    GetWindowRect(top, &windowRect);
    RECT viewRect{};
    GetWindowRect(view, &viewRect);
    RECT client{};
    GetClientRect(top, &client);
    // The two corners of the client area become screen coordinates, which makes them comparable
    // with the view's rectangle from GetWindowRect.
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT *>(&client), 2);
    // Zeroed first, so "min=0x0" in the log means that nobody filled in a minimum size.
    MINMAXINFO limits{};
    SendMessageW(top, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    wchar_t title[64] = {};
    GetWindowTextW(top, title, 64);
    testlog::write("shown visible=" + std::to_string(IsWindowVisible(top) ? 1 : 0) + " rect=" + rectText(windowRect)
                   + " min=" + std::to_string(limits.ptMinTrackSize.x) + "x"
                   + std::to_string(limits.ptMinTrackSize.y) + " title=" + testlog::utf8(title)
                   + " view-fills-client=" + std::to_string(EqualRect(&viewRect, &client) ? 1 : 0));

    // Posted, not sent: closing may destroy this view and its controller, and that must not happen
    // while this function is still running.
    if (!testlog::environment(L"ORVELIA_TEST_CLOSE_AFTER_FRAME").empty())
        PostMessageW(top, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == drawFrameMessage) {
        drawFrame(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void registerClasses()
{
    // The classes stay registered for later controllers, so a second view skips the registration.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = thisModule();
    viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewClass.lpszClassName = viewClassName;
    RegisterClassW(&viewClass);
    WNDCLASSW holderClass{};
    holderClass.lpfnWndProc = DefWindowProcW;
    holderClass.hInstance = thisModule();
    holderClass.lpszClassName = holderClassName;
    RegisterClassW(&holderClass);
    registered = true;
}

// Ends an engine for each path that gives one up: a failed start, a refused view, the controller's
// end and a direct destroy. The log line comes last, when the library is released and the state is
// gone.
void endEngine(OrveliaEngineState *engine)
{
    if (!engine)
        return;
    if (engine->application)
        FreeLibrary(engine->application);
    delete engine;
    testlog::write("engine ended");
}

} // namespace

extern "C" {

// Logs the properties before trying anything, so a failed start leaves its "engine assets=" line
// too. Returns null if the library does not load, lacks the entry point, or its entry point
// returns something other than 0.
OrveliaEngineRef OrveliaEngineCreate(const OrveliaEngineProperties *properties)
{
    std::string line = "engine assets=" + testlog::utf8(properties->assets_path)
                       + " icu=" + testlog::utf8(properties->icu_data_path)
                       + " app=" + testlog::utf8(properties->application_library_path) + " entry="
                       + (properties->entry_point && *properties->entry_point ? properties->entry_point : "(default)")
                       + " argc=" + std::to_string(properties->entry_point_argc)
                       + " argv=" + (properties->entry_point_argv ? "list" : "none") + " settings="
                       + std::to_string(properties->settings[0]) + "," + std::to_string(properties->settings[1]) + ","
                       + std::to_string(properties->settings[2]);
    testlog::write(line);

    HMODULE application = LoadLibraryW(properties->application_library_path);
    if (!application) {
        testlog::write("application library missing");
        return nullptr;
    }
    const char *name = properties->entry_point && *properties->entry_point ? properties->entry_point
                                                                           : ORVELIA_DEFAULT_ENTRY_POINT;
    auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void *>(GetProcAddress(application, name)));
    auto *engine = new OrveliaEngineState;
    // Stored before the entry point runs, so endEngine can release the library if the start fails.
    engine->application = application;
    // The null test comes first, so a name the library does not export ends as a failed start and
    // is not called.
    if (!entry || entry(engine, properties->entry_point_argc, properties->entry_point_argv) != 0) {
        testlog::write("application did not start");
        endEngine(engine);
        return nullptr;
    }
    return engine;
}

// For an engine that was not given to a controller; OrveliaViewControllerDestroy already ends the
// one it holds, and a second call would delete it twice.
void OrveliaEngineDestroy(OrveliaEngineRef engine)
{
    endEngine(engine);
}

OrveliaPluginRegistrarRef OrveliaEngineGetPluginRegistrar(OrveliaEngineRef engine, const char *pluginName)
{
    // Written before the refusal below, so a refused plug-in still has its "registrar" line.
    testlog::write(std::string("registrar ") + pluginName);
    if (testlog::utf8(testlog::environment(L"ORVELIA_TEST_NO_REGISTRAR").c_str()) == pluginName)
        return nullptr;
    // The first request for a name creates an empty slot, which is then filled; later requests get
    // the same registrar.
    auto &registrar = engine->registrars[pluginName];
    if (!registrar)
        registrar = std::make_unique<OrveliaPluginRegistrarState>(OrveliaPluginRegistrarState{pluginName});
    return registrar.get();
}

void OrveliaEngineSetNextFrameCallback(OrveliaEngineRef engine, OrveliaFrameCallback callback, void *userData)
{
    engine->frameCallback = callback;
    engine->frameUserData = userData;
}

void OrveliaEngineReloadSystemFonts(OrveliaEngineRef)
{
    testlog::write("fonts reloaded");
}

// Takes over the engine even when it fails: a refused view ends the engine here, so the caller
// must not destroy it again.
OrveliaViewControllerRef OrveliaViewControllerCreate(int width, int height, OrveliaEngineRef engine)
{
    testlog::write("controller " + std::to_string(width) + "x" + std::to_string(height));
    if (!testlog::environment(L"ORVELIA_TEST_REFUSE_VIEW").empty()) {
        testlog::write("view refused");
        endEngine(engine);
        return nullptr;
    }
    registerClasses();
    auto *controller = new OrveliaViewControllerState;
    controller->engine = engine;
    controller->holder = CreateWindowExW(0, holderClassName, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                         thisModule(), nullptr);
    // The view has WS_VISIBLE but its holder does not, so it stays unseen until it sits in a
    // window that is shown.
    controller->view.window = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                              controller->holder, nullptr, thisModule(), nullptr);
    SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
    return controller;
}

void OrveliaViewControllerDestroy(OrveliaViewControllerRef controller)
{
    if (!controller)
        return;
    testlog::write("controller destroyed");
    // Destroyed on its own because embedding moves the view out of the holder, and destroying the
    // holder would then no longer reach it.
    DestroyWindow(controller->view.window);
    DestroyWindow(controller->holder);
    endEngine(controller->engine);
    delete controller;
}

OrveliaEngineRef OrveliaViewControllerGetEngine(OrveliaViewControllerRef controller)
{
    return controller->engine;
}

OrveliaViewRef OrveliaViewControllerGetView(OrveliaViewControllerRef controller)
{
    return controller->view.window ? &controller->view : nullptr;
}

// Only queues the frame. It is drawn when the host's message loop next runs, after this call has
// returned.
void OrveliaViewControllerForceRedraw(OrveliaViewControllerRef controller)
{
    PostMessageW(controller->view.window, drawFrameMessage, 0, 0);
}

bool OrveliaViewControllerHandleTopLevelWindowProc(OrveliaViewControllerRef, void *, unsigned int message, uintptr_t,
                                                   intptr_t, intptr_t *result)
{
    const std::wstring claimed = testlog::environment(L"ORVELIA_TEST_CLAIM_MESSAGE");
    // The empty text is ruled out first because std::stoul throws on it. WM_GETMINMAXINFO, for
    // example, is claimed with the text "36". When the message is not claimed, the result is left
    // untouched.
    if (claimed.empty() || static_cast<unsigned int>(std::stoul(claimed)) != message)
        return false;
    testlog::write("claimed " + std::to_string(message));
    *result = 42;
    return true;
}

void *OrveliaViewGetNativeWindow(OrveliaViewRef view)
{
    return view->window;
}

void OrveliaEngineResyncOutputStreams(void)
{
}

unsigned int OrveliaGetDpiForMonitor(void *monitor)
{
    // 96 is the DPI of an unscaled display, used when the monitor cannot be asked.
    UINT x = 96;
    UINT y = 96;
    if (FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    return x;
}

/// For the stand-in plug-ins: the name a registrar was handed out under.
__declspec(dllexport) const char *OrveliaTestRegistrarName(OrveliaPluginRegistrarRef registrar)
{
    // The text belongs to the registrar, so a caller has to use or copy it while the engine is
    // alive.
    return registrar ? registrar->name.c_str() : "(none)";
}

} // extern "C"
