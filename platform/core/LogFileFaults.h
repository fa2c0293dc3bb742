#pragma once
// What FailLogFileReads set, for the system's form of LogFile.
#include <cstdint>
#include <functional>

namespace platform {

// The byte count after which reads of a file opened at path fail, or
// UINT64_MAX when none was set for it.
std::uint64_t InjectedReadFailure(const char* path);

// The watcher WatchLogFileReads set for path, or an empty function.
std::function<void(std::uint64_t)> ReadWatcher(const char* path);

}  // namespace platform
