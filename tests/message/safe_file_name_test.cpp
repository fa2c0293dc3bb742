// Names that mails propose for files, made safe to offer in a save dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/SafeFileName.h"

namespace {

TEST(SafeFileName, HostileNames)
{
    struct Case {
        std::string name, safe;
    };
    const std::vector<Case> cases = {
        {"report.pdf", "report.pdf"},
        {"資料 2003.xls", "資料 2003.xls"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\Windows\\win.ini", "win.ini"},
        {"C:\\boot.ini", "boot.ini"},
        {"..", "attachment"},
        {"", "attachment"},
        {"/", "attachment"},
        {".hidden", "hidden"},
        {"name. . .", "name"},
        {"a<b>c:d\"e|f?g*h.txt", "a_b_c_d_e_f_g_h.txt"},
        {std::string("tab\tnew\nline\x01.txt"), "tab_new_line_.txt"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1.log", "_com1.log"},
        {"COM10", "COM10"},
        {"console", "console"},
        {"bad\xff" "byte", "bad\xEF\xBF\xBD" "byte"},
        // Format characters (Cf) are dropped: U+202E shows "invoice\u202Elmx.exe" as
        // "invoiceexe.xml"; U+200B, U+200F, U+2066, U+FEFF, U+00AD and U+E0041 show nothing.
        {"invoice\xE2\x80\xAE" "lmx.exe", "invoicelmx.exe"},
        {"\xE2\x81\xA6" "a\xE2\x80\x8B" "b\xE2\x80\x8F" "c\xEF\xBB\xBF" "d\xC2\xAD" "e\xF3\xA0\x81\x81.txt",
         "abcde.txt"},
        {"\xE2\x80\xAE", "attachment"},
        {"CON\xE2\x80\x8B.txt", "_CON.txt"},
        // C1 controls and the line and paragraph separators are controls too.
        {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d", "a_b_c_d"},
        {"資料\xE2\x80\x8B.pdf", "資料.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message::SafeFileName(c.name), c.safe) << c.name;
}

TEST(SafeFileName, LengthCappedBetweenCharactersKeepingTheExtension)
{
    std::string longName;
    for (int i = 0; i < 150; ++i)
        longName += "あ";  // 3 bytes each
    const std::string safe = message::SafeFileName(longName + ".pdf", "x", 200);
    EXPECT_LE(safe.size(), 200u);
    EXPECT_EQ(safe.substr(safe.size() - 4), ".pdf");
    EXPECT_EQ((safe.size() - 4) % 3, 0u) << "no character cut in half";
}

}  // namespace
