// The options store: param.ini read into the options, which a load always writes back.
#include "fuzz_support.h"
#include "options/liste_options.h"

#include <cstddef>
#include <cstdint>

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
    fuzz::Check(second.options == first.options, "options saved and read back differ", saved);
    fuzz::Check(fuzz::ReadFile(fuzz::WorkFolder() / "param.ini") == saved, "a second save changed the file");
    return 0;
}
