// Address lists and the sender's name as a list of mails shows it: one
// reading of the value for the tree's sender column and the header block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/TextCases.h"
#include "text/HeaderText.h"

namespace {

using namespace mailtext;
using text_cases::Shown;
using List = std::vector<MailAddress>;

// Each case pairs a raw header value with the entries DecodeAddressList must return, name first,
// then address.
TEST(DecodeAddressList, ReadsNamesAndAddressesAsMailersWroteThem)
{
    // The rows show the rules a change must keep. Blank runs in a bare name collapse to one.
    // Quoted names keep commas and lose backslash escapes. A trailing comment becomes the name,
    // keeping nested parentheses, and an empty one gives no name. A group flattens to its members,
    // and a route before the colon is dropped. An unclosed quote, bracket or comment still yields
    // its parts. A value with no address is one entry whose whole text is the name, and an empty
    // value gives no entries.
    const struct {
        std::string raw;
        List want;
    } cases[] = {
        {"yamada@example.co.jp", {{"", "yamada@example.co.jp"}}},
        {" \"Yamada Taro\" <yamada@example.co.jp>", {{"Yamada Taro", "yamada@example.co.jp"}}},
        {"Yamada   Taro <yamada@example.co.jp>", {{"Yamada Taro", "yamada@example.co.jp"}}},
        {"\"Yamada, Taro\" <t@example.jp>", {{"Yamada, Taro", "t@example.jp"}}},
        {"\"Say \\\"hi\\\"\" <a@example.com>", {{"Say \"hi\"", "a@example.com"}}},
        {"<yamada@example.co.jp>", {{"", "yamada@example.co.jp"}}},
        {"yamada@example.co.jp (Yamada Taro)", {{"Yamada Taro", "yamada@example.co.jp"}}},
        {"yamada@example.co.jp (Taro (Sales))", {{"Taro (Sales)", "yamada@example.co.jp"}}},
        {"yamada@example.co.jp ()", {{"", "yamada@example.co.jp"}}},
        {"a@example.com, \"B\" <b@example.com>", {{"", "a@example.com"}, {"B", "b@example.com"}}},
        {"Team: a@example.com, B <b@example.com>;, c@example.com",
         {{"", "a@example.com"}, {"B", "b@example.com"}, {"", "c@example.com"}}},
        {"<@relay.example:a@example.com>", {{"", "a@example.com"}}},
        {"\"Taro\" <unclosed@example.com", {{"Taro", "unclosed@example.com"}}},
        // A display name of several encoded words is whole.
        {"=?iso-8859-1?Q?J=FCrgen?= =?iso-8859-1?Q?_Schm=FCrgen?= <j@example.com>",
         {{"Jürgen Schmürgen", "j@example.com"}}},
        {"=?ISO-2022-JP?B?GyRCOzNFRBsoQiA=?=\r\n =?ISO-2022-JP?B?GyRCQkBPOhsoQg==?= <yamada@example.co.jp>",
         {{"山田 太郎", "yamada@example.co.jp"}}},
        {"=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= =?ISO-2022-JP?B?GyRCQkBPOhsoQg==?= <yamada@example.co.jp>",
         {{"山田太郎", "yamada@example.co.jp"}}},
        // Encoded words inside quotes, in a comment, and raw bytes.
        {" \"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=\" <yamada@example.co.jp>",
         {{"山田 太郎", "yamada@example.co.jp"}}},
        {"andre@example.fr (=?ISO-8859-1?Q?Andr=E9?=)", {{"André", "andre@example.fr"}}},
        {"\"\x8eR\x93\x63 \x91\xbe\x98Y\" <yamada@example.co.jp>", {{"山田 太郎", "yamada@example.co.jp"}}},
        {"\x1b$B;3ED\x1b(B <yamada@example.co.jp>", {{"山田", "yamada@example.co.jp"}}},
        // The bytes inside double-byte characters are no quotes or brackets:
        // 表 ends in 0x5C, the JIS bytes of あ are $", of ＜ !c.
        {"\"\x95\x5c\x8e\xa6\" <a@example.co.jp>", {{"表示", "a@example.co.jp"}}},
        {"\"\x1b$B$\"!c\x1b(B\" <a@example.co.jp>", {{"あ＜", "a@example.co.jp"}}},
        // One encoded word holding name and address, as old Japanese mailers write it.
        {"=?UTF-8?B?5bGx55SwIOWkqumDjiA8dGFyb0BleGFtcGxlLmpwPg==?=", {{"山田 太郎", "taro@example.jp"}}},
        {"=?ISO-2022-JP?B?GyRCOzNFRBsoQiA8dGFyb0BleGFtcGxlLmpwPg==?=", {{"山田", "taro@example.jp"}}},
        // No address at all: the decoded value as one name.
        {"Taro Yamada/Sales/Example@Example", {{"Taro Yamada/Sales/Example@Example", ""}}},
        {"CN=Taro Yamada/OU=Sales/O=Example", {{"CN=Taro Yamada/OU=Sales/O=Example", ""}}},
        {"Yamada, Taro", {{"Yamada, Taro", ""}}},
        {"=?UTF-8?B?5bGx55Sw?=", {{"山田", ""}}},
        {"Undisclosed recipients:;", {{"Undisclosed recipients:;", ""}}},
        {"a@example.com (unclosed", {{"unclosed", "a@example.com"}}},
        // A word where no word can stand (an address) stays as written, its
        // 8-bit bytes read as raw text.
        {"<=?iso-8859-1?Q?J\xfcrgen?=@example.com>", {{"", "=?iso-8859-1?Q?J\uFFFDrgen?=@example.com"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const List got = DecodeAddressList(c.raw);
        // ASSERT_EQ ends the whole test on the first count mismatch, so the loop below never
        // indexes past either vector.
        ASSERT_EQ(got.size(), c.want.size()) << Shown(c.raw);
        // Name and address are compared separately, so a failure names the field, and Shown prints
        // the raw input with non-ASCII bytes as \xNN.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.want[i].name) << Shown(c.raw);
            EXPECT_EQ(got[i].address, c.want[i].address) << Shown(c.raw);
        }
    }
}

// The second argument names the charset for raw 8-bit bytes in a name. Without it, the same kind
// of bytes in the cases above decode to the expected names anyway.
TEST(DecodeAddressList, RawNamesFollowTheMailsCharset)
{
    EXPECT_EQ(DecodeAddressList("Jo\xe3o <joao@example.com>", "iso-8859-1"), (List{{"João", "joao@example.com"}}));
    EXPECT_EQ(DecodeAddressList("\x8eR\x93\x63 <y@example.jp>", "iso-2022-jp"), (List{{"山田", "y@example.jp"}}));
}

// The shown name is the first entry's name, or its address when that name is empty. So ""
// <address> shows the address, and two bare addresses show only the first. A quoted name made of
// angle brackets is still a name, and an empty value shows nothing.
TEST(SenderName, IsTheFirstEntrysNameOrItsAddress)
{
    const struct {
        std::string from, shown;
    } cases[] = {
        {" \"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=\" <yamada@example.co.jp>", "山田 太郎"},
        {"=?UTF-8?B?5bGx55Sw?= <yamada@example.co.jp>", "山田"},
        {"andre@example.fr (=?ISO-8859-1?Q?Andr=E9?=)", "André"},
        {"\"\x8eR\x93\x63 \x91\xbe\x98Y\" <yamada@example.co.jp>", "山田 太郎"},
        {"\x1b$B;3ED\x1b(B <yamada@example.co.jp>", "山田"},
        {"<yamada@example.co.jp>", "yamada@example.co.jp"},
        {"\"\" <yamada@example.co.jp>", "yamada@example.co.jp"},
        {"\"<odd>\" <a@example.com>", "<odd>"},
        {"Taro Yamada/Sales/Example@Example", "Taro Yamada/Sales/Example@Example"},
        {"=?UTF-8?B?5bGx55SwIOWkqumDjiA8dGFyb0BleGFtcGxlLmpwPg==?=", "山田 太郎"},
        {"=?iso-8859-1?Q?J=FCrgen?= =?iso-8859-1?Q?_Schm=FCrgen?= <j@example.com>", "Jürgen Schmürgen"},
        {"a@example.com, b@example.com", "a@example.com"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SenderName(c.from), c.shown) << Shown(c.from);
        const List list = DecodeAddressList(c.from);
        // This check ties SenderName to DecodeAddressList followed by ListedName, so the tree's
        // sender column and the decoded list always agree on every case.
        EXPECT_EQ(SenderName(c.from), list.empty() ? std::string() : ListedName(list.front())) << Shown(c.from);
    }
}

TEST(FormatAddress, NameAndAddressAsTheHeaderBlockShowsThem)
{
    // A name and an address give name <address>. An empty name leaves out the brackets, and an
    // empty address gives just the name. The name is not quoted even when it holds a comma.
    EXPECT_EQ(FormatAddress({"Jürgen Schmürgen", "j@example.com"}), "Jürgen Schmürgen <j@example.com>");
    EXPECT_EQ(FormatAddress({"", "j@example.com"}), "j@example.com");
    EXPECT_EQ(FormatAddress({"Yamada, Taro", ""}), "Yamada, Taro");
    // ListedName gives the name when there is one and falls back to the address otherwise.
    EXPECT_EQ(ListedName({"", "j@example.com"}), "j@example.com");
    EXPECT_EQ(ListedName({"J", "j@example.com"}), "J");
}

}  // namespace
