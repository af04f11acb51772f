// The log's own text forms: coordinates that print alike whenever they are equal to 6 decimals,
// and strings that stay valid JSON whatever a file name holds.
#include "sim/log_json.h"
#include "sim/match_log.h"

#include <gtest/gtest.h>

namespace quenlor::testing {
namespace {

TEST(MatchLog, CoordinatesAreRoundedToSixDecimalsInShortestForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-0.0000004, "0"}, // rounds to zero: no "-0"
        {0.255, "0.255"},
        {-1.035, "-1.035"},
        {3.0, "3"},
        {0.24 * 17 / 16, "0.255"}, // the sum of binary fractions prints as the decimal one
        {12.3456789, "12.345679"},
        {-0.1200004, "-0.12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCoordinate(c.value), c.text) << c.value;
    }
}

TEST(MatchLog, StringsStayValidJsonAndReadBackUnchanged) {
    const std::string cases[] = {
        "standard player.omb",       "say \"hi\".omb", "back\\slash.omb", "tab\tand\nnewline",
        std::string("nul\0byte", 8), "Ramón.omb",
    };
    for (const std::string& text : cases) {
        const Json read = ParseJson(JsonString(text));
        ASSERT_TRUE(read.is_string()) << JsonString(text);
        EXPECT_EQ(read.get<std::string>(), text);
    }
}

} // namespace
} // namespace quenlor::testing
