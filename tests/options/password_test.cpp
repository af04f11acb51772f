// Stored form of passwords: three digits per byte, and what damaged forms read back as.
#include "options/liste_options.h"

#include <gtest/gtest.h>

#include <string>

namespace quenlor {
namespace {

struct RoundTripCase {
    std::string plain;
    std::string stored;
};

TEST(PasswordTest, ScramblesEachByteToThreeDigitsAndBack) {
    const RoundTripCase cases[] = {
        {"", ""},
        {"abc", "134135136"},
        {std::string(1, '\0'), "037"},
        {"\xFF", "292"},
        {"\x3E", "099"},                          // a two-digit number gets one leading zero
        {"\xC3\xA9t\xC3\xA9", "232206153232206"}, // UTF-8 text, byte by byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ScramblePassword(c.plain), c.stored);
        EXPECT_EQ(UnscramblePassword(c.stored), c.plain);
    }
}

struct UnscrambleCase {
    std::string stored;
    std::string plain;
};

TEST(PasswordTest, ReadsShortGroupsWrapsBytesAndRejectsLetters) {
    const UnscrambleCase cases[] = {
        {"13413", "a\xE8"},                  // the last group "13" gives (13 - 37) modulo 256 = 232
        {"036", "\xFF"},    {"999", "\xC2"}, // (999 - 37) modulo 256 = 194
        {"1", "\xDC"},      {"a34135136", ""}, {"134135x36", ""}, {"13413x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(UnscramblePassword(c.stored), c.plain);
    }
}

} // namespace
} // namespace quenlor
