// The ini file on arbitrary bytes: reading must cope with anything, and a
// write must change only what it writes.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/LogChecks.h"
#include "platform/core/IniFile.h"

namespace {

// A folder in memory when there is one: every write flushes the file to
// disk, which on a real disk would cost more than the rest of the run.
std::string ScratchPath()
{
    struct stat st;
    const std::string dir = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    return dir + "/tavix-fuzz-ini-" + std::to_string(::getpid()) + ".ini";
}

// The name as the file compares it: blanks around it do not count, nor
// the case of the ASCII letters.
bool SameName(const std::string& a, const char* b)
{
    const auto from = a.find_first_not_of(" \t");
    if (from == std::string::npos)
        return *b == '\0';
    const auto to = a.find_last_not_of(" \t");
    const std::string t = a.substr(from, to - from + 1);
    return t.size() == std::strlen(b) && ::strncasecmp(t.c_str(), b, t.size()) == 0;
}

std::string Slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The writes rename a temporary file over the ini file, so this harness
    // needs a real folder rather than an in-memory file.
    static const std::string path = ScratchPath();
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::IniFile ini(path);

    // Pick a section and key from the input itself, so the fuzzer can steer
    // reads and writes into sections that exist.
    std::string section = "WindowSate", key = "TavixTop";
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto open = text.find('['); open != std::string::npos) {
        const auto close = text.find(']', open);
        if (close != std::string::npos && close - open < 40)
            section = text.substr(open + 1, close - open - 1);
    }
    if (const auto eq = text.find('='); eq != std::string::npos && eq > 0) {
        const auto start = text.rfind('\n', eq - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        if (eq - from < 40)
            key = text.substr(from, eq - from);
    }

    // Every key the section lists reads back with the value listed for it
    // (the first copy of a key counts in both).
    const auto values = ini.ReadSectionValues(section);
    FuzzCheck(ini.ReadSection(section).size() == values.size());
    for (std::size_t i = 0; i < values.size() && i < 16; ++i) {
        FuzzCheck(ini.ValueExists(section, values[i].first));
        FuzzCheck(ini.ReadString(section, values[i].first, "\x01missing") == values[i].second);
    }
    (void)ini.ReadString(section, key, "NotFound");
    (void)ini.ReadInteger(section, key, 10);

    // Writing one key and reading it back gives it; other sections keep
    // their values.
    const bool plainNames = section.find_first_of("[]\r\n=") == std::string::npos &&
                            key.find_first_of("[]\r\n=;") == std::string::npos &&
                            !key.empty() && key.find_first_not_of(" \t") != std::string::npos &&
                            section.find('\0') == std::string::npos && key.find('\0') == std::string::npos;
    if (plainNames) {
        const auto other = ini.ReadSectionValues("FileNames");
        try {
            ini.WriteInteger(section, key, 42);
            FuzzCheck(ini.ReadInteger(section, key, 0) == 42);
            if (!SameName(section, "FileNames"))
                FuzzCheck(ini.ReadSectionValues("FileNames") == other);
        } catch (const platform::IniWriteError&) {
            // A write may fail (no space); the old file must then be intact.
            FuzzCheck(Slurp(path) == text);
        }
    }
    std::remove(path.c_str());
    return 0;
}
