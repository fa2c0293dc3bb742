/*
 * Tests serch_log_type, which reads a file by path and returns becky_log_type, note_log_type or
 * no_log_type. The cases show it looking for a pair of lines: a candidate starting with "." whose
 * following piece contains "From", or one starting with a form feed whose following piece contains
 * "$Addit". The first pair found decides the type. Unopenable paths give no_log_type, and the
 * open-descriptor count must be the same before and after each detection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ReaderFixtures.h"
#include "readers/LogType.h"

namespace {

using namespace std::string_literals;

// The bytes go to a temp file, and the type is detected from its path.
int Detect(const std::string& bytes)
{
    TempFile f(bytes);
    return serch_log_type(f.path().c_str());
}

}  // namespace

TEST(LogType, ConstantsHaveTheirFixedValues)
{
    // Pinned so that any change to these values fails here.
    EXPECT_EQ(no_log_type, -1);
    EXPECT_EQ(becky_log_type, 1);
    EXPECT_EQ(note_log_type, 2);
}

TEST(LogType, PairsOfLines)
{
    // Pieces here are 2047 bytes, so a "." at index 2047 starts the second piece. In "second piece
    // is the partner", "." plus 2046 "x" fill the first piece, and "From" opens the next.
    const std::string x2047(2047, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        int want;
    } cases[] = {
        {"dot then From:", ".\nFrom: a@b\n", becky_log_type},
        {"dot then lower-case from", ".\nfrom: a@b\n", no_log_type},
        {"form feed then $AdditionalHeaders", "\f\n$AdditionalHeaders: x\n", note_log_type},
        {"form feed then lower-case $addit", "\f\n$additionalHeaders: x\n", no_log_type},
        {"From anywhere in the partner", "a\n.\nxxFromyy\n", becky_log_type},
        {"$Addit anywhere in the partner", "\fjunk\nitems $Additional\n", note_log_type},
        {"dot with text qualifies", ". and more\nFrom\n", becky_log_type},
        {"failed partner is not a candidate", "\f\nnothing\n$AdditionalHeaders:\n", no_log_type},
        {"dot line consumed as partner", "\f\n.\nFrom x\n", no_log_type},
        {"pair found after a failed one", ".\nnope\n.\nFrom x\n", becky_log_type},
        {"candidate is never its own partner", ".From\n", no_log_type},
        {"only dot line is the last line", "From a\nbody\n.\n", no_log_type},
        {"last line dot without LF", "From a\n.", no_log_type},
        {"single-mail Becky log", "From: a\nDate: Tue, 8 Sep 1998 1:00 +0900\nMessage-Id: <a>\n\nhi\n.\n", no_log_type},
        {"empty file", "", no_log_type},
        {"first pair decides: Notes", "\f\n$Addit\n.\nFrom\n", note_log_type},
        {"first pair decides: Becky", ".\nFrom\n\f\n$Addit\n", becky_log_type},
        {"pair behind byte 26 is not seen", "a\n\x1a.\nFrom\n", no_log_type},
        {"byte 26 inside the partner", ".\nFr\x1aom\n", no_log_type},
        {"pair before byte 26 is seen", ".\nFrom\n\x1a rest", becky_log_type},
        {"carriage return inside a word is dropped", ".\nFr\rom\n", becky_log_type},
        {"NUL ends the partner's text", ".\nab\0From\n"s, no_log_type},
        {"NUL after the word", ".\nFrom\0xyz\n"s, becky_log_type},
        {"3000-byte line: dot as 2048th byte starts a piece", x2047 + "." + std::string(952, 'y') + "\nFrom\n",
         becky_log_type},
        {"3000-byte line: second piece is the partner", "." + std::string(2046, 'x') + "From" + std::string(949, 'y') + "\n",
         becky_log_type},
        {"3000-byte line: From only in the candidate's own piece",
         "." + std::string(100, 'x') + "From" + std::string(2895, 'y') + "\n", no_log_type},
        {"3000-byte line without markers", std::string(3000, 'z') + "\nFrom\n", no_log_type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In "dot line consumed as partner", the "." line is used up as the form feed line's
        // failed partner and is not tried as a candidate itself.
        EXPECT_EQ(Detect(c.bytes), c.want);
        // CR LF line ends change nothing.
        EXPECT_EQ(Detect(ToCrLf(c.bytes)), c.want);
    }
}

TEST(LogType, FileThatCannotBeOpened)
{
    // Comparing the count of open descriptors before and after shows that failed opens leave
    // nothing open.
    const std::size_t before = OpenDescriptors();
    EXPECT_EQ(serch_log_type("/nonexistent/tavix/log.txt"), no_log_type);
    EXPECT_EQ(serch_log_type(test_system::TempFolder().c_str()), no_log_type);
    EXPECT_EQ(serch_log_type(test_system::DeviceFile()), no_log_type);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(LogType, ClosesTheFileWhateverTheResult)
{
    // A found pair and a file with no pair must both close the file.
    const std::size_t before = OpenDescriptors();
    EXPECT_EQ(Detect(".\nFrom\nrest\n"), becky_log_type);
    EXPECT_EQ(Detect("no marker\n"), no_log_type);
    EXPECT_EQ(OpenDescriptors(), before);
}
