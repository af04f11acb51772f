// The start-up version check: the version text of the site's reply and whether it is newer
// than the program's. Versions compare as numbers part by part, so "2.10.0" is newer than
// "2.3.0"; a reply that is not a version offers nothing.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quenlor::content {

inline constexpr std::string_view kProgramVersion = "2.3.0";

// "2.10.0" as {2, 10, 0}; none unless the text is dot-separated decimal numbers.
std::optional<std::vector<unsigned>> ParseVersion(std::string_view text);

// Missing trailing parts count as 0 ("2.3" equals "2.3.0"). False when either is not a version.
bool IsNewerVersion(std::string_view candidate, std::string_view current = kProgramVersion);

// The reply without its first five characters (the reply's tag), spaces and line ends trimmed.
std::string_view VersionFromReply(std::string_view reply);

// Whether the reply to the version request should offer the new version.
bool OffersNewVersion(std::string_view reply, std::string_view current = kProgramVersion);

} // namespace quenlor::content
