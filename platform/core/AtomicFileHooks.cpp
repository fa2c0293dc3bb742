/*
 * Keeps the replacement test hooks in function-local statics, made on first use whatever the order
 * of static initialization; the setters overwrite them and the detail functions read them, with no
 * locking.
 */
#include "platform/core/AtomicFile.h"

#include <utility>

namespace platform {
namespace {

std::optional<std::size_t>& FaultAfterBytes()
{
    static std::optional<std::size_t> bytes;
    return bytes;
}

std::function<bool(ReplaceStep)>& StepHook()
{
    static std::function<bool(ReplaceStep)> hook;
    return hook;
}

}  // namespace

void SetReplaceFaultAfterBytes(std::optional<std::size_t> bytes)
{
    FaultAfterBytes() = bytes;
}

void SetReplaceStepHook(std::function<bool(ReplaceStep)> hook)
{
    StepHook() = std::move(hook);
}

namespace detail {

std::optional<std::size_t> ReplaceFaultAfterBytes()
{
    return FaultAfterBytes();
}

bool FailAtStep(ReplaceStep step)
{
    const std::function<bool(ReplaceStep)>& hook = StepHook();
    // An empty hook never fails a step; only a set hook that returns true does.
    return hook && hook(step);
}

}  // namespace detail
}  // namespace platform
