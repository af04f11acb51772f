// The match runner: one game per match, driven as the main window's loop drives it with the
// computer playing seat 1, in a scratch program folder.
#include "sim/match_runner.h"

#include "common/program_path.h"
#include "common/random.h"
#include "common/text_format.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "players/player_file_cache.h"
#include "sim/table_watcher.h"
#include "variants/variant_table.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

// Plays whole matches without a window. RunMatches checks the options, builds a scratch program
// folder of links to the data folder, switches the program to it and seeds the random numbers. It
// then plays each match in a fresh MatchPlay, which creates the variant over a TableWatcher, gives
// seat 1 to the computer and calls the game's own turn method until a round or the match ends.
// After each engine call MatchPlay takes what the watcher recorded and turns it into log lines,
// working out draws from the change in boneyard size. Summarize reduces the results to win counts
// and average scores.
constexpr int kHumanSeat = 1;

class ProgramFolderScope {
public:
    // Saves the current program folder and switches to the given one. The destructor switches
    // back, so code after the scope sees the earlier folder again.
    explicit ProgramFolderScope(const fs::path& folder) : saved_(ProgramFolder()) {
        SetProgramFolder(folder);
    }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;
    ~ProgramFolderScope() { SetProgramFolder(saved_); }

private:
    fs::path saved_;
};

// A program folder of links to the data folder's entries, except games/, which is a real
// folder of links to the rule files: the statistics logs the engine writes below games/stat
// land here and go with the folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& dataFolder) {
        // mkdtemp replaces the trailing XXXXXX in place to create a unique folder, which is why
        // the name must be a writable string.
        std::string name = (fs::temp_directory_path() / "quenlor-sim-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            error_ = "cannot create a scratch folder in " + fs::temp_directory_path().string();
            return;
        }
        path_ = name;
        std::error_code ec;
        // Absolute targets keep the links valid from inside the temp folder.
        const fs::path data = fs::absolute(dataFolder, ec);
        // The loop stops at the first error, and linkGames shares the same error code. Any failure
        // therefore ends the linking with a single message, and the destructor still removes what
        // was made.
        for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path entry = it->path();
            // games/ is rebuilt as a real folder rather than linked, so anything the engine writes
            // below it lands in the scratch folder and not in the data folder.
            if (EqualsIgnoreCase(entry.filename().string(), "games")) {
                linkGames(entry, ec);
            } else {
                fs::create_symlink(entry, path_ / entry.filename(), ec);
            }
        }
        if (ec) {
            error_ = "cannot prepare a scratch program folder for " + data.string() + ": " + ec.message();
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) {
            fs::remove_all(path_, ec); // removes the links, never what they point to
        }
    }

    const fs::path& path() const { return path_; }
    // Empty when the folder is ready.
    const std::string& error() const { return error_; }

private:
    // Links every entry except stat, so a stat folder the engine creates here is a new local one,
    // not a link back into the data folder.
    void linkGames(const fs::path& games, std::error_code& ec) {
        const fs::path own = path_ / games.filename();
        fs::create_directory(own, ec);
        for (fs::directory_iterator it(games, ec), end; !ec && it != end; it.increment(ec)) {
            if (!EqualsIgnoreCase(it->path().filename().string(), "stat")) {
                fs::create_symlink(it->path(), own / it->path().filename(), ec);
            }
        }
    }

    fs::path path_;
    std::string error_;
};

// The error-code overload of is_directory returns false on failure, so an unreadable path counts
// as no folder.
bool isDataFolder(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    return fs::is_directory(ResolvePath(folder, name), ec);
}

