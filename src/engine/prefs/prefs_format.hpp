#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace furrow {

using PrefsValue = std::variant<int, float>;

struct PrefsEntry {
    std::string key;
    PrefsValue value;
    [[nodiscard]] bool isFloat() const { return std::holds_alternative<float>(value); }
};

// Same type and the same bits: -0.0 differs from 0.0, a NaN equals itself.
[[nodiscard]] bool samePrefsValue(const PrefsValue& a, const PrefsValue& b);

// The shortest text that reads back as exactly the same value ("0.4", "1", "1e-10").
[[nodiscard]] std::string formatPrefsFloat(float value);
[[nodiscard]] std::string formatPrefsValue(const PrefsValue& value);

// Whole-text parses: no blanks, no sign other than '-', nothing left over.
[[nodiscard]] std::optional<int> parsePrefsInt(std::string_view text);
[[nodiscard]] std::optional<float> parsePrefsFloat(std::string_view text);

// A key the file can hold: non-empty, no blanks or control characters.
[[nodiscard]] bool isStorablePrefsKey(std::string_view key);

// The file: one "KEY int|float VALUE" line per entry, in the order given (the store's key order).
[[nodiscard]] std::string formatPrefsFile(std::span<const PrefsEntry> entries);

struct PrefsParseResult {
    std::vector<PrefsEntry> entries;
    std::string error;  // empty when the whole text was read
};
// Lines may be separated by runs of blanks and end in "\r\n"; empty lines are skipped. A
// duplicate key is an error, since keeping either value would drop the other unseen.
[[nodiscard]] PrefsParseResult parsePrefsFile(std::string_view text);

}  // namespace furrow
