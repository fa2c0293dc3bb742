// The documented behaviour of thread building, case by case, checked on the
// fast MakeThread and on the plain walk alike.
#include <gtest/gtest.h>

#include <vector>

#include "ThreadOracle.h"
#include "thread_test_log.h"

using thread_test::mail;

namespace {

// One table row: the mails in file order and the tree text that every walk must produce. In that
// text each mail is a line, its Depth is given as leading tabs, and its thread number follows the
// subject after " #".
struct Case {
    const char* name;
    std::vector<MailLoginfo> mails;  // in file order
    const char* tree;                // expected tree text
};

// Threads a copy so the shared table entry stays untouched for the next check. EXPECT_TRUE records
// a walk that did not end but still returns whatever tree text the copy holds.
std::string oracle_text(const MailList& mails, bool cycleRule)
{
    MailList copy = mails;
    EXPECT_TRUE(thread_oracle(copy, cycleRule, 100000));
    return testutils::TreeText(copy, true);
}

// As a function-local static the table is built on the first call, so it is ready when
// INSTANTIATE_TEST_SUITE_P calls cases().size() during static initialisation.
const std::vector<Case>& cases()
{
    // Example, NearerOfTwoEarlierHoldersWins: "first" and "second" both hold "dup", and the reply
    // attaches to "second", the holder nearest to it. ReplyDatedBeforeParentMovesForward: "early
    // reply" sorts first by date, but its parent "parent" comes third, so it is moved forward
    // below "parent" and takes thread 2.
    static const std::vector<Case> table = {
        {"NoLinksComeOutInDateOrder",
         {mail("c", "2003/05/03 10:00:00", "c"), mail("a", "2003/05/01 10:00:00", "a"),
          mail("b", "2003/05/02 10:00:00", "b")},
         "a #1\nb #2\nc #3\n"},
        {"LaterReplyStandsFirstBelowParent",
         {mail("A", "2003/05/01", "a"), mail("B", "2003/05/02", "b", "a"),
          mail("C", "2003/05/03", "c", "a"), mail("D", "2003/05/04", "d", "b")},
         "A #1\n\tC #1\n\tB #1\n\t\tD #1\n"},
        {"ReplyToFirstMailOfSortedList",
         {mail("R", "2003/05/02", "r", "f"), mail("F", "2003/05/01", "f")},
         "F #1\n\tR #1\n"},
        {"ReplyDatedBeforeParentMovesForward",
         {mail("early reply", "2003/05/01", "e", "p"), mail("other", "2003/05/02", "o"),
          mail("parent", "2003/05/03", "p"), mail("last", "2003/05/04", "l")},
         "other #1\nparent #2\n\tearly reply #2\nlast #3\n"},
        {"ReplyWithAbsentParentIsOwnRoot",
         {mail("A", "2003/05/01", "a"), mail("orphan", "2003/05/02", "o", "gone"),
          mail("B", "2003/05/03", "b")},
         "A #1\norphan #2\nB #3\n"},
        {"MailNamingItselfIsNotLinked",
         {mail("A", "2003/05/01", "a"), mail("self", "2003/05/02", "s", "s", "s")},
         "A #1\nself #2\n"},
        {"ReferencesAloneLinks",
         {mail("A", "2003/05/01", "a"), mail("B", "2003/05/02", "b"),
          mail("ref", "2003/05/03", "r", "", "a")},
         "A #1\n\tref #1\nB #2\n"},
        {"EmptyIdIsNeverAParent",
         {mail("no id", "2003/05/01", ""), mail("empty names", "2003/05/02", "x", "", ""),
          mail("names gone", "2003/05/03", "", "gone")},
         "no id #1\nempty names #2\nnames gone #3\n"},
        {"NearerOfTwoEarlierHoldersWins",
         {mail("first", "2003/05/01", "dup"), mail("second", "2003/05/02", "dup"),
          mail("reply", "2003/05/03", "r", "dup")},
         "first #1\nsecond #2\n\treply #2\n"},
        {"NearerOfTwoLaterHoldersWins",
         {mail("reply", "2003/05/01", "r", "dup"), mail("first", "2003/05/02", "dup"),
          mail("second", "2003/05/03", "dup")},
         "first #1\n\treply #1\nsecond #2\n"},
        {"NearestCandidateWinsWhicheverField",
         {mail("by references", "2003/05/01", "x"), mail("by in-reply-to", "2003/05/02", "y"),
          mail("reply", "2003/05/03", "r", "y", "x"),
          mail("reply2", "2003/05/04", "r2", "x", "y")},
         "by references #1\nby in-reply-to #2\n\treply2 #2\n\treply #2\n"},
        {"EqualDatesKeepFileOrder",
         {mail("one", "2003/05/01", "1"), mail("two", "2003/05/01", "2"),
          mail("three", "2003/05/01", "3")},
         "one #1\ntwo #2\nthree #3\n"},
        {"ShorterDatePrefixSortsFirst",
         {mail("long", "2003/05/01 10", "l"), mail("short", "2003/05/01", "s")},
         "short #1\nlong #2\n"},
        {"LongDatesDifferingLate",
         {mail("later", "2003/05/01 10:00:00 +0900 (b)", "l"),
          mail("earlier", "2003/05/01 10:00:00 +0900 (a)", "e"),
          mail("prefix", "2003/05/01 10:00:00 +0900 (", "p")},
         "prefix #1\nearlier #2\nlater #3\n"},
        {"DateWithNulByteAfterItsPrefix",
         {mail("nul", std::string("2003\0", 5), "n"), mail("plain", "2003", "p")},
         "plain #1\nnul #2\n"},
        {"HighByteDateSortsAfterAscii",
         {mail("high", "\x82\xa0", "h"), mail("ascii", "z", "a")},
         "ascii #1\nhigh #2\n"},
        {"NotesStyleInReplyToOnly",
         {mail("root", "2003/05/01", "r"), mail("re", "2003/05/02", "e", "r"),
          mail("re re", "2003/05/03", "f", "e")},
         "root #1\n\tre #1\n\t\tre re #1\n"},
        {"MovedMailIsVisitedAgain",
         // x and y are dated before their parent p; each is moved forward
         // below p and visited again there.
         {mail("x", "2003/05/01", "x", "p"), mail("y", "2003/05/02", "y", "x"),
          mail("p", "2003/05/03", "p")},
         "p #1\n\tx #1\n\t\ty #1\n"},
        {"ChainInReverseDateOrder",
         // Every mail is dated before its parent: each is carried forward,
         // visited again, and the chain comes out in order.
         {mail("c", "2003/05/01", "c", "b"), mail("b", "2003/05/02", "b", "a"),
          mail("a", "2003/05/03", "a")},
         "a #1\n\tb #1\n\t\tc #1\n"},
    };
    return table;
}

// The parameter is an index rather than a Case, so each test reads its row from cases() and the
// name generator can look up the same row.
class ThreadExample : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

// Every row must give the same text from MakeThread and from the plain walk both without and with
// the cycle rule. The rows contain no cycle between two mails, so the rule must not change any of
// them, including the self-naming row.
TEST_P(ThreadExample, FastWalkAndPlainWalkGiveTheTree)
{
    const Case& c = cases()[GetParam()];
    const MailList mails(c.mails.begin(), c.mails.end());
    EXPECT_EQ(thread_test::make_thread_text(mails), c.tree) << c.name;
    EXPECT_EQ(oracle_text(mails, false), c.tree) << c.name;
    EXPECT_EQ(oracle_text(mails, true), c.tree) << c.name;
}

// Naming each instance after its row reports a failure by case name rather than by index.
// GoogleTest requires these names to be unique and to contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ThreadExample, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(cases()[info.param].name);
                         });

