// Escapes of request values and the refusal texts.
#include "web/web_escapes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quenlor::web {
namespace {

constexpr std::string_view kFramingCharacters = "*;]&";

// Reasons the lobby and the sign-in explain to the user, exactly as shown.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kRejectionTexts = {{
    {"tm", "This competition is not opened now."},
    {"ar", "Wait one minute before reconnecting."},
    {"id", "Please enter your Zentorra nickname and password or if you don't get ones, join Zentorra "
           "Community."},
}};

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string FormatToWeb(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ':', '.');
    return out;
}

std::string validName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (kFramingCharacters.find(c) == std::string_view::npos) {
            out.push_back(c);
        }
    }
    return out;
}

bool IsValidNickname(std::string_view nickname) {
    return nickname.find_first_of(kFramingCharacters) == std::string_view::npos;
}

std::string EscapeMessage(std::string_view message) {
    std::string out(Utf8Prefix(message, kMaxMessageCharacters));
    std::replace(out.begin(), out.end(), 'I', 'i');
    std::replace(out.begin(), out.end(), '&', 'I');
    return out;
}

std::string EscapeChatText(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\'', ' ');
    std::replace(out.begin(), out.end(), '&', '-');
    return out;
}

std::string_view RejectionText(std::string_view reason) {
    for (const auto& [code, text] : kRejectionTexts) {
        if (code == reason) {
            return text;
        }
    }
    return {};
}

std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size(); ++characters) {
        if (characters == count) {
            break;
        }
        ++end;
        // A character has at most three continuation bytes; a longer run of them (a damaged
        // text) counts as further characters, so that the cut stays within 4 bytes a character.
        for (int extra = 0; extra < 3 && end < text.size() && IsContinuationByte(text[end]); ++extra) {
            ++end;
        }
    }
    return text.substr(0, end);
}

} // namespace quenlor::web
