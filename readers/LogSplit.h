#pragma once
// Where a large Becky log may be cut in two, so that each half is read on a
// core of its own with the same outcome as one reading of the whole: just
// after a terminator line (a line that is "." once its CRs are dropped)
// found by looking forward from the middle. Right after a line feed every
// reading starts a new line, and right after a terminator no mail is open,
// so the second half reads from there as a file of its own would.
#include <cstdint>
#include <optional>
#include <string>

namespace readers {

// The offset just past such a terminator line at or after the middle of
// the file (size: its size at opening), looking at most `window` bytes on;
// nothing when there is none there or the file cannot be read.
std::optional<std::uint64_t> FindBeckySplit(const std::string& path, std::uint64_t size,
                                            std::uint64_t window = std::uint64_t(16) << 20);

}  // namespace readers
