#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_format.hpp"

namespace furrow {

// The values a key may hold, both ends included.
struct PrefsRange {
    double min;
    double max;
};

// A key the game keeps: the type it is written as and, for most keys, the values that make sense.
struct PrefsKeySpec {
    std::string_view name;
    bool isFloat = false;
    std::optional<PrefsRange> range;  // none: any value of the type
};

// "0 to 14", or "0.0 to 1.0" for a float key.
[[nodiscard]] std::string rangeText(const PrefsKeySpec& key);

// The allowed value nearest to `value`: itself when the key has no range, the value is in it or
// is of the other type.
[[nodiscard]] PrefsValue nearestAllowed(const PrefsKeySpec& key, const PrefsValue& value);

}  // namespace furrow
