// Result and clock texts of the game loop.
#include "app/core/result_text.h"

#include "common/interface_texts.h"

#include <cmath>
#include <cstdio>

namespace quenlor {
namespace {

std::vector<std::string> namesOf(const std::vector<Joueur>& players, const std::vector<int>& seats) {
    std::vector<std::string> names;
    for (const int seat : seats) {
        if (seat >= 0 && seat < static_cast<int>(players.size())) {
            names.push_back(players[static_cast<std::size_t>(seat)].name);
        }
    }
    return names;
}

std::string resultText(const std::vector<std::string>& names, const std::string& one,
                       const std::string& several) {
    return JoinNames(names) + " " + Tr(names.size() == 1 ? one : several);
}

} // namespace

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " " + Tr("and") + " " : ", ";
        }
        text += names[i];
    }
    return text;
}

std::string RoundResultText(const std::vector<Joueur>& players, const std::vector<int>& winners) {
    const std::vector<std::string> names = namesOf(players, winners);
    if (names.empty()) {
        return "No winner";
    }
    return resultText(names, "has won the round", "have won the round");
}

std::string MatchResultText(const std::vector<Joueur>& players, const std::vector<int>& winners) {
    const std::vector<std::string> names = namesOf(players, winners);
    if (names.empty()) {
        return {};
    }
    return resultText(names, "has won the match", "have won the match");
}

std::string ElapsedText(double days) {
    const long long seconds = std::isfinite(days) && days > 0 ? std::llround(days * 86400.0) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace quenlor
