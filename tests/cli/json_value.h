// Just enough JSON to read the tool's --json output strictly: objects keep
// their key order, numbers must be integers, and anything else is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::clitest {

struct JsonValue {
    enum class Type { Null, Boolean, Integer, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    int64_t integer = 0;
    std::string string;
    std::vector<JsonValue> elements;  // Array elements, or Object member values in text order
    std::vector<std::string> keys;    // Object member keys, one for each element

    // Throws std::out_of_range for a missing key or index, or the wrong type.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    std::vector<std::string> Keys() const;
    bool IsNull() const { return type == Type::Null; }
    int64_t Integer() const;
    const std::string& String() const;
    bool Boolean() const;
};

// The whole text must be one value, with white space around it at most.
std::optional<JsonValue> ParseJson(const std::string& text);

}  // namespace tavix::clitest
