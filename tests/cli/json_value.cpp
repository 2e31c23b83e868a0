/*
 * A recursive-descent parser that reads a borrowed string into JsonValue trees, plus the checked
 * accessors of JsonValue. Parser keeps a single position. Value looks at the next character and
 * hands off to Object, Array, String or Integer; each advances the position past what it read,
 * returns nullopt on any deviation, and every caller passes that nullopt up. Document then
 * requires that only white space follows. The accessors throw std::out_of_range when a value has
 * another type or a key or index is missing.
 */
#include "tests/cli/json_value.h"

#include <cctype>
#include <stdexcept>

namespace tavix::clitest {
namespace {

class Parser {
public:
    // Holds only a reference to the text, so the string must outlive the parser. ParseJson creates
    // and uses the parser within a single expression.
    explicit Parser(const std::string& text) : text_(text) {}

    std::optional<JsonValue> Document() {
        std::optional<JsonValue> value = Value();
        SkipSpace();
        // Text left after a complete value fails the whole document. For example, with "1 2",
        // Value reads 1 and the position then rests on the 2, not the end.
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Skips white space first, so brackets, commas and colons may have white space before them.
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Matches the word at the current position without skipping white space, since Value has
    // already skipped it. compare clamps the length at the end of the text, so a cut word like
    // "tru" fails.
    bool TakeWord(const char* word) {
        const std::string w(word);
        if (text_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }

    std::optional<JsonValue> Value() {
        SkipSpace();
        if (at_ == text_.size()) return std::nullopt;
        // Starts as Null, so the null literal returns it unchanged.
        JsonValue value;
        const char c = text_[at_];
        if (c == '{') return Object();
        if (c == '[') return Array();
        if (c == '"') {
            std::optional<std::string> s = String();
            if (!s) return std::nullopt;
            value.type = JsonValue::Type::String;
            value.string = *s;
            return value;
        }
        if (TakeWord("null")) return value;
        // Tries true and then false, storing whichever word matched as the flag.
        for (const bool word : {true, false}) {
            if (TakeWord(word ? "true" : "false")) {
                value.type = JsonValue::Type::Boolean;
                value.boolean = word;
                return value;
            }
        }
        // Anything else has to be an integer, and Integer itself rejects whatever is not one.
        return Integer();
    }

    std::optional<JsonValue> Integer() {
        const size_t start = at_;
        // Allows one optional minus sign; at least one digit must follow it.
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const size_t digits = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        if (at_ == digits) return std::nullopt;
        // "0" and "-0" pass, but "012" fails, because a zero may only stand alone.
        if (text_[digits] == '0' && at_ - digits > 1) return std::nullopt;  // no leading zeros
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
            return std::nullopt;  // a fraction or exponent: not an integer
        }
        JsonValue value;
        value.type = JsonValue::Type::Integer;
        // The substring starts at start, so it includes the sign and stoll gets, for example,
        // "-42".
        value.integer = std::stoll(text_.substr(start, at_ - start));
        return value;
    }

    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string s;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            // Raw control characters below 0x20, such as a literal newline, are refused inside a
            // string.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c == '\\') {
                if (at_ == text_.size()) return std::nullopt;
                const char escaped = text_[at_++];
                if (escaped == 'n') {
                    c = '\n';
                } else if (escaped == 't') {
                    c = '\t';
                } else if (escaped == '"' || escaped == '\\' || escaped == '/') {
                    c = escaped;
                } else {
                    return std::nullopt;
                }
            }
            s += c;
        }
        // Running out of text before the closing quote fails the parse.
        if (at_ == text_.size()) return std::nullopt;
        ++at_;
        return s;
    }

    std::optional<JsonValue> Array() {
        // Value has already seen the '[', so this Take always succeeds.
        Take('[');
        JsonValue value;
        value.type = JsonValue::Type::Array;
        if (Take(']')) return value;
        // Elements are read while a comma follows. A trailing comma, as in [1,], fails because the
        // next Value reaches Integer at ']' and finds no digit.
        do {
            std::optional<JsonValue> element = Value();
            if (!element) return std::nullopt;
            value.elements.push_back(std::move(*element));
        } while (Take(','));
        if (!Take(']')) return std::nullopt;
        return value;
    }

    std::optional<JsonValue> Object() {
        Take('{');
        JsonValue value;
        value.type = JsonValue::Type::Object;
        if (Take('}')) return value;
        do {
            SkipSpace();
            std::optional<std::string> key = String();
            // Keys must be quoted strings followed by a colon; a bare word or a number as a key
            // fails.
            if (!key || !Take(':')) return std::nullopt;
            std::optional<JsonValue> member = Value();
            if (!member) return std::nullopt;
            // Key and value are pushed together only after both are read, so the two vectors stay
            // the same length. Duplicate keys are kept, and operator[] finds the first.
            value.keys.push_back(std::move(*key));
            value.elements.push_back(std::move(*member));
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return value;
    }

    const std::string& text_;
    // Index of the next unread character; it never goes past text_.size().
    size_t at_ = 0;
};

// Turns a failed type check into the same exception that a missing key or index gives.
void Require(bool condition, const char* what) {
    if (!condition) throw std::out_of_range(what);
}

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    Require(type == Type::Object, "not an object");
    // A linear search through keys in text order; the value sits at the same index in elements.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return elements[i];
    }
    throw std::out_of_range("no key " + key);
}

const JsonValue& JsonValue::operator[](size_t index) const {
    Require(type == Type::Array, "not an array");
    // at throws std::out_of_range for an index past the end.
    return elements.at(index);
}

std::vector<std::string> JsonValue::Keys() const {
    Require(type == Type::Object, "not an object");
    return keys;
}

int64_t JsonValue::Integer() const {
    Require(type == Type::Integer, "not an integer");
    return integer;
}

const std::string& JsonValue::String() const {
    Require(type == Type::String, "not a string");
    return string;
}

bool JsonValue::Boolean() const {
    Require(type == Type::Boolean, "not a boolean");
    return boolean;
}

std::optional<JsonValue> ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace tavix::clitest
