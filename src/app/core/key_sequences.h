// The two hidden key sequences of the game window: eight capital letters each, typed anywhere
// in the window. One lets the computer take over the human's seat, the other shows every hand.
#pragma once

#include <array>
#include <string>

namespace quenlor {

enum class KeySequence { None, AutoPlay, ShowHands };

class KeySequenceWatcher {
public:
    // One typed key (its character; letters are compared in capitals). Says which sequence,
    // if any, the key has just completed; the buffer is then cleared.
    KeySequence Type(char key);

    // The words, built at run time so that they do not stand in the program as text.
    static std::string AutoPlayWord();
    static std::string ShowHandsWord();

private:
    std::array<char, 8> buffer_{};
    int position_ = 0; // positions typed so far; 0 when empty
};

} // namespace quenlor
