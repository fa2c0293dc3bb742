#include "readers/TextLineReader.h"

#include <algorithm>
#include <cstring>

TextLineReader::TextLineReader(std::size_t blockSize)
    : block_(new char[std::max<std::size_t>(blockSize, 64)]),
      blockSize_(std::max<std::size_t>(blockSize, 64))
{
}

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const char* path)
{
    Close();
    if (!file_.Open(path))
        return false;
    pos_ = end_ = 0;
    eof_ = false;
    return true;
}

void TextLineReader::Close()
{
    file_.Close();
    pos_ = end_ = 0;
    eof_ = true;
}

bool TextLineReader::Fill()
{
    pos_ = end_ = 0;
    if (eof_ || !file_.IsOpen())
        return false;
    const std::ptrdiff_t n = file_.Read(block_.get(), blockSize_);
    if (n <= 0) {
        // End of file, or a read error (a vanished network share, a bad
        // sector): either way nothing more can be had from this file.
        eof_ = true;
        return false;
    }
    end_ = static_cast<std::size_t>(n);
    // Nothing after a Ctrl-Z byte is ever read: cut the block there.
    if (const void* z = std::memchr(block_.get(), 26, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(z) - block_.get());
        eof_ = true;
    }
    nextCr_ = FindCr(0);
    return end_ > 0;
}

std::size_t TextLineReader::FindCr(std::size_t from) const
{
    const void* cr = std::memchr(block_.get() + from, '\r', end_ - from);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - block_.get()) : end_;
}

bool TextLineReader::ReadLine(char* buf, std::size_t bufSize, std::size_t& len)
{
    len = 0;
    if (bufSize < 2) {
        if (bufSize == 1)
            buf[0] = '\0';
        return false;
    }
    const std::size_t room = bufSize - 1;
    while (len < room) {
        if (pos_ == end_ && !Fill())
            break;
        const char* p = block_.get() + pos_;
        const std::size_t avail = end_ - pos_;
        // Bytes we may consume: CRs do not count against the room, so a span
        // with CRs in it may take fewer bytes than `room - len`; the loop then
        // simply comes round again.
        std::size_t span = std::min(avail, room - len);
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', span));
        if (lf)
            span = static_cast<std::size_t>(lf - p) + 1;
        const bool stop = lf != nullptr;
        if (nextCr_ >= pos_ + span) {
            std::memcpy(buf + len, p, span);
            len += span;
        } else {
            // Copy around every CR of the span; nextCr_ is the first of them.
            std::size_t q = pos_;
            const std::size_t e = pos_ + span;
            while (q < e) {
                const std::size_t segEnd = std::min(nextCr_, e);
                std::memcpy(buf + len, block_.get() + q, segEnd - q);
                len += segEnd - q;
                if (segEnd == e)
                    break;
                q = segEnd + 1;
                nextCr_ = FindCr(q);
            }
        }
        pos_ += span;
        if (stop)
            break;
    }
    buf[len] = '\0';
    return len > 0;
}
