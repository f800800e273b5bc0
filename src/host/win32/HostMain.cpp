// The Windows program: prepares a console for diagnostics, starts COM, opens
// the main window with the engine in it and runs the message loop until the
// window is destroyed.
#include "CommandLine.h"
#include "EngineProject.h"
#include "EngineWindow.h"

#include <orvelia_engine.h>

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <memory>

namespace {

/// The folder that holds the program file. The data folder is found beside
/// the program, never through the working directory: whoever starts the
/// program (a shortcut's start folder, another program) cannot choose which
/// application library it loads.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring(L".") : path.substr(0, separator);
}

/// A console of the program's own, for a run under a debugger that has none.
void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    OrveliaEngineResyncOutputStreams();
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project(programFolder() + L"\\data");
    project.entryPointArguments = CommandLineArgumentsUtf8();

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->OpenWindow(L"orvelia", LogicalPoint{10, 10}, LogicalSize{1280, 800})) {
        window.reset();
        return 1;
    }
    window->SetPostQuitOnDestroy(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return 0;
}
