// LinePieces cuts bytes exactly as TextLineReader does: on random texts of
// CRs, line feeds, NULs, form feeds, dots and long lines, fed in random parts,
// every piece the reader returns ends where the cutting says, with the same
// length, first byte, text length and line feed, and a cutting started at
// any piece boundary gives the same pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "readers/LinePieces.h"
#include "readers/TextLineReader.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/common/TestSystem.h"

namespace {

struct Piece {
    std::uint64_t end;  // the reader's Offset() after it
    std::size_t length, textLength;
    char first;
    bool lineFeed;
};

std::string RandomText(std::mt19937& rng, std::size_t bufSize, bool byte26)
{
    std::string text;
    const int parts = std::uniform_int_distribution<int>(1, 60)(rng);
    for (int p = 0; p < parts; ++p) {
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:  // a long run, around multiples of the buffer
            text.append(std::uniform_int_distribution<std::size_t>(0, 3 * bufSize)(rng), 'x');
            break;
        case 1:
            text.append(bufSize - 1 - std::uniform_int_distribution<std::size_t>(0, 2)(rng) % (bufSize - 1), 'y');
            break;
        case 2: text += '\r'; break;
        case 3: text += "\r\n"; break;
        case 4: text += '\n'; break;
        case 5: text += ".\n"; break;
        case 6: text += '.'; break;
        case 7: text += std::string(1, '\0'); break;
        case 8: text += '\f'; break;
        default: text.append(std::uniform_int_distribution<int>(1, 5)(rng), 'a'); break;
        }
    }
    if (byte26)
        text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng), 1, '\x1a');
    return text;
}

// The pieces, and where the reader's offset stands once it has no more.
std::vector<Piece> ReaderPieces(const std::string& path, std::size_t bufSize, std::size_t block,
                                std::uint64_t& endOffset)
{
    TextLineReader reader(block);
    EXPECT_TRUE(reader.Open(path.c_str()));
    std::vector<char> buf(bufSize);
    std::size_t len = 0;
    std::vector<Piece> out;
    while (reader.ReadLine(buf.data(), buf.size(), len))
        out.push_back({reader.Offset(), len, reader.TextLength(), buf[0], buf[len - 1] == '\n'});
    endOffset = reader.Offset();
    EXPECT_FALSE(reader.ReadLine(buf.data(), buf.size(), len));
    EXPECT_EQ(reader.Offset(), endOffset) << "asked again, still at the end";
    return out;
}

TEST(LinePieces, CutsAsTheReaderOnRandomTexts)
{
    std::mt19937 rng(29);
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavix_pieces_" + std::to_string(test_system::ProcessId()) + ".txt");
    const std::string file = test_system::CorePath(path);
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        const std::size_t sizes[] = {2, 3, 5, 17, 64, becky::kLineBuffer, note::kLineBufferSize};
        const std::size_t bufSize = sizes[round % 7];
        const bool byte26 = round % 5 == 0;
        const std::string text = RandomText(rng, bufSize, byte26);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        std::uint64_t endOffset = 0;
        const std::vector<Piece> pieces =
            ReaderPieces(file, bufSize, std::uniform_int_distribution<std::size_t>(64, 5000)(rng), endOffset);
        const std::size_t textEnd = std::min(text.size(), text.find('\x1a'));
        // The text ends at a byte 26 (where a Notes document it closes ends),
        // not at the end of the block that held it.
        EXPECT_EQ(endOffset, textEnd);
        SCOPED_TRACE("round " + std::to_string(round) + ", buffer " + std::to_string(bufSize));

        LinePieces whole(bufSize);
        std::uint64_t previous = 0;
        for (const Piece& p : pieces) {
            // Fed up to the reader's piece end in random parts.
            while (whole.Fed() < p.end) {
                const std::size_t n = std::min<std::uint64_t>(
                    p.end - whole.Fed(), std::uniform_int_distribution<std::size_t>(1, 3 * bufSize)(rng));
                whole.Feed(std::string_view(text).substr(whole.Fed(), n));
            }
            // Started afresh at the previous piece's end.
            LinePieces fresh(bufSize);
            fresh.Feed(std::string_view(text).substr(previous, p.end - previous));
            for (const LinePieces* cut : {&whole, &fresh}) {
                const std::uint64_t base = cut == &whole ? 0 : previous;
                EXPECT_EQ(cut->LastPieceStart() + base, previous);
                EXPECT_EQ(cut->Length(), p.length);
                EXPECT_EQ(cut->TextLength(), p.textLength);
                EXPECT_EQ(cut->First(), p.first);
                EXPECT_EQ(cut->EndsWithLineFeed(), p.lineFeed);
                // Closed unless the text ends right after it.
                EXPECT_TRUE(cut->PieceClosed() || p.end == textEnd ||
                            text.find_first_not_of('\r', p.end) >= textEnd);
                EXPECT_FALSE(cut->Byte26());
            }
            previous = p.end;
            ++compared;
        }
        // The rest is CRs only, up to the end or to a byte 26.
        EXPECT_GE(text.find_first_not_of('\r', previous), textEnd);
        whole.Feed(std::string_view(text).substr(whole.Fed()));
        EXPECT_EQ(whole.Byte26(), textEnd < text.size());
    }
    std::filesystem::remove(path);
    EXPECT_GT(compared, 5000);
}

}  // namespace
