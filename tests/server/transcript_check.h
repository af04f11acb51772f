// Reads the game poll replies a bot received (its transcript) and counts the dominoes of other
// seats it was told before they were played or before no seat could play any more: the hands
// that protected mode must keep from it.
#pragma once

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quenlor::testing {

struct TranscriptFindings {
    int deals = 0;
    int revealedMoves = 0; // other seats' dominoes shown as they were laid
    int leaks = 0;         // other seats' dominoes known before they were laid or settled
    std::vector<std::string> problems;
};

// Every reply body of a transcript file ("REPLY length", newline, the bytes, newline).
inline std::vector<std::string> TranscriptReplies(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> replies;
    std::string header;
    while (std::getline(in, header)) {
        std::size_t length = 0;
        if (std::sscanf(header.c_str(), "REPLY %zu", &length) != 1) {
            break;
        }
        std::string body(length, '\0');
        in.read(body.data(), static_cast<std::streamsize>(length));
        in.get();
        replies.push_back(body);
    }
    return replies;
}

// The commands of the replies in the order the bot handled them: numbered ones once each.
inline std::vector<std::string> TranscriptCommands(const std::vector<std::string>& replies, bool numbered) {
    std::vector<std::string> commands;
    std::set<long long> seen;
    for (const std::string& reply : replies) {
        if (!numbered) {
            // Exact-mode commands run together; each begins with a capitalised name and ':'.
            std::size_t start = 0;
            for (std::size_t i = 0; i < reply.size(); ++i) {
                if (reply[i] == ':' && i > start) {
                    std::size_t name = i;
                    while (name > 0 && (std::isupper(static_cast<unsigned char>(reply[name - 1])) != 0 ||
                                        reply[name - 1] == '-')) {
                        --name;
                    }
                    if (name > start) {
                        commands.push_back(reply.substr(start, name - start));
                    }
                    start = name;
                }
            }
            if (start < reply.size() && reply.find(':') != std::string::npos) {
                commands.push_back(reply.substr(start));
            }
            continue;
        }
        if (reply.rfind("*pq:", 0) != 0) {
            continue;
        }
        std::istringstream lines(reply.substr(4));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const long long seq = std::stoll(line.substr(0, equals));
            if (seen.insert(seq).second) {
                commands.push_back(line.substr(equals + 1));
            }
        }
    }
    return commands;
}

inline std::vector<int> Numbers(const std::string& fields) {
    std::vector<int> out;
    std::string field;
    for (const char c : fields) {
        if (c == '&') {
            try {
                out.push_back(std::stoi(field));
            } catch (const std::exception&) {
                out.push_back(-99); // a name
            }
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    return out;
}

inline TranscriptFindings CheckTranscript(const std::vector<std::string>& commands) {
    TranscriptFindings f;
    int n = 0;
    int self = -1;
    std::set<int> settled; // seats whose hands were shown this round
    for (const std::string& command : commands) {
        const std::size_t colon = command.find(':');
        const std::string name = command.substr(0, colon);
        const std::vector<int> v = Numbers(command.substr(colon + 1));
        if (name == "START" || name == "CONTINUE") {
            ++f.deals;
            settled.clear();
            n = v.at(0);
            std::size_t k = 1 + (name == "START" ? 2 * static_cast<std::size_t>(n) : 0);
            k += 1 + 2 * static_cast<std::size_t>(v.at(k)); // the boneyard
            std::vector<std::vector<std::pair<int, int>>> hands;
            for (int s = 0; s < n; ++s) {
                hands.emplace_back();
                const int h = v.at(k++);
                for (int j = 0; j < h; ++j, k += 2) {
                    hands.back().emplace_back(v.at(k), v.at(k + 1));
                }
            }
            self = -1;
            for (int s = 0; s < n; ++s) {
                bool allShown = true;
                for (const auto& d : hands[static_cast<std::size_t>(s)]) {
                    allShown = allShown && d.first >= 0;
                }
                if (allShown && self < 0) {
                    self = s; // a protected client sees its own hand whole, and only that one
                }
            }
            // Only the double that opens a first round may be seen in another hand.
            int visibleElsewhere = 0;
            for (int s = 0; s < n; ++s) {
                if (s == self) {
                    continue;
                }
                for (const auto& d : hands[static_cast<std::size_t>(s)]) {
                    if (d.first >= 0) {
                        ++visibleElsewhere;
                        if (d.first != d.second) {
                            ++f.leaks;
                        }
                    }
                }
            }
            if (visibleElsewhere > 1) {
                f.leaks += visibleElsewhere - 1;
            }
        } else if (name == "PUT") {
            if (v.size() >= 7) {
                ++f.revealedMoves;
            }
            if (settled.count(v.at(1)) != 0) {
                ++f.leaks; // a shown hand was still being played from
                f.problems.push_back("a domino laid from a hand already shown: " + command);
            }
        } else if (name == "SHOW") {
            settled.insert(v.at(0));
        }
    }
    return f;
}

} // namespace quenlor::testing
