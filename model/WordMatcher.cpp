#include "model/WordMatcher.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVIX_X86 1
#endif

namespace {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c; }

inline unsigned char MaskFor(unsigned char folded) { return (folded >= 'a' && folded <= 'z') ? 0x20 : 0; }

// How often a byte turns up in mail text (higher: more often). Only the
// order matters: the filter positions are put on the rarest bytes of the word.
int Commonness(unsigned char c)
{
    static constexpr std::string_view kFrequent = " etaoinsrhldcu\n";  // most frequent first
    if (const auto at = kFrequent.find(static_cast<char>(c)); at != std::string_view::npos)
        return 100 - static_cast<int>(at);
    if (c == 0x81 || c == 0x82 || c == 0x83)  // lead bytes of kana and punctuation
        return 80;
    if (c >= 'a' && c <= 'z')
        return 60;
    if (c >= '0' && c <= '9')
        return 50;
    if (c < 0x80)
        return 40;  // ASCII punctuation, controls
    return 10;      // other Shift-JIS bytes
}

// Whether the folded word w (len bytes) stands at t.
inline bool EqualFolded(const unsigned char* w, std::size_t len, const unsigned char* t)
{
    for (std::size_t k = 0; k < len; ++k)
        if (Fold(t[k]) != w[k])
            return false;
    return true;
}

}  // namespace

void WordMatcher::SetWord(char* word)
{
    std::size_t n = 0;
    for (; word[n] != '\0'; ++n)
        word[n] = static_cast<char>(Fold(static_cast<unsigned char>(word[n])));
    word_ = reinterpret_cast<const unsigned char*>(word);
    len_ = n;
    blanks_.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (word_[i] == ' ')
            blanks_.push_back(i);
    if (n == 0)
        return;
    // The rarest byte first; the second filter position is the rarest of
    // the rest, the farther from the first the better on a tie.
    pos1_ = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (Commonness(word_[i]) < Commonness(word_[pos1_]))
            pos1_ = i;
    pos2_ = pos1_;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == pos1_)
            continue;
        if (pos2_ == pos1_ || Commonness(word_[i]) < Commonness(word_[pos2_]) ||
            (Commonness(word_[i]) == Commonness(word_[pos2_]) &&
             (i > pos1_ ? i - pos1_ : pos1_ - i) > (pos2_ > pos1_ ? pos2_ - pos1_ : pos1_ - pos2_)))
            pos2_ = i;
    }
    mask1_ = MaskFor(word_[pos1_]);
    mask2_ = MaskFor(word_[pos2_]);
}

bool WordMatcher::EqualAt(const unsigned char* t) const { return EqualFolded(word_, len_, t); }

#ifdef TAVIX_X86
namespace {

// Tests 32 start positions at a time: first both filter bytes, then the
// whole word at the few starts where both fit. On a match leaves i at the
// start of the match; else at the first start not yet tested.
__attribute__((target("avx2"))) bool FindAvx2(const unsigned char* t, std::size_t starts, const unsigned char* w,
                                              std::size_t len, std::size_t pos1, std::size_t pos2,
                                              unsigned char m1, unsigned char m2, std::size_t& i)
{
    const unsigned char w1 = w[pos1], w2 = w[pos2];
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(w1));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(w2));
    const __m256i k1 = _mm256_set1_epi8(static_cast<char>(m1));
    const __m256i k2 = _mm256_set1_epi8(static_cast<char>(m2));
    for (; i + 32 <= starts; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + pos1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + pos2));
        const __m256i e = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, k1), v1),
                                           _mm256_cmpeq_epi8(_mm256_or_si256(b, k2), v2));
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(e));
        while (bits != 0) {
            const unsigned j = static_cast<unsigned>(__builtin_ctz(bits));
            if (EqualFolded(w, len, t + i + j)) {
                i += j;
                return true;
            }
            bits &= bits - 1;
        }
    }
    return false;
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace
#endif