TEST(MakeThread, EmptyLogStaysEmpty)
{
    thread_test::Log log;
    // An empty list is still a success for MakeThread, not a failure.
    EXPECT_TRUE(log.MakeThread());
    EXPECT_TRUE(log.Mails.empty());
}

TEST(MakeThread, RecordsKeepTheirAddresses)
{
    thread_test::Log log;
    // File order is b, a, c, while the dates order them a, b, c. Both b and c reply to a.
    log.Mails = {mail("b", "2", "b", "a"), mail("a", "1", "a"), mail("c", "3", "c", "a")};
    std::vector<const MailLoginfo*> before;
    for (const MailLoginfo& m : log.Mails)
        before.push_back(&m);
    log.MakeThread();
    std::vector<const MailLoginfo*> after;
    for (const MailLoginfo& m : log.Mails)
        after.push_back(&m);
    // a, c, b: the same three records, relinked.
    ASSERT_EQ(after.size(), 3u);
    // c stands above b because the later reply comes first below its parent. Comparing addresses
    // shows that the records were reordered in place rather than copied.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after[2], before[0]);
}

TEST(MakeThread, SameResultWhateverWasThreadedBefore)
{
    // x is dated before its parent y, so y becomes the root and x is carried forward below it.
    const MailList mails = {mail("x", "1", "x", "y"), mail("y", "2", "y")};
    const std::string first = thread_test::make_thread_text(mails);
    // This call uses the same ids in swapped roles and dates, so any lookup state left over from
    // it would mislink the repeated first call.
    thread_test::make_thread_text({mail("other", "1", "y", "x"), mail("o2", "0", "x", "y")});
    EXPECT_EQ(thread_test::make_thread_text(mails), first);
    EXPECT_EQ(first, "y #1\n\tx #1\n");
}

// NumberThreads works only from Depth. Each Depth-0 mail starts the next number, and a mail before
// the first root keeps 0. With depths 1, 0, 1, 0 this gives a #0, b #1, c #1, d #2.
TEST(NumberThreads, MailsBeforeFirstRootGetZero)
{
    thread_test::Log log;
    log.Mails = {mail("a", "1", "a"), mail("b", "2", "b"), mail("c", "3", "c"), mail("d", "4", "d")};
    // The depths are set by hand through an iterator, and MakeThread is never called, so the
    // numbering is tested apart from the walk.
    auto it = log.Mails.begin();
    (it++)->Depth = 1;
    (it++)->Depth = 0;
    (it++)->Depth = 1;
    it->Depth = 0;
    EXPECT_TRUE(log.NumberThreads());
    EXPECT_EQ(testutils::TreeText(log.Mails, true), "\ta #0\nb #1\n\tc #1\nd #2\n");
}
