// The texts the game loop writes about results (shared with the table) and the play clock.
#pragma once

#include "engine/result_text.h"

#include <string>
#include <vector>

namespace quenlor {

// An elapsed time in days as hours, minutes and seconds ("00:04:09", "27:00:01"): the hours go
// on counting past a day.
std::string ElapsedText(double days);

} // namespace quenlor
