// The name -> variant table.
#include "variants/variant_table.h"

#include "common/text_format.h"
#include "variants/jeu_bg.h"
#include "variants/jeu_cubanbg.h"
#include "variants/jeu_mbg.h"

namespace quenlor {
namespace {

struct Entry {
    const char* name;
    std::unique_ptr<Jeu> (*create)(VueHolder&, const ListeOptions&);
};

template <typename Game>
std::unique_ptr<Jeu> make(VueHolder& view, const ListeOptions& options) {
    return std::make_unique<Game>(view, options);
}

constexpr Entry kVariants[] = {
    {"Block game", &make<Jeu_bg>},
    {"Cuban block game", &make<Jeu_Cubanbg>},
    {"Martinican block game", &make<Jeu_mbg>},
};

} // namespace

std::unique_ptr<Jeu> CreateVariant(const std::string& ruleName, VueHolder& view,
                                   const ListeOptions& options) {
    const std::string wanted = ToLowerAscii(ruleName);
    for (const Entry& entry : kVariants) {
        if (ToLowerAscii(entry.name) == wanted) {
            return entry.create(view, options);
        }
    }
    return nullptr;
}

std::vector<std::string> VariantNames() {
    std::vector<std::string> names;
    for (const Entry& entry : kVariants) {
        names.emplace_back(entry.name);
    }
    return names;
}

} // namespace quenlor
