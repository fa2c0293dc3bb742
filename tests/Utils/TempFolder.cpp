/*
 * Creates a uniquely named folder under the system temporary directory and removes it recursively
 * on destruction. File turns a name into a core path inside it through test_system's conversions,
 * without creating anything. Put also writes the bytes there. The free helpers read, write and
 * count files by path.
 */
#include "tests/Utils/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "tests/common/TestSystem.h"

namespace testutils {

TempFolder::TempFolder(const std::string& prefix)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false when the candidate already exists, so a clash just draws
    // another number; after 100 failed tries the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / (prefix + "-" + std::to_string(random() % 1000000000000ULL));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::File(const std::string& name) const
{
    return test_system::CorePath(path_ / test_system::FsPath(name));
}

std::string TempFolder::Put(const std::string& name, const std::string& bytes) const
{
    const std::string path = File(name);
    PutFile(path, bytes);
    return path;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(test_system::FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(test_system::FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int CountEntries(const std::filesystem::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

}  // namespace testutils
