// Value forms of the data files.
#include "common/text_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace quenlor {
namespace {

// JoinList ends every item with &, so an empty list joins to nothing while a single empty item
// gives a lone &. SplitList must undo each case exactly, empty items included.
TEST(TextFormatTest, ListsJoinAndSplit) {
    struct Case {
        std::vector<std::string> items;
        std::string line;
    };
    const Case cases[] = {
        {{"2", "0", "3"}, "2&0&3&"},
        {{}, ""},
        {{""}, "&"},
        {{"a b", "", "c"}, "a b&&c&"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinList(c.items), c.line);
        EXPECT_EQ(SplitList(c.line), c.items) << c.line;
    }
    // A tail without "&" is still an item, as files edited by hand may end that way.
    EXPECT_EQ(SplitList("1&2"), (std::vector<std::string>{"1", "2"}));
}

// ParseFlag accepts only TRUE in any letter case, with no surrounding spaces and no numbers. The
// short form writes -1 and 0 and reads any integer, nonzero being true, while text that is no
// integer gives nullopt.
TEST(TextFormatTest, Flags) {
    EXPECT_EQ(FormatFlag(true), "TRUE");
    EXPECT_EQ(FormatFlag(false), "FALSE");
    EXPECT_TRUE(ParseFlag("TRUE"));
    EXPECT_TRUE(ParseFlag("tRuE"));
    EXPECT_FALSE(ParseFlag("FALSE"));
    EXPECT_FALSE(ParseFlag("1"));
    EXPECT_FALSE(ParseFlag(" true"));

    EXPECT_EQ(FormatShortFlag(true), "-1");
    EXPECT_EQ(FormatShortFlag(false), "0");
    EXPECT_EQ(ParseShortFlag("0"), false);
    EXPECT_EQ(ParseShortFlag("-1"), true);
    EXPECT_EQ(ParseShortFlag("7"), true);
    EXPECT_EQ(ParseShortFlag("x"), std::nullopt);
}

// Spaces around the number and a leading + are allowed. A fraction, trailing letters, a doubled
// sign, or a value one past the int maximum of 2147483647 gives nullopt.
TEST(TextFormatTest, Integers) {
    struct Case {
        std::string text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"-12", -12},
        {" 42 ", 42},
        {"+5", 5},
        {"", std::nullopt},
        {"4x", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(TextFormatTest, RealsWriteWithPointAndReadEitherSeparator) {
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {{0, "0"}, {0.24, "0.24"}, {-1.3125, "-1.3125"}, {0.255, "0.255"}, {100, "100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReal(c.value), c.text);
        EXPECT_EQ(ParseReal(c.text), c.value);
    }
    EXPECT_EQ(ParseReal("-0,255"), -0.255);
    EXPECT_EQ(ParseReal(" 1.5E+3 "), 1500.0);
    for (const char* bad : {"", "abc", "1.2.3x", "nan", "inf", "0x10"}) {
        EXPECT_EQ(ParseReal(bad), std::nullopt) << bad;
    }
    // Fifteen significant digits survive a round trip.
    const double third = 1.0 / 3.0;
    EXPECT_NEAR(*ParseReal(FormatReal(third)), third, 1e-15);
}

// setlocale's current name is copied before the switch and restored before the checks, so a failed
// expectation cannot leave the decimal-comma locale set for later tests.
TEST(TextFormatTest, WritingIgnoresADecimalCommaLocale) {
    // A GUI toolkit sets the C library's locale from the user's settings at start-up.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    const std::string real = FormatReal(0.375);
    const std::string time = FormatDateTime23(39425.875);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(real, "0.375");
    EXPECT_EQ(time, " 3.94258750000000E+0004");
}

// The fixed form is a sign place (space or minus), one digit, a point, fourteen digits, E, an
// exponent sign and four exponent digits: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23 characters, read back
// within 1e-13.
TEST(TextFormatTest, DateTimeTakesTwentyThreeCharacters) {
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {
        {39425.875, " 3.94258750000000E+0004"},
        {0, " 0.00000000000000E+0000"},
        {-1.5, "-1.50000000000000E+0000"},
        {0.000694444444444444, " 6.94444444444444E-0004"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatDateTime23(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 23u);
        EXPECT_NEAR(*ParseReal(text), c.value, 1e-13);
    }
}

TEST(TextFormatTest, CaseHelpers) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(ToLowerAscii("Block Game"), "block game");
    EXPECT_TRUE(EqualsIgnoreCase("Standard Player.OMB", "standard player.omb"));
    EXPECT_FALSE(EqualsIgnoreCase("a", "ab"));
}

} // namespace
} // namespace quenlor
