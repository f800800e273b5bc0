#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Where the application lies and how the engine starts it: built from one
/// data folder and handed to the engine when the main window makes its view.
/// The main window keeps its own copy for its lifetime.
struct EngineProject
{
    /// Paths are joined as text; the folder is used as given.
    explicit EngineProject(const std::wstring &dataFolder);

    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring applicationLibraryPath;
    /// Empty selects the application's default entry point.
    std::string entryPoint;
    /// The command-line arguments after the program name, UTF-8 encoded.
    std::vector<std::string> entryPointArguments;
    std::int32_t settings[3] = {0, 0, 0};
};
