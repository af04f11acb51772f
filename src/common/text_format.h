// Value forms shared by the line-oriented data files: "&" lists, TRUE/FALSE flags, short
// flags, integers, reals and the 23-character date-time form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {

// Each item followed by "&": {"2","0","3"} -> "2&0&3&"; an empty list is an empty line.
std::string JoinList(const std::vector<std::string>& items);
// Cuts items off at each "&" from the left until the line is empty; a tail without "&" is
// the last item.
std::vector<std::string> SplitList(std::string_view line);

std::string FormatFlag(bool value);      // "TRUE" / "FALSE"
bool ParseFlag(std::string_view text);   // true only for "true" in any letter case
std::string FormatShortFlag(bool value); // "-1" / "0"
std::optional<bool> ParseShortFlag(std::string_view text);

// A 32-bit decimal integer; blanks around it are allowed, nothing else.
std::optional<int> ParseInt(std::string_view text);

// Shortest general form with up to 15 significant digits, always with "." as the decimal point.
std::string FormatReal(double value);
// Reads "." or "," as the decimal point, so files written under any regional setting load.
std::optional<double> ParseReal(std::string_view text);

// Scientific form of exactly 23 characters: sign or blank, one digit, ".", 14 digits, "E",
// sign, 4 exponent digits (39425.875 -> " 3.94258750000000E+0004").
std::string FormatDateTime23(double value);

std::string Trim(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace quenlor
