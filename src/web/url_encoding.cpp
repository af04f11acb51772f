// Percent-encoding of request addresses.
#include "web/url_encoding.h"

namespace quenlor::web {
namespace {

// Path and Query are the two halves of a whole address. QueryValue and PathSegment are single
// values put into them, and they escape more.
enum class Part { Path, Query, QueryValue, PathSegment };

bool NeedsEscape(unsigned char c, Part part) {
    // Bytes from 128 up are escaped everywhere: left raw in a query, a byte such as the 0x80
    // that ends many UTF-8 letters would go out unescaped and arrive garbled.
    if (c >= 128) {
        return true;
    }
    const bool query = part == Part::Query || part == Part::QueryValue;
    // The query escapes the space byte here. In a path the space is caught by the switch below, so
    // both parts turn it into %20.
    if (query ? c <= 32 : c < 32) {
        return true;
    }
    switch (c) {
    case '*':
    case '#':
    case '%':
    case '<':
    case '>':
    case ' ':
    case '[':
    case ']':
        return true;
    // '+' is left raw only in a whole query; a single value or any path escapes it as %2B.
    case '+':
        return part != Part::Query;
    case '&':
    case '=':
        return part == Part::QueryValue;
    case '/':
    case '\\':
    case '?':
        return part == Part::PathSegment;
    default:
        return false;
    }
}

std::string Encode(std::string_view text, Part part) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (NeedsEscape(u, part)) {
            out.push_back('%');
            // High nibble, then low nibble: '&' (0x26) becomes %26 and the byte 0xC3 becomes %C3.
            out.push_back(kDigits[u >> 4]);
            out.push_back(kDigits[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string EncodePath(std::string_view path) {
    return Encode(path, Part::Path);
}

std::string EncodeQuery(std::string_view query) {
    return Encode(query, Part::Query);
}

std::string EncodeQueryValue(std::string_view value) {
    return Encode(value, Part::QueryValue);
}

std::string EncodePathSegment(std::string_view value) {
    return Encode(value, Part::PathSegment);
}

std::string EncodeUrl(std::string_view url) {
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) {
        return EncodePath(url);
    }
    // Only the first '?' splits the address. A later '?' belongs to the query and stays raw, while
    // '#' anywhere is escaped as %23.
    return EncodePath(url.substr(0, question)) + "?" + EncodeQuery(url.substr(question + 1));
}

} // namespace quenlor::web
