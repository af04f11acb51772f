// The text decoding every line-oriented reader goes through: line ends and the Windows-1252
// fallback.
#include "common/text_file.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TextFile text = SplitTextLines(bytes);
    for (const std::string& line : text.lines) {
        // Everything inside the program is UTF-8, and a line holds no line end.
        fuzz::Check(IsValidUtf8(line), "a decoded line is not UTF-8", line);
        fuzz::Check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end", line);
    }
    fuzz::Check(IsValidUtf8(Windows1252ToUtf8(bytes)), "Windows-1252 gave text that is not UTF-8");

    // What is written reads back as the same lines.
    const std::string written = JoinLinesCrLf(text.lines);
    const TextFile again = SplitTextLines(written);
    fuzz::Check(again.lines == text.lines, "lines written and read back differ", written);
    fuzz::Check(again.endsWithLineBreak == !text.lines.empty(), "a written file does not end its last line");
    return 0;
}
