/*
 * Writes a generated log to a file: WriteFile opens the path in binary, truncating mode with a 1
 * MB stream buffer, runs the generator, closes the stream and reports whether any write or close
 * failed. Binary mode keeps CR LF bytes unchanged.
 */
#include "LogGenerator.h"

#include <fstream>
#include <memory>

namespace {

template <typename Generate>
bool WriteFile(const std::string& path, const GenOptions& opt, Generate generate)
{
    std::ofstream out;
    // A large stream buffer: the logs run to gigabytes.
    constexpr std::size_t kBuffer = std::size_t(1) << 20;
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    out.rdbuf()->pubsetbuf(buffer.get(), kBuffer);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    generate(out, opt);
    out.close();
    return !out.fail();
}

}  // namespace

bool WriteBeckyLogFile(const std::string& path, const GenOptions& opt)
{
    return WriteFile(path, opt, GenerateBeckyLog);
}

bool WriteNotesExportFile(const std::string& path, const GenOptions& opt)
{
    return WriteFile(path, opt, GenerateNotesExport);
}
