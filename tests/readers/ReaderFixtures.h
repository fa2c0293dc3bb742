#pragma once
// Small helpers for reader tests (temporary files and the message recorder
// are in tests/Utils).
#include <memory>
#include <string>
#include <vector>

#include "tests/Utils/MessageRecorder.h"
#include "tests/Utils/TempFile.h"
#include "tests/common/TestSystem.h"

// A reader that lives for the whole test run, for helpers that hand out
// copies of its records: the records' texts live in the reader's arena.
template <typename Reader>
Reader& KeptReader()
{
    static std::vector<std::unique_ptr<Reader>> readers;
    readers.push_back(std::make_unique<Reader>());
    return *readers.back();
}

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

// Number of open file descriptors (handles on Windows) of this process.
inline std::size_t OpenDescriptors()
{
    return test_system::OpenFiles();
}
