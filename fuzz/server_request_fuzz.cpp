// What a web client sends the server: the request target with its query, and the messages of a
// game (moves, knocks, chat) that the server's table referees. The input's first line is a
// request target; every further line is "<seat><message>", or "<seat>auto" for the first legal
// move of that seat, so that runs reach the later turns of a round.
#include "common/text_file.h"
#include "fuzz_support.h"
#include "game_table.h"
#include "http_types.h"
#include "variants/web_move.h"
#include "wire.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;
using namespace quenlor::server;

namespace {

void checkTarget(std::string_view target) {
    const Request request = ParseTarget(target);
    // An encoded path and parameter read back as they were sent.
    fuzz::Check(PercentDecode(PercentEncode(target)) == target, "percent encoding does not read back");
    const std::string name = request.path.empty() ? "p" : request.path;
    const Request again = ParseTarget("/x?" + PercentEncode(name) + "=" + PercentEncode(target));
    fuzz::Check(again.Param(name) == target, "a parameter does not read back");
    for (const auto& [key, value] : request.params) {
        fuzz::Check(request.Has(key), "a parsed parameter is missing");
    }
}

std::optional<WebMove> firstLegalMove(const Jeu& game, int seat) {
    WebMove move;
    move.seat = seat;
    move.moveNumber = game.moveCount;
    const auto& hand = game.players[static_cast<std::size_t>(seat)].hand;
    for (move.handIndex = 0; move.handIndex < static_cast<int>(hand.size()); ++move.handIndex) {
        for (move.endIndex = 0; move.endIndex < static_cast<int>(game.ends.size()); ++move.endIndex) {
            for (move.side = 1; move.side <= 2; ++move.side) {
                if (CheckWebMove(game, seat, move) == WebMoveVerdict::Ok) {
                    return move;
                }
            }
        }
    }
    move.knock = true;
    return CheckWebMove(game, seat, move) == WebMoveVerdict::Ok ? std::optional<WebMove>(move) : std::nullopt;
}

std::string moveText(const WebMove& move) {
    return move.knock ? "SULK:" + std::to_string(move.moveNumber) + "&" + std::to_string(move.seat) + "&"
                      : "PUT:" + std::to_string(move.moveNumber) + "&" + std::to_string(move.seat) + "&" +
                            std::to_string(move.handIndex) + "&" + std::to_string(move.endIndex) + "&" +
                            std::to_string(move.side) + "&";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitTextLines(bytes).lines;
    if (lines.empty()) {
        return 0;
    }
    checkTarget(lines.front());

    // A table of two to four seats, in exact or protected mode as the first byte says.
    const auto mode = static_cast<unsigned char>(size > 0 ? data[0] : 0);
    const int seats = 2 + mode % 3;
    std::vector<std::string> names;
    for (int s = 0; s < seats; ++s) {
        names.push_back("p" + std::to_string(s));
    }
    GameTable::Clock::time_point now{};
    GameTable table(1, "Fuzz", names, mode, GameLimits{}, now, (mode & 4) != 0);
    for (int s = 0; s < seats; ++s) {
        table.ReadyToStart(s, now);
    }
    int counter = 0;
    for (std::size_t i = 1; i < lines.size() && !table.Over(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            continue;
        }
        const int seat = static_cast<unsigned char>(line[0]) % seats;
        std::string message = line.substr(1);
        if (message == "auto" && table.Game() != nullptr) {
            const Jeu& game = *table.Game();
            const auto move = firstLegalMove(game, game.currentSeat);
            if (!move) {
                continue;
            }
            message = moveText(*move);
            table.Send(game.currentSeat, ++counter, message, now);
        } else {
            table.Send(seat, ++counter, message, now);
        }
        now += std::chrono::seconds(1);
        for (int s = 0; s < seats; ++s) {
            const std::string reply = table.Poll(s, now, static_cast<std::int64_t>(i));
            if (table.CurrentPhase() == GameTable::Phase::RoundOver) {
                table.ReadyToContinue(s, now);
            }
            (void)reply;
        }
        table.Tick(now);
    }
    (void)table.Result();
    (void)table.TakeLog();
    return 0;
}
