// Generated Becky logs for the GUI benchmarks, written once into
// $TAVIX_BENCH_DIR (default: the temporary folder) and kept there.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
