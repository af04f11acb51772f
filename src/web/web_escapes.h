// The escapes the program applies to what it puts into a request, and the texts of refusals.
#pragma once

#include <string>
#include <string_view>

namespace quenlor::web {

// `FormatToWeb`: every ':' becomes '.', so a date-time cannot open a command in a reply.
std::string FormatToWeb(std::string_view text);

// `validName`: the characters that frame replies ('*', ';', ']', '&') are deleted.
std::string validName(std::string_view name);

// The lobby refuses a nickname holding a framing character before connecting.
inline constexpr std::string_view kInvalidNicknameMessage = "Invalid nickname. No * & ; ] please.";
bool IsValidNickname(std::string_view nickname);

// The "wmess" escape: cut to its first 255 characters, every 'I' to 'i', then every '&' to 'I'.
inline constexpr std::size_t kMaxMessageCharacters = 255;
std::string EscapeMessage(std::string_view message);

// A chat line before it is framed: every '\'' becomes a space and every '&' becomes '-'.
std::string EscapeChatText(std::string_view text);

// The text shown for a two-letter rejection reason; empty for a reason that shows nothing.
std::string_view RejectionText(std::string_view reason);

// The first `count` characters of UTF-8 text, never cutting a character in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

} // namespace quenlor::web
