// A log's list of mails takes its nodes from the log's pool: records never
// move, a dropped node is handed out again, and a copy of the list owns heap
// nodes that outlive the log.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/mailcut.h"

namespace {

class PlainLog : public mailcut {
public:
    bool Read(std::string) override { return true; }
};

MailLoginfo Mail(TextArena& texts, const std::string& id)
{
    MailLoginfo m;
    m.MessageId = texts.Keep(id);
    m.Date = texts.Keep("2020/01/01 " + id);
    return m;
}

}  // namespace

TEST(MailList, NodesComeFromThePoolAndStayPut)
{
    PlainLog log;
    std::vector<const MailLoginfo*> at;
    for (int i = 0; i < 100000; ++i) {
        log.Mails.push_back(Mail(log.Texts, std::to_string(i)));
        at.push_back(&log.Mails.back());
    }
    EXPECT_NE(log.Mails.get_allocator().pool(), nullptr);
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(&m, at[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(std::string(m.MessageId), std::to_string(i)) << i;
        ++i;
    }
    // Dropped nodes are handed out again, not taken anew.
    std::set<const MailLoginfo*> dropped(at.end() - 1000, at.end());
    log.Mails.resize(log.Mails.size() - 1000);
    for (int k = 0; k < 1000; ++k) {
        log.Mails.push_back(Mail(log.Texts, "again"));
        EXPECT_EQ(dropped.count(&log.Mails.back()), 1u) << k;
    }
}

TEST(MailList, CopyOutlivesTheLogAndAssignmentKeepsThePool)
{
    MailList copy;
    auto log = std::make_unique<PlainLog>();
    TextArena texts;  // the copy's texts must outlive the log as well
    for (int i = 0; i < 1000; ++i)
        log->Mails.push_back(Mail(texts, std::to_string(i)));
    copy = log->Mails;
    MailList constructed = log->Mails;
    EXPECT_EQ(constructed.get_allocator().pool(), nullptr);
    EXPECT_EQ(copy.get_allocator().pool(), nullptr);
    log->Mails = constructed;
    EXPECT_NE(log->Mails.get_allocator().pool(), nullptr);
    log.reset();
    int i = 0;
    for (const MailLoginfo& m : copy)
        EXPECT_EQ(std::string(m.MessageId), std::to_string(i++));
    EXPECT_EQ(i, 1000);
    EXPECT_EQ(constructed.size(), 1000u);
}
