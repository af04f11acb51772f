// A view that records the calls the game makes, for checking order and arguments.
#pragma once

#include "engine/vue_jeu.h"

#include <string>
#include <vector>

namespace quenlor::testing {

// Each override appends one short string to `calls`, so a test can compare the whole sequence of
// view calls the game made, in order, against an expected list.
class RecordingView : public VueJeu {
public:
    void RebuildScene(bool keepDominoes) override {
        calls.push_back(keepDominoes ? "Rebuild(1)" : "Rebuild(0)");
    }
    void RefreshScores() override { calls.push_back("Scores"); }
    void HighlightPlayable() override { calls.push_back("Highlight"); }
    void ClearHighlight() override { calls.push_back("ClearHighlight"); }
    void PutOnTable(const Domino& d, int number) override {
        // A domino and its number become "Put(a-b,n)" with the halves in stored order, so 6-4
        // numbered 3 is recorded as "Put(6-4,3)".
        calls.push_back("Put(" + std::to_string(d.first) + "-" + std::to_string(d.second) + "," +
                        std::to_string(number) + ")");
    }
    void AddToHand(int seat, int index, bool faceUp, const Domino& d) override {
        // Records "Add(seat,index,up|down,a-b)", so a face-down 2-1 dealt to seat 0 at index 3
        // reads "Add(0,3,down,2-1)".
        calls.push_back("Add(" + std::to_string(seat) + "," + std::to_string(index) + "," +
                        (faceUp ? "up" : "down") + "," + std::to_string(d.first) + "-" +
                        std::to_string(d.second) + ")");
    }
    void RemoveFromHand(int seat, int index) override {
        calls.push_back("Remove(" + std::to_string(seat) + "," + std::to_string(index) + ")");
    }

    // Grows for the view's whole life; fixtures clear it before the steps whose calls they check.
    std::vector<std::string> calls;
};

} // namespace quenlor::testing
