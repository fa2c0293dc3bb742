#include "model/WordMatcher.h"

#include <algorithm>
#include <cstring>

#include "platform/core/ByteRules.h"
#include "platform/core/Cp932Variants.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVIX_X86 1
#endif

namespace {

constexpr unsigned char Fold(unsigned char c) { return platform::FoldAscii(c); }

inline unsigned char MaskFor(unsigned char folded) { return (folded >= 'a' && folded <= 'z') ? 0x20 : 0; }

// The second byte of a code page 932 double-byte character.
constexpr bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

constexpr std::uint16_t Pair(unsigned char lead, unsigned char trail)
{
    return static_cast<std::uint16_t>((lead << 8) | trail);
}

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

// The first k in [from, to) at which the folded word w and the text t
// differ, or to.
inline std::size_t Agree(const unsigned char* w, const unsigned char* t, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; ++k)
        if (Fold(t[k]) != w[k])
            return k;
    return to;
}

// Whether byte p of t starts a character. Read from the front, a lead byte
// takes the byte after it as its trail; every lead byte is a possible trail
// byte, so in a run of lead bytes the characters start at every other byte,
// counted from the byte after the last that is not a lead. headStarts: byte
// 0 starts a character (the start of a field). Only asked of bytes that may
// be trail bytes themselves.
bool StartsCharacter(const unsigned char* t, std::size_t p, bool headStarts, std::uint64_t& work)
{
    std::size_t q = p;
    while (q > 0 && platform::IsSjisLead(t[q - 1]))
        --q;
    work += p - q + 1;
    const bool even = (p - q) % 2 == 0;
    return q == 0 && !headStarts ? !even : even;
}

#ifdef TAVIX_X86
// The first start in [i, starts) where both filter bytes fit, 32 starts at
// a time; i is left at the first start not tested when there is none.
__attribute__((target("avx2"))) bool NextAvx2(const unsigned char* t, std::size_t starts, std::size_t& i,
                                              unsigned char w1, unsigned char w2, std::size_t pos1,
                                              std::size_t pos2, unsigned char m1, unsigned char m2)
{
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(w1));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(w2));
    const __m256i k1 = _mm256_set1_epi8(static_cast<char>(m1));
    const __m256i k2 = _mm256_set1_epi8(static_cast<char>(m2));
    for (; i + 32 <= starts; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + pos1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + pos2));
        const __m256i e = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, k1), v1),
                                           _mm256_cmpeq_epi8(_mm256_or_si256(b, k2), v2));
        const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(e));
        if (bits != 0) {
            i += static_cast<unsigned>(__builtin_ctz(bits));
            return true;
        }
    }
    return false;
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

void WordMatcher::SetWord(char* word)
{
    std::size_t n = 0;
    for (; word[n] != '\0'; ++n)
        word[n] = static_cast<char>(Fold(static_cast<unsigned char>(word[n])));
    word_ = reinterpret_cast<const unsigned char*>(word);
    len_ = n;
    work_ = 0;
    linearReady_ = false;
    blanks_.clear();
    spelt_.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (word_[i] == ' ')
            blanks_.push_back(i);
    // The word's characters, read from its start: the double-byte ones
    // that have other spellings (their folded forms; a trail byte a-z may
    // have been A-Z, and that character's spellings count too).
    std::vector<bool> exact(n, true);
    for (std::size_t i = 0; i < n;) {
        if (!platform::IsSjisLead(word_[i]) || i + 1 == n || !IsTrail(word_[i + 1])) {
            ++i;
            continue;
        }
        const std::uint16_t own = Pair(word_[i], word_[i + 1]);
        std::vector<std::uint16_t> spellings;
        auto add = [&spellings](std::uint16_t code) {
            for (const std::uint16_t s : platform::Cp932Spellings(code)) {
                const std::uint16_t folded = Pair(static_cast<unsigned char>(s >> 8), Fold(s & 0xFF));
                if (std::find(spellings.begin(), spellings.end(), folded) == spellings.end())
                    spellings.push_back(folded);
            }
        };
        add(own);
        if (word_[i + 1] >= 'a' && word_[i + 1] <= 'z')
            add(static_cast<std::uint16_t>(own - 0x20));
        if (spellings.size() > 1) {
            std::sort(spellings.begin(), spellings.end());
            spelt_.push_back({i, own, std::move(spellings)});
            exact[i] = exact[i + 1] = false;
        }
        i += 2;
    }
    // The rarest exact byte first; the second filter position is the
    // rarest of the rest, the farther from the first the better on a tie.
    filtered_ = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (exact[i] && (!filtered_ || Commonness(word_[i]) < Commonness(word_[pos1_])))
            pos1_ = i;
        filtered_ = filtered_ || exact[i];
    }
    if (!filtered_)
        return;
    pos2_ = pos1_;
    auto distance = [this](std::size_t i) { return i > pos1_ ? i - pos1_ : pos1_ - i; };
    for (std::size_t i = 0; i < n; ++i) {
        if (i == pos1_ || !exact[i])
            continue;
        if (pos2_ == pos1_ || Commonness(word_[i]) < Commonness(word_[pos2_]) ||
            (Commonness(word_[i]) == Commonness(word_[pos2_]) && distance(i) > distance(pos2_)))
            pos2_ = i;
    }
    mask1_ = MaskFor(word_[pos1_]);
    mask2_ = MaskFor(word_[pos2_]);
}

