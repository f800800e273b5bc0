// A stand-in for the application library: its entry point records where it
// was loaded from and the arguments it was given (hex-encoded UTF-8).
#include <orvelia_engine.h>

#include "TestLog.h"

extern "C" __declspec(dllexport) int orvelia_app_main(OrveliaEngineRef, int argc, const char *const *argv)
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&orvelia_app_main), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    testlog::write("app " + testlog::utf8(path));
    for (int i = 0; i < argc; ++i)
        testlog::write("app-arg " + testlog::hex(argv[i]));
    return 0;
}
