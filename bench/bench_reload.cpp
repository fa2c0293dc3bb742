// Reload of a log its writer appended to: 10,000 mails appended to a log of
// 1,000,000 (tavix-gen "short" mails, about 540 bytes each, replies to recent
// mails, some dated a little behind), read again with OpenLogs::Reload (only
// the appended bytes read, the new mails threaded with the rest) against a
// full load of the grown log (OpenLogs::Load: reading and threading). Each
// iteration loads the old log afresh (not timed), appends, reloads (timed),
// then loads the grown log in another list (timed apart); the counters give
// both and their ratio. With a search: the log's hits are worked out again
// for one word first searched on the old log. The logs are written once into
// $TMPDIR (default /tmp) and removed at the end. TAVIX_BENCH_SMOKE=1: 10,000
// mails and 100 appended.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <streambuf>
#include <string>

#include "bench/gen/LogGenerator.h"
#include "platform/core/Message.h"
#include "session/OpenLogs.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

// Counts what is written to it.
class CountingBuffer : public std::streambuf {
public:
    std::uint64_t count = 0;

protected:
    int_type overflow(int_type c) override
    {
        ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        count += static_cast<std::uint64_t>(n);
        return n;
    }
};

class AppendedLog {
public:
    static AppendedLog& Get()
    {
        static AppendedLog log;
        return log;
    }
    std::size_t OldMails() const { return oldMails_; }
    std::size_t Added() const { return added_; }
    const std::string& Grown() const { return grown_; }
    std::uint64_t OldBytes() const { return oldBytes_; }
    const std::string& Scratch() const { return scratch_; }

    ~AppendedLog()
    {
        std::error_code ec;
        std::filesystem::remove(grown_, ec);
        std::filesystem::remove(scratch_, ec);
    }

private:
    AppendedLog()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string stem =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/tavix-bench-reload-" + std::to_string(::getpid());
        grown_ = stem + "-grown.log";
        scratch_ = stem + "-reloaded.log";
        oldMails_ = Smoke() ? 10000 : 1000000;
        added_ = Smoke() ? 100 : 10000;
        // The same seed writes the same first mails whatever the count: the
        // old log is the grown one's first oldMails_ mails.
        GenOptions opt;
        opt.shape = GenShape::Short;
        opt.seed = 17;
        opt.mails = oldMails_;
        CountingBuffer counter;
        std::ostream counted(&counter);
        GenerateRealisticBeckyLog(counted, opt);
        oldBytes_ = counter.count;
        opt.mails = oldMails_ + added_;
        if (!WriteBeckyLogFile(grown_, opt))
            std::abort();
    }

    std::size_t oldMails_ = 0, added_ = 0;
    std::uint64_t oldBytes_ = 0;
    std::string grown_, scratch_;
};

// The first bytes of one file into another.
void CopyPart(const std::string& from, const std::string& to, std::uint64_t begin, std::uint64_t end, bool append)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    in.seekg(static_cast<std::streamoff>(begin));
    std::string block(std::size_t(1) << 20, '\0');
    for (std::uint64_t left = end - begin; left > 0;) {
        const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size()));
        in.read(block.data(), n);
        out.write(block.data(), n);
        left -= static_cast<std::uint64_t>(n);
    }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ReloadAgainstFullLoad(benchmark::State& state, bool search)
{
    const AppendedLog& logs = AppendedLog::Get();
    const std::uint64_t grownBytes = std::filesystem::file_size(logs.Grown());
    platform::MessageCapture quiet;
    double reload = 0, full = 0, tailBytes = 0, placed = 0;
    for (auto _ : state) {
        // The old log, loaded (not timed).
        CopyPart(logs.Grown(), logs.Scratch(), 0, logs.OldBytes(), false);
        session::OpenLogs open;
        if (open.Open(logs.Scratch()) != session::OpenResult::Opened || !open.Load(0)) {
            state.SkipWithError("cannot load the old log");
            break;
        }
        if (search) {
            open.Tick(0, true);
            open.Search(std::optional<std::string>("meeting"), SerchNew);
        }
        CopyPart(logs.Grown(), logs.Scratch(), logs.OldBytes(), grownBytes, true);

        const auto start = std::chrono::steady_clock::now();
        const session::ReloadResult result = open.Reload(0);
        const auto reloaded = std::chrono::steady_clock::now();
        if (result.kind != session::ReloadKind::TailRead || result.newMails != logs.Added()) {
            state.SkipWithError("the reload did not read the tail");
            break;
        }
        tailBytes = static_cast<double>(result.tailBytes);
        placed = result.placed ? 1 : 0;

        // A full load of the grown log.
        session::OpenLogs fresh;
        if (fresh.Open(logs.Scratch()) != session::OpenResult::Opened) {
            state.SkipWithError("cannot open the grown log");
            break;
        }
        const auto loadStart = std::chrono::steady_clock::now();
        fresh.Load(0);
        if (search) {
            fresh.Tick(0, true);
            fresh.Search(std::optional<std::string>("meeting"), SerchNew);
        }
        const auto loaded = std::chrono::steady_clock::now();
        reload = Seconds(reloaded - start);
        full = Seconds(loaded - loadStart);
        state.SetIterationTime(reload);
    }
    state.counters["reload_s"] = reload;
    state.counters["full_load_s"] = full;
    state.counters["ratio"] = full > 0 ? reload / full : 0;
    state.counters["tail_bytes"] = tailBytes;
    state.counters["placed"] = placed;
}

void BM_ReloadOfAppendedMails(benchmark::State& state) { ReloadAgainstFullLoad(state, false); }
void BM_ReloadOfAppendedMailsWithASearch(benchmark::State& state) { ReloadAgainstFullLoad(state, true); }

}  // namespace

BENCHMARK(BM_ReloadOfAppendedMails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReloadOfAppendedMailsWithASearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
