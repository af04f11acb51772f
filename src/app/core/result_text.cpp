// The play clock's text.
#include "app/core/result_text.h"

#include <cmath>
#include <cstdio>

namespace quenlor {

std::string ElapsedText(double days) {
    // 1.125 days is 97200 seconds, shown as 27:00:00; NaN, infinite or non-positive days show
    // 00:00:00.
    const long long seconds = std::isfinite(days) && days > 0 ? std::llround(days * 86400.0) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace quenlor