// Builds the rule names, joined by ", ", for the unknown-rule message.
std::string ruleList() {
    std::string names;
    for (const std::string& name : VariantNames()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// Seats 0 to 3 map in order to the left, me, right and opposite files, and seat 1 is the human's.
// All four are copied whatever the number of players.
ListeOptions settingsFor(const SimOptions& options) {
    ListeOptions settings;
    settings.rule = options.rule;
    settings.numberOfPlayers = options.players;
    settings.applyTactic = options.applyTactic;
    settings.playerName = "Me";
    settings.leftPlayerFile = options.seatFiles[0];
    settings.meFile = options.seatFiles[1];
    settings.rightPlayerFile = options.seatFiles[2];
    settings.oppositePlayerFile = options.seatFiles[3];
    return settings;
}

// One match, tick by tick, logging what each engine call did.
class MatchPlay {
public:
    // Members are built in declaration order, so watcher_ and holder_ exist before game_ is
    // created over holder_, and game_ is destroyed before them.
    MatchPlay(const SimOptions& options, const ListeOptions& settings, const std::vector<std::string>& seats,
              MatchLogWriter& log, const std::function<void(int, double)>& moveTimed)
        : options_(options), log_(log), moveTimed_(moveTimed),
          game_(CreateVariant(options.rule, holder_, settings)), seats_(seats) {
        watcher_.Watch(*game_);
        watcher_.Record(log.enabled());
        game_->quiet = true;
        // The computer takes over the human's seat, as the autoplay sequence does.
        game_->players[kHumanSeat].kind = kComputer;
        game_->autoPlay = true;
    }

    // Each loop pass plays one tick. When a round or the match is over, the round is counted and
    // logged, and then the match either ends, stops at the round limit, or goes on to another
    // round. A restart begins the match again in the same game and the same result, so rounds and
    // restarts keep counting across it.
    MatchResult Play(int number) {
        Jeu& g = *game_;
        MatchResult result;
        result.match = number;
        if (log_.enabled()) {
            log_.MatchStart(g.ruleName, g.playerCount, options_.seed, number, seats_);
        }
        g.NewMatch();
        g.Controller().PickOpeningRemark(g.players, g.currentSeat);
        beginRound();
        for (;;) {
            playTurn();
            if (!g.roundOver && !g.matchOver) {
                continue;
            }
            ++result.rounds;
            if (log_.enabled()) {
                log_.RoundEnd(g);
            }
            if (g.matchOver) {
                result.finished = true;
                result.winners = g.matchWinners;
                if (log_.enabled()) {
                    log_.MatchEnd(g);
                }
                break;
            }
            // With maxRounds 10, play stops after the tenth completed round. A match won in that
            // round still counts as finished, because the matchOver check comes first.
            if (result.rounds >= options_.maxRounds) {
                if (log_.enabled()) {
                    log_.Unfinished(g);
                }
                break;
            }
            // "Following round", clicked at once because the computer plays seat 1.
            if (g.restartMatch) {
                if (log_.enabled()) {
                    log_.Restart(g.roundNumber);
                }
                ++result.restarts;
                g.NewMatch();
                watcher_.ForgetDeals();
            } else {
                g.ClearTable();
            }
            beginRound();
        }
        // Scores are collected for unfinished matches as well.
        for (const Joueur& p : g.players) {
            result.scores.push_back(p.score);
        }
        return result;
    }

private:
    // Deal and round start are logged as separate calls with seat -1, so a domino laid by the
    // round's start is written as an open line, not a turn.
    void beginRound() {
        game_->Deal();
        logSeen(-1);
        game_->StartRound(-1);
        logSeen(-1);
    }

    // One tick of a computer-driven seat.
    void playTurn() {
        Jeu& g = *game_;
        const int seat = g.currentSeat;
        const Joueur& player = g.players[static_cast<std::size_t>(seat)];
        // The boneyard is copied only when logging, because draws are found afterwards by
        // comparing against this copy.
        std::vector<Domino> boneyardBefore;
        if (log_.enabled()) {
            boneyardBefore = g.boneyard.dominoes;
        }
        const std::size_t handBefore = player.hand.size();
        g.Controller().PickIdleRemark(g.players);
        // Only the engine's turn is timed, not the remark picking or the logging.
        if (moveTimed_) {
            const auto start = std::chrono::steady_clock::now();
            g.PlayTurn(std::nullopt);
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            moveTimed_(seat, spent.count());
        } else {
            g.PlayTurn(std::nullopt);
        }
        // The watcher is still emptied without a log, so each tick starts from fresh events.
        if (!log_.enabled()) {
            watcher_.Take();
            return;
        }
        std::vector<SeenEvent> seen = watcher_.Take();
        const auto laid =
            static_cast<std::size_t>(std::count_if(seen.begin(), seen.end(), [](const SeenEvent& e) {
                return std::holds_alternative<LaidDomino>(e);
            }));
        // A draw: the hand took in more than it lost and the boneyard shrank. The boneyard is
        // drawn from its front.
        const std::size_t drawnCount =
            boneyardBefore.size() - std::min(boneyardBefore.size(), g.boneyard.dominoes.size());
        // For example, a hand of 5 that draws 2 and lays 1 ends at 6, and 6 + 1 > 5. The boneyard
        // fell from 10 to 8, so the first 2 dominoes of the copy are logged as drawn.
        const bool drew = player.hand.size() + laid > handBefore && drawnCount > 0;
        if (drew) {
            for (std::size_t i = 0; i < drawnCount; ++i) {
                log_.Draw(g, seat, boneyardBefore[i]);
            }
        }
        // Draw lines go before the play lines of the same tick, since the seat drew before it
        // could lay.
        logEvents(seen, seat);
        // The engine announces a drawing tick as a knock, but the seat keeps the turn: its draw
        // lines tell it all, and a knock line stays the mark of a seat that passes.
        if (g.knockedThisTurn && !drew) {
            log_.Knock(g, seat);
        }
    }

    // Deals and laid dominoes of an engine call; a domino laid outside a turn opens the round.
    void logSeen(int turnSeat) {
        // Events are taken even without a log, as in playTurn.
        std::vector<SeenEvent> seen = watcher_.Take();
        if (log_.enabled()) {
            logEvents(seen, turnSeat);
        }
    }

    void logEvents(const std::vector<SeenEvent>& seen, int turnSeat) {
        for (const SeenEvent& event : seen) {
            if (const auto* deal = std::get_if<SeenDeal>(&event)) {
                // A repeated deal of a round gets a redeal line ahead of its deal line.
                if (deal->again) {
                    log_.Redeal(deal->round);
                }
                log_.Deal(deal->round, deal->hands, deal->boneyard, deal->aside);
            } else if (const auto& laid = std::get<LaidDomino>(event); turnSeat < 0) {
                log_.Open(*game_, laid.move.seat, laid);
            } else {
                log_.Play(*game_, turnSeat, laid);
            }
        }
    }

    const SimOptions& options_;
    MatchLogWriter& log_;
    // Held by reference, so the hook passed to the constructor must outlive the match.
    const std::function<void(int, double)>& moveTimed_;
    TableWatcher watcher_; // outlives the game, which holds references into it
    VueHolder holder_{watcher_};
    std::unique_ptr<Jeu> game_;
    std::vector<std::string> seats_;
};

} // namespace

// Checks run in order and stop at the first failure. Rule names are matched without regard to
// case.
Status CheckSimOptions(const SimOptions& options) {
    const std::vector<std::string> names = VariantNames();
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& name) { return EqualsIgnoreCase(name, options.rule); })) {
        return Status::Error("unknown rule \"" + options.rule + "\"; the rules are: " + ruleList());
    }
    if (options.players < 2 || options.players > 4) {
        return Status::Error("the number of players must be 2, 3 or 4, not " +
                             std::to_string(options.players));
    }
    if (options.matches < 1) {
        return Status::Error("the number of matches must be at least 1");
    }
    if (options.maxRounds < 1) {
        return Status::Error("the round limit must be at least 1");
    }
    if (!isDataFolder(options.dataFolder, "players") || !isDataFolder(options.dataFolder, "games")) {
        return Status::Error("no data folder at " + options.dataFolder.string() +
                             ": it must hold players/ and games/");
    }
    // Only the seats in play need a player file under players/.
    for (int seat = 0; seat < options.players; ++seat) {
        const std::string& file = options.seatFiles[static_cast<std::size_t>(seat)];
        std::error_code ec;
        if (!fs::is_regular_file(ResolvePath(options.dataFolder, "players\\" + file), ec)) {
            return Status::Error("no player file \"" + file + "\" in " +
                                 (options.dataFolder / "players").string() + " for seat " +
                                 std::to_string(seat));
        }
    }
    // Some rules fix their number of seats; only the game knows. Building one only reads.
    const ProgramFolderScope scope(options.dataFolder);
    // The probe game uses a throwaway view with the data folder as program folder, and is dropped
    // when the function returns.
    VueJeu view;
    VueHolder holder(view);
    const ListeOptions settings = settingsFor(options);
    const std::unique_ptr<Jeu> probe = CreateVariant(options.rule, holder, settings);
    // For example, a rule whose game reports 4 seats is refused when players is 3.
    if (probe->playerCount != options.players) {
        return Status::Error(probe->ruleName + " is played by " + std::to_string(probe->playerCount) +
                             " players, not " + std::to_string(options.players));
    }
    return Status::Ok();
}

