// Scenery themes: the theme file (INI) and its object list, which a load always writes back.
// The input is the theme file, a file break, then the object list.
#include "fuzz_support.h"
#include "view/theme.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

namespace {

// The objects the shipped lists name: a line is an object only when its 3DS file exists.
void makeObjectFiles() {
    static const bool made = [] {
        for (const char* name : {"chair.3ds", "lamp shade.3ds", "lamp.3ds", "palm leaves.3ds",
                                 "palm trunk.3ds", "parasol pole.3ds", "parasol.3ds", "plant pot.3ds",
                                 "plant.3ds", "rug.3ds", "sideboard.3ds", "table base.3ds", "vase.3ds"}) {
            fuzz::WriteFile(fuzz::WorkFolder() / "themes" / "objects" / name, "");
        }
        return true;
    }();
    (void)made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    makeObjectFiles();
    const auto parts = fuzz::SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    const auto thm = fuzz::WorkFolder() / "themes" / "Fuzz.thm";
    const auto list = fuzz::WorkFolder() / "themes" / "Fuzz.3dl";
    fuzz::WriteFile(thm, parts[0]);
    fuzz::WriteFile(list, parts[1]);

    const Theme theme = Theme::Load("Fuzz.thm", fuzz::ProgramDirectory());
    fuzz::Check(theme.loaded, "a plain theme file did not load");
    fuzz::Check(theme.textFontSize >= 8 && theme.textFontSize <= 16, "the text size is out of its range");

    // The load wrote both files back; loading them again writes the same bytes.
    const std::string thmBytes = fuzz::ReadFile(thm);
    const std::string listBytes = fuzz::ReadFile(list);
    const Theme again = Theme::Load("Fuzz.thm", fuzz::ProgramDirectory());
    fuzz::Check(again.objects.size() == theme.objects.size(), "the objects written read back otherwise",
                listBytes);
    fuzz::Check(fuzz::ReadFile(thm) == thmBytes, "a theme written twice differs", thmBytes);
    fuzz::Check(fuzz::ReadFile(list) == listBytes, "an object list written twice differs", listBytes);
    return 0;
}
