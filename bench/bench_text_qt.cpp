// The mail-text module beside the Qt decoders of the tree and the text
// pane it replaces (platform/qt/MailTextDecoder): a screen of body lines,
// with and without the byte map, and the tree's subject and sender cells.
#include <benchmark/benchmark.h>

#include <QString>

#include "TextBodies.h"
#include "platform/qt/MailTextDecoder.h"
#include "text/HeaderText.h"
#include "text/LineText.h"

namespace {

// A screen is 50 body lines. Each iteration decodes all of them, and items processed counts lines,
// so the rate reads as lines per second.
constexpr std::size_t kScreen = 50;

void BM_Lines_Qt(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const auto lines = text_bench::Lines(kind, kScreen);
    // The kind is mapped to the integer given to the charset enum: UTF-8 gives 1, JIS gives 2, and
    // both ASCII and code page 932 give 0. For example, kind 2 (code page 932) passes 0.
    const auto cs = static_cast<platform::TextCharset>(kind == text_bench::kUtf8 ? 1 : kind == text_bench::kJis ? 2 : 0);
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(platform::DecodeText(line, cs));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kScreen));
}
BENCHMARK(BM_Lines_Qt)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3);

void BM_Lines_Text(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const auto lines = text_bench::Lines(kind, kScreen);
    // This is the same mapping as in BM_Lines_Qt, applied to mailtext::TextCharset, so both sides
    // decode each kind with the same setting.
    const auto cs = static_cast<mailtext::TextCharset>(kind == text_bench::kUtf8 ? 1 : kind == text_bench::kJis ? 2 : 0);
    for (auto _ : state)
        for (const std::string& line : lines) {
            // The line is decoded to UTF-16 first. The QString built from it on the next line is
            // inside the timing, so the figure includes the step to a Qt string.
            const std::u16string u = mailtext::DecodeLine(line, cs);
            benchmark::DoNotOptimize(QString::fromStdU16String(u));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kScreen));
}
BENCHMARK(BM_Lines_Text)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3);

void BM_LinesWithBytes_Qt(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const auto lines = text_bench::Lines(kind, kScreen);
    const auto cs = static_cast<platform::TextCharset>(kind == text_bench::kUtf8 ? 1 : kind == text_bench::kJis ? 2 : 0);
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(platform::DecodeTextWithBytes(line, cs));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kScreen));
}
BENCHMARK(BM_LinesWithBytes_Qt)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3);

void BM_LinesWithBytes_Text(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const auto lines = text_bench::Lines(kind, kScreen);
    const auto cs = static_cast<mailtext::TextCharset>(kind == text_bench::kUtf8 ? 1 : kind == text_bench::kJis ? 2 : 0);
    for (auto _ : state)
        for (const std::string& line : lines) {
            // DecodeLineWithBytes returns the text together with the byte map. Only the text is
            // turned into a QString, but building the map stays in the timed work.
            mailtext::LineText d = mailtext::DecodeLineWithBytes(line, cs);
            benchmark::DoNotOptimize(QString::fromStdU16String(d.text));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kScreen));
}
BENCHMARK(BM_LinesWithBytes_Text)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3);

// Subjects go through DecodeHeader and senders through DecodeSender in one iteration. The item
// count adds both list sizes, so the rate is tree cells per second.
void BM_TreeCells_Qt(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& s : text_bench::Subjects())
            benchmark::DoNotOptimize(platform::DecodeHeader(s));
        for (const std::string& s : text_bench::Senders())
            benchmark::DoNotOptimize(platform::DecodeSender(s));
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * (text_bench::Subjects().size() + text_bench::Senders().size())));
}
BENCHMARK(BM_TreeCells_Qt);

void BM_TreeCells_Text(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& s : text_bench::Subjects())
            benchmark::DoNotOptimize(QString::fromStdString(mailtext::DecodeUnstructured(s)));
        for (const std::string& s : text_bench::Senders())
            benchmark::DoNotOptimize(QString::fromStdString(mailtext::SenderName(s)));
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * (text_bench::Subjects().size() + text_bench::Senders().size())));
}
BENCHMARK(BM_TreeCells_Text);

}  // namespace
