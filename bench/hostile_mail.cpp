// The message layer on hostile mails of growing size (tests/message/
// HostileMails.cpp makes them): time per mail shown, which grows with the
// size (n log n for the parameters), never with its square. Sizes:
//  - Content-Type parameters: 25,000 / 50,000 / 100,000 (the short way
//    through plain mail checks the names for doubles);
//  - HTML of unclosed <div>s, of stray end tags under 250 open elements, of
//    one tag with many attributes: 1 / 2 / 4 MB (4,000 to 16,000 attributes);
//  - a base64 attachment of 8 / 32 MB shown (its size decoded in pieces).
// TAVIX_BENCH_SMOKE=1 keeps only the smallest of each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "message/HtmlText.h"
#include "message/MimeMail.h"
#include "tests/message/HostileMails.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<long> sizes)
{
    for (long size : sizes) {
        b->Arg(size);
        if (Smoke())
            break;
    }
    b->Unit(benchmark::kMillisecond);
}

void BM_ShowManyParameters(benchmark::State& state)
{
    const std::string mail = hostile::ManyParametersMail(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(message::ReadMimeMail(mail));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mail.size()));
}
BENCHMARK(BM_ShowManyParameters)->Apply([](auto* b) { Sizes(b, {25000, 50000, 100000}); });

void BM_HtmlUnclosedTags(benchmark::State& state)
{
    const std::string html = hostile::UnclosedTagsHtml(static_cast<std::size_t>(state.range(0)) << 20, "end");
    for (auto _ : state)
        benchmark::DoNotOptimize(message::HtmlToText(html));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlUnclosedTags)->Apply([](auto* b) { Sizes(b, {1, 2, 4}); });

void BM_HtmlStrayEndTags(benchmark::State& state)
{
    const std::string html = hostile::StrayEndTagsHtml(static_cast<std::size_t>(state.range(0)) << 20, "end");
    for (auto _ : state)
        benchmark::DoNotOptimize(message::HtmlToText(html));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlStrayEndTags)->Apply([](auto* b) { Sizes(b, {1, 2, 4}); });

void BM_HtmlManyAttributes(benchmark::State& state)
{
    const std::string html = hostile::ManyAttributesHtml(static_cast<std::size_t>(state.range(0)), "end");
    for (auto _ : state)
        benchmark::DoNotOptimize(message::HtmlToText(html));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlManyAttributes)->Apply([](auto* b) { Sizes(b, {4000, 8000, 16000}); });

void BM_ShowLargeAttachment(benchmark::State& state)
{
    const std::string mail = hostile::AttachmentMail(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(message::ReadMimeMail(mail));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mail.size()));
}
BENCHMARK(BM_ShowLargeAttachment)->Apply([](auto* b) { Sizes(b, {8, 32}); });

}  // namespace
