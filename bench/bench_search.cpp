// Word search over one threaded log held in memory: each mode in MB/s of
// search text (Body + Subject + From) that the mode has to look at.
//
// The log is a generated Becky log of 100k mails (about 200 MB), read with
// the Becky reader and threaded; TAVIX_BENCH_SMOKE=1 makes it 2000 mails.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "LogGenerator.h"
#include "model/WordMatcher.h"
#include "readers/becky.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

// The log shared by every benchmark of this file, made on first use.
becky& SharedLog()
{
    static std::unique_ptr<becky> log = [] {
        GenOptions opt;
        opt.mails = Smoke() ? 2000 : 100000;
        opt.seed = 7;
        const auto path =
            std::filesystem::temp_directory_path() / ("tavix_bench_search_" + std::to_string(::getpid()) + ".log");
        auto l = std::make_unique<becky>();
        if (!WriteBeckyLogFile(path.string(), opt) || !l->Read(path.string()))
            std::abort();
        std::filesystem::remove(path);
        if (!l->Mails.empty())
            l->MakeThread();
        return l;
    }();
    return *log;
}

std::int64_t TextBytes(const MailLoginfo& m)
{
    return static_cast<std::int64_t>(m.Body.size() + m.Subject.size() + m.From.size());
}

// Bytes of the mails whose thread is (inThreads true) or is not in threads.
std::int64_t BytesOf(const mailcut& log, const std::set<int>& threads, bool inThreads)
{
    std::int64_t n = 0;
    for (const MailLoginfo& m : log.Mails)
        if ((threads.count(m.ThreadNo) != 0) == inThreads)
            n += TextBytes(m);
    return n;
}

int RunSearch(mailcut& log, const std::string& word, int mode)
{
    std::string buffer = word;  // Serch folds its buffer
    return log.Serch(buffer.data(), mode);
}

// Words: none of them occurs in the generated logs except where noted, so
// the whole text is scanned. The Japanese words are code page 932 bytes.
const std::string kAscii = "Tavix";
const std::string kJapanese = "\x8E\x52\x97\x9C\x8C\xA7";  // a place name the generator never writes
const std::string kCommonJapanese = "\x8B\x63\x8E\x96\x98\x5E";  // minutes of a meeting: in many mails
const std::string kSeamWord = "x - y";  // has blanks, so every mail's joins are tried too

void BM_SerchNew(benchmark::State& state, const std::string& word)
{
    becky& log = SharedLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunSearch(log, word, SerchNew));
    state.SetBytesProcessed(state.iterations() * BytesOf(log, {}, false));
    state.counters["hits"] = static_cast<double>(log.Hits.size());
}

// Or starts from the hits of a word found in a few percent of the threads
// (a subject number) and looks at the other threads.
void BM_SerchOr(benchmark::State& state, const std::string& word)
{
    becky& log = SharedLog();
    RunSearch(log, "(No.1", SerchNew);
    const std::set<int> start = log.Hits;
    for (auto _ : state) {
        state.PauseTiming();
        log.Hits = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunSearch(log, word, SerchOr));
    }
    state.SetBytesProcessed(state.iterations() * BytesOf(log, start, false));
    state.counters["hits"] = static_cast<double>(log.Hits.size());
}

// And starts from the hits of the common word (most threads) and looks at
// those threads.
void BM_SerchAnd(benchmark::State& state, const std::string& word)
{
    becky& log = SharedLog();
    RunSearch(log, kCommonJapanese, SerchNew);
    const std::set<int> start = log.Hits;
    for (auto _ : state) {
        state.PauseTiming();
        log.Hits = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunSearch(log, word, SerchAnd));
    }
    state.SetBytesProcessed(state.iterations() * BytesOf(log, start, true));
    state.counters["hits"] = static_cast<double>(log.Hits.size());
}

// Floor for comparison: memchr for a byte that never occurs over the same
// texts, in the same list order. No search can read its input faster.
void BM_MemchrFloor(benchmark::State& state)
{
    becky& log = SharedLog();
    for (auto _ : state) {
        std::size_t found = 0;
        for (const MailLoginfo& m : log.Mails)
            found += std::memchr(m.Body.data(), 0, m.Body.size()) != nullptr ||
                     std::memchr(m.Subject.data(), 0, m.Subject.size()) != nullptr ||
                     std::memchr(m.From.data(), 0, m.From.size()) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * BytesOf(log, {}, false));
}

// One repetitive line of 10 MB ("abab...") and a word that stands almost
// everywhere but for its last byte: ("ab" x n) + "c". The quick filter lets
// every other start through and each comparison fails late; the matcher
// then scans the rest byte by byte. Compare with `grep -c -F -i` on the same
// line.
void BM_LongWordInRepetitiveLine(benchmark::State& state)
{
    static const std::string line = [] {
        std::string l;
        for (int i = 0; i < 5'000'000; ++i)
            l += "ab";
        return l;
    }();
    std::string word;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        word += "ab";
    word += "c";
    WordMatcher matcher;
    matcher.SetWord(word.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.Match(line));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}

BENCHMARK(BM_MemchrFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWordInRepetitiveLine)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchNew, ascii, kAscii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchNew, japanese, kJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchNew, common_japanese, kCommonJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchNew, with_blanks, kSeamWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchOr, ascii, kAscii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchOr, japanese, kJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchAnd, ascii, kAscii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SerchAnd, japanese, kJapanese)->Unit(benchmark::kMillisecond);

}  // namespace
