// Reading the match log's fields, rejecting a malformed line with the reason.
#pragma once

#include "sim/json_reader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor::testing {

using LogDomino = std::pair<int, int>;

// Thrown by the accessors below; a checker turns it into a violation of the line.
struct Malformed {
    std::string why;
};

inline const JsonValue& get(const JsonValue& v, std::string_view key) {
    const JsonValue* member = v.Find(key);
    if (member == nullptr) {
        throw Malformed{"no \"" + std::string(key) + "\""};
    }
    return *member;
}

inline int integer(const JsonValue& v) {
    if (v.kind != JsonValue::Kind::Number || !v.integer) {
        throw Malformed{"a whole number was expected"};
    }
    return static_cast<int>(v.number);
}

inline int integer(const JsonValue& v, std::string_view key) {
    return integer(get(v, key));
}

inline const std::vector<JsonValue>& array(const JsonValue& v) {
    if (v.kind != JsonValue::Kind::Array) {
        throw Malformed{"an array was expected"};
    }
    return v.items;
}

inline std::vector<int> integers(const JsonValue& v, std::string_view key) {
    std::vector<int> list;
    for (const JsonValue& item : array(get(v, key))) {
        list.push_back(integer(item));
    }
    return list;
}

inline LogDomino domino(const JsonValue& v) {
    const std::vector<JsonValue>& pair = array(v);
    if (pair.size() != 2) {
        throw Malformed{"a domino has two values"};
    }
    return {integer(pair[0]), integer(pair[1])};
}

inline std::vector<LogDomino> dominoes(const JsonValue& v) {
    std::vector<LogDomino> list;
    for (const JsonValue& item : array(v)) {
        list.push_back(domino(item));
    }
    return list;
}

inline std::vector<std::vector<LogDomino>> hands(const JsonValue& v) {
    std::vector<std::vector<LogDomino>> list;
    for (const JsonValue& item : array(v)) {
        list.push_back(dominoes(item));
    }
    return list;
}

} // namespace quenlor::testing
