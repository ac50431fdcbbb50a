#include "engine/core/quoted_text.hpp"

#include <climits>

namespace furrow {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendEscape(std::string& out, const char* prefix, unsigned char u) {
    out += prefix;
    out += kHex[u >> 4];
    out += kHex[u & 0xf];
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when there is none.
std::size_t utf8Length(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if ((u & 0xc0) != 0x80) return 0;
        code = (code << 6) | (u & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (overlong || surrogate || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

std::string quoteText(std::string_view text, std::size_t limit) {
    std::string q = "\"";
    std::size_t i = 0;
    // The cut counts what is shown, so that a run of escapes stays as short as plain text.
    auto fits = [&](std::size_t shown) { return q.size() - 1 + shown <= limit; };
    while (i < text.size()) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        const std::size_t n = u < 0x80 ? 1 : utf8Length(text.substr(i));
        // A byte that is not part of a UTF-8 character is shown as a byte, as a control one is.
        if (n == 0 || u < 0x20 || u == 0x7f) {
            if (!fits(4)) break;
            appendEscape(q, "\\x", u);
            ++i;
        } else if (c == '"' || c == '\\') {
            if (!fits(2)) break;
            q += '\\';
            q += c;
            ++i;
        } else if (n == 2 && u == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // U+0080 to U+009F: terminals act on these as they do on the ASCII controls.
            if (!fits(6)) break;
            appendEscape(q, "\\u00", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else if (!fits(n)) {
            break;
        } else {
            q.append(text.substr(i, n));
            i += n;
        }
    }
    q += '"';
    if (i < text.size()) q += "... (" + std::to_string(text.size()) + " bytes in all)";
    return q;
}

std::string quotePath(std::string_view path) { return quoteText(path, PATH_MAX); }

}  // namespace furrow
