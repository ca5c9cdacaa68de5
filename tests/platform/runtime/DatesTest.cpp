/*
 * Pins down how dates and month/year periods are read, compared and written. The parsers take one
 * exact form and report failure through their result. The range checks build on the same idea:
 * text that is no real date or period is in no range. ISO text is the one form that may carry a
 * time.
 */
#include "platform/runtime/Dates.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(Dates, ParseDateAcceptsOnlyRealDatesInExactForm)
{
    struct {
        const char* in;
        bool ok;
    } cases[] = {
        {"05/03/2012", true},
        {"29/02/2012", true},
        {"29/02/2011", false},
        {"31/04/2012", false},
        {"00/01/2012", false},
        {"01/13/2012", false},
        {"5/3/2012", false},
        {"05-03-2012", false},
        {"05/03/12", false},
        {"__/__/____", false},
        {"05/03/2012 ", false},
        {"01/01/0000", false},
        {"31/12/9999", true},
        {"", false},
        {"a5/03/2012", false},
    };
    for (const auto& c : cases) {
        // A recognisable date, so that the check below can tell whether a failed parse wrote to
        // its output.
        QDate d(1999, 1, 1);
        EXPECT_EQ(ParseDate(QString::fromLatin1(c.in), &d), c.ok) << c.in;
        // A failed parse must leave the caller's date as it was.
        if (!c.ok) {
            EXPECT_EQ(d, QDate(1999, 1, 1)) << c.in;
        }
    }
    QDate d;
    ASSERT_TRUE(ParseDate("29/02/2012", &d));
    EXPECT_EQ(d, QDate(2012, 2, 29));
}

TEST(Dates, ParsePeriod)
{
    int m = 0, y = 0;
    EXPECT_TRUE(ParsePeriod("03/2012", &m, &y));
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 2012);
    for (const char* bad : {"13/2012", "00/2012", "3/2012", "__/2012", "03/12", "03-2012", "03/2012x"})
        EXPECT_FALSE(ParsePeriod(QString::fromLatin1(bad), &m, &y)) << bad;
}

TEST(Dates, RangesAreInclusive)
{
    // Both ends belong to the range.
    EXPECT_TRUE(DateInRange("01/01/2012", "01/01/2012", "31/12/2012"));
    EXPECT_TRUE(DateInRange("31/12/2012", "01/01/2012", "31/12/2012"));
    EXPECT_FALSE(DateInRange("01/01/2013", "01/01/2012", "31/12/2012"));
    EXPECT_FALSE(DateInRange("31/12/2011", "01/01/2012", "31/12/2012"));
    // As text this would fall between the bounds; it is refused because February has no 30th.
    EXPECT_FALSE(DateInRange("30/02/2012", "01/01/2012", "31/12/2012"));
    EXPECT_TRUE(DateInRange(QDate(2012, 6, 1), QDate(2012, 1, 1), QDate(2012, 12, 31)));
    EXPECT_FALSE(DateInRange(QDate(), QDate(2012, 1, 1), QDate(2012, 12, 31)));
    EXPECT_TRUE(PeriodInRange("01/2012", "01/2012", "12/2012"));
    EXPECT_TRUE(PeriodInRange("12/2012", "01/2012", "12/2012"));
    EXPECT_FALSE(PeriodInRange("01/2013", "01/2012", "12/2012"));
    EXPECT_FALSE(PeriodInRange("12/2011", "01/2012", "12/2012"));
    // Arguments go month, then year. February 2013 lies between November 2012 and March 2013
    // although 2 is less than 11, so the year has to weigh first.
    EXPECT_TRUE(PeriodInRange(2, 2013, 11, 2012, 3, 2013));
    EXPECT_FALSE(PeriodInRange("13/2012", "01/2012", "12/2012"));
}

TEST(Dates, IsoAndShownForms)
{
    EXPECT_EQ(ToIsoDate(QDate(2012, 3, 5)), "2012-03-05");
    EXPECT_EQ(ToIsoDate(QDate(999, 12, 31)), "0999-12-31");
    // Years are padded to four digits but not cut to four.
    EXPECT_EQ(ToIsoDate(QDate(10000, 1, 2)), "10000-01-02");
    EXPECT_EQ(ToIsoDate(QDate()), "");
    EXPECT_EQ(ShowDate(QDate(2012, 3, 5)), "05/03/2012");
    EXPECT_EQ(ShowDate(QDate()), "");
    EXPECT_EQ(FromIsoDate("2012-03-05"), QDate(2012, 3, 5));
    // The time is checked and then dropped: 13:45:00 passes here, while 25:00:00 below makes the
    // whole text invalid.
    EXPECT_EQ(FromIsoDate("2012-03-05 13:45:00"), QDate(2012, 3, 5));
    EXPECT_EQ(FromIsoDate("2012-03-05T00:00:00"), QDate(2012, 3, 5));
    for (const char* bad : {"2012-02-30", "2012/03/05", "05/03/2012", "2012-03-05 25:00:00", "", "2012-3-5"})
        EXPECT_FALSE(FromIsoDate(QString::fromLatin1(bad)).isValid()) << bad;
}
