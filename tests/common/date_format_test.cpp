// Day counts and the regional short date and long time forms.
#include "common/date_time.h"
#include "common/regional_format.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

// Day 0 is midnight of 30 December 1899, and the fraction is the time of day. So 1900-01-01 is two
// days on, and 39425.875 is 9 December 2007 plus 0.875 × 24 = 21 hours. Each count must encode
// exactly and decode back to the same date and hour.
TEST(DateTimeTest, DayCountsAgreeWithTheFileForm) {
    struct Case {
        CivilDateTime civil;
        double days;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0},
        {{1900, 1, 1, 0, 0, 0, 0}, 2},
        {{2007, 12, 9, 21, 0, 0, 0}, 39425.875},
        {{2026, 12, 12, 6, 0, 0, 0}, 46368.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.civil), c.days);
        const CivilDateTime back = DecodeDateTime(c.days);
        EXPECT_EQ(back.year, c.civil.year);
        EXPECT_EQ(back.month, c.civil.month);
        EXPECT_EQ(back.day, c.civil.day);
        EXPECT_EQ(back.hour, c.civil.hour);
    }
}

TEST(DateTimeTest, ClockCanBePinned) {
    SetNowForTesting(39425.5);
    EXPECT_EQ(Now(), 39425.5);
    // Clearing puts Now() back on the real clock. Without it, the check below would still read the
    // pinned 39425.5.
    ClearNowForTesting();
    EXPECT_GT(Now(), 46000.0); // a real clock reads a date after 2025
}

// The regional format is process-wide, so it is saved before each test and put back after it.
class RegionalFormatTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CurrentRegionalFormat(); }
    void TearDown() override { SetRegionalFormat(saved_); }

private:
    RegionalFormat saved_;
};

TEST_F(RegionalFormatTest, WritesAndReadsInThePinnedFormats) {
    struct Case {
        RegionalFormat format;
        double value;
        std::string text;
    };
    // 0.875 of a day is 21:00, which %r writes as 09:00:00 PM, and 1/86400 of a day adds one
    // second. Each text must parse back to its value within 1e-9.
    const Case cases[] = {
        {{"%d/%m/%Y", "%H:%M:%S", "AM", "PM"}, 39425.875, "09/12/2007 21:00:00"},
        {{"%d.%m.%Y", "%T", "", ""}, 39425.5 + 1.0 / 86400, "09.12.2007 12:00:01"},
        {{"%m/%d/%y", "%r", "AM", "PM"}, 39425.875, "12/09/07 09:00:00 PM"},
        {{"%F", "%H:%M:%S", "", ""}, 39425.0, "2007-12-09"}, // midnight: the date alone
        {{"%d/%m/%Y", "%H:%M:%S", "", ""}, 0.25, "30/12/1899 06:00:00"},
    };
    for (const Case& c : cases) {
        SetRegionalFormat(c.format);
        EXPECT_EQ(FormatDateTime(c.value), c.text);
        const auto back = ParseDateTime(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_NEAR(*back, c.value, 1e-9) << c.text;
    }
}

// 1/24 + 2/1440 + 3/86400 is one hour, two minutes and three seconds. The rejected texts hold
// nothing, an impossible date, hour 25, a wrong separator, trailing words, or no date at all.
TEST_F(RegionalFormatTest, LongTimeAloneAndRejectedTexts) {
    SetRegionalFormat({"%d/%m/%Y", "%H:%M:%S", "AM", "PM"});
    EXPECT_EQ(FormatLongTime(1.0 / 24 + 2.0 / 1440 + 3.0 / 86400), "01:02:03");
    for (const char* bad :
         {"", "31/02/2007", "09/12/2007 25:00:00", "09-12-2007", "09/12/2007 21:00:00 x", "abc"}) {
        EXPECT_EQ(ParseDateTime(bad), std::nullopt) << bad;
    }
}

} // namespace
} // namespace quenlor
