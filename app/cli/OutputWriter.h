#pragma once
// Buffered standard output for the bulk results of tavix-cli: tree text
// lines and escaped mail lines.
#include <string>
#include <string_view>

#include "model/MailLoginfo.h"

namespace cli {

class OutputWriter {
public:
    OutputWriter();
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    void Append(std::string_view bytes);
    void Append(char byte) { buffer_.push_back(byte); }

    // The tree text line of a mail: one TAB per Depth, the Subject bytes or
    // "non-title" when it is empty, LF.
    void TreeLine(const MailLoginfo& mail);

    // bytes with every 0x5C written as two 0x5C, TAB as "\t", LF as "\n"
    // and CR as "\r"; every other byte as it is (so a 0x5C that is the
    // second byte of a Shift-JIS character is doubled as well).
    void Escaped(std::string_view bytes);
    // The same escaping, appended to out.
    static void AppendEscaped(std::string& out, std::string_view bytes);

    // Writes out what is buffered; false when standard output failed.
    bool Flush();

private:
    void FlushIfFull();

    std::string buffer_;
    bool failed_ = false;
};

}  // namespace cli
