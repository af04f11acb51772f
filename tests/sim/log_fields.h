// Reading the match log's fields, rejecting a malformed line with the reason.
#pragma once

#include "sim/log_json.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor::testing {

using LogDomino = std::pair<int, int>;

// Thrown by the accessors below; a checker turns it into a violation of the line.
struct Malformed {
    // The reason the line was rejected, stated without its line number.
    std::string why;
};

// A missing key and a value that is not an object both throw here, because Find returns nullptr in
// either case.
inline const Json& get(const Json& v, std::string_view key) {
    const Json* member = Find(v, key);
    if (member == nullptr) {
        throw Malformed{"no \"" + std::string(key) + "\""};
    }
    return *member;
}

// is_number_integer rejects 2.5, "3" and true, so the cast after it only ever sees a whole number.
inline int integer(const Json& v) {
    if (!v.is_number_integer()) {
        throw Malformed{"a whole number was expected"};
    }
    return static_cast<int>(v.get<double>());
}

inline int integer(const Json& v, std::string_view key) {
    return integer(get(v, key));
}

// The array is returned as it is, so calls can be chained with a range-for over its elements.
inline const Json& array(const Json& v) {
    if (!v.is_array()) {
        throw Malformed{"an array was expected"};
    }
    return v;
}

// Every element must be whole. For example, [0, 2.5] throws at its second element.
inline std::vector<int> integers(const Json& v, std::string_view key) {
    std::vector<int> list;
    for (const Json& item : array(get(v, key))) {
        list.push_back(integer(item));
    }
    return list;
}

// A domino must be exactly two whole numbers, for example [6, 4]; [6] and [6, 4, 1] both throw.
inline LogDomino domino(const Json& v) {
    const Json& pair = array(v);
    if (pair.size() != 2) {
        throw Malformed{"a domino has two values"};
    }
    return {integer(pair[0]), integer(pair[1])};
}

inline std::vector<LogDomino> dominoes(const Json& v) {
    std::vector<LogDomino> list;
    for (const Json& item : array(v)) {
        list.push_back(domino(item));
    }
    return list;
}

// An empty hand gives an empty list, so the number of hands always equals the number of inner
// arrays.
inline std::vector<std::vector<LogDomino>> hands(const Json& v) {
    std::vector<std::vector<LogDomino>> list;
    for (const Json& item : array(v)) {
        list.push_back(dominoes(item));
    }
    return list;
}

} // namespace quenlor::testing