std::size_t WordMatcher::NextCandidate(const unsigned char* t, std::size_t starts, std::size_t i) const
{
    const unsigned char w1 = word_[pos1_], w2 = word_[pos2_];
#ifdef TAVIX_X86
    if (kHasAvx2 && NextAvx2(t, starts, i, w1, w2, pos1_, pos2_, mask1_, mask2_))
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
            const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(e));
            if (bits != 0)
                return i + static_cast<unsigned>(__builtin_ctz(bits));
        }
    }
#endif
    for (; i < starts; ++i)
        if ((t[i + pos1_] | mask1_) == w1 && (t[i + pos2_] | mask2_) == w2)
            return i;
    return starts;
}

bool WordMatcher::EqualAt(const Text& text, std::size_t start, std::uint64_t& work) const
{
    const unsigned char* t = text.bytes + start;
    std::size_t k = 0;
    for (const Spelt& s : spelt_) {
        const std::size_t upTo = Agree(word_, t, k, s.at);
        work += upTo - k + 1;
        if (upTo != s.at)
            return false;
        const std::uint16_t pair = Pair(Fold(t[s.at]), Fold(t[s.at + 1]));
        // Another spelling counts where it is a whole character.
        if (pair != s.own && (!std::binary_search(s.spellings.begin(), s.spellings.end(), pair) ||
                              !StartsCharacter(text.bytes, start + s.at, text.headStarts, work)))
            return false;
        k = s.at + 2;
    }
    const std::size_t upTo = Agree(word_, t, k, len_);
    work += upTo - k + 1;
    return upTo == len_;
}

void WordMatcher::PrepareLinear() const
{
    if (linearReady_)
        return;
    linearReady_ = true;
    if (spelt_.empty()) {
        fail_.assign(len_, 0);
        for (std::size_t k = 1, q = 0; k < len_; ++k) {
            while (q > 0 && word_[k] != word_[q])
                q = fail_[q - 1];
            if (word_[k] == word_[q])
                ++q;
            fail_[k] = q;
        }
        return;
    }
    const std::size_t w = words_ = (len_ + 63) / 64;
    auto bit = [w](std::vector<std::uint64_t>& masks, std::size_t row, std::size_t offset) {
        masks[row * w + offset / 64] |= std::uint64_t(1) << (offset % 64);
    };
    byteMasks_.assign(256 * w, 0);
    pairMasks_.clear();
    std::fill(std::begin(trailLead_), std::end(trailLead_), false);
    std::vector<bool> exact(len_, true);
    for (const Spelt& s : spelt_) {
        exact[s.at] = exact[s.at + 1] = false;
        for (const std::uint16_t sp : s.spellings) {
            bit(byteMasks_, sp >> 8, s.at);
            trailLead_[sp >> 8] = true;
            auto at = std::find_if(pairMasks_.begin(), pairMasks_.end(),
                                   [sp](const PairMasks& m) { return m.pair == sp; });
            if (at == pairMasks_.end()) {
                pairMasks_.push_back({sp, std::vector<std::uint64_t>(w, 0), std::vector<std::uint64_t>(w, 0)});
                at = std::prev(pairMasks_.end());
            }
            bit(at->any, 0, s.at + 1);
            if (sp == s.own)
                bit(at->own, 0, s.at + 1);
        }
    }
    for (std::size_t o = 0; o < len_; ++o)
        if (exact[o])
            bit(byteMasks_, word_[o], o);
    std::sort(pairMasks_.begin(), pairMasks_.end(),
              [](const PairMasks& a, const PairMasks& b) { return a.pair < b.pair; });
}

