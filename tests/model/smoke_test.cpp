/*
 * Checks that a mailcut whose Read only returns true starts with no mails, no hits, and its start
 * marker.
 */
#include <gtest/gtest.h>

#include "model/mailcut.h"

namespace {
// Read is overridden so the abstract mailcut can be built without reading anything.
struct EmptyLog : mailcut {
    bool Read(std::string) override { return true; }
};
}  // namespace

TEST(Mailcut, FreshContainerIsEmpty)
{
    EmptyLog log;
    EXPECT_TRUE(log.Mails.empty());
    EXPECT_TRUE(log.Hits.empty());
    EXPECT_EQ(log.StartMarker, "START FILE READ TAVIX");
}