RunOutcome RunMatches(const SimOptions& options, const RunHooks& hooks) {
    RunOutcome outcome;
    if (Status valid = CheckSimOptions(options); !valid) {
        outcome.status = valid;
        return outcome;
    }
    // Built only after the checks pass, so bad options create no scratch folder. The folder is
    // removed when the run returns.
    const ScratchFolder scratch(options.dataFolder);
    if (!scratch.error().empty()) {
        outcome.status = Status::Error(scratch.error());
        return outcome;
    }
    const ProgramFolderScope scope(scratch.path());
    // Seeded once per run, not per match, so every match continues the same random sequence.
    SetRandomSeed(options.seed);

    ListeOptions settings = settingsFor(options);
    // As a new game does: a seat without a behaviour file for the rule gets the standard player.
    std::string* const seatOptions[] = {&settings.leftPlayerFile, &settings.meFile, &settings.rightPlayerFile,
                                        &settings.oppositePlayerFile};
    std::vector<std::string> seats;
    // All four seat options are resolved for the rule, but only the first `players` of them enter
    // the seat list written to the log.
    for (int seat = 0; seat < 4; ++seat) {
        *seatOptions[seat] = SeatPlayerFile(*seatOptions[seat], settings.rule);
        if (seat < options.players) {
            seats.push_back(*seatOptions[seat]);
        }
    }

    // The games of the run read each player's files once.
    PlayerFileCache playerFiles;
    // The scope lasts to the end of the run, so every match below uses this one cache.
    const PlayerFileCacheScope usePlayerFiles(playerFiles);
    MatchLogWriter log(hooks.log);
    for (int number = 1; number <= options.matches; ++number) {
        // Each match gets a fresh MatchPlay, and with it a fresh game and watcher, while the
        // settings are shared.
        MatchPlay match(options, settings, seats, log, hooks.moveTimed);
        outcome.matches.push_back(match.Play(number));
        if (hooks.matchPlayed) {
            hooks.matchPlayed(outcome.matches.back());
        }
    }
    return outcome;
}