// Knuth-Morris-Pratt over the folded bytes: each text byte is taken once,
// and the steps back along the word never outnumber the steps forward.
template <typename Found>
void WordMatcher::ScanKmp(const Text& text, std::size_t from, Found found, std::uint64_t& work) const
{
    PrepareLinear();
    const unsigned char* t = text.bytes;
    std::size_t q = 0;
    for (std::size_t p = from; p < text.n; ++p) {
        const unsigned char c = Fold(t[p]);
        ++work;
        while (q > 0 && word_[q] != c) {
            q = fail_[q - 1];
            ++work;
        }
        if (word_[q] == c)
            ++q;
        if (q == len_) {
            if (!found(p + 1 - len_))
                return;
            q = fail_[len_ - 1];
        }
    }
}

// Shift-And: bit k of the state says that the word's first k + 1 bytes end
// at the current byte. A character of several spellings takes the lead byte
// of any of them, and its trail byte only as the rest of one of them.
template <typename Found>
void WordMatcher::ScanSpelt(const Text& text, std::size_t from, Found found, std::uint64_t& work) const
{
    PrepareLinear();
    const std::size_t w = words_;
    std::vector<std::uint64_t> state(w, 0);
    const unsigned char* t = text.bytes;
    const std::size_t last = (len_ - 1) / 64;
    const std::uint64_t lastBit = std::uint64_t(1) << ((len_ - 1) % 64);
    bool prevStarts = false;  // whether byte p - 1 starts a character
    for (std::size_t p = from; p < text.n; ++p) {
        const unsigned char c = Fold(t[p]);
        const bool starts = p == from ? StartsCharacter(t, p, text.headStarts, work)
                                      : !(prevStarts && platform::IsSjisLead(t[p - 1]) && IsTrail(t[p]));
        const std::uint64_t* masks = &byteMasks_[c * w];
        const std::uint64_t* trails = nullptr;
        if (p > from && trailLead_[Fold(t[p - 1])]) {
            const std::uint16_t pair = Pair(Fold(t[p - 1]), c);
            const auto at = std::lower_bound(pairMasks_.begin(), pairMasks_.end(), pair,
                                             [](const PairMasks& m, std::uint16_t v) { return m.pair < v; });
            if (at != pairMasks_.end() && at->pair == pair)
                trails = prevStarts ? at->any.data() : at->own.data();
        }
        std::uint64_t carry = 1;
        for (std::size_t k = 0; k < w; ++k) {
            const std::uint64_t out = state[k] >> 63;
            state[k] = ((state[k] << 1) | carry) & (trails ? masks[k] | trails[k] : masks[k]);
            carry = out;
        }
        work += w;
        if ((state[last] & lastBit) != 0 && !found(p + 1 - len_))
            return;
        prevStarts = starts;
    }
}

template <typename Found>
void WordMatcher::Scan(const Text& text, std::size_t from, Found found) const
{
    if (len_ == 0 || text.n < len_ || from > text.n - len_)
        return;
    const std::size_t starts = text.n - len_ + 1;  // every start position 0 .. n-len
    std::uint64_t work = 0;
    std::size_t i = from;
    if (filtered_) {
        // The filter and a comparison at each start it lets through, while
        // the comparisons cost no more than a few bytes per byte passed.
        for (;; ++i) {
            i = NextCandidate(text.bytes, starts, i);
            if (i >= starts) {
                work_ += work;
                return;
            }
            if (work > 4 * (i - from) + 2 * len_ + 256)
                break;
            if (EqualAt(text, i, work) && !found(i)) {
                work_ += work;
                return;
            }
        }
    }
    // They keep failing late: the rest of the text byte by byte.
    if (spelt_.empty())
        ScanKmp(text, i, found, work);
    else
        ScanSpelt(text, i, found, work);
    work_ += work;
}

