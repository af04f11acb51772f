// Case-insensitive name comparison (ASCII letters, as names are made of them).
#include "view/scene/names.h"

namespace quenlor::scene {
namespace {

char lower(char c) {
    // Only A to Z change, and every other byte passes unchanged, including UTF-8 bytes, so no
    // locale is involved.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string LowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = lower(c);
    }
    return result;
}

bool SameName(std::string_view a, std::string_view b) {
    // Strings of different lengths never match, so the loop can index both with the same i.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool NameStartsWith(std::string_view name, std::string_view prefix) {
    // An empty prefix always matches.
    return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

} // namespace quenlor::scene
