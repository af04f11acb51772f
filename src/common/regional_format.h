// Dates and times in the user's regional formats: the short date and the long time.
//
// The formats come from the system locale (LC_TIME) once; tests pin them with
// SetRegionalFormat. Patterns use strftime's letters; %d %e %m %y %Y %H %I %M %S %p %D %T %r
// %R %F and %% are understood, other characters stand for themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

struct RegionalFormat {
    std::string shortDate = "%m/%d/%y";
    std::string longTime = "%H:%M:%S";
    std::string am = "AM";
    std::string pm = "PM";
};

// The formats of the system locale as the environment sets it.
RegionalFormat SystemRegionalFormat();

const RegionalFormat& CurrentRegionalFormat();
void SetRegionalFormat(const RegionalFormat& format);

// Date, then a blank and the long time; the time is left out when it is exactly midnight.
std::string FormatDateTime(double value);
std::string FormatLongTime(double value);

// Reads what FormatDateTime writes; a date alone is midnight.
std::optional<double> ParseDateTime(std::string_view text);

} // namespace quenlor
