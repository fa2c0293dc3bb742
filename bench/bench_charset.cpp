// The display charset of a 50 MB body (one pass before the text pane shows
// it) and the occurrences of a word in it, in MB/s. The bodies are made
// here, deterministically: ASCII lines (the whole text is scanned), UTF-8
// Japanese lines (the whole text is checked), code page 932 lines (the
// first double-byte character decides) and ISO-2022-JP lines (the first
// escape sequence decides).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/WordMatcher.h"
#include "text/TextCharset.h"

namespace {

constexpr std::size_t kBodyBytes = 50u << 20;

std::string Repeat(const std::string& line)
{
    std::string body;
    body.reserve(kBodyBytes + line.size());
    while (body.size() < kBodyBytes)
        body += line;
    return body;
}

const std::string& Body(int kind)
{
    static const std::vector<std::string> bodies = {
        Repeat("The meeting moved to Tuesday afternoon; room 3 is booked. Please confirm.\n"),
        Repeat("\xe6\x9d\xa5\xe9\x80\xb1\xe3\x81\xae\xe4\xbc\x9a\xe8\xad\xb0\xe5\xae\xa4 room 3 "
               "\xe3\x82\x92\xe4\xba\x88\xe7\xb4\x84\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\n"),
        Repeat("\x97\x88\x8f\x54\x82\xcc\x89\xef\x8b\x63\x8e\xba room 3 \x82\xf0\x97\x5c\x96\xf1\x82\xb5\x82\xdc\x82"
               "\xb5\x82\xbd\n"),
        Repeat("\x1b$BMh=5$N2q5D<<\x1b(B room 3 \x1b$B$rM=Ls$7$^$7$?\x1b(B\n"),
    };
    return bodies[static_cast<std::size_t>(kind)];
}

void BM_ClassifyBody(benchmark::State& state)
{
    const std::string& body = Body(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(mailtext::ClassifyText(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ClassifyBody)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Every occurrence of "room" in the code page 932 body (one per line).
void BM_OccurrencesInBody(benchmark::State& state)
{
    const std::string& body = Body(2);
    std::string word = "ROOM";
    WordMatcher m;
    m.SetWord(word.data());
    std::size_t found = 0;
    for (auto _ : state) {
        found = m.Occurrences(body).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_OccurrencesInBody)->Unit(benchmark::kMillisecond);

// The occurrences in one screen of lines (about 4 KB) in the middle.
void BM_OccurrencesOnScreen(benchmark::State& state)
{
    const std::string& body = Body(2);
    std::string word = "room";
    WordMatcher m;
    m.SetWord(word.data());
    const std::size_t begin = body.size() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Occurrences(body, begin, begin + 4096));
}
BENCHMARK(BM_OccurrencesOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
