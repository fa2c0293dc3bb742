#pragma once
// What FailLogFileReads set, for the system's form of LogFile.
#include <cstdint>

namespace platform {

// The byte count after which reads of a file opened at path fail, or
// UINT64_MAX when none was set for it.
std::uint64_t InjectedReadFailure(const char* path);

}  // namespace platform
