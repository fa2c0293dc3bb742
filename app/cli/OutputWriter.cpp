/*
 * Collects command output in one string and writes it to standard output with fwrite once it
 * reaches 1 MiB, when Flush is called, and on destruction. After a write or flush fails, the
 * failure is remembered: later buffered bytes are cleared without being written, and Flush returns
 * false from then on.
 */
#include "app/cli/OutputWriter.h"

#include <cstdio>

namespace cli {
namespace {
constexpr std::size_t kFlushAt = std::size_t(1) << 20;
}

// The room above the threshold lets the append that crosses it usually land without regrowing the
// buffer.
OutputWriter::OutputWriter() { buffer_.reserve(kFlushAt + 4096); }

OutputWriter::~OutputWriter() { Flush(); }

void OutputWriter::Append(std::string_view bytes)
{
    buffer_.append(bytes);
    FlushIfFull();
}

void OutputWriter::TreeLine(const MailLoginfo& mail)
{
    if (mail.Depth > 0)
        buffer_.append(static_cast<std::size_t>(mail.Depth), '\t');
    if (mail.Subject.empty())
        buffer_.append("non-title");
    else
        buffer_.append(mail.Subject);
    buffer_.push_back('\n');
    FlushIfFull();
}

void OutputWriter::Escaped(std::string_view bytes)
{
    AppendEscaped(buffer_, bytes);
    FlushIfFull();
}

void OutputWriter::AppendEscaped(std::string& out, std::string_view bytes)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* escape;
        switch (bytes[i]) {
        case '\\': escape = "\\\\"; break;
        case '\t': escape = "\\t"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        default: continue;
        }
        // Plain bytes are copied in runs: "a\tb" appends "a", then the two bytes backslash and t,
        // then "b" after the loop.
        out.append(bytes.substr(runStart, i - runStart));
        out.append(escape, 2);
        runStart = i + 1;
    }
    out.append(bytes.substr(runStart));
}

void OutputWriter::FlushIfFull()
{
    if (buffer_.size() >= kFlushAt)
        Flush();
}

bool OutputWriter::Flush()
{
    if (!buffer_.empty() && !failed_) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size())
            failed_ = true;
    }
    buffer_.clear();
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        failed_ = true;
    return !failed_;
}

}  // namespace cli
