// The match log read with nlohmann's JSON library. Objects keep their keys in written order, so
// that the order of a line's fields can be checked too; tests doctor a line and write it back.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor::testing {

using Json = nlohmann::ordered_json;

// The value that `text` holds entirely; a discarded value (is_discarded()) when it is not valid
// JSON.
inline Json ParseJson(std::string_view text) {
    return Json::parse(text, nullptr, false);
}

// The member of that key; nullptr when absent or not an object.
inline const Json* Find(const Json& v, std::string_view key) {
    if (!v.is_object()) {
        return nullptr;
    }
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

inline Json* Find(Json& v, std::string_view key) {
    if (!v.is_object()) {
        return nullptr;
    }
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

// The text of a string; empty for any other value.
inline const std::string& Text(const Json& v) {
    static const std::string none;
    return v.is_string() ? v.get_ref<const std::string&>() : none;
}

// A number as a real; 0 for any other value.
inline double Number(const Json& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

// The keys of an object in written order.
inline std::vector<std::string> Keys(const Json& v) {
    std::vector<std::string> keys;
    if (v.is_object()) {
        for (const auto& member : v.items()) {
            keys.push_back(member.key());
        }
    }
    return keys;
}

// The object with its members at positions a and b exchanged.
inline Json SwapMembers(const Json& v, std::size_t a, std::size_t b) {
    std::vector<std::pair<std::string, Json>> members;
    for (const auto& member : v.items()) {
        members.emplace_back(member.key(), member.value());
    }
    std::swap(members.at(a), members.at(b));
    Json swapped = Json::object();
    for (auto& [key, value] : members) {
        swapped[key] = std::move(value);
    }
    return swapped;
}

} // namespace quenlor::testing
