#pragma once

#include <string>
#include <vector>

/// UTF-8 of a zero-terminated UTF-16 string. Null, empty or invalid input
/// (an unpaired surrogate) gives an empty string: never replacement characters.
std::string WideToUtf8(const wchar_t *text);

/// The arguments of a command line after the program name, split as Windows
/// splits them and converted one by one with `WideToUtf8`, so an argument that
/// cannot be converted stays in its place as an empty string. A line that
/// cannot be split gives no arguments.
std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine);

/// The same for the process's own command line.
std::vector<std::string> CommandLineArgumentsUtf8();