// Unfinished matches count toward matches, rounds and restarts but not toward wins or averages.
// Averages divide by the finished count: scores of 100 and 60 over two finished matches give 80,
// and with none finished every average is 0.
RunSummary Summarize(const std::vector<MatchResult>& matches, int players) {
    RunSummary summary;
    summary.wins.assign(static_cast<std::size_t>(players), 0);
    summary.averageScores.assign(static_cast<std::size_t>(players), 0.0);
    int finished = 0;
    for (const MatchResult& m : matches) {
        ++summary.matches;
        summary.rounds += m.rounds;
        summary.restarts += m.restarts;
        if (!m.finished) {
            ++summary.unfinished;
            continue;
        }
        ++finished;
        for (const int w : m.winners) {
            // A match may have several winners, and each of them is counted.
            ++summary.wins[static_cast<std::size_t>(w)];
        }
        // Both bounds keep a result with more or fewer scores than players from indexing past
        // either vector.
        for (std::size_t seat = 0; seat < m.scores.size() && seat < summary.averageScores.size(); ++seat) {
            summary.averageScores[seat] += m.scores[seat];
        }
    }
    for (double& average : summary.averageScores) {
        average = finished > 0 ? average / finished : 0.0;
    }
    return summary;
}

} // namespace quenlor
