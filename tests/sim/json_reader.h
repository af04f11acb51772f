// Just enough of a JSON reader to check the match log from outside the engine: objects keep their
// keys in written order, so the order of the fields can be checked too; and a writer, so that
// tests can doctor a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor::testing {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    bool integer = false; // a number written without fraction or exponent
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member of that key; nullptr when absent or not an object.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    // Compact JSON text, numbers in their shortest form: enough to write a doctored log line.
    std::string ToJson() const;
};

// The value that `text` holds entirely; nothing when it is not valid JSON.
std::optional<JsonValue> ParseJson(std::string_view text);
// The same into an existing value, whose storage is reused; false when `text` is not valid JSON.
bool ParseJsonInto(std::string_view text, JsonValue& into);

} // namespace quenlor::testing
