/*
 * Tests how TextLineReader reads a file in text mode after Open: each ReadLine call fills the
 * caller's buffer with one piece, reports its length, and TextLength gives the length of the
 * piece's text. The rules come first as a table of cases, then as a plain byte-at-a-time version
 * compared against the reader. The reader's block size is varied throughout to show that it never
 * changes the pieces. The Pieces helper writes the bytes to a temp file, reads every piece, checks
 * each one's terminating NUL and TextLength, and removes the file. Other tests check which kinds
 * of paths Open accepts.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "readers/TextLineReader.h"
#include "tests/common/TestSystem.h"

// The folder and file names hold non-ASCII characters: FsPath builds the filesystem paths from the
// strings, and CorePath gives back the string that Open takes.
TEST(TextLineReader, OpensAFileWithAJapaneseName)
{
    // UTF-8 on both systems; Windows opens it through the wide API whatever
    // its code page.
    const auto folder = std::filesystem::temp_directory_path() /
                        test_system::FsPath("tavix_ログ_" + std::to_string(test_system::ProcessId()));
    std::filesystem::create_directories(folder);
    const auto file = folder / test_system::FsPath("受信箱 表示ソ.txt");
    // The file starts with ".\r\n", so a first piece of ".\n" shows both that the file opened and
    // that CR LF became LF.
    std::ofstream(file, std::ios::binary) << ".\r\nFrom x\r\n";
    TextLineReader r;
    ASSERT_TRUE(r.Open(test_system::CorePath(file).c_str()));
    char buf[16];
    std::size_t len = 0;
    ASSERT_TRUE(r.ReadLine(buf, sizeof buf, len));
    EXPECT_EQ(std::string(buf, len), ".\n");
    r.Close();
    std::filesystem::remove_all(folder);
}

namespace {

std::string WriteTemp(const std::string& bytes)
{
    // The counter persists across calls and is combined with the process id, so each call in one
    // run writes to its own path.
    static int n = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavix_lr_" + std::to_string(test_system::ProcessId()) + "_" + std::to_string(n++));
    std::ofstream(path, std::ios::binary) << bytes;
    return test_system::CorePath(path);
}

// Reads every piece with a buffer of bufSize bytes.
std::vector<std::string> Pieces(const std::string& bytes, std::size_t bufSize, std::size_t block = 64)
{
    const std::string path = WriteTemp(bytes);
    // The block size goes to the reader's constructor; the tests pass different sizes and expect
    // the same pieces.
    TextLineReader r(block);
    EXPECT_TRUE(r.Open(path.c_str()));
    std::vector<char> buf(bufSize);
    std::vector<std::string> out;
    std::size_t len = 0;
    while (r.ReadLine(buf.data(), buf.size(), len)) {
        // ReadLine leaves room for a terminating NUL: a piece holds at most bufSize - 1 bytes,
        // with '\0' after it. For example, with bufSize 4, "abcdefg\n" comes out as "abc", "def",
        // "g\n".
        EXPECT_LE(len, bufSize - 1);
        EXPECT_EQ(buf[len], '\0');
        out.emplace_back(buf.data(), len);
        // The text of a piece ends at its first NUL byte.
        const std::size_t nul = out.back().find('\0');
        // The length and the text length differ once a NUL is read. For example, "a\0b\n" gives
        // len 4 but TextLength 1.
        EXPECT_EQ(r.TextLength(), nul == std::string::npos ? len : nul) << out.back().size();
    }
    std::filesystem::remove(path);
    return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST(TextLineReader, TextModeRules)
{
    struct Case {
        const char* name;
        std::string in;
        std::size_t buf;
        V want;
    } cases[] = {
        {"plain lines", "a\nbc\n", 16, {"a\n", "bc\n"}},
        {"last line without LF", "a\nb", 16, {"a\n", "b"}},
        {"CR LF becomes LF", "a\r\nb\r\n", 16, {"a\n", "b\n"}},
        {"CR anywhere is dropped", "a\rb\r\r\nc\r", 16, {"ab\n", "c"}},
        {"byte 26 ends the file", std::string("a\nb\x1a" "c\nd\n"), 16, {"a\n", "b"}},
        {"byte 26 at a line start", std::string("a\n\x1a" "b\n"), 16, {"a\n"}},
        {"long line in pieces", "abcdefg\n", 4, {"abc", "def", "g\n"}},
        {"LF after a full piece", "abc\n", 4, {"abc", "\n"}},
        {"CRs do not count against the room", "a\r\rb\r\rc\rd\n", 4, {"abc", "d\n"}},
        {"NUL bytes are kept with true length", std::string("a\0b\n", 4), 16, {std::string("a\0b\n", 4)}},
        {"empty file", "", 16, {}},
        {"only CRs", "\r\r\r", 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In "CRs do not count against the room", CRs are dropped before the piece is measured, so
        // "a\r\rb\r\rc\rd\n" with buffer 4 fills "abc" and then gives "d\n".
        EXPECT_EQ(Pieces(c.in, c.buf), c.want);
        // The block size must never change what comes out.
        EXPECT_EQ(Pieces(c.in, c.buf, 1 << 16), c.want);
    }
}

TEST(TextLineReader, LinesAcrossBlockBoundaries)
{
    std::string in;
    V want;
    // The lines run from 0 to 96 bytes and end in CR LF. With blocks of 64 and 67 bytes, line ends
    // and CRs land at shifting spots inside blocks. The 4096-byte buffer keeps each line one
    // piece.
    for (int i = 0; i < 500; ++i) {
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        in += line + "\r\n";
        want.push_back(line + "\n");
    }
    EXPECT_EQ(Pieces(in, 4096, 64), want);
    EXPECT_EQ(Pieces(in, 4096, 67), want);
}

TEST(TextLineReader, OpensOnlyRegularFiles)
{
    TextLineReader r;
    // A missing path, a folder and a device file must each fail to open.
    EXPECT_FALSE(r.Open("/nonexistent/tavix/file"));
    EXPECT_FALSE(r.Open(test_system::TempFolder().c_str()));
    EXPECT_FALSE(r.Open(test_system::DeviceFile()));
#ifdef _WIN32
    EXPECT_FALSE(r.Open("\\\\.\\pipe\\tavix"));
    EXPECT_FALSE(r.Open("C:\\tavix\\bad\xFF.txt"));  // no UTF-8 path
#else
    const auto fifo = std::filesystem::temp_directory_path() / ("tavix_fifo_" + std::to_string(::getpid()));
    // A FIFO is refused when opened; without a writer, an open that waited for one would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(r.Open(fifo.c_str()));  // must neither block nor succeed
    std::filesystem::remove(fifo);

    const std::string target = WriteTemp(".\nFrom x\n");
    const auto link = std::filesystem::path(target + ".lnk");
    // A symlink to a regular file is followed and opens as that file.
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(r.Open(link.c_str()));
    char buf[16];
    std::size_t len = 0;
    ASSERT_TRUE(r.ReadLine(buf, sizeof buf, len));
    EXPECT_EQ(std::string(buf, len), ".\n");
    r.Close();
    std::filesystem::remove(link);
    std::filesystem::remove(target);
#endif
}

namespace {

// The text-mode rules written the plain way, one byte at a time.
V ReferencePieces(const std::string& bytes, std::size_t bufSize)
{
    // A byte 26 stops everything. A CR is skipped before it counts toward the piece. A piece
    // closes at a line feed or at bufSize - 1 bytes, and an unfinished last piece is kept. For
    // example, "ab\rc\n" with bufSize 3 gives "ab", "c\n".
    V out;
    std::string cur;
    for (char c : bytes) {
        if (c == 26)
            break;
        if (c == '\r')
            continue;
        cur += c;
        if (c == '\n' || cur.size() == bufSize - 1) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

}  // namespace

TEST(TextLineReader, MatchesThePlainRulesAcrossBlocks)
{
    // CRs, LFs, NULs, long runs and a byte 26 far into the file, so that
    // they fall on and around block boundaries of every size tried.
    std::string in;
    unsigned x = 12345;
    for (int i = 0; i < 6000; ++i) {
        // A fixed linear congruential sequence makes the same text on each run. r from 0 to 99
        // picks 10% CR, 8% LF, 2% CR LF, 1% NUL, 1% a 150-byte run, and otherwise a letter.
        x = x * 1103515245u + 12345u;
        const unsigned r = (x >> 16) % 100;
        if (r < 10)
            in += '\r';
        else if (r < 18)
            in += '\n';
        else if (r < 20)
            in += "\r\n";
        else if (r < 21)
            in += '\0';
        else if (r < 22)
            in += std::string(150, 'L');
        else
            in += static_cast<char>('a' + r % 26);
    }
    // The expected pieces for withZ are those of the text without its tail, so nothing after the
    // byte 26 may come out.
    const std::string withZ = in + '\x1a' + "after\nthe end\n";
    for (std::size_t bufSize : {2u, 5u, 64u, 2048u, 4096u}) {
        for (std::size_t block : {64u, 65u, 100u, 127u, 4096u}) {
            SCOPED_TRACE("buffer " + std::to_string(bufSize) + ", block " + std::to_string(block));
            EXPECT_EQ(Pieces(in, bufSize, block), ReferencePieces(in, bufSize));
            EXPECT_EQ(Pieces(withZ, bufSize, block), ReferencePieces(in, bufSize));
        }
    }
}
