// The match runner's log: one JSON object per line, enough to check a match from outside the
// engine. docs/match-log.md describes every line; the writer only formats, the runner decides.
#pragma once

#include "engine/domino.h"
#include "engine/jeu.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {

// Receives each line of the log, without its line end, in order.
using LogSink = std::function<void(std::string_view line)>;

// A JSON string literal: quotes, backslashes and control characters escaped, UTF-8 kept as is.
std::string JsonString(std::string_view text);

// A table coordinate rounded to 6 decimals in its shortest form ("0.255", "-1.5", "3"); a value
// that rounds to zero is "0", never "-0", so that equal positions always print alike.
std::string FormatCoordinate(double value);

// A domino laid during an engine call, with the ends as they stood right after it.
struct LaidDomino {
    DominoJoue move; // the domino as laid: its first value touches the end, x, z, direction set
    std::vector<Extremite> ends;
};

class MatchLogWriter {
public:
    explicit MatchLogWriter(LogSink sink) : sink_(std::move(sink)) {}

    // Without a sink nothing is formatted, so a run without a log pays nothing for it.
    bool enabled() const { return static_cast<bool>(sink_); }

    void MatchStart(const std::string& rule, int players, std::uint64_t seed, int match,
                    const std::vector<std::string>& seatFiles);
    void Deal(int round, const std::vector<std::vector<Domino>>& hands, const std::vector<Domino>& boneyard,
              const std::vector<Domino>& aside);
    void Redeal(int round);
    void Open(const Jeu& game, int seat, const LaidDomino& laid);
    void Play(const Jeu& game, int seat, const LaidDomino& laid);
    void Knock(const Jeu& game, int seat);
    void Draw(const Jeu& game, int seat, const Domino& drawn);
    void Restart(int round);
    void RoundEnd(const Jeu& game);
    void MatchEnd(const Jeu& game);
    void Unfinished(const Jeu& game);

private:
    void emit(const std::string& line) const { sink_(line); }

    LogSink sink_;
};

} // namespace quenlor
