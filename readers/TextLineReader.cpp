#include "readers/TextLineReader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Offset of the first CR or LF in the n bytes at p, or n when there is none.
inline std::size_t FindCrOrLf(const char* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n')
            return i;
    }
    return n;
}

}  // namespace

TextLineReader::TextLineReader(std::size_t blockSize)
    : block_(new char[std::max<std::size_t>(blockSize, 64)]),
      blockSize_(std::max<std::size_t>(blockSize, 64))
{
}

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const char* path)
{
    Close();
    failed_ = !file_.Open(path);
    pos_ = end_ = 0;
    eof_ = failed_;
    return !failed_;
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
        // The end of the file, or a read error (a vanished network share, a
        // bad sector): no more lines either way, but an error is told.
        failed_ = n < 0;
        eof_ = true;
        return false;
    }
    end_ = static_cast<std::size_t>(n);
    // Nothing after a Ctrl-Z byte is ever read: cut the block there.
    if (const void* z = std::memchr(block_.get(), 26, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(z) - block_.get());
        eof_ = true;
    }
    return end_ > 0;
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
    bool stop = false;
    while (!stop && len < room) {
        if (pos_ == end_ && !Fill())
            break;
        const char* p = block_.get() + pos_;
        // Bytes we may consume: CRs do not count against the room, so a span
        // with CRs in it may fill less than `room - len`; the loop then
        // simply comes round again.
        const std::size_t span = std::min(end_ - pos_, room - len);
        std::size_t i = 0;
        while (i < span) {
            const std::size_t run = FindCrOrLf(p + i, span - i);
            std::memcpy(buf + len, p + i, run);
            len += run;
            i += run;
            if (i == span)
                break;
            if (p[i++] == '\n') {
                buf[len++] = '\n';
                stop = true;
                break;
            }
            // A CR: dropped.
        }
        pos_ += i;
    }
    buf[len] = '\0';
    return len > 0;
}
