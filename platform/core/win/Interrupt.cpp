/*
 * While a CancelOnInterrupt lives, console Ctrl events cancel the registered WorkProgress. Ctrl+C
 * is recorded as 2 and every other event as 15, matching SIGINT and SIGTERM. Returning TRUE keeps
 * the default handler from ending the process.
 */
#include "platform/core/Interrupt.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

// The console calls the handler on a thread of its own.
std::atomic<WorkProgress*> g_progress{nullptr};
std::atomic<int> g_signal{0};

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    g_signal.store(event == CTRL_C_EVENT ? 2 : 15);
    if (WorkProgress* progress = g_progress.load())
        progress->Cancel();
    return TRUE;
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt(WorkProgress& progress)
{
    g_signal.store(0);
    g_progress.store(&progress);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

CancelOnInterrupt::~CancelOnInterrupt()
{
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_progress.store(nullptr);
}

int CancelOnInterrupt::Signal() const
{
    return g_signal.load();
}

}  // namespace platform
