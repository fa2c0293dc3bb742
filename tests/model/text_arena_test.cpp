// The arena that holds a log's mail texts: texts never move and keep their
// bytes while more texts are added, built piece by piece, discarded or
// rewound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/TextArena.h"
#include "platform/core/LargePages.h"

namespace {

// A text of n bytes that differs from every other text of the test.
std::string Pattern(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7919) >> 3);
    return s;
}

struct Kept {
    MailText text;
    std::string bytes;
    const char* at;
};

void ExpectUnchanged(const std::vector<Kept>& kept)
{
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].text.data(), kept[i].at) << i;
        ASSERT_EQ(std::string(kept[i].text), kept[i].bytes) << i;
    }
}

TEST(TextArena, KeptTextsStayWhereTheyAreWithTheirBytes)
{
    TextArena arena;
    std::vector<Kept> kept;
    // Small, middle-sized and block-sized texts, kept and built, mixed:
    // enough of them to fill many blocks.
    // Around MailText::kLongText, a text's length moves in front of its
    // bytes, into a block of its own.
    const std::size_t sizes[] = {1, 17, 3000, 70000, 200000, 5, 4096, 1 << 20,
                                 MailText::kLongText - 1, MailText::kLongText, MailText::kLongText + 1};
    unsigned seed = 0;
    for (int round = 0; round < 40; ++round) {
        for (std::size_t n : sizes) {
            const std::string bytes = Pattern(n, ++seed);
            MailText text;
            if (seed % 2) {
                text = arena.Keep(bytes);
            } else {
                // Built in pieces of varied length, as a body is, line by line.
                for (std::size_t at = 0; at < n;) {
                    const std::size_t piece = std::min<std::size_t>(n - at, 1 + (at * 7 + seed) % 300);
                    arena.Append(std::string_view(bytes).substr(at, piece));
                    at += piece;
                }
                EXPECT_EQ(std::string(arena.Open()), bytes);
                text = arena.Close();
            }
            kept.push_back({text, bytes, text.data()});
        }
        ExpectUnchanged(kept);
    }
    // Nothing but the texts themselves and the tails of the blocks.
    std::size_t total = 0;
    for (const Kept& k : kept)
        total += k.bytes.size();
    EXPECT_LT(arena.BytesReserved(), total + total / 8 + (std::size_t(16) << 20));
}

TEST(TextArena, EmptyTextsAndAnEmptyOpenText)
{
    TextArena arena;
    EXPECT_TRUE(arena.Keep("").empty());
    EXPECT_TRUE(arena.Close().empty());
    arena.Append("");
    EXPECT_TRUE(arena.Close().empty());
    EXPECT_EQ(arena.BytesReserved(), 0u);
}

TEST(TextArena, DiscardAndRewindGiveBackWhatCameAfter)
{
    TextArena arena;
    const MailText first = arena.Keep("first");
    const TextArena::Mark mark = arena.Position();
    const std::size_t reserved = arena.BytesReserved();

    // A discarded open text, even one that grew a block of its own, leaves
    // nothing behind.
    arena.Append(Pattern(300000, 1));
    arena.Discard();
    EXPECT_EQ(arena.BytesReserved(), reserved);

    for (unsigned i = 0; i < 200; ++i)
        arena.Keep(Pattern(50000, i));
    arena.Append("an open text");
    arena.Rewind(mark);
    EXPECT_EQ(arena.BytesReserved(), reserved);
    EXPECT_EQ(first, "first");
    // Texts kept after the rewind land where the freed ones were, and the
    // arena goes on working.
    const MailText again = arena.Keep("second");
    EXPECT_EQ(again.data(), first.data() + first.size());
    arena.Append("built");
    EXPECT_EQ(arena.Close(), "built");
    EXPECT_EQ(first, "first");
}

TEST(MailText, ComparesAndConvertsLikeAStringView)
{
    TextArena arena;
    const MailText text = arena.Keep("abc");
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(text, std::string("abc"));
    EXPECT_LT(text, MailText("abd"));
    const std::string_view view = text;
    EXPECT_EQ(view.data(), text.data());
    EXPECT_EQ(std::string(text), "abc");
    // Not constructible from a std::string, whose bytes go with it.
    static_assert(!std::is_constructible_v<MailText, std::string>);
    static_assert(!std::is_constructible_v<MailText, const std::string&>);
    static_assert(std::is_constructible_v<MailText, const char*>);
}

TEST(MailText, TakesEightBytesAndALongOneComesFromTheArena)
{
    if constexpr (sizeof(void*) == 8) {
        static_assert(sizeof(MailText) == 8);
        // Only an arena's own block has the room before a long text for its
        // length; a long view from elsewhere is refused, not cut short.
        const std::string bytes(MailText::kLongText, 'x');
        EXPECT_THROW(MailText{std::string_view(bytes)}, std::length_error);
        EXPECT_EQ(MailText(std::string_view(bytes).substr(1)).size(), MailText::kLongText - 1);
    }
    TextArena arena;
    const std::string bytes(MailText::kLongText + 5, 'y');
    const MailText kept = arena.Keep(bytes);
    const MailText copy = kept;
    EXPECT_EQ(copy.size(), bytes.size());
    EXPECT_EQ(copy, bytes);
}

}  // namespace

#if defined(__linux__)
// A block given back is kept for the next one of its size (its pages need no
// zeroing by the kernel again), and is as writable as a fresh one.
TEST(LargeBlocks, AGivenBackBlockServesTheNextOfItsSize)
{
    const std::size_t size = std::size_t(8) << 20;
    void* first = platform::AllocateLargeBlock(size);
    std::memset(first, 1, size);
    platform::FreeLargeBlock(first, size);
    void* again = platform::AllocateLargeBlock(size);
    EXPECT_EQ(again, first);
    std::memset(again, 2, size);
    EXPECT_EQ(static_cast<unsigned char*>(again)[size - 1], 2);
    void* other = platform::AllocateLargeBlock(size);
    EXPECT_NE(other, again);
    platform::FreeLargeBlock(other, size);
    platform::FreeLargeBlock(again, size);
}
#endif
