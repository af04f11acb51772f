// The game: everything that describes one match of one variant, the shared operations that lay
// and take back dominoes, and the nine operations every variant implements.
//
// The game never draws and never waits: the main loop calls it once per tick, and it reports
// every visible change through the view, which it always looks up through the view holder.
#pragma once

#include "common/status.h"
#include "engine/domino.h"
#include "engine/joueur.h"
#include "engine/paquet.h"
#include "engine/vue_jeu.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quenlor {

class ListeOptions;

// Loads a player's profile and behaviour from its file for a rule; saved games use it to bring
// the players back, and the player readers provide it.
using ProfileLoader =
    std::function<void(Joueur& player, const std::string& profilePath, const std::string& ruleName)>;

// One entry of the move history.
struct CoupRecord {
    int moveNumber = 0;             // length of the history right after this record was appended
    int seat = 0;                   // the game's currentSeat when the record was made
    std::optional<DominoJoue> move; // none in the empty records that pad the history
    double time = 0;
    std::vector<Extremite> ends; // copies of all ends right after the move
    std::vector<int> scores;     // every seat's score right after the move
};

// The move history: records indexed from 0, of which the first may be empty records that only
// keep the numbering in line with moveCount. Those are counted, not stored, so that padding the
// history at the start of a round costs nothing however long the game has run.
class MoveHistory {
public:
    std::size_t size() const { return padding_ + records_.size(); }
    bool empty() const { return size() == 0; }
    const CoupRecord& operator[](std::size_t i) const {
        return i < padding_ ? blank() : records_[i - padding_];
    }
    CoupRecord& operator[](std::size_t i);
    const CoupRecord& back() const { return (*this)[size() - 1]; }
    CoupRecord& back() { return (*this)[size() - 1]; }
    void push_back(CoupRecord record) { records_.push_back(std::move(record)); }
    // A record to fill and push back: one dropped earlier when there is one, so that its lists
    // keep their memory. Every record of every round would otherwise allocate two lists.
    CoupRecord Recycled();
    void pop_back();
    void clear();
    // Cuts the history to n records, or pads it with empty ones.
    void resize(std::size_t n);
    void assign(std::size_t n, const CoupRecord& record);

private:
    static const CoupRecord& blank();
    // Stores the empty records, for a caller that changes one.
    void materialize();

    void drop(std::size_t from);

    std::size_t padding_ = 0;
    std::vector<CoupRecord> records_;
};

// A turn on which a seat laid nothing, as every seat saw it: the line it faced and whether it
// drew. It tells the others which dominoes that seat did not hold then.
struct PassRecord {
    int seat = 0;
    bool drew = false;
    std::size_t laid = 0; // dominoes on the line then: a pass after a domino taken back is void
    std::vector<Extremite> ends;
    std::vector<bool> knocked;
};

class Jeu {
public:
    // `options` is the program's options store; it outlives every game.
    Jeu(VueHolder& view, const ListeOptions& options);
    Jeu(const Jeu&) = delete; // the view holds live references into the game
    Jeu& operator=(const Jeu&) = delete;
    virtual ~Jeu();

    // Operations every variant implements, in slot order.
    virtual DominoJoue GetMove(int seat);
    virtual DominoJoue ChooseMove(int seat);
    virtual void ResetTableTalk();
    virtual void NewMatch() {}
    virtual void Deal() {}
    virtual void StartRound(int starter) { (void)starter; }
    virtual void PlayTurn(const std::optional<DominoJoue>& move) { (void)move; }
    virtual void ClearTable() {}
    virtual void CancelRound() {}

    // Laying and taking back
    void PlayDomino(DominoJoue move);
    void RecordMove(const DominoJoue& move);
    // Takes the latest laid domino back to its owner's hand, who is then to play; false (and
    // nothing changes) when it cannot be taken back.
    bool UndoMove();
    bool CanUndo() const;
    // How many UndoMove calls take back every domino down to and including `seat`'s latest one;
    // 0 when that cannot be done (no such domino, or it opened the round).
    int UndoCountToSeat(int seat) const;
    void ClearHistory() { moves.clear(); }

    void SetMessage(const std::string& text) { message = text; }

    // Play clock: brought up to date on every tick that plays, and when a pause begins.
    void UpdatePlayTime();
    void BeginPause();
    void EndPause();

    // Appends this match to the rule's statistics log. Web games write nothing. The returned
    // status says whether the line reached the disk.
    Status LogMatch();

    // Saved games: the current round and the match scores, written through a temporary file.
    Status SaveGame(const std::filesystem::path& path) const;
    // Reads a file written by SaveGame into this game, which must be of the file's variant. A
    // damaged file changes nothing and says why.
    Status LoadGame(const std::filesystem::path& path, const ProfileLoader& loadProfile);
    // Restores what a variant keeps beside the saved fields from the loaded position.
    virtual void RestoreAfterLoad() {}

    VueJeu& View() const { return view.view(); }
    ControlJeu& Controller() const { return *view.view().controller; }
    const ListeOptions& Options() const { return options_; }

    std::string ruleName;
    VueHolder& view;
    Paquet boneyard;
    std::vector<Joueur> players; // index = seat; seat 1 is the local human
    std::vector<DominoJoue> playedDominoes;
    std::vector<Extremite> ends;
    int playerCount = 0;
    bool autoPlay = false;
    int roundNumber = 0;
    int currentSeat = 0;
    bool roundStarted = false;
    bool roundOver = false;
    bool matchOver = false;
    bool restartMatch = false;
    std::vector<int> roundLosers;
    std::vector<int> roundWinners;
    std::vector<int> matchWinners;
    std::vector<int> matchLosers;
    int lastSeat = 0;
    std::vector<bool> handVisible;
    std::vector<bool> knocked;
    std::string message;
    int nextStarter = -1;
    int roundStarter = 0;
    int webPosition = 0;
    int webGame = 0;
    bool doublesInLine = false;
    bool pendingSeen = false;
    bool pendingFlag = false;
    bool humanOpens = false;
    bool knockedThisTurn = false;
    double startTime = 0;
    double playTime = 0;
    double lastTick = 0;
    bool paused = false;
    int moveCount = 0; // dominoes laid since the game was created; not reset between rounds
    bool abandoned = false;
    // A headless run (the match runner): the message line that nobody reads is not written.
    // Everything else, the random draws of the table talk included, happens as in a window.
    bool quiet = false;
    MoveHistory moves;
    // This round's passes, in turn order. The move history keeps no knocks once the next domino
    // is laid, and no draws at all.
    std::vector<PassRecord> passes;

protected:
    // Hides the seat's shown hand and shows it again from the current hand.
    void RedrawHand(int seat);

private:
    void Publish();

    const ListeOptions& options_;
};

} // namespace quenlor
