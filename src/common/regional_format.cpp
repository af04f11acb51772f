// Formatting and reading dates in the regional short date and long time formats.
#include "common/regional_format.h"

#include "common/date_time.h"
#include "common/text_format.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>

namespace quenlor {
namespace {

// Empty until first use or SetRegionalFormat; CurrentRegionalFormat fills it from the system once.
std::optional<RegionalFormat>& currentFormat() {
    static std::optional<RegionalFormat> format;
    return format;
}

// Expands the composite letters so that formatting and reading only meet the simple ones.
std::string expand(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A trailing lone % is copied as is. Example: "%D" becomes "%m/%d/%y", and unknown letters
        // keep their % for the next stage.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char letter = pattern[++i];
        switch (letter) {
        case 'D':
            out += "%m/%d/%y";
            break;
        case 'T':
            out += "%H:%M:%S";
            break;
        case 'r':
            out += "%I:%M:%S %p";
            break;
        case 'R':
            out += "%H:%M";
            break;
        case 'F':
            out += "%Y-%m-%d";
            break;
        default:
            out += '%';
            out += letter;
        }
    }
    return out;
}

std::string twoDigits(int v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

std::string format(std::string_view pattern, const CivilDateTime& t, const RegionalFormat& f) {
    const std::string expanded = expand(pattern);
    std::string out;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        if (expanded[i] != '%' || i + 1 == expanded.size()) {
            out += expanded[i];
            continue;
        }
        const char letter = expanded[++i];
        // 12-hour clock: hour 0 shows as 12, hour 13 as 01.
        const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (letter) {
        case 'd':
            out += twoDigits(t.day);
            break;
        case 'e':
            out += std::to_string(t.day);
            break;
        case 'm':
            out += twoDigits(t.month);
            break;
        case 'y':
            // Adding 100 keeps negative years within 00..99.
            out += twoDigits(((t.year % 100) + 100) % 100);
            break;
        case 'Y':
            out += std::to_string(t.year);
            break;
        case 'H':
            out += twoDigits(t.hour);
            break;
        case 'I':
            out += twoDigits(hour12);
            break;
        case 'M':
            out += twoDigits(t.minute);
            break;
        case 'S':
            out += twoDigits(t.second);
            break;
        case 'p':
            out += t.hour < 12 ? f.am : f.pm;
            break;
        // Unknown letters print themselves, so "%%" gives a single %.
        default:
            out += letter;
        }
    }
    return out;
}

// Reads `pattern` from the front of `text`; fills `t` and advances `text`.
bool parse(std::string_view pattern, std::string_view& text, CivilDateTime& t, const RegionalFormat& f) {
    const std::string expanded = expand(pattern);
    bool pm = false;
    bool hasMeridiem = false;
    // Skips leading spaces, then reads up to maxDigits digits; false when no digit follows, so a
    // missing field fails the whole parse.
    const auto number = [&text](int maxDigits, int& value) {
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        int digits = 0;
        value = 0;
        while (!text.empty() && digits < maxDigits && text.front() >= '0' && text.front() <= '9') {
            value = value * 10 + (text.front() - '0');
            text.remove_prefix(1);
            ++digits;
        }
        return digits > 0;
    };
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const char c = expanded[i];
        if (c != '%' || i + 1 == expanded.size()) {
            // A space in the pattern matches any number of spaces in the text, none included;
            // other literal characters must match exactly.
            if (c == ' ') {
                while (!text.empty() && text.front() == ' ') {
                    text.remove_prefix(1);
                }
                continue;
            }
            if (text.empty() || text.front() != c) {
                return false;
            }
            text.remove_prefix(1);
            continue;
        }
        const char letter = expanded[++i];
        int value = 0;
        switch (letter) {
        case 'd':
        case 'e':
            if (!number(2, value)) {
                return false;
            }
            t.day = value;
            break;
        case 'm':
            if (!number(2, value)) {
                return false;
            }
            t.month = value;
            break;
        case 'y':
            if (!number(2, value)) {
                return false;
            }
            // Two-digit years pivot at 68: "68" reads as 2068 and "69" as 1969.
            t.year = value <= 68 ? 2000 + value : 1900 + value;
            break;
        case 'Y':
            if (!number(4, value)) {
                return false;
            }
            t.year = value;
            break;
        case 'H':
        case 'I':
            if (!number(2, value)) {
                return false;
            }
            t.hour = value;
            break;
        case 'M':
            if (!number(2, value)) {
                return false;
            }
            t.minute = value;
            break;
        case 'S':
            if (!number(2, value)) {
                return false;
            }
            t.second = value;
            break;
        case 'p':
            hasMeridiem = true;
            // PM is tried first; text matching neither string fails.
            if (!f.pm.empty() && text.substr(0, f.pm.size()) == f.pm) {
                pm = true;
                text.remove_prefix(f.pm.size());
            } else if (!f.am.empty() && text.substr(0, f.am.size()) == f.am) {
                text.remove_prefix(f.am.size());
            } else {
                return false;
            }
            break;
        default:
            // Any other letter matches itself, mirroring the formatting side.
            if (text.empty() || text.front() != letter) {
                return false;
            }
            text.remove_prefix(1);
        }
    }
    if (hasMeridiem) {
        t.hour = t.hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

// The time fields come only from parsed digits, so they are never negative and need only upper
// bounds; the year is not checked.
bool valid(const CivilDateTime& t) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= kDays[t.month - 1] && t.hour < 24 &&
           t.minute < 60 && t.second < 60;
}

} // namespace

