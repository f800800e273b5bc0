// A stand-in for one native plug-in library: it exports the library's
// registration function and records the call, with the name of the registrar
// it was given, in the test log. Built once per plug-in kind.
#include <orvelia_engine.h>

#include "TestLog.h"

extern "C" __declspec(dllimport) const char *OrveliaTestRegistrarName(OrveliaPluginRegistrarRef registrar);

extern "C" __declspec(dllexport) void ORVELIA_PLUGIN_FUNCTION(OrveliaPluginRegistrarRef registrar)
{
    testlog::write(std::string("plugin " ORVELIA_PLUGIN_KIND " ") + OrveliaTestRegistrarName(registrar));
}
