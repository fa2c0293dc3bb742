/*
 * Drives the note reader with small hand-built exports and compares each resulting document field
 * by field. Most inputs go through a temporary file and a full Read; ExtractId and ParseLine are
 * also called directly. Together the cases pin down where form feed lines close documents, which
 * items are taken and from which byte, how the additional headers yield the ids, how dates are
 * widened, and how long lines split. They also cover how Read behaves when reused and on paths it
 * cannot open.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Message.h"
#include "readers/note.h"

using namespace std::string_literals;

namespace {

std::string WriteTemp(const std::string& bytes)
{
    // The process id plus a running counter keeps each temporary name distinct within one run and
    // across runs at the same time.
    static int n = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavix_note_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// The fields a Notes document fills, for comparing whole mails at once.
struct Doc {
    std::string Subject, Date, From, Body, MessageId, InReplyTo;
    bool operator==(const Doc&) const = default;
};

// Lets gtest print a mismatched document in full instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Doc& d)
{
    return os << "{Subject=\"" << d.Subject << "\" Date=\"" << d.Date << "\" From=\"" << d.From
              << "\" Body=\"" << d.Body << "\" MessageId=\"" << d.MessageId << "\" InReplyTo=\""
              << d.InReplyTo << "\"}";
}

// A note read leaves References, Depth and ThreadNo unset, which is checked here for every mail,
// so Doc leaves them out.
std::vector<Doc> Docs(const note& n)
{
    std::vector<Doc> out;
    for (const MailLoginfo& m : n.Mails) {
        EXPECT_EQ(m.References, "");
        EXPECT_EQ(m.Depth, 0);
        EXPECT_EQ(m.ThreadNo, 0);
        out.push_back({std::string(m.Subject), std::string(m.Date), std::string(m.From), std::string(m.Body),
                       std::string(m.MessageId), std::string(m.InReplyTo)});
    }
    return out;
}

std::vector<Doc> ReadBytes(const std::string& bytes)
{
    const std::string path = WriteTemp(bytes);
    note n;
    EXPECT_TRUE(n.Read(path));
    // The file is removed once read; the returned documents are copies and no longer depend on it.
    std::filesystem::remove(path);
    return Docs(n);
}

// A form feed line, the separator between documents.
const std::string FF = "\f\n";

// One document with every item, as an export writes it.
std::string Document(const std::string& subject, const std::string& id, const std::string& parent,
                     const std::string& body)
{
    std::string s = "$AdditionalHeaders:  Message-Id: <" + id + ">";
    if (!parent.empty())
        s += "\0In-Reply-To: <"s + parent + ">";
    s += "\n";
    s += "Subject:  " + subject + "\n";
    s += "PostedDate:  98/09/08 23:46:48\n";
    s += "From:  taro@example.jp\n";
    // Body text only counts after $Revisions, so it goes last.
    s += "$Revisions:  12345\n";
    return s + body;
}

Doc Expected(const std::string& subject, const std::string& id, const std::string& parent,
             const std::string& body)
{
    // The two-digit year 98 comes back as 1998, and From keeps one leading blank because its value
    // starts at byte 6, not after both blanks.
    return {subject, "1998/09/08 23:46:48", " taro@example.jp", body, id, parent};
}

// Documents with only one item set, for the item-position cases.
Doc WithSubject(const std::string& v) { return {v, "", "", "", "", ""}; }
Doc WithDate(const std::string& v) { return {"", v, "", "", "", ""}; }
Doc WithFrom(const std::string& v) { return {"", "", v, "", "", ""}; }

struct Case {
    const char* name;
    std::string input;
    std::vector<Doc> want;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list must match, so an extra or missing document fails just as a wrong field
        // does.
        EXPECT_EQ(ReadBytes(c.input), c.want);
    }
}

}  // namespace

TEST(NoteReader, DocumentShapes)
{
    const std::string a = Document("abc", "a@x", "", "line one\nline two\n");
    const Doc A = Expected("abc", "a@x", "", "line one\nline two\n");
    const std::string b = Document("def", "b@x", "a@x", "reply\n");
    const Doc B = Expected("def", "b@x", "a@x", "reply\n");
    // A document is stored at a form feed line, or at the end of the file, only once $Revisions
    // has been seen, and nothing of an unstored document reaches the next one. The start marker
    // line clears the document in progress. A NUL cuts off the rest of its line, CRs are dropped,
    // and byte 26 ends the file, closing a document that is past $Revisions.
    RunCases({
        {"full document between form feeds", FF + a + FF, {A}},
        {"two documents", FF + a + FF + b + FF, {A, B}},
        {"two form feeds in a row store one mail", FF + a + FF + FF + b + FF, {A, B}},
        {"form feed line with text after the form feed", a + "\fanything\n", {A}},
        {"first form feed of the file is dropped", FF + FF + a + FF, {A}},
        {"last document without a form feed is stored", FF + a + FF + b, {A, B}},
        {"last document without form feed or final line feed", FF + Document("s", "i", "", "x"),
         {Expected("s", "i", "", "x")}},
        {"last document without $Revisions is not stored", FF + a + FF + "Subject:  lost\nFrom:  x\n",
         {A}},
        {"document without $Revisions lends nothing to the next",
         FF + "$AdditionalHeaders:  Message-Id: <old@x>\nSubject:  old\nPostedDate:  99/01/01 00:00:00\n"
              "From:  old\nbody that is dropped\n" + FF +
             "Subject:  new\n$Revisions:\nnew body\n" + FF,
         {{"new", "", "", "new body\n", "", ""}}},
        {"$Revisions only: a document of empty items", FF + "$Revisions:\n" + FF, {{}}},
        {"BlindCopyTo never goes into the body",
         "BlindCopyTo:  before\n$Revisions:\nBlindCopyTo:  after\nkept\n" + FF, {{"", "", "", "kept\n", "", ""}}},
        {"$Revisions anywhere and twice, never in the body",
         "$Revisions:\none\n$Revisions: again\ntwo\n" + FF, {{"", "", "", "one\ntwo\n", "", ""}}},
        {"items after $Revisions are still taken once",
         "$Revisions:\nSubject:  late\nSubject:  second\nPostedDate:  05/05/05 05:05:05\nFrom:  f\n"
         "$AdditionalHeaders:  Message-Id: <m>\n" + FF,
         {{"late", "2005/05/05 05:05:05", " f", "Subject:  second\n", "m", ""}}},
        {"a second item before the body is dropped",
         "Subject:  first\nSubject:  second\nother item\n$Revisions:\n" + FF, {{"first", "", "", "", "", ""}}},
        {"Notes item names are exact", "subject:  lower\nSUBJECT:  upper\n$Revisions:\nsubject:  body\n" + FF,
         {{"", "", "", "subject:  body\n", "", ""}}},
        {"StartMarker line mid-file clears the document",
         "$AdditionalHeaders:  Message-Id: <gone>\nPostedDate:  98/01/01 00:00:00\n$Revisions:\nold body\n"
         "START FILE READ TAVIX and more\nSubject:  kept\n$Revisions:\nnew body\n" + FF,
         {{"kept", "", "", "new body\n", "", ""}}},
        {"StartMarker line before $Revisions of the next, then a form feed stores nothing",
         a + "START FILE READ TAVIX\n" + FF, {}},
        {"NUL ends a body line and its line feed", "$Revisions:\nab\0cd\nef\n"s + FF,
         {{"", "", "", "abef\n", "", ""}}},
        {"NUL ends an item value", "Subject:  ab\0cd\nFrom:  \0x\n$Revisions:\n"s + FF,
         {{"ab", "", " ", "", "", ""}}},
        {"CR LF lines read as LF lines, inner CR dropped",
         "\f\r\nSubject:  a\rb\r\nPostedDate:  98/09/08 23:46:48\r\n$Revisions:\r\nx\ry\r\n\f\r\n",
         {{"ab", "1998/09/08 23:46:48", "", "xy\n", "", ""}}},
        {"byte 26 ends the file; the interrupted document is closed there",
         FF + a + FF + "Subject:  cut\n$Revisions:\nbefore\nhalf\x1a" "after\n" + FF + b + FF,
         {A, {"cut", "", "", "before\nhalf", "", ""}}},
        {"byte 26 before $Revisions drops the document", FF + a + FF + "Subject:  x\x1a$Revisions:\n" + FF,
         {A}},
    });
}

TEST(NoteReader, AdditionalHeaders)
{
    // Wraps one additional-headers line into a one-document export; when no document comes back it
    // returns an empty pair, so the other cases still run.
    auto ids = [](const std::string& line) {
        const auto docs = ReadBytes(line + "$Revisions:\n" + FF);
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? std::pair<std::string, std::string>{} : std::pair{docs[0].MessageId, docs[0].InReplyTo};
    };
    using P = std::pair<std::string, std::string>;
    struct IdCase {
        const char* name;
        std::string line;
        P want;
    };
    // Header names match in any ASCII case and any order, separated by blanks or NULs. The id is
    // the text of the first bracket pair after the name, and a NUL inside it becomes a tab; a
    // missing or empty pair gives an empty id. Only the first additional-headers line is read, and
    // only up to its line feed.
    const std::vector<IdCase> cases = {
        {"both on one line", "$AdditionalHeaders:  Message-Id: <m@x> In-Reply-To: <p@x>\n", {"m@x", "p@x"}},
        {"headers separated by NUL bytes",
         "$AdditionalHeaders:  Received: from a\0X-Mailer: b\0Message-Id: <m@x>\0In-Reply-To: <p@x>\0\n"s,
         {"m@x", "p@x"}},
        {"order does not matter", "$AdditionalHeaders:  In-Reply-To: <p>\0Message-Id: <m>\n"s, {"m", "p"}},
        {"common spelling Message-ID", "$AdditionalHeaders:  Message-ID: <m@x>\0in-reply-to: <p@x>\n"s,
         {"m@x", "p@x"}},
        {"any ASCII case", "$AdditionalHeaders:  MESSAGE-ID: <m>\0IN-REPLY-TO: <p>\n"s, {"m", "p"}},
        {"NUL inside an id counts as a tab", "$AdditionalHeaders:  Message-Id: <a\0b>\n"s, {"a\tb", ""}},
        {"first bracket after the name, not before",
         "$AdditionalHeaders:  <x> Message-Id: <m> <n>\n", {"m", ""}},
        {"no bracket: empty", "$AdditionalHeaders:  Message-Id: m@x\n", {"", ""}},
        {"no closing bracket: empty", "$AdditionalHeaders:  Message-Id: <m@x\n", {"", ""}},
        {"empty brackets", "$AdditionalHeaders:  Message-Id: <>\n", {"", ""}},
        {"other header names do not count", "$AdditionalHeaders:  Message: <m>\0Reply-To: <r>\n"s, {"", ""}},
        {"bracket on the next line is not seen", "$AdditionalHeaders:  Message-Id: \n<m>\n", {"", ""}},
        {"only the first additional-headers line counts",
         "$AdditionalHeaders:  X: y\n$AdditionalHeaders:  Message-Id: <m>\n", {"", ""}},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.line), c.want);
    }
}

TEST(NoteReader, ExtractIdSearchesFromTheLineStartEachTime)
{
    // ExtractId gets a pointer and a length, so the NUL in the middle of the line is part of the
    // searched text.
    note n;
    const std::string line = "$AdditionalHeaders:  In-Reply-To: <p>\0message-id: <m>\n"s;
    EXPECT_EQ(n.ExtractId(line.data(), line.size(), "Message-Id:"), "m");
    // Finding the id named later in the line first and the earlier one second shows that no
    // position is kept between calls.
    EXPECT_EQ(n.ExtractId(line.data(), line.size(), "In-Reply-To:"), "p");
    // The search stays inside the given length.
    EXPECT_EQ(n.ExtractId(line.data(), line.size() - 3, "Message-Id:"), "");
}

TEST(NoteReader, ShortItemLinesAndValuePositions)
{
    struct ItemCase {
        const char* name;
        std::string line;
        Doc want;
    };
    // Subject's value starts at byte 10 whatever bytes 8 and 9 hold, and From's starts at byte 6;
    // a line whose line feed falls at or before that byte gives an empty item. A bare PostedDate
    // still gives 19, because widening prefixes even an empty value.
    const std::vector<ItemCase> cases = {
        {"subject at byte 10", "Subject:  abc\n", WithSubject("abc")},
        {"subject: bytes 8 and 9 unchecked", "Subject:xyabc\n", WithSubject("abc")},
        {"subject keeps further blanks", "Subject:   abc \n", WithSubject(" abc ")},
        {"bare subject", "Subject:\n", {}},
        {"subject line ending at byte 9", "Subject: \n", {}},
        {"subject whose line feed is byte 10", "Subject: a\n", {}},
        {"subject one byte long", "Subject:  a\n", WithSubject("a")},
        {"from at byte 6", "From:  abc\n", WithFrom(" abc")},
        {"bare from", "From:\n", {}},
        {"from with one blank", "From: x\n", WithFrom("x")},
        {"from whose line feed is byte 6", "From:x\n", {}},
        {"bare posted date", "PostedDate:\n", WithDate("19")},
        {"posted date line feed at byte 13", "PostedDate:  \n", WithDate("19")},
        {"subject without line feed at the end of the file", "Subject:  tail", WithSubject("tail")},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // $Revisions comes first, and items after it are still taken once. A form feed is added
        // only after a line feed, so the last case ends the file in mid-line.
        std::string input = "$Revisions:\n" + c.line;
        if (input.back() == '\n')
            input += FF;
        EXPECT_EQ(ReadBytes(input), std::vector<Doc>{c.want});
    }
}

TEST(NoteReader, PostedDates)
{
    // As these cases show, a two-digit year followed by a slash or dash gets 20 when it is below
    // 50 and 19 otherwise. A value starting with a four-digit year and a slash is kept, and any
    // other value, even an empty one, simply gets 19 in front.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"98/09/08 23:46:48", "1998/09/08 23:46:48"},
        {"50/01/01 00:00:00", "1950/01/01 00:00:00"},
        {"99/12/31 23:59:59", "1999/12/31 23:59:59"},
        {"03/01/02 10:00:00", "2003/01/02 10:00:00"},
        {"00/01/01 00:00:00", "2000/01/01 00:00:00"},
        {"49/12/31 23:59:59", "2049/12/31 23:59:59"},
        {"2003/01/02 10:00:00", "2003/01/02 10:00:00"},
        {"1998/09/08 23:46:48", "1998/09/08 23:46:48"},
        {"98-09-08 23:46:48", "1998-09-08 23:46:48"},
        {"9/8/98 23:46", "199/8/98 23:46"},
        {"123/4/5", "19123/4/5"},
        {"2003-01-02", "192003-01-02"},
        {"98", "1998"},
        {"ab/cd", "19ab/cd"},
        {"", "19"},
    };
    for (const auto& [value, want] : cases) {
        SCOPED_TRACE(value);
        const auto docs = ReadBytes("PostedDate:  " + value + "\n$Revisions:\n" + FF);
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(docs[0].Date, want);
    }
}

TEST(NoteReader, LongLinesComeInPieces)
{
    const std::string longBody(5000, 'b');
    // A body line longer than the buffer is appended piece by piece.
    EXPECT_EQ(ReadBytes("$Revisions:\n" + longBody + "\n" + FF),
              (std::vector<Doc>{{"", "", "", longBody + "\n", "", ""}}));

    // A subject holds the first piece only; the rest is a line of its own,
    // dropped before the body and body text after it.
    const std::string longSubject = "Subject:  " + std::string(4200, 's');
    // The subject line is 10 + 4200 = 4210 bytes. The first 4095-byte piece holds the prefix and
    // 4085 s; the remaining 115 s and the line feed form a line of their own, dropped before
    // $Revisions and kept as body after it.
    EXPECT_EQ(ReadBytes(longSubject + "\n$Revisions:\n" + FF),
              (std::vector<Doc>{{std::string(4085, 's'), "", "", "", "", ""}}));
    EXPECT_EQ(ReadBytes("$Revisions:\n" + longSubject + "\n" + FF),
              (std::vector<Doc>{{std::string(4085, 's'), "", "", std::string(115, 's') + "\n", "", ""}}));

    // Ids beyond the first 4095 bytes of the additional-headers line are not seen.
    const std::string pad(4100, 'p');
    EXPECT_EQ(ReadBytes("$AdditionalHeaders:  Message-Id: <m>" + pad + "In-Reply-To: <r>\n$Revisions:\n" + FF),
              (std::vector<Doc>{{"", "", "", "", "m", ""}}));
    // A NUL at the very end of the first piece does not shorten it.
    std::string headers = "$AdditionalHeaders:  ";
    // 21 bytes of prefix, 4054 h, the 18-byte In-Reply-To header and two NULs add up to exactly
    // 4095, so the first piece ends on the NULs and the id just before them is still found.
    headers += std::string(4095 - headers.size() - 18 - 2, 'h') + "In-Reply-To: <r@x>";
    headers += "\0"s;
    headers += "\0"s;
    ASSERT_EQ(headers.size(), 4095u);
    EXPECT_EQ(ReadBytes(headers + "\n$Revisions:\n" + FF), (std::vector<Doc>{{"", "", "", "", "", "r@x"}}));
}

TEST(NoteReader, LineFromParseLineWithTrueLength)
{
    note n;
    const std::string headers = "$AdditionalHeaders:  X: 1\0Message-Id: <m>\0In-Reply-To: <p>\n"s;
    // The start marker line first clears any document state, as at the start of a Read; each call
    // passes the line's true length, so the ids after the NUL bytes are read.
    n.ParseLine(n.StartMarker.data(), n.StartMarker.size());
    n.ParseLine(headers.data(), headers.size());
    const std::string rev = "$Revisions:\n", body = "text\n", ff = "\f\n";
    n.ParseLine(rev.data(), rev.size());
    n.ParseLine(body.data(), body.size());
    n.ParseLine(ff.data(), ff.size());
    ASSERT_EQ(n.Mails.size(), 1u);
    EXPECT_EQ(n.Mails.front().MessageId, "m");
    EXPECT_EQ(n.Mails.front().InReplyTo, "p");
    EXPECT_EQ(n.Mails.front().Body, "text\n");
}

TEST(NoteReader, EveryReadStartsClean)
{
    // The first file ends inside a document's items.
    const std::string unfinished = WriteTemp("Subject:  unfinished\nPostedDate:  98/01/01 00:00:00\n");
    const std::string plain = WriteTemp("$Revisions:\nbody\n" + FF);

    // The unfinished document of the first file is not stored, and its items do not reach the next
    // Read on the same object, whose result matches a fresh reader's.
    note first;
    ASSERT_TRUE(first.Read(unfinished));
    EXPECT_TRUE(first.Mails.empty());
    ASSERT_TRUE(first.Read(plain));
    EXPECT_EQ(Docs(first), (std::vector<Doc>{{"", "", "", "body\n", "", ""}}));

    note second;
    ASSERT_TRUE(second.Read(plain));
    EXPECT_EQ(Docs(second), (std::vector<Doc>{{"", "", "", "body\n", "", ""}}));

    // A second Read appends after what is there.
    ASSERT_TRUE(second.Read(plain));
    EXPECT_EQ(second.Mails.size(), 2u);

    std::filesystem::remove(unfinished);
    std::filesystem::remove(plain);
}

TEST(NoteReader, FileThatCannotBeOpened)
{
    std::vector<std::string> shown;
    // Records any message the reader would show: failing to open must return false without showing
    // one. The previous handler is put back at the end.
    auto previous = platform::SetMessageHandler([&](const std::string& t) { shown.push_back(t); });
    std::unique_ptr<mailcut> log = std::make_unique<note>();
    const std::string missing = (std::filesystem::temp_directory_path() / "tavix_note_no_such_file").string();
    EXPECT_FALSE(log->Read(missing));
    EXPECT_FALSE(log->Read(std::filesystem::temp_directory_path().string()));  // a directory
    EXPECT_TRUE(log->Mails.empty());
    EXPECT_TRUE(shown.empty());
    platform::SetMessageHandler(previous);
}

TEST(NoteReader, ItemNameTable)
{
    note n;
    // ItemName maps each item enumerator to the exact name matched at a line start; matching is
    // case-sensitive, as DocumentShapes checks.
    EXPECT_EQ(n.ItemName(note::PostedDate), "PostedDate:");
    EXPECT_EQ(n.ItemName(note::From), "From:");
    EXPECT_EQ(n.ItemName(note::Subject), "Subject:");
    EXPECT_EQ(n.ItemName(note::MessageId), "Message-Id:");
    EXPECT_EQ(n.ItemName(note::InReplyTo), "In-Reply-To:");
    EXPECT_EQ(n.ItemName(note::AdditionalHeaders), "$AdditionalHeaders:");
    EXPECT_EQ(n.ItemName(note::Revisions), "$Revisions:");
    EXPECT_EQ(n.ItemName(note::BlindCopyTo), "BlindCopyTo:");
}
