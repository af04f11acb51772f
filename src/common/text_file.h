// Reading and writing the program's line-oriented text files.
//
// Files made on Windows may be in Windows-1252; each line that is not valid UTF-8 is taken as
// Windows-1252 and converted, so text is UTF-8 inside the program. CR LF, LF and CR all end a
// line. Writes go to a temporary file that is renamed over the target, so a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include "common/status.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {

struct TextFile {
    std::vector<std::string> lines;
    bool endsWithLineBreak = false; // the last line was followed by a line break
};

// nullopt when the file cannot be opened or read; `error` then says why.
std::optional<TextFile> ReadTextFile(const std::filesystem::path& path, std::string* error = nullptr);

// Splits raw bytes into lines with the encoding rule above.
TextFile SplitTextLines(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Replaces the file's content safely (temporary file, flush, rename).
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Appends to the file, creating it when missing. The file is replaced as a whole, as above, so a
// crash leaves it with all of the new content or none of it.
Status AppendToFile(const std::filesystem::path& path, std::string_view content);

} // namespace quenlor
