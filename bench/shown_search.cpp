// The search by what the viewer shows on a realistic generated log: loading
// (read + thread) beside building the store of compared text on one and on
// two threads, and a word searched in the store once it is built. The store's
// size and the compared text's size are reported as counters.
//
// The log has 200,000 realistic mails (about 290 MB; TAVIX_BENCH_SMOKE=1:
// 2,000), written to the temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "LogGenerator.h"
#include "readers/becky.h"
#include "search/ShownStore.h"
#include "search/ShownText.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

struct RealLog {
    std::string path;
    std::unique_ptr<becky> log;
    RealLog()
    {
        GenOptions opt;
        opt.mails = Smoke() ? 2000 : 200000;
        opt.seed = 1;
        opt.shape = GenShape::Realistic;
        path = (std::filesystem::temp_directory_path() / ("tavix_bench_shown_" + std::to_string(::getpid()) + ".log"))
                   .string();
        log = std::make_unique<becky>();
        if (!WriteBeckyLogFile(path, opt) || !log->Read(path))
            std::abort();
        log->MakeThread();
    }
    ~RealLog() { std::filesystem::remove(path); }
};

RealLog& Shared()
{
    static RealLog log;
    return log;
}

const search::ShownStore& SharedStore()
{
    static std::shared_ptr<const search::ShownStore> store =
        search::ShownStore::Build(Shared().path, *Shared().log, true);
    return *store;
}

void BM_ShownLoad(benchmark::State& state)
{
    const std::string& path = Shared().path;
    for (auto _ : state) {
        becky log;
        if (!log.Read(path))
            state.SkipWithError("read failed");
        log.MakeThread();
        benchmark::DoNotOptimize(log.Mails.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_ShownStoreBuild(benchmark::State& state)
{
    const RealLog& real = Shared();
    std::size_t bytes = 0, text = 0;
    for (auto _ : state) {
        const auto store =
            search::ShownStore::Build(real.path, *real.log, true, NoProgress(), static_cast<unsigned>(state.range(0)));
        bytes = store->Bytes();
        text = store->TextBytes();
    }
    state.counters["store_MB"] = static_cast<double>(bytes) / 1048576.0;
    state.counters["text_MB"] = static_cast<double>(text) / 1048576.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(real.log->Mails.size()));
}

void BM_ShownWord(benchmark::State& state, const std::string& word)
{
    const search::ShownStore& store = SharedStore();
    const std::string form = search::ShownForm(word);
    std::size_t hits = 0;
    for (auto _ : state)
        hits = store.Hits(form, SearchMode::New, {}).size();
    state.counters["hit_threads"] = static_cast<double>(hits);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(store.TextBytes()));
}

}  // namespace

BENCHMARK(BM_ShownLoad)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ShownStoreBuild)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ShownWord, ascii, std::string("Meeting"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShownWord, japanese, std::string("議事録"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShownWord, absent, std::string("存在しない語"))->Unit(benchmark::kMillisecond);
