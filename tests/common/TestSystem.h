#pragma once
// What the Qt-free tests need from the system they run on, in one place, so
// that the same tests build for Linux and for Windows (under Wine): UTF-8
// paths in the temporary folder, this process's id, the number of open
// files, and a device that is no regular file.
#include <cstddef>
#include <filesystem>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace test_system {

// A path as the core takes it: UTF-8 on Windows, the bytes elsewhere.
inline std::string CorePath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path FsPath(const std::string& corePath)
{
    return std::filesystem::path(std::u8string(corePath.begin(), corePath.end()));
}

inline std::string TempFolder()
{
    return CorePath(std::filesystem::temp_directory_path());
}

inline int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return ::getpid();
#endif
}

// Open file descriptors (handles on Windows) of this process.
inline std::size_t OpenFiles()
{
#ifdef _WIN32
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
#else
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
#endif
}

// Sets an environment variable for this process and the ones it starts;
// an empty value removes it.
inline void SetEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
#endif
}

// A character device (endless zeros on Linux, the null device on Windows).
inline const char* DeviceFile()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/zero";
#endif
}

}  // namespace test_system
