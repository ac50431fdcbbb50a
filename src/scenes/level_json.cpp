#include "scenes/level_json.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow {

namespace {

// Nesting deeper than any level file needs: a value below it reads as null, and what it holds is
// never kept.
constexpr std::size_t kDeepest = 32;

// nlohmann's events into a JsonDocument, without building nlohmann's own document first.
class DocumentBuilder {
public:
    explicit DocumentBuilder(JsonDocument& doc) : m_doc(doc) {}

    bool null() { return add({}); }
    bool boolean(bool /*value*/) { return add(scalar(JsonValue::Kind::Boolean)); }
    bool number_integer(std::int64_t value) { return number(static_cast<double>(value)); }
    bool number_unsigned(std::uint64_t value) { return number(static_cast<double>(value)); }
    bool number_float(double value, const std::string& /*written*/) { return number(value); }
    bool string(std::string& value) {
        JsonValue out = scalar(JsonValue::Kind::String);
        out.text = m_doc.keep(value);
        return add(out);
    }
    // Only the binary formats have these.
    bool binary(nlohmann::json::binary_t& /*value*/) { return false; }

    bool start_object(std::size_t /*count*/) { return open(JsonValue::Kind::Object); }
    bool start_array(std::size_t /*count*/) { return open(JsonValue::Kind::Array); }
    bool key(std::string& name) {
        if (m_skipped == 0) m_key = m_doc.keep(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const nlohmann::detail::exception& /*why*/) {
        return false;
    }

private:
    struct Open {
        JsonValue::Kind kind;
        std::string_view key;
        std::size_t mark;
    };

    static JsonValue scalar(JsonValue::Kind kind) {
        JsonValue j;
        j.kind = kind;
        return j;
    }

    bool number(double value) {
        JsonValue out = scalar(JsonValue::Kind::Number);
        out.number = value;
        return add(out);
    }

    // A value at the depth of the containers open now: kept, or null just below the deepest.
    bool add(JsonValue value) {
        if (m_skipped > 0) return true;
        if (m_open.size() > kDeepest) value = JsonValue();
        value.key = m_key;
        m_key = {};
        m_doc.push(value);
        return true;
    }

    bool open(JsonValue::Kind kind) {
        if (m_skipped > 0 || m_open.size() > kDeepest) {
            add({});
            ++m_skipped;
            return true;
        }
        m_open.push_back({kind, m_key, m_doc.open()});
        m_key = {};
        return true;
    }

    bool close() {
        if (m_skipped > 0) {
            --m_skipped;
            return true;
        }
        const Open o = m_open.back();
        m_open.pop_back();
        m_doc.close(scalar(o.kind), o.mark);
        m_doc.last().key = o.key;
        return true;
    }

    JsonDocument& m_doc;
    std::vector<Open> m_open;
    std::string_view m_key;
    // Containers open below the deepest kept.
    std::size_t m_skipped = 0;
};

}  // namespace

void JsonDocument::reserve(std::string_view text) {
    // Without a branch for each byte the compiler counts many bytes at once.
    std::size_t values = 1;
    for (const char c : text) values += static_cast<std::size_t>((c == ',') | (c == '[') | (c == '{'));
    m_nodes.reserve(std::min(values, kMostReserved));
    m_texts.reserve(text.size());
}

std::string_view JsonDocument::keep(std::string_view text) {
    const std::size_t at = m_texts.size();
    m_texts.insert(m_texts.end(), text.begin(), text.end());
    return {m_texts.data() + at, text.size()};
}

void JsonDocument::close(JsonValue container, std::size_t mark) {
    container.first = m_nodes.size();
    container.count = m_pending.size() - mark;
    m_nodes.insert(m_nodes.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(mark), m_pending.end());
    m_pending.resize(mark);
    m_pending.push_back(container);
}

void JsonDocument::finish() {
    m_nodes.push_back(m_pending.back());
    m_pending.clear();
    for (JsonValue& j : m_nodes) j.children = m_nodes.data() + j.first;
}

bool parseJson(std::string_view text, JsonDocument& doc) {
    doc.reserve(text);
    DocumentBuilder builder(doc);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return false;
    doc.finish();
    return true;
}

}  // namespace furrow
