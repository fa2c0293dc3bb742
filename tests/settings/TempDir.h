#pragma once
// A fresh folder in the temporary folder for one test, removed with
// everything in it at the end, and small helpers to put bytes into files and
// take them out. Paths are core paths (UTF-8 on Windows).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/common/TestSystem.h"

class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        for (int attempt = 0;; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("tavix-settings-" + std::to_string(test_system::ProcessId()) + "-" +
                     std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                break;
            if (attempt == 100)
                std::abort();
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const
    {
        return test_system::CorePath(path_ / test_system::FsPath(name));
    }

private:
    std::filesystem::path path_;
};

inline void PutFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(test_system::FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string GetFile(const std::string& path)
{
    std::ifstream in(test_system::FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int CountEntries(const std::filesystem::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}
