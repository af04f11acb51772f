// A table in each mode: what each seat is told of the deal and of the moves, and how often.
#include "game_table.h"

#include "engine/control_jeu.h"

#include <gtest/gtest.h>

namespace quenlor::server {
namespace {

using Clock = GameTable::Clock;

// The first number of each "SEQ=" line of a protected reply.
std::vector<std::int64_t> Numbers(const std::string& reply) {
    std::vector<std::int64_t> out;
    for (std::size_t at = reply.find("*pq:") == 0 ? 4 : 0; at < reply.size();) {
        const std::size_t end = reply.find('\n', at);
        out.push_back(std::stoll(reply.substr(at, reply.find('=', at) - at)));
        at = end == std::string::npos ? reply.size() : end + 1;
    }
    return out;
}

// The laid domino the seat to play can put down, as a send message; a knock when none.
std::string PlayableMessage(const GameTable& table, Domino& laid) {
    const Jeu_mbg& game = *table.Game();
    const int seat = game.currentSeat;
    const auto& hand = game.players[static_cast<std::size_t>(seat)].hand;
    const std::string head = std::to_string(game.moveCount) + "&" + std::to_string(seat) + "&";
    for (std::size_t i = 0; i < hand.size(); ++i) {
        for (int end = 0; end < static_cast<int>(game.ends.size()); ++end) {
            if (game.Controller().CanPlayOnEnd(hand[i], end, game.ends, game.knocked, seat)) {
                laid = hand[i];
                const int side = game.ends[static_cast<std::size_t>(end)].value == hand[i].first ? 1 : 2;
                return "PUT:" + head + std::to_string(i) + "&" + std::to_string(end) + "&" +
                       std::to_string(side) + "&";
            }
        }
    }
    return "SULK:" + head;
}

TEST(GameTableModes, WhatEachSeatIsToldAndHowOften) {
    for (const bool protectedMode : {false, true}) {
        SCOPED_TRACE(protectedMode ? "protected" : "exact");
        const auto t0 = Clock::now();
        GameTable table(1, "Open", {"Ann", "Bob", "Cy"}, 42, GameLimits{}, t0, protectedMode);
        for (int s = 0; s < 3; ++s) {
            table.ReadyToStart(s, t0);
        }
        ASSERT_NE(table.Game(), nullptr);
        const std::string first = table.Poll(0, t0, 0);
        ASSERT_NE(first.find("START:3&Ann&0&Bob&0&Cy&0&0&"), std::string::npos) << first;
        // Seat 0's own hand in full; each other hand hidden in protected mode, but the opening
        // double, which lies on the table already.
        std::string own = "&";
        for (const Domino& d : table.Game()->players[0].hand) {
            own += std::to_string(d.first) + "&" + std::to_string(d.second) + "&";
        }
        const std::size_t hidden = [&] {
            std::size_t count = 0;
            for (std::size_t at = first.find("-1&-1&"); at != std::string::npos;
                 at = first.find("-1&-1&", at + 6)) {
                ++count;
            }
            return count;
        }();
        if (protectedMode) {
            EXPECT_EQ(Numbers(first), std::vector<std::int64_t>{1});
            EXPECT_GE(hidden, 13u);
            EXPECT_EQ(table.Poll(0, t0, 0), first) << "sent again until acknowledged";
            EXPECT_EQ(table.Poll(0, t0, 1), "*pq:");
        } else {
            EXPECT_EQ(hidden, 0u);
            EXPECT_EQ(table.Poll(0, t0, 0), "") << "delivered once";
        }
        EXPECT_NE(first.find(own), std::string::npos) << first;

        // A laid domino goes to the other seats; protected ones learn its values only now.
        Domino laid;
        const int mover = table.Game()->currentSeat;
        const int watcher = (mover + 1) % 3;
        const std::int64_t acked = protectedMode ? 1 : 0;
        table.Poll(watcher, t0, acked);
        const std::string message = PlayableMessage(table, laid);
        table.Send(mover, 1, message, t0);
        const std::string relayed = table.Poll(watcher, t0, acked);
        std::string expected = message;
        if (protectedMode && message.rfind("PUT:", 0) == 0) {
            expected += std::to_string(laid.first) + "&" + std::to_string(laid.second) + "&";
        }
        EXPECT_NE(relayed.find(protectedMode ? "2=" + expected + "\n" : expected), std::string::npos)
            << relayed;
        EXPECT_EQ(table.Poll(mover, t0, acked).find("PUT:"), std::string::npos) << "not to the mover";
        EXPECT_EQ(table.CurrentPhase(), GameTable::Phase::Playing);
    }
}

TEST(GameTableModes, ProtectedHandsAreShownOnceNoSeatCanPlay) {
    const auto t0 = Clock::now();
    GameTable table(1, "Open", {"Ann", "Bob"}, 7, GameLimits{}, t0, true);
    table.ReadyToStart(0, t0);
    table.ReadyToStart(1, t0);
    std::vector<std::string> seen(2);
    int counter = 0;
    // Both seats play out the round with the first playable domino each time.
    while (table.CurrentPhase() == GameTable::Phase::Playing) {
        Domino laid;
        const int seat = table.Game()->currentSeat;
        const std::string message = PlayableMessage(table, laid);
        table.Send(seat, ++counter, message, t0);
        ASSERT_LT(counter, 60);
    }
    // Nothing acknowledged: each seat's whole round in order.
    for (int s = 0; s < 2; ++s) {
        seen[static_cast<std::size_t>(s)] = table.Poll(s, t0, 0);
    }
    ASSERT_EQ(table.CurrentPhase(), GameTable::Phase::RoundOver);
    for (int s = 0; s < 2; ++s) {
        const std::string& all = seen[static_cast<std::size_t>(s)];
        const std::size_t show = all.find("SHOW:" + std::to_string(1 - s) + "&");
        ASSERT_NE(show, std::string::npos) << all;
        // Nothing of that seat is laid after its hand was shown.
        EXPECT_EQ(all.find("PUT:", show), std::string::npos) << all;
        EXPECT_EQ(all.find("SHOW:" + std::to_string(s) + "&"), std::string::npos) << "never its own hand";
    }
}

} // namespace
} // namespace quenlor::server
