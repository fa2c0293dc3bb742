// Read + MakeThread of one large log, with the peak memory it took. Runs
// only when TAVIX_LARGE_LOG names the log (bench/large_file.sh makes a 1 GB
// one and sets it); otherwise nothing is registered, so the smoke run and
// the ordinary benchmark runs never see it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "readers/LogType.h"
#include "readers/becky.h"
#include "readers/note.h"

namespace {

// Resident memory of this process in bytes: now, and the peak since the
// last ResetPeak (VmHWM, which writing "5" to clear_refs resets).
std::uint64_t StatusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtoull(line.c_str() + key.size(), nullptr, 10) * 1024;
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LargeLogReadAndThread(benchmark::State& state, const std::string& path)
{
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const int type = serch_log_type(path.c_str());
    double mails = 0, peak = 0, base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        base = static_cast<double>(StatusBytes("VmRSS"));
        ResetPeak();
        state.ResumeTiming();
        {
            std::unique_ptr<mailcut> log;
            if (type == note_log_type)
                log = std::make_unique<note>();
            else
                log = std::make_unique<becky>();
            if (!log->Read(path))
                state.SkipWithError("cannot read the log");
            if (!log->Mails.empty())
                log->MakeThread();
            mails = static_cast<double>(log->Mails.size());
            peak = static_cast<double>(StatusBytes("VmHWM")) - base;
            state.PauseTiming();  // freeing the records is not part of it
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["mails"] = mails;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file_byte"] = peak / fileBytes;
    // What the peak costs beyond one copy of the file, per mail.
    state.counters["extra_bytes_per_mail"] = mails > 0 ? (peak - fileBytes) / mails : 0;
}

const bool registered = [] {
    const char* path = std::getenv("TAVIX_LARGE_LOG");
    if (path != nullptr && *path != '\0')
        benchmark::RegisterBenchmark("BM_LargeLogReadAndThread", BM_LargeLogReadAndThread, std::string(path))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    return true;
}();

}  // namespace
