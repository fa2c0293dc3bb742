/*
 * Keeps the settings of the two read test hooks in globals under one mutex. FailLogFileReads and
 * WatchLogFileReads store a path with a byte count or a watcher. The system's LogFile passes the
 * path it opens to InjectedReadFailure and ReadWatcher, and gets UINT64_MAX or an empty function
 * unless that path matches the stored one exactly.
 */
#include "platform/core/LogFileFaults.h"

#include <mutex>
#include <string>

#include "platform/core/LogFile.h"

namespace platform {
namespace {
std::mutex gMutex;
std::string gPath;
std::uint64_t gAfter = UINT64_MAX;
std::string gWatchPath;
std::function<void(std::uint64_t)> gWatch;
}  // namespace

void FailLogFileReads(const std::string& path, std::uint64_t afterBytes)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gPath = path;
    // An empty path also resets the count to UINT64_MAX, so an old fault point cannot linger.
    gAfter = path.empty() ? UINT64_MAX : afterBytes;
}

std::uint64_t InjectedReadFailure(const char* path)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return !gPath.empty() && path != nullptr && gPath == path ? gAfter : UINT64_MAX;
}

void WatchLogFileReads(const std::string& path, std::function<void(std::uint64_t bytesRead)> watch)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gWatchPath = watch ? path : std::string();
    // An empty watch empties the path first, so either empty argument turns the watcher off.
    gWatch = gWatchPath.empty() ? nullptr : std::move(watch);
}

std::function<void(std::uint64_t)> ReadWatcher(const char* path)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gWatchPath.empty() || path == nullptr || gWatchPath != path)
        return nullptr;
    return gWatch;
}

}  // namespace platform
