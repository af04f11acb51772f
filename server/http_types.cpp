// Request parameters and reply shapes.
#include "http_types.h"

namespace quenlor::server {
namespace {

// Returns a digit's value in either case and -1 for any other character. PercentDecode relies on
// the -1 to keep a broken escape as it stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// An absent name returns a static empty string, so the returned reference stays valid after the
// call.
const std::string& Request::Param(const std::string& name) const {
    static const std::string empty;
    const auto it = params.find(name);
    return it == params.end() ? empty : it->second;
}

Reply Reply::Text(std::string body) {
    Reply r;
    r.body = std::move(body);
    return r;
}

Reply Reply::Html(std::string body) {
    Reply r;
    r.contentType = "text/html; charset=utf-8";
    r.body = std::move(body);
    return r;
}

// For example, "xy" gives the body "*rj:xy" as plain text with status 200.
Reply Reply::Rejection(std::string_view reason) {
    return Text("*rj:" + std::string(reason));
}

Reply Reply::SeeOther(std::string location) {
    Reply r;
    r.status = 303;
    r.location = std::move(location);
    return r;
}

Reply Reply::NotFound() {
    Reply r;
    r.status = 404;
    r.body = "not found";
    return r;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size checks that both hex digits exist: "%41" becomes "A", while a trailing "%4"
        // is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For example, "%2F" gives 2*16+15 = 47, which is '/'.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Only unreserved characters pass unchanged. Each other byte becomes %XX in upper case, so a space
// gives %20 and a two-byte UTF-8 letter gives two escapes.
std::string PercentEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        }
    }
    return out;
}

// Empty pairs from "&&" or a trailing '&' are skipped, and a pair without '=' gets an empty value.
// emplace never overwrites, including keys already in the map, so "a=1&&a=2&b" gives a="1" and
// b="".
void ParseQuery(std::string_view query, std::map<std::string, std::string>& into) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        const std::string name = PercentDecode(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        into.emplace(name, value);
    }
}

// The target is split at the first '?' before decoding, so an escaped %3F in the path stays part
// of the path.
Request ParseTarget(std::string_view target) {
    Request request;
    const std::size_t q = target.find('?');
    request.path = PercentDecode(target.substr(0, q));
    if (q != std::string_view::npos) {
        ParseQuery(target.substr(q + 1), request.params);
    }
    return request;
}

} // namespace quenlor::server
