// The Martinican block game: a round won is worth one point, three rounds win the match, and
// once every seat has won a round the match starts over. Play goes to seat + 1. It is also the
// variant of web games, whose moves come from the game server.
#pragma once

#include "variants/jeu_bg.h"
#include "variants/web_sender.h"

#include <memory>
#include <string>
#include <vector>

namespace quenlor {

class ControlJeu_mbg : public ControlJeu_bg {};

class Jeu_mbg : public Jeu_bg {
public:
    Jeu_mbg(VueHolder& view, const ListeOptions& options);

    // A web game: one seat per name in local seat order (seat 1 is the local player at server
    // position `webPosition`), every seat created as a web player.
    static std::unique_ptr<Jeu_mbg> CreateWebGame(VueHolder& view, const ListeOptions& options,
                                                  int webPosition, const std::vector<std::string>& names);

    DominoJoue GetMove(int seat) override;
    void StartRound(int starter) override;
    // A move received from the server is played instead of asking the seat.
    void PlayTurn(const std::optional<DominoJoue>& received) override;
    int NextSeat(int seat) const override;
    // The restart flag is not saved; it follows from the scores, as after every turn.
    void RestoreAfterLoad() override;

    // The web session that sends the local moves; none in a local game.
    WebSender* sender = nullptr;

private:
    struct WebTag {};
    Jeu_mbg(VueHolder& view, const ListeOptions& options, WebTag, int webPosition,
            const std::vector<std::string>& names);

    int DealCount() const override;
    void ScoreRound() override {}
    void DecideBlockedGame();
    bool EverySeatHasWon() const;
    void DecideMatch();
};

} // namespace quenlor
