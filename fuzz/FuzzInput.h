#pragma once
// Hands a fuzzer's bytes to code that reads files by path: the bytes go into
// an anonymous in-memory file, reachable as /proc/self/fd/N, which is a
// regular file to open(2) and fstat(2).
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size);
    ~FuzzInput();
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// Silences the model's message box for the run of a harness.
void QuietMessages();
