// The example logs in examples/ (written by tools/make_examples.py) read as
// they should: recognised, cut into all their mails, fields in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ReaderFixtures.h"
#include "readers/LogType.h"
#include "readers/becky.h"

namespace {

std::vector<MailLoginfo> ReadExample(const std::string& name)
{
    const std::string path = std::string(TAVIX_EXAMPLES_DIR) + "/" + name;
    EXPECT_EQ(serch_log_type(path.c_str()), becky_log_type);
    becky& reader = KeptReader<becky>();
    EXPECT_TRUE(reader.Read(path));
    return {reader.Mails.begin(), reader.Mails.end()};
}

// Depth of the deepest reply, following each mail's In-Reply-To (or else its
// first References id) to mails of the same log.
int DeepestReply(const std::vector<MailLoginfo>& mails)
{
    std::map<std::string, const MailLoginfo*> byId;
    for (const MailLoginfo& m : mails)
        byId[std::string(m.MessageId)] = &m;
    int deepest = 0;
    for (const MailLoginfo& m : mails) {
        int depth = 0;
        const MailLoginfo* cur = &m;
        for (;;) {
            const std::string parent(cur->InReplyTo.empty() ? cur->References : cur->InReplyTo);
            const auto it = byId.find(parent);
            if (parent.empty() || it == byId.end() || depth > 100)
                break;
            cur = it->second;
            ++depth;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

}  // namespace

TEST(Examples, Sample1)
{
    const auto mails = ReadExample("becky-sample1.log");
    ASSERT_EQ(mails.size(), 8u);
    EXPECT_EQ(mails[0].Subject, "\x20\x92\xe8\x97\xe1\x89\xef\x8b\x63\x82\xcc\x93\xfa\x92\xf6\x82\xc9\x82\xc2\x82\xa2\x82\xc4");
    EXPECT_EQ(mails[0].Date, "2003/02/03 09:12:34");
    EXPECT_EQ(mails[0].MessageId, "20030203091234.A001@example.co.jp");
    EXPECT_EQ(mails[2].References, "20030203091234.A001@example.co.jp");
    // A reply dated before its parent.
    EXPECT_EQ(mails[3].InReplyTo, mails[2].MessageId);
    EXPECT_LT(mails[3].Date, mails[2].Date);
    // Header names in other letter cases.
    EXPECT_EQ(mails[4].MessageId, "20030203134521.E005@example.co.jp");
    EXPECT_EQ(mails[4].InReplyTo, mails[0].MessageId);
    EXPECT_EQ(mails[6].Body,
              "\n\x8d\x82\x8b\xb4\x97\x6c\n\n\x8e\x91\x97\xbf\x82\xf0\x93\x59\x95\x74\x82\xa2\x82\xbd\x82\xb5\x82\xdc"
              "\x82\xb7\x81\x42\n\x82\xb2\x8a\x6d\x94\x46\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42\n\n\x8e\x52\x93\x63\n");
    // The mail without a subject.
    EXPECT_EQ(mails[7].Subject, "");
    EXPECT_EQ(mails[7].Date, "2003/02/05 17:20:05");
    EXPECT_EQ(DeepestReply(mails), 3);
    for (const MailLoginfo& m : mails)
        EXPECT_EQ(m.Body.find('\r'), std::string::npos);
}

TEST(Examples, Sample2)
{
    const auto mails = ReadExample("becky-sample2.log");
    ASSERT_EQ(mails.size(), 7u);
    EXPECT_EQ(mails[0].Subject, "\x20\x90\x56\x90\xbb\x95\x69\x82\xcc\x8e\x64\x97\x6c\x82\xc9\x82\xc2\x82\xa2\x82\xc4");
    EXPECT_EQ(mails[0].Date, "1998/09/08 23:46:48");
    EXPECT_EQ(mails[1].Date, "1998/09/09 09:15:00");  // two-digit year
    EXPECT_EQ(mails[1].References, mails[0].MessageId);
    EXPECT_NE(mails[1].Body.find("\n.. "), std::string::npos);  // dot lines are body text
    EXPECT_NE(mails[1].Body.find("\n. "), std::string::npos);
    EXPECT_NE(mails[2].Body.find("\nX-Check: "), std::string::npos);
    EXPECT_EQ(mails[5].InReplyTo, "199808200900.XX999@old.example.or.jp");  // parent not in the log
    EXPECT_EQ(mails[6].Date, "1999/01/04 09:00:00");
    EXPECT_EQ(DeepestReply(mails), 4);
}
