// What every fuzz target shares: a private program folder for readers that take a path, the
// split of one input into several files, and a check that stops the run with a report.
#pragma once

#include "common/program_path.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quenlor::fuzz {

// A folder of this process, in memory where the system offers it: the readers take paths, and
// a disk file per execution would make the runs slow. Removed when the run ends.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("quenlor-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made, ec);
        std::filesystem::create_directories(made);
        SetProgramFolder(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ProgramFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// The program folder as the options store expects it: with a trailing separator.
inline std::string ProgramDirectory() {
    return WorkFolder().string() + "/";
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parts of an input that holds several files, parted by kFileBreak lines; missing parts
// are empty. Seeds are made by joining real files with that line.
constexpr std::string_view kFileBreak = "\n--8<--\n";
inline std::vector<std::string_view> SplitFiles(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kFileBreak);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kFileBreak.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

// A broken promise of the reader (a round trip that differs, an invariant): abort so that
// libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) {
        Fail(what, detail);
    }
}

} // namespace quenlor::fuzz
