// Reading speed of the Becky reader and of the format detection, on logs
// from the generator. The logs are written once into /tmp and removed at the
// end. TAVIX_BENCH_SMOKE=1 uses a log of a few MB instead of one of 200+ MB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/gen/LogGenerator.h"
#include "readers/LogType.h"
#include "readers/TextLineReader.h"
#include "readers/becky.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

class GeneratedLogs {
public:
    static GeneratedLogs& Get()
    {
        static GeneratedLogs logs;
        return logs;
    }
    const std::string& Becky() const { return becky_; }
    const std::string& Plain() const { return plain_; }
    const std::string& Nuls() const { return nuls_; }
    std::uint64_t BeckyBytes() const { return beckyBytes_; }
    std::uint64_t PlainBytes() const { return plainBytes_; }

    ~GeneratedLogs()
    {
        std::error_code ec;
        std::filesystem::remove(becky_, ec);
        std::filesystem::remove(plain_, ec);
        std::filesystem::remove(nuls_, ec);
    }

private:
    GeneratedLogs()
    {
        const std::string stem = "/tmp/tavix-bench-" + std::to_string(::getpid());
        becky_ = stem + "-becky.log";
        plain_ = stem + "-plain.txt";
        nuls_ = stem + "-nuls.bin";
        // About 2.2 KB a mail: 100000 mails give well over 200 MB.
        GenOptions opt;
        opt.mails = Smoke() ? 1500 : 100000;
        opt.seed = 42;
        if (!WriteBeckyLogFile(becky_, opt))
            std::abort();
        beckyBytes_ = std::filesystem::file_size(becky_);

        // A file of neither format, which the detection reads to its end.
        std::ofstream out(plain_, std::ios::binary);
        const std::string line = "The quick brown fox jumps over the lazy dog; no marker here at all.\r\n";
        const std::uint64_t want = Smoke() ? (std::uint64_t(2) << 20) : (std::uint64_t(64) << 20);
        for (std::uint64_t n = 0; n < want; n += line.size())
            out << line;
        out.close();
        plainBytes_ = std::filesystem::file_size(plain_);
        // As large, all NUL bytes: a disk image or a file a crash left empty.
        std::ofstream(nuls_, std::ios::binary).close();
        std::filesystem::resize_file(nuls_, plainBytes_);
    }

    std::string becky_, plain_, nuls_;
    std::uint64_t beckyBytes_ = 0, plainBytes_ = 0;
};

void BM_BeckyRead(benchmark::State& state)
{
    const GeneratedLogs& logs = GeneratedLogs::Get();
    std::size_t mails = 0;
    for (auto _ : state) {
        becky reader;
        if (!reader.Read(logs.Becky()))
            state.SkipWithError("cannot read the generated log");
        mails = reader.Mails.size();
        benchmark::DoNotOptimize(mails);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(logs.BeckyBytes() * state.iterations()));
    state.counters["mails"] = static_cast<double>(mails);
    state.counters["file_MB"] = static_cast<double>(logs.BeckyBytes()) / 1e6;
}
BENCHMARK(BM_BeckyRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text-mode line reader alone, with the Becky reader's line buffer.
void BM_LineReaderPieces(benchmark::State& state)
{
    const GeneratedLogs& logs = GeneratedLogs::Get();
    for (auto _ : state) {
        TextLineReader reader;
        if (!reader.Open(logs.Becky().c_str()))
            state.SkipWithError("cannot open the generated log");
        char buf[4096];
        std::size_t len = 0, lines = 0;
        while (reader.ReadLine(buf, sizeof buf, len))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(logs.BeckyBytes() * state.iterations()));
}
BENCHMARK(BM_LineReaderPieces)->Unit(benchmark::kMillisecond)->UseRealTime();

// Detection of a Becky log stops at its first terminator.
void BM_DetectBecky(benchmark::State& state)
{
    const GeneratedLogs& logs = GeneratedLogs::Get();
    for (auto _ : state) {
        const int type = serch_log_type(logs.Becky().c_str());
        if (type != becky_log_type)
            state.SkipWithError("generated log not recognised");
        benchmark::DoNotOptimize(type);
    }
}
BENCHMARK(BM_DetectBecky)->Unit(benchmark::kMicrosecond);

// Detection of a file of neither format reads all of it.
void BM_DetectNeitherFormat(benchmark::State& state)
{
    const GeneratedLogs& logs = GeneratedLogs::Get();
    for (auto _ : state) {
        const int type = serch_log_type(logs.Plain().c_str());
        if (type != no_log_type)
            state.SkipWithError("plain file recognised");
        benchmark::DoNotOptimize(type);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(logs.PlainBytes() * state.iterations()));
}
BENCHMARK(BM_DetectNeitherFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same size of NUL bytes: one long line without a line end.
void BM_DetectNulFilled(benchmark::State& state)
{
    const GeneratedLogs& logs = GeneratedLogs::Get();
    for (auto _ : state) {
        const int type = serch_log_type(logs.Nuls().c_str());
        if (type != no_log_type)
            state.SkipWithError("NUL file recognised");
        benchmark::DoNotOptimize(type);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(logs.PlainBytes() * state.iterations()));
}
BENCHMARK(BM_DetectNulFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
