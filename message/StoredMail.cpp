#include "message/StoredMail.h"

#include <algorithm>
#include <vector>

#include "platform/core/LogFile.h"
#include "readers/LinePieces.h"
#include "readers/becky.h"
#include "readers/note.h"

namespace message {
namespace {

constexpr std::size_t kPiece = std::size_t(1) << 20;  // bytes read at a time when streaming
constexpr std::size_t kTailStep = std::size_t(1) << 16;

LinePieces Cutter(bool becky) { return LinePieces(becky ? becky::kLineBuffer : note::kLineBufferSize); }

// A piece boundary at or before the start of the last piece of bytes: just
// after the last line feed that is not the last byte (a line feed ends the
// piece it is in), else the start.
std::size_t LastBoundary(std::string_view bytes)
{
    if (bytes.size() < 2)
        return 0;
    const std::size_t lf = bytes.rfind('\n', bytes.size() - 2);
    return lf == std::string_view::npos ? 0 : lf + 1;
}

// Whether the last piece the cutter saw is the one that ends a mail for the
// reader: for Becky the piece ".\n", or "." where the text ends; for a Notes
// export a piece starting with a form feed, or the end of the text.
// atTextEnd: the file's end or a byte 26 follows the bytes.
bool EndsWithTerminator(const LinePieces& pieces, bool becky, bool atTextEnd)
{
    if (pieces.Fed() == 0 || pieces.Byte26())
        return false;
    if (!pieces.PieceClosed() && !atTextEnd)
        return false;  // the reader's piece would go on past the range
    if (becky) {
        if (pieces.EndsWithLineFeed())
            return pieces.Length() == 2 && pieces.TextLength() == 2 && pieces.First() == '.';
        return pieces.Length() == 1 && pieces.First() == '.';
    }
    return atTextEnd || (pieces.TextLength() > 0 && pieces.First() == '\f');
}

}  // namespace

std::string_view WithoutTerminator(std::string_view bytes, bool becky)
{
    const std::size_t from = LastBoundary(bytes);
    LinePieces pieces = Cutter(becky);
    pieces.Feed(bytes.substr(from));
    // For Becky a "." piece that no line feed closes is a terminator too (the
    // file's last line); a Notes document that the end of the file closed
    // has no terminator to drop.
    if (EndsWithTerminator(pieces, becky, becky))
        return bytes.substr(0, from + static_cast<std::size_t>(pieces.LastPieceStart()));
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

bool StoredMailFile::ReadAt(std::uint64_t offset, char* buf, std::size_t size, std::string& error)
{
    if (!file_.Seek(offset)) {
        error = file_.ErrorText();
        return false;
    }
    std::size_t got = 0;
    while (got < size) {
        const std::ptrdiff_t n = file_.Read(buf + got, size - got);
        if (n < 0) {
            error = file_.ErrorText();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got != size) {
        error.clear();  // the file ended early: it changed
        return false;
    }
    return true;
}

StoredStatus StoredMailFile::Check(std::uint64_t start, std::uint64_t end, std::string& error)
{
    error = error_;
    if (status_ != StoredStatus::Ok)
        return status_;
    if (start > end || end > stamp_.Size)
        return StoredStatus::Changed;
    return StoredStatus::Ok;
}

// A byte 26 after the range ends the text as the end of the file does.
StoredStatus StoredMailFile::AtTextEnd(std::uint64_t end, bool& atEnd, std::string& error)
{
    atEnd = end == stamp_.Size;
    if (atEnd)
        return StoredStatus::Ok;
    char next = 0;
    if (!ReadAt(end, &next, 1, error))
        return error.empty() ? StoredStatus::Changed : StoredStatus::CannotRead;
    atEnd = next == 26;
    return StoredStatus::Ok;
}

StoredMail StoredMailFile::Read(std::uint64_t start, std::uint64_t end, bool becky)
{
    StoredMail out;
    out.status = Check(start, end, out.error);
    if (out.status != StoredStatus::Ok)
        return out;
    const std::uint64_t length = end - start;
    if (length > out.bytes.max_size()) {
        out.status = StoredStatus::CannotRead;
        out.error = "the mail is too large";
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(length));
    bool atTextEnd = false;
    if (!ReadAt(start, out.bytes.data(), out.bytes.size(), out.error)) {
        out.status = out.error.empty() ? StoredStatus::Changed : StoredStatus::CannotRead;
        out.bytes.clear();
        return out;
    }
    out.status = AtTextEnd(end, atTextEnd, out.error);
    if (out.status == StoredStatus::Ok) {
        const std::size_t from = LastBoundary(out.bytes);
        LinePieces pieces = Cutter(becky);
        pieces.Feed(std::string_view(out.bytes).substr(from));
        if (!EndsWithTerminator(pieces, becky, atTextEnd))
            out.status = StoredStatus::Changed;
    }
    if (out.status != StoredStatus::Ok) {
        out.bytes.clear();
        out.bytes.shrink_to_fit();
    }
    return out;
}

StoredStatus StoredMailFile::Stream(std::uint64_t start, std::uint64_t end, bool becky,
                                    const std::function<void(std::string_view)>& sink, std::string& error)
{
    StoredStatus status = Check(start, end, error);
    if (status != StoredStatus::Ok)
        return status;
    bool atTextEnd = false;
    if ((status = AtTextEnd(end, atTextEnd, error)) != StoredStatus::Ok)
        return status;
    auto failed = [&] { return error.empty() ? StoredStatus::Changed : StoredStatus::CannotRead; };
    std::vector<char> buf(static_cast<std::size_t>(std::min<std::uint64_t>(end - start, kPiece)));

    // First the end: back from it to a line feed (a piece boundary), then
    // forward through the reader's cutting, before anything is handed on.
    std::uint64_t from = start;
    for (std::uint64_t stop = end > start + 1 ? end - 1 : start; stop > start;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(stop - start, kTailStep));
        if (!ReadAt(stop - n, buf.data(), n, error))
            return failed();
        const std::string_view part(buf.data(), n);
        const std::size_t lf = part.rfind('\n');
        if (lf != std::string_view::npos) {
            from = stop - n + lf + 1;
            break;
        }
        stop -= n;
    }
    LinePieces tail = Cutter(becky);
    for (std::uint64_t at = from; at < end;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, buf.size()));
        if (!ReadAt(at, buf.data(), n, error))
            return failed();
        tail.Feed(std::string_view(buf.data(), n));
        at += n;
    }
    if (!EndsWithTerminator(tail, becky, atTextEnd))
        return StoredStatus::Changed;

    // Then the whole range, cut again as it goes: a log changed in between
    // is told as changed (after some of it went out).
    LinePieces all = Cutter(becky);
    for (std::uint64_t at = start; at < end;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, buf.size()));
        if (!ReadAt(at, buf.data(), n, error))
            return failed();
        const std::string_view part(buf.data(), n);
        all.Feed(part);
        sink(part);
        at += n;
    }
    if (!EndsWithTerminator(all, becky, atTextEnd))
        return StoredStatus::Changed;
    return StoredStatus::Ok;
}

StoredMail ReadStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start, std::uint64_t end,
                          bool becky)
{
    return StoredMailFile(path, stamp).Read(start, end, becky);
}

StoredStatus StreamStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start,
                              std::uint64_t end, bool becky, const std::function<void(std::string_view)>& sink,
                              std::string& error)
{
    return StoredMailFile(path, stamp).Stream(start, end, becky, sink, error);
}

}  // namespace message
