// What the desktop client reads from the game site: the tagged replies of the site and the
// lobby, the game's poll replies played into a web game, and the site's download links.
#include "content/download_link.h"
#include "engine/vue_jeu.h"
#include "fuzz_support.h"
#include "options/liste_options.h"
#include "web/poll_commands.h"
#include "web/web_game.h"
#include "web/web_replies.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;
using namespace quenlor::web;

namespace {

void readTagged(std::string_view reply) {
    (void)ReadTag(reply);
    fuzz::Check(RejectionReason(reply).size() <= 2, "a rejection reason longer than two letters");
    const CompetitionListReply competitions = ReadCompetitionList(reply);
    fuzz::Check(!competitions.signedIn || !IsSignInRefused(reply), "a refused sign-in reads as signed in");
    const PlayerListsReply lists = ReadPlayerLists(reply);
    for (const cJoueur& player : lists.players) {
        fuzz::Check(player.text20.size() <= 20 * 4, "a player's short text is not cut");
    }
    const MessagesReply messages = ReadMessages(reply);
    for (std::size_t i = 0; i + 1 < messages.messages.size(); ++i) {
        fuzz::Check(messages.messages[i].code != aMessage::kSeated, "messages read on past being seated");
    }
}

// The poll's commands go into a game as the session hands them over; a game that accepts them
// holds no more than the set.
void playPoll(std::string_view reply) {
    static VueJeu view;
    static VueHolder holder(view);
    static const ListeOptions options;
    const PollReply poll = ReadPollReply(reply);
    WebGame game(holder, options, "Me", "Martinican block game");
    for (const PollCommand& command : poll.commands) {
        if (game.Apply(command).kind == CommandOutcome::Kind::Failed) {
            fuzz::Check(game.Failed() && game.Pending().empty(), "a failed game keeps moves");
            return;
        }
    }
    if (const Jeu_mbg* played = game.Game()) {
        std::size_t held = played->playedDominoes.size();
        for (const Joueur& player : played->players) {
            fuzz::Check(player.hand.size() <= 7, "a hand holds more than seven dominoes");
            held += player.hand.size();
        }
        fuzz::Check(held <= 28, "more dominoes than the set");
    }
}

void readLink(std::string_view address) {
    static const auto site = content::ParseUrl("http://127.0.0.1:8080/");
    (void)content::IsDownloadLink(address, *site);
    const content::DownloadLink link = content::ReadDownloadLink(address);
    if (const auto target = content::TargetOf(link, "/program", "http://127.0.0.1:8080/files/")) {
        // Whatever the link says, the file lands in its kind's folder.
        fuzz::Check(target->targetPath.parent_path().parent_path() == "/program",
                    "a download leaves its folder", target->targetPath.string());
        fuzz::Check(content::IsSafeFileName(target->fileName), "an unsafe name was accepted",
                    target->fileName);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readTagged(input);
    playPoll(input);
    readLink(input);
    return 0;
}
