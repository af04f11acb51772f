// The options store: param.ini read into the options, which a load always writes back.
#include "fuzz_support.h"
#include "options/liste_options.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(fuzz::WorkFolder() / "param.ini", bytes);
    const OptionsLoad first = ListeOptions::Load("param.ini", fuzz::ProgramDirectory());
    fuzz::Check(first.readStatus.ok(), "a plain file did not read", first.readStatus.message());
    fuzz::Check(first.saveStatus.ok(), "the options were not saved", first.saveStatus.message());

    // The saved file gives back the same options, and saving them again changes no byte.
    const std::string saved = fuzz::ReadFile(fuzz::WorkFolder() / "param.ini");
    const OptionsLoad second = ListeOptions::Load("param.ini", fuzz::ProgramDirectory());
    // Reals are written with 15 significant digits, so a camera read with more digits moves by
    // less than that on its first save; every other option comes back exactly.
    ListeOptions expected = first.options;
    for (std::size_t i = 0; i < expected.cameras.size(); ++i) {
        Observateur& camera = expected.cameras[i];
        const Observateur& back = second.options.cameras[i];
        for (const auto& [read, written] :
             {std::pair{camera.x, back.x}, std::pair{camera.y, back.y}, std::pair{camera.z, back.z},
              std::pair{camera.angleX, back.angleX}, std::pair{camera.angleY, back.angleY}}) {
            fuzz::Check(std::fabs(read - written) <= 1e-14 * std::fabs(read), "a camera moved on saving",
                        saved);
        }
        camera = Observateur{back.x, back.y, back.z, back.angleX, back.angleY, camera.name};
    }
    fuzz::Check(second.options == expected, "options saved and read back differ", saved);
    fuzz::Check(fuzz::ReadFile(fuzz::WorkFolder() / "param.ini") == saved, "a second save changed the file");
    return 0;
}
