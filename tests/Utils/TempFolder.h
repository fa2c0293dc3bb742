#pragma once
// A fresh folder under the temporary directory for one test, removed with
// everything in it when the object goes, and the files written into it.
// Paths are core paths (UTF-8 on Windows, the bytes elsewhere).
#include <filesystem>
#include <string>

namespace testutils {

class TempFolder {
public:
    // prefix names the folder, so a left-over one tells which test made it.
    explicit TempFolder(const std::string& prefix = "tavix-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Path of a file of the folder (not created).
    std::string File(const std::string& name) const;
    // Writes bytes into a file of the folder and returns its path.
    std::string Put(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file ("" when it cannot be read).
std::string FileBytes(const std::string& path);

// Writes bytes into a file, replacing what it held.
void PutFile(const std::string& path, const std::string& bytes);

// The number of entries of a folder.
int CountEntries(const std::filesystem::path& folder);

}  // namespace testutils
