#include <gtest/gtest.h>

#include <string>

#include "readers/becky.h"

TEST(BeckyDate, Keys)
{
    struct Case {
        const char* line;
        const char* want;
    } cases[] = {
        // The format's own examples (a one-digit day now gets its leading zero).
        {"Date:Tue, 08 Sep 1998 23:46:48 +0900", "1998/09/08 23:46:48"},
        {"Date:08 Sep 1998 23:46:48 +0900", "1998/09/08 23:46:48"},
        {"Date:Tue, 08 Sep 98 23:46:48 +0900", "1998/09/08 23:46:48"},
        {"Date: Tue, 8 Sep 1998 23:46:48 +0900", "1998/09/08 23:46:48"},
        {"Date:Tue, 08 Xyz 1998 23:46:48", "1998/Xyz/08 23:46:48"},
        // The most common real form: a blank after the colon, a two-digit day.
        {"Date: Thu, 10 Sep 1998 23:46:48 +0900", "1998/09/10 23:46:48"},
        {"Date: Thu, 10 Sep 1998 23:46:48 +0900\n", "1998/09/10 23:46:48"},
        {"Date: 10 Dec 2001 08:00:00 GMT", "2001/12/10 08:00:00"},
        {"Date:\tThu,\t10\tJan\t1999\t01:02:03\t+0900", "1999/01/10 01:02:03"},
        {"Date:   Thursday,10  Feb   2000   7:05:00", "2000/02/10 7:05:00"},
        {"Date: Sun, 1 Jun 2003 12:00", "2003/06/01 12:00"},
        {"Date: Sun, 1 Jun 2003 12:00\n", "2003/06/01 12:00"},
        {"Date: 1 Jun 2003 x", "2003/06/01 x"},
        // Two-digit years take their century: 00-49 give 20, 50-99 give 19.
        {"Date: Mon, 3 Feb 03 10:00:00 +0900", "2003/02/03 10:00:00"},
        {"Date: 1 Jan 00 00:00:00", "2000/01/01 00:00:00"},
        {"Date: 1 Jan 49 00:00:00", "2049/01/01 00:00:00"},
        {"Date: 1 Jan 50 00:00:00", "1950/01/01 00:00:00"},
        {"Date: 1 Jan 99 00:00:00", "1999/01/01 00:00:00"},
        // Month names match exactly, letter case included.
        {"Date: Thu, 10 sep 1998 23:46:48", "1998/sep/10 23:46:48"},
        {"Date: Thu, 10 SEP 1998 23:46:48", "1998/SEP/10 23:46:48"},
        {"Date: 31 Oct 1998 23:59:59", "1998/10/31 23:59:59"},
        {"Date: 31 Nov 1998 23:59:59", "1998/11/31 23:59:59"},
        // The name's letter case does not matter to the key.
        {"DATE: Thu, 10 Sep 1998 23:46:48", "1998/09/10 23:46:48"},
        // Other shapes keep the fixed byte positions, never reading beyond
        // the line; the bytes a short line lacks are left out.
        {"Date:", "// "},
        {"Date:\n", "// "},
        {"Date:08 Sep 03 ", "2003/09/08 "},
        {"Date:08 Sep 98 ", "1998/09/08 "},
        {"Date:08 Sep 1998", "1998/09/08 "},
        {"Date: Thu, 10 Sep", "ep/0 S/ 1 "},
        {"Date: 1998-09-10 12:00:00", "0 12/9-1/-0 00:00"},
        {"Date:08 Sep 1998 23:46:48", "1998/09/08 23:46:48"},
        {"Date:Thu 10 Sep 1998 23:46:48", "1998/09/0  23:46:48"},
        {"Date: 123 Sep 1998 23:46:48", "998 /p 1/Se 3:46:48"},
    };
    becky reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(reader.MakeDate(c.line), c.want);
    }
}

TEST(BeckyDate, TheMendedKeysSortByDate)
{
    becky reader;
    // A mail of 2003 written with a two-digit year sorts after one of 1998,
    // and a two-digit day after a one-digit day of the same month.
    EXPECT_LT(reader.MakeDate("Date: Tue, 8 Sep 1998 23:46:48 +0900"),
              reader.MakeDate("Date: Thu, 10 Sep 1998 08:00:00 +0900"));
    EXPECT_LT(reader.MakeDate("Date: Thu, 10 Sep 1998 08:00:00 +0900"),
              reader.MakeDate("Date: Mon, 3 Feb 03 10:00:00 +0900"));
}
