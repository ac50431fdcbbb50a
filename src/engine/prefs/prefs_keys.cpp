/*
 * Writes a key's range as text and clamps values into it. The bounds are doubles for both kinds of
 * key and are cast to the key's type here, so an int key needs whole bounds that fit an int, and
 * min must not exceed max.
 */
#include "engine/prefs/prefs_keys.hpp"

#include <algorithm>

namespace furrow {

namespace {

std::string boundText(const PrefsKeySpec& key, double bound) {
    if (!key.isFloat) return std::to_string(static_cast<int>(bound));
    std::string text = formatPrefsFloat(static_cast<float>(bound));
    // The shortest text for 1.0f is "1", which becomes "1.0" to read as a float; "0.4" and "1e-10"
    // stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string rangeText(const PrefsKeySpec& key) {
    if (!key.range) return {};
    return boundText(key, key.range->min) + " to " + boundText(key, key.range->max);
}

PrefsValue nearestAllowed(const PrefsKeySpec& key, const PrefsValue& value) {
    if (!key.range) return value;
    const PrefsRange& r = *key.range;
    if (const int* i = std::get_if<int>(&value)) {
        if (key.isFloat) return value;
        if (*i < r.min) return static_cast<int>(r.min);
        if (*i > r.max) return static_cast<int>(r.max);
        return value;
    }
    const float f = std::get<float>(value);
    if (!key.isFloat) return value;
    // A NaN compares false both ways and is left for the caller to judge.
    return std::clamp(f, static_cast<float>(r.min), static_cast<float>(r.max));
}

}  // namespace furrow
