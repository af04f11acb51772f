// Reading and comparing version numbers.
#include "content/version_check.h"

#include <algorithm>

namespace quenlor::content {
namespace {

// Generous for any real version, small enough that no part overflows.
constexpr std::size_t kMaxParts = 8;
// Nine digits reach at most 999999999, below the 4294967295 a 32-bit unsigned holds, so the
// accumulation in ParseVersion cannot wrap.
constexpr std::size_t kMaxDigits = 9;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Splits at each dot and rejects the whole text on any bad part: an empty part (from "", "2..3",
// ".5" or "2."), one over nine digits, a ninth part or a non-digit. Leading zeros pass, so "02.1"
// gives {2, 1}.
std::optional<std::vector<unsigned>> ParseVersion(std::string_view text) {
    std::vector<unsigned> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // With no dot left, npos as the length takes the rest of the text.
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || part.size() > kMaxDigits || parts.size() == kMaxParts ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (const char c : part) {
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// Example: "2.10" against "2.3.0" compares 2 with 2, then 10 with 3, and returns true at the
// second part; equal versions fall through to false.
bool IsNewerVersion(std::string_view candidate, std::string_view current) {
    const auto a = ParseVersion(candidate);
    const auto b = ParseVersion(current);
    if (!a || !b) {
        return false;
    }
    const std::size_t n = std::max(a->size(), b->size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned x = i < a->size() ? (*a)[i] : 0;
        const unsigned y = i < b->size() ? (*b)[i] : 0;
        if (x != y) {
            return x > y;
        }
    }
    return false;
}

std::string_view VersionFromReply(std::string_view reply) {
    // A reply of five characters or fewer yields an empty view, which ParseVersion rejects, so
    // nothing is offered.
    if (reply.size() <= 5) {
        return {};
    }
    std::string_view v = reply.substr(5);
    while (!v.empty() && IsBlank(v.front())) {
        v.remove_prefix(1);
    }
    while (!v.empty() && IsBlank(v.back())) {
        v.remove_suffix(1);
    }
    return v;
}

bool OffersNewVersion(std::string_view reply, std::string_view current) {
    // The first five characters are dropped unread, whatever they hold.
    return IsNewerVersion(VersionFromReply(reply), current);
}

} // namespace quenlor::content
