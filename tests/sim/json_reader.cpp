// A recursive-descent JSON reader.
#include "sim/json_reader.h"

#include <charconv>
#include <cstdlib>

namespace quenlor::testing {
namespace {

// Holds a view of the input and a cursor into it, and the input must outlive the reader. Each
// method reads from the cursor into a caller-supplied node and returns false at the first
// malformed byte, which can leave that node partly overwritten.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Succeeds only when one value is followed by nothing but whitespace, so "1 2" fails after
    // reading the 1.
    bool Document(JsonValue& value) {
        if (!Value(value)) {
            return false;
        }
        skipSpace();
        return at_ == text_.size();
    }

private:
    // Values are read into the nodes a previous line left, so that reading a long log line by
    // line allocates next to nothing.
    bool Value(JsonValue& v) {
        skipSpace();
        if (at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_];
        // A node that changes kind drops the children of its old kind. Object and Array keep their
        // own child vectors and trim them once they finish.
        if (c != '{') {
            v.members.clear();
        }
        if (c != '[') {
            v.items.clear();
        }
        switch (c) {
        case '{':
            return Object(v);
        case '[':
            return Array(v);
        case '"':
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        case 't':
        case 'f':
        case 'n':
            return Word(v);
        default:
            return Number(v);
        }
    }

    bool Object(JsonValue& v) {
        v.kind = JsonValue::Kind::Object;
        ++at_;
        std::size_t count = 0;
        if (!consume('}')) {
            do {
                // String does not skip whitespace itself, so the leading whitespace before each
                // key is skipped here.
                skipSpace();
                // Reuses the slot left by an earlier parse when one exists and appends otherwise.
                // Duplicate keys are both kept in order.
                if (count == v.members.size()) {
                    v.members.emplace_back();
                }
                auto& [key, value] = v.members[count++];
                // A trailing comma such as {"a":1,} fails here because String finds '}' instead of
                // a quote.
                if (!String(key) || !consume(':') || !Value(value)) {
                    return false;
                }
            } while (consume(','));
            if (!consume('}')) {
                return false;
            }
        }
        // Drops slots beyond this parse. A node that held five members before and reads three now
        // ends with three.
        v.members.resize(count);
        return true;
    }

    bool Array(JsonValue& v) {
        v.kind = JsonValue::Kind::Array;
        ++at_;
        std::size_t count = 0;
        if (!consume(']')) {
            do {
                if (count == v.items.size()) {
                    v.items.emplace_back();
                }
                // For [1,], Value reaches Number at ']' with an empty span, so the array fails.
                if (!Value(v.items[count++])) {
                    return false;
                }
            } while (consume(','));
            if (!consume(']')) {
                return false;
            }
        }
        v.items.resize(count);
        return true;
    }

    bool String(std::string& s) {
        if (at_ >= text_.size() || text_[at_] != '"') {
            return false;
        }
        s.clear();
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            // Raw bytes below 0x20 must arrive escaped, so an unescaped newline inside a string
            // fails.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                s += c;
                continue;
            }
            if (++at_ >= text_.size()) {
                return false;
            }
            switch (text_[at_]) {
            case '"':
            case '\\':
            case '/':
                s += text_[at_];
                break;
            case 'n':
                s += '\n';
                break;
            case 't':
                s += '\t';
                break;
            case 'r':
                s += '\r';
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'u': {
                // The log escapes control characters only, which are single bytes.
                if (at_ + 4 >= text_.size()) {
                    return false;
                }
                unsigned code = 0;
                const auto r = std::from_chars(text_.data() + at_ + 1, text_.data() + at_ + 5, code, 16);
                if (r.ptr != text_.data() + at_ + 5 || code > 0x7F) {
                    return false;
                }
                s += static_cast<char>(code);
                // Moves the cursor onto the last hex digit, and the loop's increment then steps
                // past it.
                at_ += 4;
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    bool Word(JsonValue& v) {
        // substr clamps at the end of the text, so a truncated "nul" simply fails to match.
        // Anything after a matched word is left for the caller to reject.
        for (const std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                v.kind = word == "null" ? JsonValue::Kind::Null : JsonValue::Kind::Boolean;
                // Null also stores false here, so boolean never keeps a stale value.
                v.boolean = word == "true";
                return true;
            }
        }
        return false;
    }

    bool Number(JsonValue& v) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        bool integer = true;
        // Scans loosely over digits and the characters .eE+-, and any of those characters clears
        // integer. For example, -12 stays integer while 1e3 does not.
        while (at_ < text_.size() &&
               std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) {
            integer = integer && text_[at_] >= '0' && text_[at_] <= '9';
            ++at_;
        }
        v.kind = JsonValue::Kind::Number;
        v.integer = integer;
        const auto r = std::from_chars(text_.data() + start, text_.data() + at_, v.number);
        // from_chars must consume the whole scanned span. 1-2 fails because parsing stops at the
        // second '-', and a lone "-" fails because nothing is consumed.
        return start != at_ && r.ptr == text_.data() + at_;
    }

    // Skips only the four whitespace characters JSON allows.
    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Skips whitespace before testing, so callers never skip it themselves.
    bool consume(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Plain text only: the doctored lines carry no characters that need escaping.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// Linear scan that returns the first member with a matching name, or nullptr when none matches.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    for (auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

std::string JsonValue::ToJson() const {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return boolean ? "true" : "false";
    case Kind::Number: {
        char buffer[64];
        // The text runs from the buffer start to r.ptr, and the buffer is never null-terminated.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, number);
        return std::string(buffer, r.ptr);
    }
    case Kind::String:
        return quoted(text);
    case Kind::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += (i > 0 ? "," : "") + items[i].ToJson();
        }
        return out + "]";
    }
    case Kind::Object: {
        std::string out = "{";
        // Members are written in stored order, with commas only between them.
        for (std::size_t i = 0; i < members.size(); ++i) {
            out += (i > 0 ? "," : "") + quoted(members[i].first) + ":" + members[i].second.ToJson();
        }
        return out + "}";
    }
    }
    // Reached only when kind holds none of the listed enumerators.
    return {};
}

std::optional<JsonValue> ParseJson(std::string_view text) {
    JsonValue value;
    // Parses into a fresh value, so a failure leaves nothing behind and yields nullopt.
    return ParseJsonInto(text, value) ? std::optional<JsonValue>(std::move(value)) : std::nullopt;
}

// into is reused for its existing nodes, and after a failure it may hold a mix of old and new
// content.
bool ParseJsonInto(std::string_view text, JsonValue& into) {
    return Reader(text).Document(into);
}

} // namespace quenlor::testing
