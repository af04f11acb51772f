// Date-times as the files store them: days since 30 December 1899 as a double, the time of
// day in the fraction.
#pragma once

namespace quenlor {

struct CivilDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

double EncodeDateTime(const CivilDateTime& t);
CivilDateTime DecodeDateTime(double value);

// The current local date-time. Tests may pin it with SetNowForTesting.
double Now();
void SetNowForTesting(double value);
void ClearNowForTesting();

} // namespace quenlor
