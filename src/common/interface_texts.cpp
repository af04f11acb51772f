// The table of interface texts.
#include "common/interface_texts.h"

#include <utility>

namespace quenlor {
namespace {

std::map<std::string, std::string, std::less<>>& table() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}

} // namespace

const std::string& Tr(const std::string& english) {
    const auto& texts = table();
    const auto it = texts.find(english);
    // A missing or empty translation returns the argument itself, so the result must not outlive
    // the caller's string.
    return it == texts.end() || it->second.empty() ? english : it->second;
}

void SetInterfaceTexts(std::map<std::string, std::string, std::less<>> texts) {
    // Replaces the whole table; texts absent from the new map fall back to English.
    table() = std::move(texts);
}

} // namespace quenlor
