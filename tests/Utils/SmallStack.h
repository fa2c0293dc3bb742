#pragma once
// Runs work on a thread with a stack of a given size, so that a test of a
// deep input fails by a crash where code recurses as deep as the input.
#include <cstddef>
#include <functional>

namespace testutils {

// Returns false when the thread cannot be started.
bool RunWithStack(std::size_t bytes, const std::function<void()>& work);

}  // namespace testutils
