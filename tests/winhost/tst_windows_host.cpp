// The Windows program under Wine: the main window base, the engine window
// with a stand-in engine, and the program itself started as a process.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "CommandLine.h"
#include "EngineProject.h"
#include "EngineWindow.h"
#include "NativePlugins.h"
#include "Win32Window.h"

#include "TestLog.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Asks for the running test program's own path, so the result does not depend on the working
// directory. The program under test, its libraries and test_app.dll are expected beside it.
fs::path binFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

/// A folder of the test's own, removed at the end.
struct TempFolder
{
    fs::path path;

    TempFolder()
    {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        // The process id keeps parallel runs apart and the counter keeps the folders of one run
        // apart: the second folder of process 1234 is orvelia-test-1234-2.
        static int counter = 0;
        path = fs::path(base) / (L"orvelia-test-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                                 + std::to_wstring(++counter));
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do. A file still in use then just leaves the folder behind.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

/// Sets an environment variable for this process and the programs it starts.
struct ScopedEnvironment
{
    std::wstring name;

    ScopedEnvironment(std::wstring variable, const std::wstring &value)
        : name(std::move(variable))
    {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    // Removes the variable and does not bring back an earlier value, so two of these for one name
    // should not be nested.
    ~ScopedEnvironment() { SetEnvironmentVariableW(name.c_str(), nullptr); }
};

/// The test log: where the stand-ins write what the program asked of them.
struct TestLog
{
    // The order of these three members matters. The file path is built from the folder and the
    // variable from the file; on destruction the variable is unset first, so nothing is written to
    // a folder that is being removed.
    TempFolder folder;
    fs::path file = folder.path / L"log.txt";
    ScopedEnvironment variable{L"ORVELIA_TEST_LOG", file.wstring()};

    // Reads the file afresh on each call, so a test can poll it while the program is still
    // writing. A log that does not exist yet gives no lines.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

    /// The lines that start with one of the prefixes, in order.
    std::vector<std::string> linesStartingWith(std::initializer_list<std::string> prefixes) const
    {
        std::vector<std::string> result;
        for (const std::string &line : lines()) {
            for (const std::string &prefix : prefixes) {
                // Searching backwards from position 0 can match only at the start of the line,
                // which makes this a starts-with test.
                if (line.rfind(prefix, 0) == 0) {
                    result.push_back(line);
                    // A line that matches two prefixes is still listed once.
                    break;
                }
            }
        }
        return result;
    }

    // Prefixes are matched literally, so the closing space counts: "app " finds the line with the
    // library's path but not the "app-arg " lines. An absent line gives no value, which compares
    // unequal to any expected text.
    std::optional<std::string> first(const std::string &prefix) const
    {
        const auto found = linesStartingWith({prefix});
        if (found.empty())
            return std::nullopt;
        return found.front();
    }

    size_t count(const std::string &prefix) const { return linesStartingWith({prefix}).size(); }
};

/// A program folder as an installation has it: the program and its libraries,
/// and the data folder with the application library.
struct Installation
{
    TempFolder root;

    fs::path program() const { return root.path / L"orvelia.exe"; }
    fs::path data() const { return root.path / L"data"; }

    // Without the application the data folder exists but is empty, which makes the engine's
    // LoadLibraryW fail.
    explicit Installation(bool withApplication = true)
    {
        const fs::path bin = binFolder();
        fs::copy_file(bin / L"orvelia.exe", program());
        for (const auto &entry : fs::directory_iterator(bin)) {
            // test_app.dll is left out, so the application library is present only as app.so in
            // the data folder and cannot be picked up from beside the program.
            if (entry.path().extension() == L".dll" && entry.path().filename() != L"test_app.dll")
                fs::copy_file(entry.path(), root.path / entry.path().filename());
        }
        fs::create_directories(data());
        if (withApplication)
            fs::copy_file(bin / L"test_app.dll", data() / L"app.so");
    }
};

// Look at finished first: when the program could not be started, exitCode is still 0 and would
// pass for success.
struct ProgramRun
{
    bool finished = false;
    DWORD exitCode = 0;
};

/// Starts a program with a full command line (the program's name first) and
/// waits for it to end.
ProgramRun runProgram(const fs::path &program, std::wstring commandLine, const fs::path &workingDirectory)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ProgramRun run;
    // CreateProcessW may write into the command line, which is why it is taken by value and passed
    // as a mutable buffer. The null environment lets the program inherit this process's variables;
    // that is how the ScopedEnvironment settings and the log path reach it.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.c_str(), &startup, &process))
        return run;
    run.finished = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    // A program that hangs for 60 seconds is ended, so that it does not outlive the test and keep
    // the files of its installation in use.
    if (!run.finished)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

// The temporary folder's path may contain spaces, and without quotes the program name would split
// into several arguments.
std::wstring quoted(const fs::path &path)
{
    return L"\"" + path.wstring() + L"\"";
}

/// Runs this thread's messages until `done` holds (or a generous limit passes).
bool pumpUntil(const std::function<bool()> &done)
{
    const ULONGLONG limit = GetTickCount64() + 20000;
    // The condition is tested before any waiting, so one that already holds returns without
    // handling a single message.
    while (!done()) {
        if (GetTickCount64() > limit)
            return false;
        // Wakes on a message or after 50 ms, so conditions that change without a message to this
        // thread, such as a new log line, are noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        // This also removes a WM_QUIT, which dispatching then drops. A test that looks for the
        // quit message must cause it outside this loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

/// Takes the quit message that destroying a window may have posted.
std::optional<WPARAM> takeQuitMessage()
{
    MSG message;
    // The filter takes WM_QUIT alone and leaves other messages queued. Tests also call this up
    // front to discard a quit left by an earlier window.
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return message.wParam;
    return std::nullopt;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The client area starts at 0,0 in its own coordinates; mapping both corners to the screen makes
// it comparable with windowRect of a child.
RECT clientRectOnScreen(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

// Asks the window for its size limits as Windows would. The minimum starts at 1x1, so an untouched
// 1x1 afterwards shows that no handler set it. The message's own result is passed out if wanted.
MINMAXINFO minMaxInfo(HWND window, LRESULT *result = nullptr)
{
    MINMAXINFO limits{};
    limits.ptMinTrackSize = {1, 1};
    const LRESULT answer = SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    if (result)
        *result = answer;
    return limits;
}

// Looks the class up under the program's own module, the one the test program was started from;
// the lookup fails once the class has been unregistered.
bool windowClassRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::WindowClassName(), &info) != 0;
}

/// A plain child window to embed, parked in a hidden holder until then.
struct PlainChild
{
    HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 50, 50, holder,
                                  nullptr, nullptr, nullptr);
    ~PlainChild()
    {
        // Once embedded, the child belongs to another window and may already have been destroyed
        // along with it.
        if (IsWindow(window))
            DestroyWindow(window);
        DestroyWindow(holder);
    }
};

// ---- Title-bar theme ------------------------------------------------------

constexpr const wchar_t *personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct DarkModeCall
{
    HWND window;
    BOOL dark;
};
// Global because recordDarkMode is a plain function and has nowhere else to keep its calls. Tests
// clear it before the step they want to measure.
std::vector<DarkModeCall> darkModeCalls;
// Points at a vector on the stack of the running test while the order of events is of interest,
// and is null otherwise, in which case nothing is noted. It has to be reset before that vector
// goes out of scope.
std::vector<std::string> *eventOrder = nullptr;

void recordDarkMode(HWND window, BOOL dark)
{
    darkModeCalls.push_back({window, dark});
    if (eventOrder)
        eventOrder->push_back("title bar");
}

/// Records the dark-mode choices and leaves the user's registry value as it was.
struct DarkModeRecorder
{
    DarkModeRecorder()
    {
        darkModeCalls.clear();
        SetTitleBarDarkModeSetter(recordDarkMode);
        // The tests start without a stored theme choice, whatever the registry held.
        removeValue();
    }
    ~DarkModeRecorder()
    {
        SetTitleBarDarkModeSetter(nullptr);
        removeValue();
    }
    static void setValue(DWORD value)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value);
    }
    // Stores the same value name as text, to show that the type is looked at as well as the
    // content. The size is in bytes and includes the terminator: L"0" is two characters, so 4
    // bytes.
    static void setText(const wchar_t *text)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_SZ, text,
                        static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    static void removeValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme"); }
};

/// A window that notes when its creation hook runs.
class NotingWindow : public Win32Window
{
protected:
    bool OnWindowCreated() override
    {
        if (eventOrder)
            eventOrder->push_back("created");
        return true;
    }
};

// ---- Display DPI ----------------------------------------------------------

/// Sets the display's DPI for programs started from now on; 96 again at the end.
struct ScopedLogPixels
{
    explicit ScopedLogPixels(DWORD dpi) { set(dpi); }
    ~ScopedLogPixels() { set(96); }
    static void set(DWORD dpi)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
};

std::string hexOf(const std::string &text)
{
    return testlog::hex(text);
}

// Each "registrar" line comes from the engine and each "plugin" line from the plug-in library that
// was then called, ending with the name of the registrar it was given. FirebaseCorePlugin asks for
// a registrar but has no recording library's line after it. The tests compare the whole list, so a
// new plug-in or a changed order has to be entered here.
const std::vector<std::string> pluginRegistrationOrder = {
    "registrar DeepLinksPlugin",       "plugin deep_links DeepLinksPlugin",
    "registrar EmojiPickerPlugin",     "plugin emoji_picker EmojiPickerPlugin",
    "registrar FileSelectorPlugin",    "plugin file_selector FileSelectorPlugin",
    "registrar FirebaseCorePlugin",    "registrar SecureStoragePlugin",
    "plugin secure_storage SecureStoragePlugin",
    "registrar PdfRenderPlugin",       "plugin pdf_render PdfRenderPlugin",
    "registrar SharePlugin",           "plugin share SharePlugin",
    "registrar SqliteLibrariesPlugin", "plugin sqlite_libraries SqliteLibrariesPlugin",
    "registrar UrlLauncherPlugin",     "plugin url_launcher UrlLauncherPlugin",
};

} // namespace

// ---- Text and command line ------------------------------------------------

TEST_CASE("wide text becomes UTF-8 and invalid text becomes empty")
{
    struct Case
    {
        const char *name;
        const wchar_t *input;
        std::string expected;
    };
    // The dash U+2014 takes three bytes, e2 80 94, and the sheep U+1F411 takes four, although it
    // is two units in UTF-16. One unpaired surrogate empties the whole text, including the valid
    // letters around it. In the last case the escape ends at DC11 because x is not a hexadecimal
    // digit.
    const Case cases[] = {
        {"none", nullptr, ""},
        {"empty", L"", ""},
        {"plain", L"ovl://join/AB12CD34", "ovl://join/AB12CD34"},
        {"Indonesian with a dash", L"Mazmur 23 \u2014 gembala", "Mazmur 23 \xe2\x80\x94 gembala"},
        {"emoji outside the basic plane", L"Absen \U0001F411\u2728", "Absen \xf0\x9f\x90\x91\xe2\x9c\xa8"},
        {"unpaired high surrogate", L"abc\xD83D", ""},
        {"unpaired low surrogate first", L"\xDC11xyz", ""},
    };
    for (const Case &c : cases) {
        INFO(c.name);
        CHECK(WideToUtf8(c.input) == c.expected);
    }
}

// The program name is dropped and the rest keeps its positions. An argument that cannot be
// converted becomes an empty string and is not removed, so those after it do not shift.
TEST_CASE("command-line arguments after the program name keep order and count")
{
    struct Case
    {
        const char *name;
        const wchar_t *commandLine;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"program name only", L"orvelia.exe", {}},
        {"quoted program path", L"\"C:\\Program Files\\Orvelia\\orvelia.exe\" satu", {"satu"}},
        {"plain and quoted with spaces", L"orvelia.exe satu \"dua kata\" tiga", {"satu", "dua kata", "tiga"}},
        {"Indonesian and emoji", L"orvelia.exe \"Kejadian \u2014 \U0001F411\"", {"Kejadian \xe2\x80\x94 \xf0\x9f\x90\x91"}},
        {"an unpaired surrogate empties only its argument", L"orvelia.exe a \xD800 b", {"a", "", "b"}},
        {"an empty quoted argument stays", L"orvelia.exe \"\" x", {"", "x"}},
    };
    for (const Case &c : cases) {
        INFO(c.name);
        CHECK(CommandLineArgumentsUtf8(c.commandLine) == c.expected);
    }
}

TEST_CASE("the project is laid out under the data folder as given")
{
    // A relative folder is joined as it stands and not made absolute; turning it into a full path
    // is not the project's job.
    const EngineProject project(L"data");
    CHECK(project.assetsPath == L"data\\assets");
    CHECK(project.icuDataPath == L"data\\icudtl.dat");
    CHECK(project.applicationLibraryPath == L"data\\app.so");
    // Left empty, which the engine reads as its default entry point.
    CHECK(project.entryPoint.empty());
    CHECK(project.entryPointArguments.empty());
    CHECK((project.settings[0] == 0 && project.settings[1] == 0 && project.settings[2] == 0));
}

// ---- Main window base -----------------------------------------------------

TEST_CASE("the window opens hidden at its rectangle with a minimum size and shows when revealed")
{
    Win32Window window;
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    const HWND handle = window.WindowHandle();
    REQUIRE(handle);
    CHECK_FALSE(IsWindowVisible(handle));

    const RECT rect = windowRect(handle);
    CHECK(rect.left == 10);
    CHECK(rect.top == 10);
    // The requested size matches the pixels one to one at 96 DPI. On a scaled display the same
    // request gives a larger window, as the DPI test further down shows.
    CHECK(rect.right - rect.left == 1280);
    CHECK(rect.bottom - rect.top == 800);
    wchar_t title[32] = {};
    GetWindowTextW(handle, title, 32);
    CHECK(std::wstring(title) == L"orvelia");

    // 800 by 600 must come from the window's own handler, since minMaxInfo puts in 1x1.
    const MINMAXINFO limits = minMaxInfo(handle);
    CHECK(limits.ptMinTrackSize.x == 800);
    CHECK(limits.ptMinTrackSize.y == 600);

    // Windows cannot make it smaller than that either.
    SetWindowPos(handle, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT shrunk = windowRect(handle);
    CHECK(shrunk.right - shrunk.left == 800);
    CHECK(shrunk.bottom - shrunk.top == 600);

    // The result tells whether the window was visible before the call, so the first reveal gives
    // false and the second true.
    CHECK_FALSE(window.RevealWindow());
    CHECK(IsWindowVisible(handle));
    CHECK(window.RevealWindow());
}

TEST_CASE("the child content fills the client area and takes the focus")
{
    Win32Window window;
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    // Declared after the window and so destroyed before it, while its parent still exists.
    PlainChild child;
    window.EmbedChildWindow(child.window);
    CHECK(GetParent(child.window) == window.WindowHandle());
    RECT childRect = windowRect(child.window);
    RECT client = clientRectOnScreen(window.WindowHandle());
    CHECK(EqualRect(&childRect, &client));

    // The resize messages are sent within this call, so the child must already have followed when
    // it returns and no messages need to be pumped.
    SetWindowPos(window.WindowHandle(), nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    childRect = windowRect(child.window);
    client = clientRectOnScreen(window.WindowHandle());
    CHECK(EqualRect(&childRect, &client));

    window.RevealWindow();
    // Takes the focus away first, so the check below can pass only through the handling of
    // WM_ACTIVATE and not because revealing the window had already moved the focus.
    SetFocus(nullptr);
    SendMessageW(window.WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    CHECK(GetFocus() == child.window);
}

TEST_CASE("a DPI change moves the window to the rectangle Windows suggests")
{
    Win32Window window;
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    // RECT holds edges, not a size: the suggested window is 1600x1000 at 40,30, so right is 1640
    // and bottom 1030.
    RECT suggested{40, 30, 40 + 1600, 30 + 1000};
    // The new DPI travels in both halves of wparam and the rectangle as a pointer. A local
    // variable is enough because SendMessageW returns only after the handler is done.
    SendMessageW(window.WindowHandle(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    const RECT now = windowRect(window.WindowHandle());
    CHECK(EqualRect(&now, &suggested));
}

TEST_CASE("destroying the window ends the message loop only when asked to")
{
    for (const bool postQuit : {false, true}) {
        CAPTURE(postQuit);
        // Discards a quit message left by an earlier test or the previous round, which would
        // otherwise be counted for this window.
        takeQuitMessage();
        Win32Window window;
        REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
        window.SetPostQuitOnDestroy(postQuit);
        const HWND handle = window.WindowHandle();
        // Destroyed from outside, without the object being asked. The object has to drop its
        // handle in answer, or it would go on using a window that is gone.
        DestroyWindow(handle);
        CHECK(window.WindowHandle() == nullptr);
        CHECK_FALSE(IsWindow(handle));
        const auto quit = takeQuitMessage();
        CHECK(quit.has_value() == postQuit);
        // The quit message carries the value the message loop ends with.
        if (quit)
            CHECK(*quit == 0);
    }
}

TEST_CASE("the window class lives as long as any window object")
{
    // Held by pointer so that each object can be ended at a chosen moment.
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    REQUIRE(first->OpenWindow(L"eins", {10, 10}, {900, 700}));
    REQUIRE(second->OpenWindow(L"zwei", {20, 20}, {900, 700}));
    CHECK(windowClassRegistered());

    first.reset();
    CHECK(windowClassRegistered());
    // Ending the first object must leave the second one's window alone as well as the class.
    CHECK(IsWindow(second->WindowHandle()));

    second.reset();
    // Windows refuses to unregister a class while a window of it exists, so the last object has to
    // destroy its window before it removes the class.
    CHECK_FALSE(windowClassRegistered());

    // A later window registers the class again.
    Win32Window third;
    REQUIRE(third.OpenWindow(L"drei", {10, 10}, {900, 700}));
    CHECK(windowClassRegistered());
}

TEST_CASE("the title bar follows AppsUseLightTheme")
{
    // Put in place before the first window opens, so the real title bar is not touched and the
    // choice made during creation is caught.
    DarkModeRecorder recorder;
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        // No value means that the setter must not be called, which is different from being called
        // with FALSE.
        std::optional<BOOL> dark;
    };
    const Case cases[] = {
        {"dark apps", [] { DarkModeRecorder::setValue(0); }, TRUE},
        {"light apps", [] { DarkModeRecorder::setValue(1); }, FALSE},
        {"any other number is light", [] { DarkModeRecorder::setValue(7); }, FALSE},
        {"no value leaves the title bar alone", [] { DarkModeRecorder::removeValue(); }, std::nullopt},
        {"a value of another type is no value", [] { DarkModeRecorder::setText(L"0"); }, std::nullopt},
    };
    for (const Case &c : cases) {
        INFO(c.name);
        c.prepare();
        // Cleared after the registry has been prepared, so that what is counted below comes from
        // opening the window.
        darkModeCalls.clear();
        std::vector<std::string> order;
        eventOrder = &order;
        NotingWindow window;
        REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
        // Recording stops here, before the vector goes out of scope at the end of the round.
        eventOrder = nullptr;
        if (c.dark) {
            // Exactly one call: a second one for the same window would fail the case too.
            REQUIRE(darkModeCalls.size() == 1);
            CHECK(darkModeCalls[0].window == window.WindowHandle());
            CHECK(darkModeCalls[0].dark == *c.dark);
            // Applied before the creation hook runs.
            CHECK(order == std::vector<std::string>{"title bar", "created"});
        } else {
            CHECK(darkModeCalls.empty());
        }
    }

    // A change while the program runs is followed at the next colourisation change.
    DarkModeRecorder::setValue(1);
    // Opened while the value says light, then the value turns to dark. The calls made during
    // opening are cleared, so the one left must come from the message and must have read the
    // registry again.
    Win32Window window;
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    DarkModeRecorder::setValue(0);
    darkModeCalls.clear();
    SendMessageW(window.WindowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    REQUIRE(darkModeCalls.size() == 1);
    CHECK(darkModeCalls[0].dark == TRUE);
}

// ---- Engine window --------------------------------------------------------

TEST_CASE("the engine window registers the plug-ins in order and shows its embedded view at the first frame")
{
    // The order of these objects matters. The log comes first, so its variable is set before the
    // engine writes and outlives it. The window comes last and so ends first, releasing the copied
    // application library before the installation's folder is removed.
    TestLog log;
    Installation installation;
    EngineProject project(installation.data().wstring());
    project.entryPointArguments = {"satu", "dua kata"};

    EngineWindow window(project);
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    const HWND handle = window.WindowHandle();
    REQUIRE(window.ViewController());

    // The engine was made from the project, for the client area's size.
    const std::string data = testlog::utf8(installation.data().c_str());
    // The default entry point and argc=2 follow from the project: no entry point was named and two
    // arguments were set.
    CHECK(log.first("engine assets=") == "engine assets=" + data + "\\assets icu=" + data + "\\icudtl.dat app=" + data
                                      + "\\app.so entry=(default) argc=2 argv=list settings=0,0,0");
    // The entry point runs while the engine is being created, so its lines are in the log as soon
    // as the window has opened.
    CHECK(log.linesStartingWith({"app-arg "})
          == std::vector<std::string>{"app-arg " + hexOf("satu"), "app-arg " + hexOf("dua kata")});
    RECT client{};
    GetClientRect(handle, &client);
    // The client area is smaller than the requested 1280x800 because the frame and title bar take
    // their share, so the expected size is measured and not written out.
    CHECK(log.first("controller ") == "controller " + std::to_string(client.right) + "x" + std::to_string(client.bottom));

    // Every plug-in once, in table order, each with the registrar handed out under its name.
    CHECK(log.linesStartingWith({"registrar ", "plugin "}) == pluginRegistrationOrder);

    // The view is the window's content; nothing is visible before the first frame.
    const HWND view = static_cast<HWND>(
        OrveliaViewGetNativeWindow(OrveliaViewControllerGetView(window.ViewController())));
    // The view was created inside the engine's hidden holder; having this parent proves that it
    // was moved.
    CHECK(GetParent(view) == handle);
    CHECK(window.ChildContent() == view);
    CHECK_FALSE(IsWindowVisible(handle));
    // The redraw is only posted, and no messages have been handled since the window opened, so no
    // frame can have been drawn yet.
    CHECK(log.count("frame ") == 0);

    // "shown" is written after the frame callback has run, so once it is there the "frame" line is
    // complete as well.
    REQUIRE(pumpUntil([&] { return log.count("shown ") == 1; }));
    CHECK(log.first("frame ") == "frame toplevel-visible=0");
    CHECK(log.first("shown ")->rfind("shown visible=1 ", 0) == 0);
    CHECK(log.first("shown ")->find("view-fills-client=1") != std::string::npos);
    CHECK(IsWindowVisible(handle));
}

TEST_CASE("a plug-in the engine hands no registrar is still called and the next ones follow")
{
    TestLog log;
    Installation installation;
    // In place before the window opens, because the registrars are asked for during OpenWindow.
    ScopedEnvironment refuse(L"ORVELIA_TEST_NO_REGISTRAR", L"FileSelectorPlugin");
    EngineWindow window{EngineProject(installation.data().wstring())};
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    std::vector<std::string> expected = pluginRegistrationOrder;
    // Only the plug-in's own line changes. The engine logs the request even when it refuses, and a
    // null registrar is recorded as "(none)".
    std::replace(expected.begin(), expected.end(), std::string("plugin file_selector FileSelectorPlugin"),
                 std::string("plugin file_selector (none)"));
    CHECK(log.linesStartingWith({"registrar ", "plugin "}) == expected);
}

TEST_CASE("the engine sees window messages first and a font change reloads the fonts once")
{
    TestLog log;
    Installation installation;
    // Claimed from the start, so the engine takes the message at whatever point it becomes able to
    // see it.
    ScopedEnvironment claim(L"ORVELIA_TEST_CLAIM_MESSAGE", std::to_wstring(WM_GETMINMAXINFO));
    EngineWindow window{EngineProject(installation.data().wstring())};
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));

    // Claimed by the engine: its result, and the base's minimum size never applied.
    LRESULT result = 0;
    // The 1x1 put in by minMaxInfo comes back unchanged. The window base would have made it
    // 800x600, so the engine's answer must have kept the message from reaching it.
    const MINMAXINFO limits = minMaxInfo(window.WindowHandle(), &result);
    CHECK(result == 42);
    CHECK(limits.ptMinTrackSize.x == 1);
    CHECK(limits.ptMinTrackSize.y == 1);

    // Checked before the message as well, so the reload counted below cannot come from opening the
    // window.
    CHECK(log.count("fonts reloaded") == 0);
    SendMessageW(window.WindowHandle(), WM_FONTCHANGE, 0, 0);
    CHECK(log.count("fonts reloaded") == 1);
}

TEST_CASE("closing the engine window ends the engine before the message loop ends")
{
    TestLog log;
    Installation installation;
    takeQuitMessage();
    EngineWindow window{EngineProject(installation.data().wstring())};
    REQUIRE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
    window.SetPostQuitOnDestroy(true);
    // The window shows itself at the first frame, which needs the message loop to run. Any message
    // the pump might drop is dealt with before the close below.
    REQUIRE(pumpUntil([&] { return IsWindowVisible(window.WindowHandle()) != FALSE; }));

    // Sent, not posted, so the window, controller and engine have all ended when this returns and
    // can be checked at once.
    SendMessageW(window.WindowHandle(), WM_CLOSE, 0, 0);
    CHECK(window.ViewController() == nullptr);
    CHECK(log.count("controller destroyed") == 1);
    // A count of one also rules out that the engine is ended twice, by the controller and again by
    // the window.
    CHECK(log.count("engine ended") == 1);
    CHECK(takeQuitMessage().has_value());
}

// Both cases must fail in OpenWindow but leave the top-level window in existence, hidden. They
// differ in how far the engine gets: with no application library there is no engine at all, with a
// refused view the engine has started and is ended again.
TEST_CASE("an engine without a view leaves the window hidden and the opening failed")
{
    struct Case
    {
        const char *name;
        bool withApplication;
        const wchar_t *refuseView;
        const char *reason;
    };
    const Case cases[] = {
        {"the engine refuses the view", true, L"1", "view refused"},
        {"the application library is missing", false, nullptr, "application library missing"},
    };
    for (const Case &c : cases) {
        INFO(c.name);
        TestLog log;
        Installation installation(c.withApplication);
        std::optional<ScopedEnvironment> refuse;
        // Built in place: a temporary that was copied in would unset the variable when it was
        // destroyed.
        if (c.refuseView)
            refuse.emplace(L"ORVELIA_TEST_REFUSE_VIEW", c.refuseView);
        EngineWindow window{EngineProject(installation.data().wstring())};
        CHECK_FALSE(window.OpenWindow(L"orvelia", {10, 10}, {1280, 800}));
        CHECK(log.count(c.reason) == 1);
        CHECK(window.ViewController() == nullptr);
        // Plug-ins are not registered before there is a view, so no registrar may have been asked
        // for.
        CHECK(log.count("registrar ") == 0);
        REQUIRE(window.WindowHandle());
        CHECK_FALSE(IsWindowVisible(window.WindowHandle()));
    }
}

// ---- The program ----------------------------------------------------------

TEST_CASE("the program uses its own data folder and ends with 0 after its window closes")
{
    TestLog log;
    Installation installation;
    // Inherited by the started program, which then closes itself after its first frame. Without it
    // the program would keep running until runProgram's time limit ends it.
    ScopedEnvironment close(L"ORVELIA_TEST_CLOSE_AFTER_FRAME", L"1");

    // Started from a folder that holds an application library of its own.
    TempFolder elsewhere;
    // A decoy: if the program looked for its data relative to the working directory, this library
    // would load without trouble and the paths checked below would name this folder.
    fs::create_directories(elsewhere.path / L"data");
    fs::copy_file(binFolder() / L"test_app.dll", elsewhere.path / L"data" / L"app.so");

    const ProgramRun run = runProgram(installation.program(), quoted(installation.program()), elsewhere.path);
    REQUIRE(run.finished);
    CHECK(run.exitCode == 0);

    const std::string data = testlog::utf8(installation.data().c_str());
    CHECK(log.first("engine assets=") == "engine assets=" + data + "\\assets icu=" + data + "\\icudtl.dat app=" + data
                                             + "\\app.so entry=(default) argc=0 argv=none settings=0,0,0");
    // The library reports where it was really loaded from, which is stronger proof than the path
    // the engine was given.
    CHECK(log.first("app ") == "app " + data + "\\app.so");
    CHECK(log.linesStartingWith({"registrar ", "plugin "}) == pluginRegistrationOrder);
    CHECK(log.first("frame ") == "frame toplevel-visible=0");
    CHECK(log.first("shown ")->rfind("shown visible=1 ", 0) == 0);
    CHECK(log.first("shown ")->find(" title=orvelia ") != std::string::npos);
    // The engine ended with the window, inside the program's run.
    CHECK(log.linesStartingWith({"controller destroyed", "engine ended"})
          == std::vector<std::string>{"controller destroyed", "engine ended"});
}

TEST_CASE("the program hands its arguments to the application as UTF-8")
{
    TestLog log;
    Installation installation;
    ScopedEnvironment close(L"ORVELIA_TEST_CLOSE_AFTER_FRAME", L"1");

    // After the program name come six arguments. Both the unpaired surrogate and the quoted empty
    // argument are to arrive as empty strings in their places.
    const std::wstring commandLine = quoted(installation.program())
                                     + L" satu \"dua kata\" \"Mazmur 23 \u2014 gembala \U0001F411\" \xD800 \"\" akhir";
    const ProgramRun run = runProgram(installation.program(), commandLine, installation.root.path);
    REQUIRE(run.finished);
    CHECK(run.exitCode == 0);
    // The arguments are logged as hexadecimal bytes, so "satu" is 73617475 and an empty argument
    // leaves a line with nothing after the space.
    CHECK(log.linesStartingWith({"app-arg "})
          == std::vector<std::string>{
              "app-arg " + hexOf("satu"),
              "app-arg " + hexOf("dua kata"),
              "app-arg " + hexOf("Mazmur 23 \xe2\x80\x94 gembala \xf0\x9f\x90\x91"),
              "app-arg ",
              "app-arg ",
              "app-arg " + hexOf("akhir"),
          });
}

TEST_CASE("the program ends with 1 and shows nothing when the engine cannot make its view")
{
    struct Case
    {
        const char *name;
        bool withApplication;
        bool refuseView;
    };
    const Case cases[] = {
        {"the engine refuses the view", true, true},
        {"the application library is missing", false, false},
    };
    for (const Case &c : cases) {
        INFO(c.name);
        TestLog log;
        Installation installation(c.withApplication);
        std::optional<ScopedEnvironment> refuse;
        if (c.refuseView)
            refuse.emplace(L"ORVELIA_TEST_REFUSE_VIEW", L"1");
        const ProgramRun run = runProgram(installation.program(), quoted(installation.program()), installation.root.path);
        REQUIRE(run.finished);
        CHECK(run.exitCode == 1);
        // Shows that the program got as far as asking for an engine, so the exit code 1 does not
        // come from an earlier failure.
        CHECK(log.count("engine assets=") == 1);
        CHECK(log.count("frame ") == 0);
        CHECK(log.count("registrar ") == 0);
    }
}

// Each case starts a new process, since the setting is meant for programs started after it was
// written. The environment closes each one after its first frame.
TEST_CASE("the program's window follows the display DPI" * doctest::description("alone"))
{
    TestLog log;
    Installation installation;
    ScopedEnvironment close(L"ORVELIA_TEST_CLOSE_AFTER_FRAME", L"1");
    struct Case
    {
        DWORD dpi;
        const char *shown;
    };
    // Position, size and minimum size are multiplied by dpi / 96 and fractions are dropped. At 120
    // DPI the left edge 10 becomes 12.5 and so 12, the width 1280 becomes 1600 and the minimum
    // 800x600 becomes 1000x750.
    const Case cases[] = {
        {96, "rect=10,10,1280x800 min=800x600"},
        {120, "rect=12,12,1600x1000 min=1000x750"},
        {144, "rect=15,15,1920x1200 min=1200x900"},
        {168, "rect=17,17,2240x1400 min=1400x1050"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.dpi);
        DeleteFileW(log.file.c_str());
        ScopedLogPixels dpi(c.dpi);
        const ProgramRun run = runProgram(installation.program(), quoted(installation.program()), installation.root.path);
        REQUIRE(run.finished);
        CHECK(run.exitCode == 0);
        const auto shown = log.first("shown ");
        REQUIRE(shown);
        INFO(*shown);
        CHECK(shown->find(c.shown) != std::string::npos);
    }
}

TEST_CASE("the program file carries its icon and version block and manifest")
{
    const fs::path program = binFolder() / L"orvelia.exe";
    // Maps the file for reading its resources without running its code or loading the libraries it
    // depends on.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(image);

    // Icon group 101: seven 32-bit images from 256 down to 16 pixels.
#pragma pack(push, 2)
    struct IconEntry
    {
        // Packed to 2 bytes to match the resource, an entry takes 14 bytes. Natural alignment
        // would pad it to 16 and put the list at offset 8 instead of 6, and the entries would be
        // misread.
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct IconGroup
    {
        WORD reserved, type, count;
        // Stands for as many entries as count says; they follow one another in the resource's
        // memory.
        IconEntry entries[1];
    };
#pragma pack(pop)
    HRSRC iconResource = FindResourceW(image, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* group icon */);
    REQUIRE(iconResource);
    // The pointer leads into the mapped image, so it must not be used after FreeLibrary and does
    // not need to be released itself.
    const auto *group = static_cast<const IconGroup *>(LockResource(LoadResource(image, iconResource)));
    REQUIRE(group);
    std::vector<int> sizes;
    for (int i = 0; i < group->count; ++i) {
        // The width is a single byte and cannot hold 256, so the format stores 0 for that size.
        sizes.push_back(group->entries[i].width == 0 ? 256 : group->entries[i].width);
        CHECK(group->entries[i].bitCount == 32);
    }
    CHECK(sizes == std::vector<int>{256, 128, 64, 48, 32, 24, 16});

    HRSRC manifestResource = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* manifest */);
    REQUIRE(manifestResource);
    // The resource has no closing zero, so its length is passed along. The text is copied and does
    // not depend on the image.
    const std::string manifest(static_cast<const char *>(LockResource(LoadResource(image, manifestResource))),
                               SizeofResource(image, manifestResource));
    // The search includes the opening bracket of the closing tag, so the value has to be
    // PerMonitorV2 alone and not the start of a list.
    CHECK(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<")
          != std::string::npos);
    CHECK(manifest.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
    CHECK(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>") != std::string::npos);
    FreeLibrary(image);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    REQUIRE(size > 0);
    // VerQueryValueW returns pointers into this block and copies nothing, so the block has to stay
    // alive and unresized while fixed and the texts are being read.
    std::vector<char> block(size);
    REQUIRE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    REQUIRE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize));
    CHECK(fixed->dwFileVersionMS == MAKELONG(4, 1));
    CHECK(fixed->dwFileVersionLS == MAKELONG(22, 0));
    auto text = [&](const wchar_t *field) {
        wchar_t *value = nullptr;
        UINT length = 0;
        // The block's strings are filed under language and code page in hexadecimal: 0409 is US
        // English and 04e4 is code page 1252. A program built with another pair would have its
        // texts reported as missing.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + field;
        // A missing field gives a visible text, so the comparison fails with a readable message
        // instead of reading through a null pointer.
        if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
            return std::string("(missing)");
        return testlog::utf8(value);
    };
    CHECK(text(L"FileVersion") == "1.4.0+22");
    CHECK(text(L"ProductVersion") == "1.4.0+22");
    CHECK(text(L"FileDescription") == "orvelia");
    CHECK(text(L"InternalName") == "orvelia");
    CHECK(text(L"ProductName") == "orvelia");
    CHECK(text(L"OriginalFilename") == "orvelia.exe");
}
