// The mail-text module beside the message layer's decoders it replaces
// (code page 932 by table, the display rule, a labelled body, header
// values), in MB/s or per value. Bodies: bench/TextBodies.h.
#include <benchmark/benchmark.h>

#include "TextBodies.h"
#include "message/Charset.h"
#include "message/Cp932Decoder.h"
#include "message/HeaderText.h"
#include "message/MailAddresses.h"
#include "text/Decode.h"
#include "text/HeaderText.h"
#include "text/Labels.h"

namespace {

using text_bench::Body;

void Bytes(benchmark::State& state, std::size_t size)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

// Both code page 932 benchmarks decode the same body into one output string declared outside the
// loop and cleared each iteration, so the two decoders are timed under the same conditions. The
// rate is the input body's size per second, not the size of the output.
void BM_Cp932_Message(benchmark::State& state)
{
    const std::string& body = Body(text_bench::kCp932);
    std::string out;
    for (auto _ : state) {
        out.clear();
        message::Cp932Decoder::Get().Decode(body, out);
        // Passing the output's data pointer keeps the decode from being optimized away, since its
        // result is otherwise never read.
        benchmark::DoNotOptimize(out.data());
    }
    Bytes(state, body.size());
}
BENCHMARK(BM_Cp932_Message)->Unit(benchmark::kMillisecond);

// This is the counterpart of BM_Cp932_Message, with the same body and the same reuse of the output
// string, timing mailtext::AppendCp932.
void BM_Cp932_Text(benchmark::State& state)
{
    const std::string& body = Body(text_bench::kCp932);
    std::string out;
    for (auto _ : state) {
        out.clear();
        mailtext::AppendCp932(body, out);
        benchmark::DoNotOptimize(out.data());
    }
    Bytes(state, body.size());
}
BENCHMARK(BM_Cp932_Text)->Unit(benchmark::kMillisecond);

void BM_DisplayRule_Message(benchmark::State& state)
{
    // The argument from DenseRange(0, 3) picks the body kind, named in ArgName. For example, 2
    // selects the code page 932 body. Each iteration returns a fresh string, so its allocation is
    // timed too.
    const std::string& body = Body(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(message::DisplayRuleToUtf8(body));
    Bytes(state, body.size());
}
// The four runs share one argument name that spells out what each value selects, so the reports of
// both decoders line up kind for kind.
BENCHMARK(BM_DisplayRule_Message)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_DisplayRule_Text(benchmark::State& state)
{
    const std::string& body = Body(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(mailtext::DisplayToUtf8(body));
    Bytes(state, body.size());
}
BENCHMARK(BM_DisplayRule_Text)->ArgName("ascii0_utf8_1_cp932_2_jis3")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A body under its label, the commonest of Japanese mail.
void BM_Labelled_Message(benchmark::State& state)
{
    // Argument 1 gives the JIS body labelled "iso-2022-jp", and 0 gives the code page 932 body
    // labelled "shift_jis". The decoder therefore chooses its conversion from the label, not from
    // the bytes.
    const bool jis = state.range(0) == 1;
    const std::string& body = Body(jis ? text_bench::kJis : text_bench::kCp932);
    const char* label = jis ? "iso-2022-jp" : "shift_jis";
    for (auto _ : state)
        benchmark::DoNotOptimize(message::ToUtf8(body, label));
    Bytes(state, body.size());
}
BENCHMARK(BM_Labelled_Message)->ArgName("sjis0_jis1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_Labelled_Text(benchmark::State& state)
{
    const bool jis = state.range(0) == 1;
    const std::string& body = Body(jis ? text_bench::kJis : text_bench::kCp932);
    const char* label = jis ? "iso-2022-jp" : "shift_jis";
    for (auto _ : state)
        benchmark::DoNotOptimize(mailtext::ToUtf8(body, label));
    Bytes(state, body.size());
}
BENCHMARK(BM_Labelled_Text)->ArgName("sjis0_jis1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_Subject_Message(benchmark::State& state)
{
    // One iteration decodes every subject once. The rate is counted in values, not bytes, so it
    // reads as header values per second.
    for (auto _ : state)
        for (const std::string& s : text_bench::Subjects())
            benchmark::DoNotOptimize(message::DecodeHeaderText(s));
    // The iteration count times the list size is computed as an unsigned product and cast back to
    // the signed count the library expects.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text_bench::Subjects().size()));
}
BENCHMARK(BM_Subject_Message);

void BM_Subject_Text(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& s : text_bench::Subjects())
            benchmark::DoNotOptimize(mailtext::DecodeUnstructured(s));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text_bench::Subjects().size()));
}
BENCHMARK(BM_Subject_Text);

// The same sender values go through message::ParseAddresses here and through
// mailtext::DecodeAddressList below, so the two per-value rates compare directly.
void BM_Addresses_Message(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& s : text_bench::Senders())
            benchmark::DoNotOptimize(message::ParseAddresses(s));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text_bench::Senders().size()));
}
BENCHMARK(BM_Addresses_Message);

void BM_Addresses_Text(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& s : text_bench::Senders())
            benchmark::DoNotOptimize(mailtext::DecodeAddressList(s));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text_bench::Senders().size()));
}
BENCHMARK(BM_Addresses_Text);

}  // namespace
