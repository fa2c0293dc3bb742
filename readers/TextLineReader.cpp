#include "readers/TextLineReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/ThreadIdHash.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 26;

// Offset of the first CR, LF, byte 26 or (with kNul) NUL byte in the n
// bytes at p, or n when there is none. One scan finds them all, so neither
// the end of the text nor a piece's first NUL needs a pass of its own; once
// a piece has had its first NUL, further ones need not stop the scan (a file
// of NUL bytes is then copied in whole runs, not a byte at a time).
template <bool kNul>
inline std::size_t FindStop(const char* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i z = _mm_set1_epi8(kCtrlZ);
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                   _mm_cmpeq_epi8(v, z));
        if constexpr (kNul)
            any = _mm_or_si128(any, _mm_cmpeq_epi8(v, nul));
        const int hits = _mm_movemask_epi8(any);
        if (hits != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n' || p[i] == kCtrlZ || (kNul && p[i] == '\0'))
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
    pos_ = end_ = blockRead_ = 0;
    read_ = 0;
    limit_ = UINT64_MAX;
    eof_ = failed_;
    byte26_ = false;
    byte26At_ = 0;
    taken_ = 0;
    if (progress_ && !failed_)
        progress_->StepTotal(file_.Size());
    return !failed_;
}

bool TextLineReader::Seek(std::uint64_t offset)
{
    if (failed_ || !file_.Seek(offset)) {
        failed_ = true;
        eof_ = true;
        return false;
    }
    pos_ = end_ = blockRead_ = 0;
    read_ = offset;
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
    // At the end the block stays as it is, so Offset() stays where the text
    // ended (at a byte 26, not at the end of the block that held it).
    if (eof_ || !file_.IsOpen() || read_ >= limit_ || (stop_ && stop_->load(std::memory_order_relaxed))) {
        eof_ = true;
        return false;
    }
    pos_ = end_ = blockRead_ = 0;
    const std::ptrdiff_t n =
        file_.Read(block_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(blockSize_, limit_ - read_)));
    if (n <= 0) {
        // The end of the file, or a read error (a vanished network share, a
        // bad sector): no more lines either way, but an error is told.
        failed_ = n < 0;
        eof_ = true;
        return false;
    }
    // A byte 26 (Ctrl-Z) in the block is found by ReadLine's scan.
    end_ = blockRead_ = static_cast<std::size_t>(n);
    read_ += static_cast<std::uint64_t>(n);
    taken_ += static_cast<std::uint64_t>(n);
    if (count_)
        count_->fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    if (progress_)
        progress_->Advance(read_ + (aside_ ? aside_->load(std::memory_order_relaxed) : 0));
    return true;
}

bool TextLineReader::ReadLine(char* buf, std::size_t bufSize, std::size_t& len)
{
    len = 0;
    text_ = 0;
    if (bufSize < 2) {
        if (bufSize == 1)
            buf[0] = '\0';
        return false;
    }
    std::size_t text = std::string::npos;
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
            const std::size_t run = text == std::string::npos ? FindStop<true>(p + i, span - i)
                                                              : FindStop<false>(p + i, span - i);
            std::memcpy(buf + len, p + i, run);
            len += run;
            i += run;
            if (i == span)
                break;
            if (p[i] == kCtrlZ) {
                // Nothing from a Ctrl-Z byte on is ever read: the text ends here.
                end_ = pos_ + i;
                eof_ = true;
                byte26_ = true;
                byte26At_ = read_ - blockRead_ + pos_ + i;
                stop = true;
                break;
            }
            if (p[i] == '\0') {
                // Kept like any byte; only the first one is noted.
                if (text == std::string::npos)
                    text = len;
                buf[len++] = p[i++];
                continue;
            }
            if (p[i++] == '\n') {
                buf[len++] = '\n';
                stop = true;
                break;
            }
            // A CR: dropped.
        }
        pos_ += i;
    }
    text_ = text == std::string::npos ? len : text;
    buf[len] = '\0';
    return len > 0;
}

bool TextLineReader::Checksum(std::uint64_t from, std::uint64_t length, std::uint64_t& sum)
{
    pos_ = end_ = blockRead_ = 0;
    eof_ = true;
    if (!file_.IsOpen() || !file_.Seek(from))
        return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::ptrdiff_t n = file_.Read(bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    read_ = from + length;
    sum = thread_id_hash(bytes);
    return true;
}
