// The one table from a rule's name to the variant that plays it.
#pragma once

#include "engine/jeu.h"

#include <memory>
#include <string>
#include <vector>

namespace quenlor {

// Builds the variant whose name equals `ruleName` without regard to letter case; nothing when
// no variant has that name.
std::unique_ptr<Jeu> CreateVariant(const std::string& ruleName, VueHolder& view, const ListeOptions& options);

// The names of every variant that can be built, in table order.
std::vector<std::string> VariantNames();

} // namespace quenlor
