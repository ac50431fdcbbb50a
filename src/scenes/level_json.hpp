#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace furrow {

// A value of a level file, as nlohmann's parser reads it.
struct JsonValue {
    enum class Kind : unsigned char { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    double number = 0;
    std::string_view text;  // a string's characters
    std::string_view key;   // its name, for a member of an object
    // An array's entries or an object's members, side by side in their document.
    const JsonValue* children = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;

    [[nodiscard]] bool isNumber() const { return kind == Kind::Number; }
    [[nodiscard]] bool isString() const { return kind == Kind::String; }
    [[nodiscard]] bool isArray() const { return kind == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind == Kind::Object; }
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
    [[nodiscard]] const JsonValue& operator[](std::size_t k) const { return children[k]; }
    // The member named `name`, the last of that name as nlohmann keeps it; null if none.
    [[nodiscard]] const JsonValue* find(std::string_view name) const {
        for (std::size_t k = count; k-- > 0;)
            if (children[k].key == name) return &children[k];
        return nullptr;
    }
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] const JsonValue& operator[](std::string_view name) const {
        static const JsonValue none;
        const JsonValue* found = find(name);
        return found ? *found : none;
    }
};

// Every value of a file in one array, each container's children side by side, the whole last.
// Its texts, decoded, are its own.
class JsonDocument {
public:
    JsonDocument() = default;
    // Its values point at each other: a copy's would point into the original.
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    [[nodiscard]] const JsonValue& root() const { return m_nodes.back(); }

    // Room for every value of `text` at once: each but the first follows a comma or an opening
    // bracket. Growing the array instead would touch twice the pages. Room too for all its texts,
    // which never decode longer than they are written, so the ones kept never move.
    void reserve(std::string_view text);
    // A copy of `text` that lives as long as the document, in the room `reserve` made.
    [[nodiscard]] std::string_view keep(std::string_view text);

    // Where the children of a container opened now begin among the values pushed.
    [[nodiscard]] std::size_t open() const { return m_pending.size(); }
    void push(const JsonValue& value) { m_pending.push_back(value); }
    JsonValue& last() { return m_pending.back(); }
    // The values pushed since `mark` become the children of `container`, which is pushed.
    void close(JsonValue container, std::size_t mark);
    // Once the whole file is read.
    void finish();

private:
    // Far more values than a level file holds; a bigger file grows the array as it goes.
    static constexpr std::size_t kMostReserved = 1u << 16;

    std::vector<JsonValue> m_nodes, m_pending;
    std::vector<char> m_texts;
};

// The file's values into `doc`; false if it is not valid JSON.
[[nodiscard]] bool parseJson(std::string_view text, JsonDocument& doc);

}  // namespace furrow
