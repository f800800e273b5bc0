/*
 * Derives the three paths the engine is started with by appending fixed names to one data folder.
 */
#include "EngineProject.h"

#include <orvelia_engine.h>

EngineProject::EngineProject(const std::wstring &dataFolder)
    : assetsPath(dataFolder + L"\\" L"" ORVELIA_DATA_ASSETS_FOLDER)
    , icuDataPath(dataFolder + L"\\" L"" ORVELIA_DATA_ICU_FILE)
    , applicationLibraryPath(dataFolder + L"\\" L"" ORVELIA_DATA_APPLICATION_LIBRARY)
{
}
