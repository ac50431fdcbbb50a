#pragma once

#include <string_view>

namespace furrow {

// Persistent key-value preferences. A key never written reads as 0 or 0.0; every write is kept
// by itself, with no flush to ask for.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    [[nodiscard]] virtual int getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    [[nodiscard]] virtual float getFloat(std::string_view key) const = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
};

}  // namespace furrow
