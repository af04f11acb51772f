// The name -> variant table.
#include "variants/variant_table.h"

#include "common/text_format.h"
#include "variants/jeu_allfives.h"
#include "variants/jeu_bergen.h"
#include "variants/jeu_bg.h"
#include "variants/jeu_cubanbg.h"
#include "variants/jeu_doublebergen.h"
#include "variants/jeu_drawgame.h"
#include "variants/jeu_fiveup.h"
#include "variants/jeu_mbg.h"
#include "variants/jeu_muggins.h"
#include "variants/jeu_seb.h"
#include "variants/jeu_sedma.h"
#include "variants/jeu_slosh.h"
#include "variants/jeu_sniff.h"
#include "variants/jeu_stpete.h"

namespace quenlor {
namespace {

// Pairs a display name with a factory that builds that variant from the view and options.
struct Entry {
    const char* name;
    std::unique_ptr<Jeu> (*create)(VueHolder&, const ListeOptions&);
};

// One instantiation per variant; each listed type needs a constructor taking (VueHolder&, const
// ListeOptions&).
template <typename Game>
std::unique_ptr<Jeu> make(VueHolder& view, const ListeOptions& options) {
    return std::make_unique<Game>(view, options);
}

// The order here is the order VariantNames returns; since lookup lowercases both sides, two names
// differing only in case would always resolve to the earlier entry.
constexpr Entry kVariants[] = {
    {"Block game", &make<Jeu_bg>},
    {"Muggins", &make<Jeu_muggins>},
    {"Five up", &make<Jeu_fiveup>},
    {"Sniff", &make<Jeu_sniff>},
    {"All fives", &make<Jeu_allfives>},
    {"Draw game", &make<Jeu_drawgame>},
    {"Sebastopol", &make<Jeu_seb>},
    {"Slosh", &make<Jeu_slosh>},
    {"Bergen", &make<Jeu_bergen>},
    {"Double Bergen", &make<Jeu_doubbergen>},
    {"Seven-Toed Pete", &make<Jeu_stpete>},
    {"Cuban block game", &make<Jeu_Cubanbg>},
    {"Martinican block game", &make<Jeu_mbg>},
    {"Sedma", &make<Jeu_sedma>},
};

} // namespace

// A linear scan with case-folded names, so "slosh" builds Slosh; an unknown name returns nullptr,
// which OpenSavedGame reports as a rule this program does not play.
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

// A fresh list copied from the table each call.
std::vector<std::string> VariantNames() {
    std::vector<std::string> names;
    for (const Entry& entry : kVariants) {
        names.emplace_back(entry.name);
    }
    return names;
}

} // namespace quenlor
