#pragma once
// How far a long piece of work (reading and threading a log, a search over
// the ticked logs) has come, and the user's wish to stop it. The worker
// advances it; the user-interface thread reads it and may cancel. No locks:
// every field is an atomic the other side may read at any time.
//
// The work is cut into steps of equal weight (a load: reading, threading;
// a search: per log its load and its search); each step counts its own units
// (bytes of the file, mails). The worker checks the cancel wish whenever it
// advances, often enough to stop within a tenth of a second, and then throws
// WorkCancelled; what it leaves behind is said by the work that threw.
//
// The worker works out the whole part finished each time it moves on and
// keeps it in one atomic, so another thread never sees a mix of two steps:
// what it reads grows as the worker's own figures grow.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>

class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "work cancelled"; }
};

class WorkProgress {
public:
    // The whole work has this many steps (at least 1).
    void SetSteps(int steps)
    {
        steps_.store(std::max(steps, 1), std::memory_order_relaxed);
        Update();
    }
    // Starts step number step (0-based) of total units; checks the wish.
    void StartStep(int step, std::uint64_t total)
    {
        done_.store(0, std::memory_order_relaxed);
        total_.store(total, std::memory_order_relaxed);
        step_.store(step, std::memory_order_relaxed);
        Update();
        Check();
    }
    // The current step turns out to have total units (a reader learns the
    // file's size once it has opened it).
    void StepTotal(std::uint64_t total)
    {
        total_.store(total, std::memory_order_relaxed);
        Update();
    }
    int Step() const { return step_.load(std::memory_order_relaxed); }
    // done units of the current step are finished; checks the wish.
    void Advance(std::uint64_t done)
    {
        done_.store(done, std::memory_order_relaxed);
        Update();
        Check();
    }
    // The current step is complete, whatever its units said (a step of no
    // units too). Does not check the wish: the work is done.
    void FinishStep()
    {
        const std::uint64_t total = std::max<std::uint64_t>(total_.load(std::memory_order_relaxed), 1);
        total_.store(total, std::memory_order_relaxed);
        done_.store(total, std::memory_order_relaxed);
        Update();
    }
    // Throws WorkCancelled once Cancel has been called.
    void Check() const
    {
        if (cancelled_.load(std::memory_order_relaxed))
            throw WorkCancelled();
    }

    // From any thread.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // The part of the whole work finished, 0 to 1000.
    int Permille() const { return permille_.load(std::memory_order_relaxed); }

private:
    // By the worker, from its own figures.
    void Update()
    {
        const int steps = steps_.load(std::memory_order_relaxed);
        const int step = std::min(step_.load(std::memory_order_relaxed), steps);
        const std::uint64_t total = total_.load(std::memory_order_relaxed);
        const std::uint64_t done = std::min(done_.load(std::memory_order_relaxed), total);
        const double inStep = total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
        const double whole = (static_cast<double>(step) + inStep) / static_cast<double>(steps);
        permille_.store(std::clamp(static_cast<int>(whole * 1000.0), 0, 1000), std::memory_order_relaxed);
    }

    std::atomic<int> steps_{1};
    std::atomic<int> step_{0};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<int> permille_{0};
    std::atomic<bool> cancelled_{false};
};

// For work run without anyone watching: never cancelled, counts nothing.
inline WorkProgress& NoProgress()
{
    thread_local WorkProgress none;
    return none;
}
