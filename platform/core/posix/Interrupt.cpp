/*
 * Turns SIGINT and SIGTERM into a cancel of one WorkProgress for as long as a CancelOnInterrupt
 * lives. The constructor installs OnSignal for both signals and saves the old actions, and the
 * destructor puts those back. The handler records the signal number, which Signal() reports, and
 * cancels whatever progress is registered.
 */
#include "platform/core/Interrupt.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

// What the handler may touch: lock-free atomics only.
std::atomic<WorkProgress*> g_progress{nullptr};
volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_oldInt, g_oldTerm;

static_assert(std::atomic<WorkProgress*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Runs in signal context, so it only stores a sig_atomic_t and loads a lock-free atomic before
// calling Cancel.
void OnSignal(int signal)
{
    g_signal = signal;
    if (WorkProgress* progress = g_progress.load())
        progress->Cancel();
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt(WorkProgress& progress)
{
    g_signal = 0;
    g_progress.store(&progress);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes go on; the work checks the cancel itself
    ::sigaction(SIGINT, &action, &g_oldInt);
    ::sigaction(SIGTERM, &action, &g_oldTerm);
}

CancelOnInterrupt::~CancelOnInterrupt()
{
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    // Cleared only after the old handlers are back, so a signal arriving in between still finds
    // the progress.
    g_progress.store(nullptr);
}

int CancelOnInterrupt::Signal() const
{
    return g_signal;
}

}  // namespace platform
