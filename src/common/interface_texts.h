// Every text the user sees, looked up by its English wording. The language files fill the
// table later; until then, and for any text a language lacks, the English wording stands.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quenlor {

const std::string& Tr(const std::string& english);

// Replaces the table of translations (English wording -> text of the chosen language).
void SetInterfaceTexts(std::map<std::string, std::string, std::less<>> texts);

} // namespace quenlor
