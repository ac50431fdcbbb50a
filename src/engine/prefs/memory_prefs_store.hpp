#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_format.hpp"
#include "platform/prefs_store.hpp"

namespace furrow {

// Typed values in memory. A key holds one type at a time: reading it as the other type gives 0.
class MemoryPrefsStore final : public PrefsStore {
public:
    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override { set(key, value); }
    float getFloat(std::string_view key) const override;
    void setFloat(std::string_view key, float value) override { set(key, value); }

    [[nodiscard]] std::optional<PrefsValue> find(std::string_view key) const;
    void set(std::string_view key, PrefsValue value);
    // Every entry, in key order.
    [[nodiscard]] std::vector<PrefsEntry> entries() const;
    [[nodiscard]] std::size_t size() const { return m_values.size(); }

private:
    std::map<std::string, PrefsValue, std::less<>> m_values;
};

}  // namespace furrow
