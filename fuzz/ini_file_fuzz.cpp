// INI documents (param.ini, player profiles, themes): lookups, in-place edits and saving.
#include "common/text_file.h"
#include "common/text_format.h"
#include "fuzz_support.h"
#include "options/ini_file.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

namespace {

// A name that the document can hold as written: no brackets, "=", ";" first, blanks at either
// end, nor line ends.
bool plainName(std::string_view name) {
    return !name.empty() && Trim(name) == name && name.front() != ';' &&
           name.find_first_of("[]=\r\n") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // In memory: the file reader is the same decoder over the bytes it read, and its file
    // handling (folders, missing files, CR LF on disk) is covered by the unit tests.
    IniFile ini = IniFile::Parse(bytes);

    // Saving writes the document back line for line.
    const IniFile reread = IniFile::Parse(JoinLinesCrLf(ini.lines()));
    fuzz::Check(reread.lines() == ini.lines(), "a saved document reads back otherwise");

    // The first line of the input names a section, a key and a value ("section|key|value"); a
    // value set there is the value read, whatever the document held.
    const std::vector<std::string> lines = SplitTextLines(bytes).lines;
    if (lines.empty()) {
        return 0;
    }
    const std::string_view first = lines.front();
    const std::size_t bar1 = first.find('|');
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : first.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos) {
        return 0;
    }
    const std::string_view section = first.substr(0, bar1);
    const std::string_view key = first.substr(bar1 + 1, bar2 - bar1 - 1);
    const std::string_view value = first.substr(bar2 + 1);
    if (!plainName(section) || !plainName(key)) {
        return 0;
    }
    const std::size_t before = ini.lines().size();
    ini.SetValue(section, key, value);
    fuzz::Check(ini.Value(section, key) == Trim(value), "a value set is not the value read", first);
    fuzz::Check(ini.lines().size() <= before + 2, "setting one value added more than a section and a key");
    return 0;
}
