// Object names as the view compares them: without regard to letter case.
#pragma once

#include <string>
#include <string_view>

namespace quenlor::scene {

std::string LowerCase(std::string_view text);
bool SameName(std::string_view a, std::string_view b);
bool NameStartsWith(std::string_view name, std::string_view prefix);

} // namespace quenlor::scene