RegionalFormat SystemRegionalFormat() {
    RegionalFormat f;
    // An empty locale name takes LC_TIME from the environment; if that locale cannot be made, the
    // defaults of RegionalFormat stand.
    const locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) {
        return f;
    }
    const auto item = [loc](nl_item what, const std::string& fallback) {
        const char* value = nl_langinfo_l(what, loc);
        // A missing or empty entry keeps the current default rather than leaving an empty pattern.
        return value != nullptr && *value != '\0' ? std::string(value) : fallback;
    };
    f.shortDate = item(D_FMT, f.shortDate);
    f.longTime = item(T_FMT, f.longTime);
    f.am = item(AM_STR, f.am);
    f.pm = item(PM_STR, f.pm);
    // The strings are copied into std::string before the locale is freed, since nl_langinfo_l
    // results belong to that locale.
    freelocale(loc);
    return f;
}

const RegionalFormat& CurrentRegionalFormat() {
    auto& format = currentFormat();
    if (!format) {
        format = SystemRegionalFormat();
    }
    return *format;
}

void SetRegionalFormat(const RegionalFormat& format) {
    currentFormat() = format;
}

std::string FormatDateTime(double value) {
    const RegionalFormat& f = CurrentRegionalFormat();
    const CivilDateTime t = DecodeDateTime(value);
    std::string text = format(f.shortDate, t, f);
    // The time part is added only when some time field is non-zero, so a date at exactly midnight
    // shows as the date alone.
    if (t.hour != 0 || t.minute != 0 || t.second != 0 || t.millisecond != 0) {
        text += ' ';
        text += format(f.longTime, t, f);
    }
    return text;
}

std::string FormatLongTime(double value) {
    const RegionalFormat& f = CurrentRegionalFormat();
    return format(f.longTime, DecodeDateTime(value), f);
}

std::optional<double> ParseDateTime(std::string_view text) {
    const RegionalFormat& f = CurrentRegionalFormat();
    const std::string trimmed = Trim(text);
    std::string_view rest = trimmed;
    CivilDateTime t;
    // The date is required; the time is optional, and its fields stay 0 when absent.
    if (!parse(f.shortDate, rest, t, f)) {
        return std::nullopt;
    }
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    // Anything left after the time, other than spaces, rejects the whole text.
    if (!rest.empty() && (!parse(f.longTime, rest, t, f) || !Trim(rest).empty())) {
        return std::nullopt;
    }
    // Ranges are checked only after both parts are read, so a day of 31 in April or an hour of 25
    // is rejected here rather than while reading.
    if (!valid(t)) {
        return std::nullopt;
    }
    return EncodeDateTime(t);
}

} // namespace quenlor
