// Statistics logs (games\stat\*.sta): the match lines, their totals, and the damaged-log reset.
#include "engine/stat_log.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace quenlor;

namespace {

std::string logText(const StatLogs& logs) {
    std::string text = logs.ruleTitle + "\r\n";
    for (const LogEntry& entry : logs.entries) {
        text += FormatLogLine(entry) + "\r\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A damaged log leaves a copy beside itself; a fresh folder keeps those copies from piling up.
    const auto folder = fuzz::WorkFolder() / "stat";
    std::filesystem::remove_all(folder);
    const auto path = folder / "Fuzz.sta";
    fuzz::WriteFile(path, bytes);

    StatLogs logs;
    const LogLoadResult result = logs.LoadLog(path);
    fuzz::Check(result.state != LogState::Unreadable, "a plain file is unreadable", result.status.message());
    fuzz::Check(std::isfinite(logs.averagePlayTime) && std::isfinite(logs.averagePlayers) &&
                    std::isfinite(logs.averageLevel),
                "an average is not a number");
    if (result.state == LogState::Damaged) {
        fuzz::Check(result.backupPath.empty() || fuzz::ReadFile(result.backupPath) == bytes,
                    "the copy of a damaged log differs from it");
        return 0;
    }
    if (result.state != LogState::Read) {
        return 0;
    }

    // The lines of the entries read give the same entries, and written once more the same text.
    const std::string written = logText(logs);
    fuzz::WriteFile(path, written);
    StatLogs again;
    const LogLoadResult second = again.LoadLog(path);
    if (logs.ruleTitle.empty() && logs.entries.empty()) {
        return 0; // an empty file and a lone line end both read as an empty log
    }
    fuzz::Check(second.state == LogState::Read, "a log written from its entries does not read", written);
    fuzz::Check(again.entries.size() == logs.entries.size(), "the entries written differ in number", written);
    for (std::size_t i = 0; i < logs.entries.size(); ++i) {
        const LogEntry& a = logs.entries[i];
        const LogEntry& b = again.entries[i];
        fuzz::Check(a.result == b.result && a.score == b.score && a.playerCount == b.playerCount &&
                        a.levels == b.levels,
                    "an entry written reads back otherwise", written);
    }
    fuzz::Check(again.wins == logs.wins && again.losses == logs.losses && again.totalScore == logs.totalScore,
                "the totals of a log written back differ");
    fuzz::Check(logText(again) == written, "a log written twice differs", written);
    return 0;
}
