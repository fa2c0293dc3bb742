#include "message/StoredMail.h"

#include "platform/core/LogFile.h"

namespace message {
namespace {

// The start of the last line of bytes (which ends with its line feed, or
// not at the end of the file).
std::size_t LastLineStart(std::string_view bytes)
{
    std::string_view body = bytes;
    if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    const std::size_t lf = body.rfind('\n');
    return lf == std::string_view::npos ? 0 : lf + 1;
}

bool EndsAtTerminator(std::string_view bytes, bool becky, bool atFileEnd)
{
    if (bytes.empty())
        return false;
    const std::string_view last = bytes.substr(LastLineStart(bytes));
    if (becky) {
        // "." and its line end; CRs count for nothing, as for the reader.
        std::size_t dots = 0, other = 0;
        for (char c : last) {
            if (c == '.')
                ++dots;
            else if (c != '\r' && c != '\n')
                ++other;
        }
        return dots == 1 && other == 0;
    }
    // A Notes document the end of the text closed: the end of the file, or
    // a byte 26 (the reader reads nothing after one).
    const std::size_t first = last.find_first_not_of('\r');
    return atFileEnd || bytes.back() == '\x1a' || (first != std::string_view::npos && last[first] == '\f');
}

}  // namespace

std::string_view WithoutTerminator(std::string_view bytes, bool becky)
{
    if (EndsAtTerminator(bytes, becky, false))
        return bytes.substr(0, LastLineStart(bytes));
    return bytes;
}

StoredMailFile::StoredMailFile(const std::string& path, const LogStamp& stamp) : stamp_(stamp)
{
    if (!file_.Open(path.c_str())) {
        status_ = StoredStatus::CannotRead;
        error_ = file_.ErrorText();
    } else if (file_.Size() != stamp.Size || file_.ModifiedTime() != stamp.Modified) {
        status_ = StoredStatus::Changed;
    }
}

StoredMail StoredMailFile::Read(std::uint64_t start, std::uint64_t end, bool becky)
{
    StoredMail out;
    if (status_ != StoredStatus::Ok) {
        out.status = status_;
        out.error = error_;
        return out;
    }
    if (start > end || end > stamp_.Size) {
        out.status = StoredStatus::Changed;
        return out;
    }
    const std::uint64_t length = end - start;
    if (length > out.bytes.max_size()) {
        out.status = StoredStatus::CannotRead;
        out.error = "the mail is too large";
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(length));
    if (!file_.Seek(start)) {
        out.status = StoredStatus::CannotRead;
        out.error = file_.ErrorText();
        out.bytes.clear();
        return out;
    }
    std::size_t got = 0;
    while (got < out.bytes.size()) {
        const std::ptrdiff_t n = file_.Read(out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0) {
            out.status = StoredStatus::CannotRead;
            out.error = file_.ErrorText();
            out.bytes.clear();
            return out;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got != out.bytes.size() || !EndsAtTerminator(out.bytes, becky, end == stamp_.Size)) {
        out.status = StoredStatus::Changed;
        out.bytes.clear();
    }
    return out;
}

StoredMail ReadStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start, std::uint64_t end,
                          bool becky)
{
    return StoredMailFile(path, stamp).Read(start, end, becky);
}

}  // namespace message
