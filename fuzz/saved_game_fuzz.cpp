// Saved games (.gme): the checked read, the opening of a game from it, and saving it again.
#include "common/date_time.h"
#include "common/text_format.h"
#include "engine/saved_game.h"
#include "fuzz_support.h"
#include "options/liste_options.h"
#include "variants/open_saved_game.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

namespace {

// Every field that a save writes exactly; times and table positions are written in their
// shortest decimal form and compared through the bytes of a second save instead.
void checkSame(const SavedGame& a, const SavedGame& b, const std::string& saved) {
    // The variant spells its own name, whatever letter case the file used.
    bool same = EqualsIgnoreCase(a.ruleName, b.ruleName) && a.roundOver == b.roundOver &&
                a.matchOver == b.matchOver && a.players.size() == b.players.size() &&
                a.roundNumber == b.roundNumber && a.currentSeat == b.currentSeat &&
                a.lastSeat == b.lastSeat && a.knocked == b.knocked && a.nextStarter == b.nextStarter &&
                a.roundStarter == b.roundStarter && a.doublesInLine == b.doublesInLine &&
                a.matchWinners == b.matchWinners && a.matchLosers == b.matchLosers &&
                a.roundWinners == b.roundWinners && a.roundLosers == b.roundLosers &&
                a.playedDominoes.size() == b.playedDominoes.size() && a.ends.size() == b.ends.size() &&
                a.boneyard.size() == b.boneyard.size();
    for (std::size_t s = 0; same && s < a.players.size(); ++s) {
        const SavedPlayer& p = a.players[s];
        const SavedPlayer& q = b.players[s];
        same = p.filePath == q.filePath && p.score == q.score && p.roundPoints == q.roundPoints &&
               p.hand.size() == q.hand.size();
        for (std::size_t k = 0; same && k < p.hand.size(); ++k) {
            same = p.hand[k].first == q.hand[k].first && p.hand[k].second == q.hand[k].second;
        }
    }
    for (std::size_t k = 0; same && k < a.playedDominoes.size(); ++k) {
        same = a.playedDominoes[k].endIndex == b.playedDominoes[k].endIndex;
    }
    fuzz::Check(same, "a game opened and saved again reads back otherwise", saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::WorkFolder() / "fuzz.gme";
    const auto first = fuzz::WorkFolder() / "first.gme";
    const auto second = fuzz::WorkFolder() / "second.gme";
    fuzz::WriteFile(file, bytes);
    const SavedGameRead read = ReadSavedGame(file);
    if (!read.game) {
        fuzz::Check(!read.status.ok(), "a file that did not read has no message");
        return 0;
    }
    SetNowForTesting(46000.5);
    VueJeu view;
    VueHolder holder(view);
    ListeOptions options;
    const OpenedGame opened = OpenSavedGame(file, holder, options);
    if (!opened.game) {
        return 0; // a rule this program does not play, or a seat count its variant does not take
    }

    // A game opened from a file saves a file that reads as the same game and opens again to
    // the same bytes.
    fuzz::Check(opened.game->SaveGame(first).ok(), "an opened game was not saved");
    const std::string firstBytes = fuzz::ReadFile(first);
    const SavedGameRead reread = ReadSavedGame(first);
    fuzz::Check(reread.game.has_value(), "a saved game does not read back", reread.status.message());
    checkSame(*read.game, *reread.game, firstBytes);
    ListeOptions options2;
    const OpenedGame reopened = OpenSavedGame(first, holder, options2);
    fuzz::Check(reopened.game != nullptr, "a saved game does not open again", reopened.status.message());
    fuzz::Check(reopened.game->SaveGame(second).ok(), "a reopened game was not saved");
    fuzz::Check(fuzz::ReadFile(second) == firstBytes, "saving a reopened game changed the file", firstBytes);
    return 0;
}
