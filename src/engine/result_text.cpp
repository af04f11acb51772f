// Result texts.
#include "engine/result_text.h"

#include "common/interface_texts.h"

namespace quenlor {
namespace {

// Builds the sentences shown after a round or a match. Winners' seat numbers are turned into
// names, and seats out of range are dropped. A lone human winner named "You" or its translation
// gets a sentence of its own. Otherwise the names are joined and followed by a singular or plural
// phrase. All of these words go through Tr.
constexpr int kHumanSeat = 1;

std::vector<std::string> namesOf(const std::vector<Joueur>& players, const std::vector<int>& seats) {
    std::vector<std::string> names;
    for (const int seat : seats) {
        // Seats outside the player list are skipped, so a list holding only such seats reads as
        // nobody winning.
        if (seat >= 0 && seat < static_cast<int>(players.size())) {
            names.push_back(players[static_cast<std::size_t>(seat)].name);
        }
    }
    return names;
}

// The human's seat under the name the program gives it: a sentence of its own reads right.
bool humanAlone(const std::vector<Joueur>& players, const std::vector<int>& winners) {
    if (winners.size() != 1 || winners.front() != kHumanSeat || players.size() <= kHumanSeat) {
        return false;
    }
    const std::string& name = players[kHumanSeat].name;
    // The name is checked against both the English word and its translation, so a seat named
    // either way counts.
    return name == "You" || name == Tr("You");
}

std::string resultText(const std::vector<Joueur>& players, const std::vector<int>& winners, const char* you,
                       const char* one, const char* several) {
    if (humanAlone(players, winners)) {
        return Tr(you);
    }
    const std::vector<std::string> names = namesOf(players, winners);
    return JoinNames(names) + " " + Tr(names.size() == 1 ? one : several);
}

} // namespace

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // A comma goes between names, and the translated "and" goes before the last one: three
            // names give "A, B and C".
            text += i + 1 == names.size() ? " " + Tr("and") + " " : ", ";
        }
        text += names[i];
    }
    return text;
}

std::string RoundResultText(const std::vector<Joueur>& players, const std::vector<int>& winners) {
    if (namesOf(players, winners).empty()) {
        return "No winner";
    }
    return resultText(players, winners, "You have won the round", "has won the round", "have won the round");
}

std::string MatchResultText(const std::vector<Joueur>& players, const std::vector<int>& winners) {
    if (namesOf(players, winners).empty()) {
        return {};
    }
    return resultText(players, winners, "You have won the match", "has won the match", "have won the match");
}

std::string PointsText(int points) {
    return std::to_string(points) + " " + Tr(points >= -1 && points <= 1 ? "point" : "points");
}

} // namespace quenlor
