// The start-up version check compares versions as numbers, part by part.
#include "content/version_check.h"

#include <gtest/gtest.h>

namespace quenlor::content {
namespace {

TEST(VersionCheck, ComparesPartsAsNumbers) {
    struct Case {
        const char* candidate;
        bool newer;
    };
    const Case cases[] = {
        {"2.3.1", true},
        {"2.10.0", true},
        {"3", true},
        {"2.4", true},
        {"10.0.0", true},
        {"2.3.0.1", true},
        {"2.3.0", false},
        {"2.3", false},
        {"2.2.9", false},
        {"2.2.10", false},
        {"1.99.99", false},
        {"02.3.0", false},
        {"2.03.1", true},
        // Not versions: never an offer.
        {"", false},
        {"garbage", false},
        {"2.x.0", false},
        {"2..3", false},
        {"2.3.", false},
        {".3", false},
        {"-3", false},
        {"+3", false},
        {"3 beta", false},
        {"9999999999", false},
        {"1.2.3.4.5.6.7.8.9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.candidate), c.newer) << c.candidate;
    }
    EXPECT_FALSE(IsNewerVersion("3", "garbage"));
}

TEST(VersionCheck, ReplySkipsItsFirstFiveCharacters) {
    struct Case {
        const char* reply;
        const char* version;
        bool offered;
    };
    const Case cases[] = {
        {"*lv: 2.3.0", "2.3.0", false},
        {"*lv: 2.2.9", "2.2.9", false},
        {"*lv: 2.3.1", "2.3.1", true},
        {"*lv: 3", "3", true},
        {"*lv: 2.10.0", "2.10.0", true},
        {"*lv: 2.3.1\r\n", "2.3.1", true},
        {"xxxxx2.4", "2.4", true},
        {"2.4", "", false},
        {"*lv: ", "", false},
        {"", "", false},
        {"<html>error</html>", ">error</html>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionFromReply(c.reply), c.version) << c.reply;
        EXPECT_EQ(OffersNewVersion(c.reply), c.offered) << c.reply;
    }
}

} // namespace
} // namespace quenlor::content
