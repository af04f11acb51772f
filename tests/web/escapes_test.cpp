// The escapes of request values and the address encodings.
#include "web/url_encoding.h"
#include "web/web_escapes.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

TEST(WebEscapes, FramingCharactersAndMessages) {
    // FormatToWeb turns each colon into a dot and leaves slashes, spaces and dashes alone, so the
    // time 10:12:49 becomes 10.12.49.
    EXPECT_EQ(FormatToWeb("13/12/2026 - 10:12:49"), "13/12/2026 - 10.12.49");
    // validName drops each of the four characters *, ;, ] and & but keeps the space, so "a*b;c]d&e
    // f" shrinks to "abcde f".
    EXPECT_EQ(validName("a*b;c]d&e f"), "abcde f");
    EXPECT_TRUE(IsValidNickname("Jean Paul"));
    // Each of the four characters makes IsValidNickname false on its own, even at the end of an
    // otherwise plain name; a space does not.
    for (const char* bad : {"a*", "b;", "c]", "d&"}) {
        EXPECT_FALSE(IsValidNickname(bad)) << bad;
    }
    EXPECT_EQ(kInvalidNicknameMessage, "Invalid nickname. No * & ; ] please.");
    // EscapeChatText turns the apostrophe into a space and the ampersand into a dash.
    EXPECT_EQ(EscapeChatText("It's fish & chips"), "It s fish - chips");
    EXPECT_EQ(EscapeMessage("I win"), "i win");
    EXPECT_EQ(EscapeMessage("SEND-TEXT:2&Fish - chips&"), "SEND-TEXT:2IFish - chipsI");
    // Five &-ended fields stay five fields, each now ended by I.
    EXPECT_EQ(EscapeMessage("PUT:6&1&2&0&1&"), "PUT:6I1I2I0I1I");
}

TEST(WebEscapes, MessageIsCutToItsFirst255Characters) {
    // 300 one-byte letters come back as the first 255 of them.
    EXPECT_EQ(EscapeMessage(std::string(300, 'a')), std::string(255, 'a'));
    // Characters, not bytes: a two-byte letter is never cut in half.
    std::string accents;
    // 300 copies of a two-byte letter make 600 bytes; 255 characters of them are 510 bytes, so the
    // cut falls between two letters.
    for (int i = 0; i < 300; ++i) {
        accents += "\xC3\xA9";
    }
    EXPECT_EQ(EscapeMessage(accents), accents.substr(0, 510));
    // Three characters of "ab", the two-byte letter and "c" are four bytes: the letter is taken
    // whole and "c" is left out.
    EXPECT_EQ(Utf8Prefix("ab\xC3\xA9"
                         "c",
                         3),
              "ab\xC3\xA9");
    // An empty input gives an empty prefix.
    EXPECT_EQ(Utf8Prefix("", 3), "");
    // Stray continuation bytes count as characters of their own, four bytes at most each.
    EXPECT_EQ(Utf8Prefix("a" + std::string(40, '\x90'), 2), "a" + std::string(7, '\x90'));
}

// Only the three listed codes have a text; "nr" and the empty code both give an empty string.
TEST(WebEscapes, RejectionTextsAreData) {
    EXPECT_EQ(RejectionText("tm"), "This competition is not opened now.");
    EXPECT_EQ(RejectionText("ar"), "Wait one minute before reconnecting.");
    EXPECT_EQ(RejectionText("id"),
              "Please enter your Zentorra nickname and password or if you don't get ones, "
              "join Zentorra Community.");
    EXPECT_EQ(RejectionText("nr"), "");
    EXPECT_EQ(RejectionText(""), "");
}

struct EncodingCase {
    const char* name;
    std::string input;
    std::string expected;
};

// In the path, '+', space, control bytes, bytes from 128 up and each of * # % < > [ ] become %XX
// in upper-case hex; in the query '?', '&', '=' and '+' stay as delimiters and 0x7F is left as it
// is, while the other specials are escaped as in the path.
TEST(UrlEncoding, WholeAddress) {
    const EncodingCase cases[] = {
        {"plain", "http://h:1/game/page0.php?req=01&a=b", "http://h:1/game/page0.php?req=01&a=b"},
        {"space in path and query", "http://h/my dir/a b.php?x=a b", "http://h/my%20dir/a%20b.php?x=a%20b"},
        {"plus: escaped in the path, kept in the query", "http://h/a+b?c=d+e", "http://h/a%2Bb?c=d+e"},
        {"query keeps its delimiters", "http://h/p?a=1&b=2?&c=+", "http://h/p?a=1&b=2?&c=+"},
        {"specials", "http://h/*#%<>[]?q=*#%<>[]", "http://h/%2A%23%25%3C%3E%5B%5D?q=%2A%23%25%3C%3E%5B%5D"},
        {"control bytes", "http://h/\x01?q=\x01\x7f", "http://h/%01?q=%01\x7f"},
        {"bytes from 128 up, 128 included", "http://h/\xC3\xA9?q=\xC3\x80\xFF",
         "http://h/%C3%A9?q=%C3%80%FF"},
        {"no query", "http://h/files/a b.jpg", "http://h/files/a%20b.jpg"},
    };
    for (const auto& c : cases) {
        // The case name is printed on failure, so a broken row names itself.
        EXPECT_EQ(EncodeUrl(c.input), c.expected) << c.name;
    }
}

// EncodeQueryValue escapes '&', '=', '+', '#', '%' and space but leaves '?' and '-', so an
// EscapeMessage result, whose & are already I, only has its spaces encoded.
TEST(UrlEncoding, ValuesAndSegments) {
    const EncodingCase values[] = {
        {"ordinary", "Jean Paul 42", "Jean%20Paul%2042"},
        {"query delimiters", "a&b=c+d?e", "a%26b%3Dc%2Bd?e"},
        {"hash and percent", "50%#1", "50%25%231"},
        {"escaped message", "SEND-TEXT:2IFish - chipsI", "SEND-TEXT:2IFish%20-%20chipsI"},
        {"empty", "", ""},
    };
    for (const auto& c : values) {
        EXPECT_EQ(EncodeQueryValue(c.input), c.expected) << c.name;
    }
    // EncodePathSegment also escapes '/', '\' and '?', while dots stay, so "../x" remains plain
    // text inside one segment.
    EXPECT_EQ(EncodePathSegment("../x/y\\z?.jpg"), "..%2Fx%2Fy%5Cz%3F.jpg");
    EXPECT_EQ(EncodePathSegment("Jean Paul"), "Jean%20Paul");
}

} // namespace
} // namespace quenlor::web
