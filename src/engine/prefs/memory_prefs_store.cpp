/*
 * Keeps values in one ordered map from key to an int-or-float variant. The typed getters turn both
 * a missing key and a value of the other type into zero, while find tells a missing key from a
 * stored zero.
 */
#include "engine/prefs/memory_prefs_store.hpp"

namespace furrow {

int MemoryPrefsStore::getInt(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

float MemoryPrefsStore::getFloat(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

std::optional<PrefsValue> MemoryPrefsStore::find(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// Replaces the type along with the value: setting 1.5f on a key that held the int 3 makes getInt
// return 0 for it afterwards.
void MemoryPrefsStore::set(std::string_view key, PrefsValue value) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

std::vector<PrefsEntry> MemoryPrefsStore::entries() const {
    std::vector<PrefsEntry> all;
    all.reserve(m_values.size());
    for (const auto& [key, value] : m_values) all.push_back({key, value});
    return all;
}

}  // namespace furrow
