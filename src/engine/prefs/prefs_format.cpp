/*
 * Turns prefs entries into text and back. Writing puts the type word of the variant's current
 * alternative before each value; parsing cuts the text into lines and fields, checks the key and
 * lets that type word choose the number parser. Both directions share the same type words, so the
 * file keeps the difference between the int 1 and the float 1. Parsing stops at the first bad line
 * and then returns an error with no entries.
 */
#include "engine/prefs/prefs_format.hpp"

#include <charconv>
#include <cstdint>
#include <set>

#include "engine/core/quoted_text.hpp"
#include "platform/std_compat.hpp"

namespace furrow {

namespace {

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
// What some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The fields are views into the line's own characters and must not outlive them. Leading, trailing
// and repeated blanks give no empty fields.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t begin = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > begin) fields.push_back(line.substr(begin, i - begin));
    }
    return fields;
}

}  // namespace

bool samePrefsValue(const PrefsValue& a, const PrefsValue& b) {
    // Past this line both hold the same alternative, so the std::get calls on b cannot throw.
    if (a.index() != b.index()) return false;
    if (const int* ai = std::get_if<int>(&a)) return *ai == std::get<int>(b);
    return compat::bitCast<std::uint32_t>(std::get<float>(a)) == compat::bitCast<std::uint32_t>(std::get<float>(b));
}

std::string formatPrefsFloat(float value) {
    char buffer[64];
    const auto result = compat::toChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatPrefsValue(const PrefsValue& value) {
    if (const float* f = std::get_if<float>(&value)) return formatPrefsFloat(*f);
    return std::to_string(std::get<int>(value));
}

std::optional<int> parsePrefsInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, 10);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with ptr at the x, so
    // ptr must also have reached the end. A number too large for int is reported through ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

std::optional<float> parsePrefsFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = compat::fromChars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

bool isStorablePrefsKey(std::string_view key) {
    // A key that began with a byte-order mark would lose it as the file's first line.
    if (key.empty() || key.starts_with(kByteOrderMark)) return false;
    for (const char c : key) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters below without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

// Keys are written unchecked, so they must satisfy isStorablePrefsKey: a key with a blank in it
// would read back as two fields.
std::string formatPrefsFile(std::span<const PrefsEntry> entries) {
    std::string text;
    for (const PrefsEntry& e : entries) {
        text += e.key;
        text += ' ';
        text += e.isFloat() ? kFloatType : kIntType;
        text += ' ';
        text += formatPrefsValue(e.value);
        text += '\n';
    }
    return text;
}

PrefsParseResult parsePrefsFile(std::string_view text) {
    PrefsParseResult result;
    // Holds views into the caller's text; remove_prefix below moves only the local view, so they
    // stay valid.
    std::set<std::string_view> seen;
    int lineNumber = 0;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    auto fail = [&](std::string why) {
        result.entries.clear();
        result.error = "line " + std::to_string(lineNumber) + ": " + std::move(why);
        return result;
    };
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline uses up all the text; npos + 1 would wrap to 0, remove
        // nothing and loop forever.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::vector<std::string_view> fields = splitFields(line);
        if (fields.empty()) continue;
        if (fields.size() != 3) return fail("expected KEY TYPE VALUE");
        const std::string_view key = fields[0];
        if (!isStorablePrefsKey(key)) return fail("bad key");
        if (!seen.insert(key).second) return fail("key " + quoteText(key) + " appears twice");

        // The 0 only fills the variant until a branch below sets it. The type word decides, not
        // the look of the number: "volume float 1" stores 1.0f.
        PrefsEntry entry{std::string(key), 0};
        if (fields[1] == kIntType) {
            const std::optional<int> value = parsePrefsInt(fields[2]);
            if (!value) return fail("bad int value " + quoteText(fields[2]));
            entry.value = *value;
        } else if (fields[1] == kFloatType) {
            const std::optional<float> value = parsePrefsFloat(fields[2]);
            if (!value) return fail("bad float value " + quoteText(fields[2]));
            entry.value = *value;
        } else {
            return fail("unknown type " + quoteText(fields[1]));
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

}  // namespace furrow
