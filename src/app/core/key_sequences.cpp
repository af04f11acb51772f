// The hidden key sequences.
#include "app/core/key_sequences.h"

#include <cctype>

namespace quenlor {
namespace {

// Each word's letters as offsets from 'A'. The words share no first letter with each other and
// repeat neither their own first letter nor a letter twice in a row, so they can be typed.
std::string word(const std::array<int, 8>& offsets) {
    std::string text;
    for (const int k : offsets) {
        text += static_cast<char>('A' + k);
    }
    return text;
}

} // namespace

std::string KeySequenceWatcher::AutoPlayWord() {
    return word({2, 15, 20, 19, 0, 10, 4, 18});
}

std::string KeySequenceWatcher::ShowHandsWord() {
    return word({23, 17, 0, 24, 21, 8, 4, 22});
}

KeySequence KeySequenceWatcher::Type(char key) {
    const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    const std::string autoPlay = AutoPlayWord();
    const std::string showHands = ShowHandsWord();
    if (k == autoPlay[0] || k == showHands[0] || position_ >= 8) {
        position_ = 0;
    } else if (position_ > 0 && buffer_[static_cast<std::size_t>(position_ - 1)] == k) {
        return KeySequence::None;
    }
    buffer_[static_cast<std::size_t>(position_)] = k;
    ++position_;
    const std::string typed(buffer_.data(), static_cast<std::size_t>(position_));
    if (typed == autoPlay || typed == showHands) {
        position_ = 0;
        return typed == autoPlay ? KeySequence::AutoPlay : KeySequence::ShowHands;
    }
    return KeySequence::None;
}

} // namespace quenlor
