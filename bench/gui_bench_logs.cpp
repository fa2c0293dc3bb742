// Generated Becky logs for the GUI benchmarks, written once into
// $TAVIX_BENCH_DIR (default: the temporary folder) and kept there.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LogGenerator.h"

std::string GuiBenchLog(std::size_t mails, std::uint64_t seed)
{
    const char* dir = std::getenv("TAVIX_BENCH_DIR");
    const std::filesystem::path folder = dir ? dir : (std::filesystem::temp_directory_path() / "tavix-gui-bench");
    std::filesystem::create_directories(folder);
    const std::filesystem::path path =
        folder / ("becky-" + std::to_string(mails) + (seed == 7 ? "" : "-" + std::to_string(seed)) + ".log");
    if (!std::filesystem::exists(path)) {
        // Short bodies: the windows are measured here, not the reading of
        // large bodies.
        GenOptions opt;
        opt.mails = mails;
        opt.seed = seed;
        opt.meanBodyBytes = 200;
        opt.hugeBodyRate = 0;
        const std::filesystem::path part = path.string() + ".part";
        if (!WriteBeckyLogFile(part.string(), opt))
            std::abort();
        std::filesystem::rename(part, path);
    }
    return path.string();
}

// A Becky log whose mails form one reply chain `depth` deep: mail i answers
// mail i - 1 and is one second younger.
std::string GuiBenchChainLog(std::size_t depth)
{
    const char* dir = std::getenv("TAVIX_BENCH_DIR");
    const std::filesystem::path folder = dir ? dir : (std::filesystem::temp_directory_path() / "tavix-gui-bench");
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / ("chain-" + std::to_string(depth) + ".log");
    if (!std::filesystem::exists(path)) {
        const std::filesystem::path part = path.string() + ".part";
        {
            std::ofstream out(part, std::ios::binary);
            char head[256];
            for (std::size_t i = 0; i < depth; ++i) {
                const std::size_t day = 1 + i / 86400;
                std::snprintf(head, sizeof head,
                              "From: member%zu@example.jp\nSubject: Re: chain %zu\n"
                              "Date: %02zu Jan 2001 %02zu:%02zu:%02zu +0900\nMessage-Id: <c%zu@example.jp>\n",
                              i % 97, i, day, i / 3600 % 24, i / 60 % 60, i % 60, i);
                out << head;
                if (i > 0)
                    out << "In-Reply-To: <c" << i - 1 << "@example.jp>\n";
                out << "\nreply number " << i << "\n.\n";
            }
            if (!out)
                std::abort();
        }
        std::filesystem::rename(part, path);
    }
    return path.string();
}