std::size_t WordMatcher::Find(const Text& text, std::size_t from) const
{
    std::size_t at = kNone;
    Scan(text, from, [&at](std::size_t start) {
        at = start;
        return false;
    });
    return at;
}

bool WordMatcher::Match(std::string_view text) const
{
    if (len_ == 0)
        return true;
    return Find({reinterpret_cast<const unsigned char*>(text.data()), text.size()}, 0) != kNone;
}

std::optional<WordMatcher::Occurrence> WordMatcher::FindFrom(std::string_view text, std::size_t from) const
{
    if (len_ == 0 || from > text.size() || text.size() - from < len_)
        return std::nullopt;
    const std::size_t at = Find({reinterpret_cast<const unsigned char*>(text.data()), text.size()}, from);
    if (at == kNone)
        return std::nullopt;
    return Occurrence{at, at + len_};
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
    const std::size_t hi = std::min(text.size(), end + len_ - 1);
    Scan({reinterpret_cast<const unsigned char*>(text.data()), hi}, lo, [&](std::size_t start) {
        found.push_back({start, start + len_});
        return true;
    });
    return found;
}

std::vector<WordMatcher::Occurrence> WordMatcher::Occurrences(std::string_view text) const
{
    return Occurrences(text, 0, text.size());
}

// A word with no more blanks than this is tried at each seam once per blank
// (no more than this many times its length); one with more, over the bytes
// around the seam in one scan.
constexpr std::size_t kFewBlanks = 8;

bool WordMatcher::Match(std::string_view a, std::string_view b, std::string_view c) const
{
    if (len_ == 0)
        return true;
    if (Match(b) || Match(c) || Match(a))
        return true;
    // A match that no single part holds covers a joining blank, and that
    // blank faces one of the word's own blanks: it lies in the bytes of the
    // joined text a + " " + b + " " + c within len - 1 of the blank, which
    // are searched as one text.
    if (blanks_.empty())
        return false;
    const std::size_t total = a.size() + 1 + b.size() + 1 + c.size();
    const std::size_t seam1 = a.size(), seam2 = a.size() + 1 + b.size();
    auto at = [&](std::size_t pos) -> unsigned char {
        if (pos < seam1)
            return static_cast<unsigned char>(a[pos]);
        if (pos == seam1 || pos == seam2)
            return ' ';
        if (pos < seam2)
            return static_cast<unsigned char>(b[pos - seam1 - 1]);
        return static_cast<unsigned char>(c[pos - seam2 - 1]);
    };
    // Whether joined byte pos starts a character: each field is read from
    // its own start, and a blank is a character of its own.
    auto starts = [&](std::size_t pos) {
        std::uint64_t work = 0;
        bool yes = true;
        if (pos < seam1)
            yes = StartsCharacter(reinterpret_cast<const unsigned char*>(a.data()), pos, true, work);
        else if (pos > seam1 && pos < seam2)
            yes = StartsCharacter(reinterpret_cast<const unsigned char*>(b.data()), pos - seam1 - 1, true, work);
        else if (pos > seam2)
            yes = StartsCharacter(reinterpret_cast<const unsigned char*>(c.data()), pos - seam2 - 1, true, work);
        work_ += work;
        return yes;
    };
    if (spelt_.empty() && blanks_.size() <= kFewBlanks) {
        // Few blanks: the word tried where each of them faces a seam.
        for (const std::size_t seam : {seam1, seam2})
            for (const std::size_t k : blanks_)
                if (seam >= k && seam - k + len_ <= total) {
                    std::size_t i = 0;
                    while (i < len_ && Fold(at(seam - k + i)) == word_[i])
                        ++i;
                    work_ += i + 1;
                    if (i == len_)
                        return true;
                }
        return false;
    }
    for (const std::size_t seam : {seam1, seam2}) {
        const std::size_t lo = seam >= len_ - 1 ? seam - (len_ - 1) : 0;
        const std::size_t hi = std::min(total, seam + len_);
        if (hi - lo < len_)
            continue;
        scratch_.resize(hi - lo);
        for (std::size_t pos = lo; pos < hi; ++pos)
            scratch_[pos - lo] = static_cast<char>(at(pos));
        const Text window{reinterpret_cast<const unsigned char*>(scratch_.data()), hi - lo,
                          spelt_.empty() || starts(lo)};
        if (Find(window, 0) != kNone)
            return true;
    }
    return false;
}
