#include "scenes/level_json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/std_compat.hpp"

namespace furrow {

namespace {

// Nesting deeper than any level file needs; what lies below it is never looked at.
constexpr int kDeepest = 32;

void fromNlohmann(const nlohmann::json& j, int depth, JsonDocument& doc) {
    JsonValue out;
    if (depth > kDeepest) {
        doc.push(out);
    } else if (j.is_array() || j.is_object()) {
        out.kind = j.is_array() ? JsonValue::Kind::Array : JsonValue::Kind::Object;
        const std::size_t mark = doc.open();
        for (const auto& item : j.items()) {
            fromNlohmann(item.value(), depth + 1, doc);
            if (j.is_object()) doc.last().key = item.key();
        }
        doc.close(out, mark);
    } else {
        if (j.is_number()) {
            out.kind = JsonValue::Kind::Number;
            out.number = j.get<double>();
        } else if (j.is_string()) {
            out.kind = JsonValue::Kind::String;
            out.text = j.get_ref<const std::string&>();
        } else if (j.is_boolean()) {
            out.kind = JsonValue::Kind::Boolean;
        }
        doc.push(out);
    }
}

// Plain JSON: ASCII text without escapes, numbers that fit a double, nesting to kDeepest. False
// for anything else, valid or not.
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, JsonDocument& doc) : m_text(text), m_doc(doc) {}

    bool read() {
        if (!value(0)) return false;
        blanks();
        return m_at == m_text.size();
    }

private:
    void blanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }

    bool take(char c) {
        blanks();
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        return true;
    }

    bool value(int depth) {
        blanks();
        if (m_at >= m_text.size() || depth > kDeepest) return false;
        JsonValue out;
        bool good = false;
        switch (m_text[m_at]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                out.kind = JsonValue::Kind::String;
                good = string(out.text);
                break;
            case 't':
                out.kind = JsonValue::Kind::Boolean;
                good = word("true");
                break;
            case 'f':
                out.kind = JsonValue::Kind::Boolean;
                good = word("false");
                break;
            case 'n':
                good = word("null");
                break;
            default:
                out.kind = JsonValue::Kind::Number;
                good = number(out.number);
                break;
        }
        m_doc.push(out);
        return good;
    }

    bool string(std::string_view& out) {
        const std::size_t first = ++m_at;
        for (; m_at < m_text.size(); ++m_at) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                out = m_text.substr(first, m_at++ - first);
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    }

    bool digits() {
        const std::size_t first = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        return m_at > first;
    }

    // nlohmann keeps a number without a fraction or an exponent as an integer, so "-0" is 0.
    bool number(double& out) {
        const std::size_t first = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '0')
            ++m_at;
        else if (!digits())
            return false;
        bool integer = true;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            integer = false;
            if (!digits()) return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            integer = false;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (!digits()) return false;
        }
        const char* begin = m_text.data() + first;
        const char* end = m_text.data() + m_at;
        if (integer) {
            std::int64_t whole = 0;
            const auto [stop, ec] = std::from_chars(begin, end, whole);
            out = static_cast<double>(whole);
            return ec == std::errc() && stop == end;
        }
        const auto [stop, ec] = compat::fromChars(begin, end, out);
        return ec == std::errc() && stop == end && std::isfinite(out);
    }

    static JsonValue container(JsonValue::Kind kind) {
        JsonValue j;
        j.kind = kind;
        return j;
    }

    bool array(int depth) {
        ++m_at;
        const std::size_t mark = m_doc.open();
        if (!take(']')) {
            do {
                if (!value(depth + 1)) return false;
            } while (take(','));
            if (!take(']')) return false;
        }
        m_doc.close(container(JsonValue::Kind::Array), mark);
        return true;
    }

    bool object(int depth) {
        ++m_at;
        const std::size_t mark = m_doc.open();
        if (!take('}')) {
            do {
                std::string_view key;
                blanks();
                if (m_at >= m_text.size() || m_text[m_at] != '"' || !string(key) || !take(':') || !value(depth + 1))
                    return false;
                m_doc.last().key = key;
            } while (take(','));
            if (!take('}')) return false;
        }
        m_doc.close(container(JsonValue::Kind::Object), mark);
        return true;
    }

    std::string_view m_text;
    JsonDocument& m_doc;
    std::size_t m_at = 0;
};

}  // namespace

void JsonDocument::reserve(std::string_view text) {
    const auto values =
        std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '[' || c == '{'; });
    m_nodes.reserve(std::min<std::size_t>(static_cast<std::size_t>(values) + 1, kMostReserved));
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
    if (PlainJsonReader(text, doc).read()) {
        doc.finish();
        return true;
    }
    doc = JsonDocument();
    doc.parsed = nlohmann::json::parse(text, nullptr, false);
    if (doc.parsed->is_discarded()) return false;
    fromNlohmann(*doc.parsed, 0, doc);
    doc.finish();
    return true;
}

}  // namespace furrow
