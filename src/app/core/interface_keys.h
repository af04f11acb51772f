// The interface texts every language file must hold.
#pragma once

#include <string>
#include <vector>

namespace quenlor {

const std::vector<std::string>& InterfaceKeys();

} // namespace quenlor
