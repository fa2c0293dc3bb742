#pragma once
// Small helpers for reader tests: byte strings written to temp files, and a
// recorder for the messages the readers show.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Message.h"

// A temp file holding the given bytes, removed when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
    {
        static int counter = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("tavix_rd_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                    .string();
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A reader that lives for the whole test run, for helpers that hand out
// copies of its records: the records' texts live in the reader's arena.
template <typename Reader>
Reader& KeptReader()
{
    static std::vector<std::unique_ptr<Reader>> readers;
    readers.push_back(std::make_unique<Reader>());
    return *readers.back();
}

// Records every message shown while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = platform::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageRecorder() { platform::SetMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> messages;

private:
    platform::MessageHandler previous_;
};

// LF line ends turned into CR LF.
inline std::string ToCrLf(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Number of open file descriptors of this process.
inline std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}
