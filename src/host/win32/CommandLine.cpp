/*
 * Turns a Windows command line into UTF-8 arguments: the system splits the line, then each piece
 * is measured and converted into a buffer of that size.
 */
#include "CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    // The length -1 counts the terminator too: "ab" gives needed 3 and length 2. An unpaired
    // surrogate makes the call fail with 0 because of WC_ERR_INVALID_CHARS.
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    const int length = needed - 1; // without the terminator
    if (needed == 0 || length <= 0)
        return {};
    std::string result(static_cast<size_t>(length), '\0');
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(std::wcslen(text)),
                                              result.data(), length, nullptr, nullptr);
    if (converted == 0)
        return {};
    return result;
}

std::vector<std::string> CommandLineArgumentsUtf8(const wchar_t *commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(split[i]));
    // The array and its strings are one block, so a single LocalFree releases both.
    LocalFree(split);
    return arguments;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return CommandLineArgumentsUtf8(GetCommandLineW());
}
