// Conversions between civil dates and day counts, and the settable clock.
#include "common/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace quenlor {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian); H. Hinnant's algorithm.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts the year from March, so January and February belong to the previous year and a leap
    // day falls at its end; 146097 is the number of days in a 400-year Gregorian cycle.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil: splits the day count into 400-year eras, then years and
// March-based months, and moves January and February back into the following year.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr long long kEpochOffset = -25569;
constexpr double kMsPerDay = 86400000.0;

std::optional<double>& pinnedNow() {
    // Empty unless a test pinned the clock; a pinned value stays until ClearNowForTesting.
    static std::optional<double> value;
    return value;
}

} // namespace

double EncodeDateTime(const CivilDateTime& t) {
    const long long days =
        daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) - kEpochOffset;
    // Example: 1899-12-30 at 12:00 gives 0 days plus 43200000 / 86400000, so 0.5.
    const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
    return static_cast<double>(days) + ms / kMsPerDay;
}

CivilDateTime DecodeDateTime(double value) {
    // Round to the millisecond first so that 0.99999999 of a day does not show as 23:59:59.999.
    const long long totalMs = std::llround(value * kMsPerDay);
    // Division truncates toward zero, so a negative total leaves a negative remainder that is
    // moved into the day before: -0.25 gives days 0 and ms -21600000, then ms 64800000 and days
    // -1, which is 1899-12-29 18:00.
    long long days = totalMs / static_cast<long long>(kMsPerDay);
    long long ms = totalMs % static_cast<long long>(kMsPerDay);
    if (ms < 0) {
        ms += static_cast<long long>(kMsPerDay);
        days -= 1;
    }
    CivilDateTime t;
    civilFromDays(days + kEpochOffset, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>((ms / 1000) % 60);
    t.minute = static_cast<int>((ms / 60000) % 60);
    t.hour = static_cast<int>(ms / 3600000);
    return t;
}

double Now() {
    if (pinnedNow()) {
        return *pinnedNow();
    }
    // The local time comes from localtime_r and the milliseconds from the same clock reading, so
    // both parts agree.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    CivilDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ms);
    return EncodeDateTime(t);
}

void SetNowForTesting(double value) {
    pinnedNow() = value;
}

void ClearNowForTesting() {
    pinnedNow().reset();
}

} // namespace quenlor
