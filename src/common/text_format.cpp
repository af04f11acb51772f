// Value forms of the line-oriented data files.
#include "common/text_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quenlor {

std::string JoinList(const std::vector<std::string>& items) {
    std::string line;
    for (const auto& item : items) {
        line += item;
        line += '&';
    }
    return line;
}

// Consecutive '&' give an empty item, so "2&&3" gives {"2","","3"}. A trailing '&' adds no empty
// item, so JoinList({""}) = "&" reads back as {""}.
std::vector<std::string> SplitList(std::string_view line) {
    std::vector<std::string> items;
    while (!line.empty()) {
        const auto amp = line.find('&');
        if (amp == std::string_view::npos) {
            items.emplace_back(line);
            break;
        }
        items.emplace_back(line.substr(0, amp));
        line.remove_prefix(amp + 1);
    }
    return items;
}

std::string FormatFlag(bool value) {
    return value ? "TRUE" : "FALSE";
}

// No trimming happens: " true" reads as false, as does every other text.
bool ParseFlag(std::string_view text) {
    return ToLowerAscii(text) == "true";
}

std::string FormatShortFlag(bool value) {
    return value ? "-1" : "0";
}

// Any integer other than 0 is true, so both "-1" and "1" read as true. Text that is not an integer
// gives nullopt.
std::optional<bool> ParseShortFlag(std::string_view text) {
    const auto number = ParseInt(text);
    if (!number) {
        return std::nullopt;
    }
    return *number != 0;
}

std::optional<int> ParseInt(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    // from_chars does not accept a leading '+', so it is removed here, while '-' is left to
    // from_chars. A value outside int's range fails with result_out_of_range, and trailing text
    // such as "12x" fails the end check.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string FormatReal(double value) {
    // NaN and infinities are written as "0", so the file always holds something ParseReal can
    // read.
    if (!std::isfinite(value)) {
        return "0";
    }
    // to_chars ignores the C library's locale, which a GUI toolkit may set to a decimal comma.
    char buffer[64];
    // General form with 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseReal(std::string_view text) {
    std::string s = Trim(text);
    if (s.empty()) {
        return std::nullopt;
    }
    // Every comma becomes a point, so "3,5" reads as 3.5. Text with both, such as "1,234.5", ends
    // up with two points and fails.
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
    }
    // Only plain decimal and exponent forms: no hex floats, infinities or NaN from a file.
    for (const char c : s) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    double value = 0;
    const char* begin = s.data();
    if (*begin == '+') {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    // A value such as "1e999" makes from_chars report out of range, so it fails instead of
    // becoming infinity.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormatDateTime23(double value) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    char buffer[64];
    // The magnitude is formatted and the sign added separately, so positive values get a leading
    // blank and every result has the same width.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    // "d.ddddddddddddddE+xx" with the exponent widened to four digits.
    const std::string s(buffer, result.ptr);
    const auto e = s.find('e');
    const char sign = s[e + 1];
    // Example: 0.0001 formats as "1.00000000000000e-04", giving sign '-' and exponent 4, which
    // becomes "E-0004". The full result is " 1.00000000000000E-0004".
    const int exponent = std::atoi(s.c_str() + e + 2);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", sign, exponent);
    return std::string(value < 0 ? "-" : " ") + s.substr(0, e) + tail;
}

std::string Trim(std::string_view text) {
    // Only blank, tab, CR and LF are trimmed.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Without copies: the INI lookups compare every line of a file for every key.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Names of different lengths fail at once, without comparing any characters.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace quenlor