std::size_t WordMatcher::Find(const unsigned char* t, std::size_t n) const
{
    if (n < len_)
        return kNone;
    const std::size_t starts = n - len_ + 1;  // every start position 0 .. n-len
    const unsigned char w1 = word_[pos1_], w2 = word_[pos2_];
    std::size_t i = 0;
#ifdef TAVIX_X86
    if (kHasAvx2 && starts >= 32 && FindAvx2(t, starts, word_, len_, pos1_, pos2_, mask1_, mask2_, i))
        return i;
    {
        const __m128i v1 = _mm_set1_epi8(static_cast<char>(w1));
        const __m128i v2 = _mm_set1_epi8(static_cast<char>(w2));
        const __m128i k1 = _mm_set1_epi8(static_cast<char>(mask1_));
        const __m128i k2 = _mm_set1_epi8(static_cast<char>(mask2_));
        for (; i + 16 <= starts; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + pos1_));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + pos2_));
            const __m128i e = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, k1), v1),
                                            _mm_cmpeq_epi8(_mm_or_si128(b, k2), v2));
            unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(e));
            while (bits != 0) {
                const unsigned j = static_cast<unsigned>(__builtin_ctz(bits));
                if (EqualAt(t + i + j))
                    return i + j;
                bits &= bits - 1;
            }
        }
    }
#endif
    for (; i < starts; ++i)
        if ((t[i + pos1_] | mask1_) == w1 && (t[i + pos2_] | mask2_) == w2 && EqualAt(t + i))
            return i;
    return kNone;
}

bool WordMatcher::Match(std::string_view text) const
{
    if (len_ == 0)
        return true;
    return Find(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != kNone;
}

std::optional<WordMatcher::Occurrence> WordMatcher::FindFrom(std::string_view text, std::size_t from) const
{
    if (len_ == 0 || from > text.size() || text.size() - from < len_)
        return std::nullopt;
    const std::size_t at = Find(reinterpret_cast<const unsigned char*>(text.data()) + from, text.size() - from);
    if (at == kNone)
        return std::nullopt;
    return Occurrence{from + at, from + at + len_};
}

std::vector<WordMatcher::Occurrence> WordMatcher::Occurrences(std::string_view text, std::size_t begin,
                                                              std::size_t end) const
{
    std::vector<Occurrence> found;
    end = std::min(end, text.size());
    if (len_ == 0 || begin >= end)
        return found;
    // An occurrence that holds a byte of [begin, end) starts after
    // begin - len and ends before end + len.
    const std::size_t lo = begin >= len_ - 1 ? begin - (len_ - 1) : 0;
    const std::string_view window = text.substr(0, std::min(text.size(), end + len_ - 1));
    for (std::optional<Occurrence> o = FindFrom(window, lo); o; o = FindFrom(window, o->start + 1))
        found.push_back(*o);
    return found;
}

std::vector<WordMatcher::Occurrence> WordMatcher::Occurrences(std::string_view text) const
{
    return Occurrences(text, 0, text.size());
}

// Whether the word stands at start in the joined text a + " " + b + " " + c.
bool WordMatcher::MatchAcross(std::string_view a, std::string_view b, std::string_view c, std::size_t start) const
{
    const std::size_t total = a.size() + 1 + b.size() + 1 + c.size();
    if (start > total || total - start < len_)
        return false;
    const std::size_t seam1 = a.size(), seam2 = a.size() + 1 + b.size();
    for (std::size_t k = 0; k < len_; ++k) {
        const std::size_t at = start + k;
        unsigned char ch;
        if (at < seam1)
            ch = static_cast<unsigned char>(a[at]);
        else if (at == seam1 || at == seam2)
            ch = ' ';
        else if (at < seam2)
            ch = static_cast<unsigned char>(b[at - seam1 - 1]);
        else
            ch = static_cast<unsigned char>(c[at - seam2 - 1]);
        if (Fold(ch) != word_[k])
            return false;
    }
    return true;
}

bool WordMatcher::Match(std::string_view a, std::string_view b, std::string_view c) const
{
    if (len_ == 0)
        return true;
    if (Match(b) || Match(c) || Match(a))
        return true;
    // A match that no single part holds covers a joining blank, and that
    // blank faces one of the word's own blanks.
    const std::size_t seams[2] = {a.size(), a.size() + 1 + b.size()};
    for (const std::size_t seam : seams)
        for (const std::size_t k : blanks_)
            if (seam >= k && MatchAcross(a, b, c, seam - k))
                return true;
    return false;
}
