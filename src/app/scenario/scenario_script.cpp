/*
 * Turns scenario text into a list of commands, or into one error naming the file and line.
 * parseScript cuts the text into lines, splitWords cuts a line into words, and a LineReader hands
 * those words to readCommand, which calls readCheck for the check inside `until` and `expect`. A
 * step that meets a wrong word throws a LineError, which parseScript catches, dropping the
 * commands read so far. The name tables serve both reading and the printing helpers at the end, so
 * a word in a message is spelled as a script spells it.
 */
#include "app/scenario/scenario_script.hpp"

#include "engine/ads/ad_names.hpp"
#include "engine/core/bounded_read.hpp"
#include "engine/core/quoted_text.hpp"
#include "platform/std_compat.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace furrow {

namespace {

// Long enough for any scenario, short enough that the frame count stays exact.
constexpr double kMaxSeconds = 1e6;
// Above the longest wait: 1e6 seconds at 60 frames a second is 60,000,000 frames. Both figures fit
// a `long` of 32 bits.
constexpr long kMaxFrames = 100'000'000;
// Far beyond any hand-written scenario.
constexpr std::size_t kMaxScriptBytes = 16u << 20;
// How much of a word a message shows, escapes counted as they print.

struct Word {
    std::string text;
    bool quoted = false;
};

// Thrown and caught only inside this file: a line that cannot be read.
struct LineError {
    std::string message;
};

// Gives each line error the same "expected ..., found ..." shape. It never returns, which is why
// value-returning readers such as choice and oneOf may end with a call to it. Call it only under
// the try block in parseScript, which adds the file and line.
[[noreturn]] void fail(std::string expected, std::string found) {
    throw LineError{"expected " + std::move(expected) + ", found " + std::move(found)};
}

std::string inQuotes(std::string_view text) { return quoteText(text, kQuotedWordLimit); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks separate words, and quotes let a word hold blanks or be empty: `text Title "Level 2"`
// gives three words, the last without its quotes. Trailing blanks add no word. A malformed quote
// or escape throws through fail.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) return words;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    w.text += c;
                    continue;
                }
                // A backslash as the last character has nothing to escape, so it gets its own
                // message before the missing closing quote is considered.
                if (i >= line.size()) fail("\\n, \\\" or \\\\ after a backslash", "the end of the line");
                const char e = line[i++];
                if (e == 'n') {
                    w.text += '\n';
                } else if (e == '"' || e == '\\') {
                    w.text += e;
                } else {
                    const std::string seq = std::string("\\") + e;
                    // A printable character is shown as typed, such as \t for a backslash and a t.
                    // Control characters, blanks and bytes outside ASCII go through inQuotes
                    // instead of landing raw in the message.
                    fail("\\n, \\\" or \\\\ after a backslash", e > ' ' && e < 0x7f ? seq : inQuotes(seq));
                }
            }
            if (!closed) fail("a closing quote", "the end of the line");
            // `"a"b` is refused rather than read as one word or two.
            if (i < line.size() && !isBlank(line[i]))
                fail("a space after the closing quote", inQuotes(line.substr(i, 1)));
        } else {
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) {
                // A quote may only open a word. For `ab"c` the message shows `ab"`, the part up to
                // and including the quote.
                if (line[i] == '"') fail("a space before a quote", inQuotes(line.substr(start, i + 1 - start)));
                ++i;
            }
            w.text = std::string(line.substr(start, i - start));
        }
        words.push_back(std::move(w));
    }
}

// Decimal: an optional '-', digits, optionally a '.' and more digits.
bool isDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // No digit before the point or the end: refuses an empty word, "-", "+1" and ".5".
    if (i == intStart) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const std::size_t fracStart = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // The point needs a digit after it and nothing may follow the digits, so "5." and "1.2.3" both
    // fail.
    return i > fracStart && i == s.size();
}

// "3.0" is not an integer here, although its value is whole.
bool isInteger(std::string_view s) { return isDecimal(s) && s.find('.') == std::string_view::npos; }

// Succeeds only if the whole text is one number that fits T. Leftover characters or a value out of
// range give nullopt, which the callers turn into a message about the word.
template <class T>
std::optional<T> fromChars(std::string_view s) {
    T v{};
    const auto [end, ec] = compat::fromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A cursor over the words of one line. The reading methods take one word each and throw a
// LineError if it is missing or does not fit, with `what` as the "expected" half of the message.
// atEnd and peek look without taking, which is how optional words are handled.
class LineReader {
public:
    explicit LineReader(std::vector<Word> words) : m_words(std::move(words)) {}

    [[nodiscard]] bool atEnd() const { return m_next >= m_words.size(); }
    [[nodiscard]] const Word* peek() const { return atEnd() ? nullptr : &m_words[m_next]; }

    // The reference points into m_words, which does not change after construction, so it stays
    // valid while later words are read. A caller that has already seen a next word may pass an
    // empty `what`, since the failure cannot happen then.
    const Word& word(const std::string& what) {
        if (atEnd()) fail(what, "the end of the line");
        return m_words[m_next++];
    }

    double number(const std::string& what) {
        const Word& w = word(what);
        const auto v = isDecimal(w.text) ? fromChars<double>(w.text) : std::nullopt;
        if (!v) fail(what, inQuotes(w.text));
        return *v;
    }

    // The upper bound keeps the later conversion to frames within a `long`. Both ends are allowed,
    // so `wait 0` is valid.
    double seconds(const std::string& what) {
        const Word& w = word(what);
        const auto v = isDecimal(w.text) ? fromChars<double>(w.text) : std::nullopt;
        if (!v || *v < 0.0 || *v > kMaxSeconds)
            fail(what + " (0 to " + formatNumber(kMaxSeconds) + ")", inQuotes(w.text));
        return *v;
    }

    double nonNegative(const std::string& what) {
        const Word& w = word(what);
        const auto v = isDecimal(w.text) ? fromChars<double>(w.text) : std::nullopt;
        if (!v || *v < 0.0) fail(what + " (0 or more)", inQuotes(w.text));
        return *v;
    }

    // Takes whole numbers from 0 to kMaxFrames. It serves log and ad event counts as well as
    // frames, so they share that limit.
    long count(const std::string& what) {
        const Word& w = word(what);
        const auto v = isInteger(w.text) ? fromChars<long>(w.text) : std::nullopt;
        if (!v || *v < 0 || *v > kMaxFrames) fail(what, inQuotes(w.text));
        return *v;
    }

    // Both ends count as in range. The word is converted straight to float, the type Command
    // stores.
    float unit(const std::string& what) {
        const Word& w = word(what);
        const auto v = isDecimal(w.text) ? fromChars<float>(w.text) : std::nullopt;
        if (!v || *v < -1.0f || *v > 1.0f) fail(what + " from -1 to 1", inQuotes(w.text));
        return *v;
    }

    // `after` names what came before: "on or off after autopilot".
    bool choice(const std::string& after, std::string_view yes, std::string_view no) {
        const std::string what = std::string(yes) + " or " + std::string(no) + " after " + after;
        const Word& w = word(what);
        if (w.text == yes) return true;
        if (w.text == no) return false;
        fail(what, inQuotes(w.text));
    }

    // Matches exactly, case included. The choices are spelled out in the message in table order,
    // for example "a steering mode (TouchButtons, GyroTilt or SteeringWheel)".
    template <class T, std::size_t N>
    T oneOf(const std::string& what, const std::array<std::pair<std::string_view, T>, N>& names) {
        std::string list;
        for (std::size_t i = 0; i < N; ++i) {
            // The last name is joined by "or", the ones between by a comma.
            if (i > 0) list += i + 1 == N ? " or " : ", ";
            list += names[i].first;
        }
        const Word& w = word(what + " (" + list + ")");
        for (const auto& [name, value] : names)
            if (w.text == name) return value;
        fail(what + " (" + list + ")", inQuotes(w.text));
    }

    // The point decides the type: `3` becomes an int and `3.0` a float. Quoting makes no
    // difference, because only the text of the word is looked at. An integer such as 3000000000 is
    // refused rather than turned into a float.
    PrefsValue prefValue(const std::string& what) {
        const Word& w = word(what);
        if (!isDecimal(w.text)) fail(what, inQuotes(w.text));
        if (w.text.find('.') != std::string::npos) {
            const auto f = fromChars<float>(w.text);
            if (!f || !std::isfinite(*f)) fail(what + " that fits a float", inQuotes(w.text));
            return *f;
        }
        const auto i = fromChars<int>(w.text);
        if (!i) fail(what + " that fits a 32-bit integer", inQuotes(w.text));
        return *i;
    }

    // Splits at the first point: `PauseGame.Steer` gives class PauseGame and handler Steer, while
    // `Steer` leaves the class empty. `.Steer`, `PauseGame.` and `A.B.C` are refused.
    BindingRef binding(const std::string& what) {
        const Word& w = word(what);
        BindingRef ref;
        const std::size_t dot = w.text.find('.');
        if (dot == std::string::npos) {
            ref.handler = w.text;
        } else {
            ref.className = w.text.substr(0, dot);
            ref.handler = w.text.substr(dot + 1);
            if (ref.className.empty() || ref.handler.empty() || ref.handler.find('.') != std::string::npos)
                fail(what + " (Handler or Class.Handler)", inQuotes(w.text));
        }
        if (ref.handler.empty()) fail(what, inQuotes(w.text));
        return ref;
    }

    // Words left over are an error, so `wait 2 3` is reported at the 3 instead of running as `wait
    // 2`.
    void end() {
        if (!atEnd()) fail("the end of the line", inQuotes(m_words[m_next].text));
    }

private:
    std::vector<Word> m_words;
    std::size_t m_next = 0;
};

// Read in both directions: oneOf turns a word into a mode, and steeringName turns a mode back into
// the word. kStates serves presenceName in the same way.
constexpr std::array<std::pair<std::string_view, SteeringInputMode>, 3> kSteering{{
    {"TouchButtons", SteeringInputMode::TouchButtons},
    {"GyroTilt", SteeringInputMode::GyroTilt},
    {"SteeringWheel", SteeringInputMode::SteeringWheel},
}};
constexpr std::array<std::pair<std::string_view, BannerPresence>, 3> kStates{{
    {"visible", BannerPresence::Visible},
    {"hidden", BannerPresence::Hidden},
    {"none", BannerPresence::None},
}};
// The positions a banner check accepts, in the order a message lists them. An enum value missing
// from this list, kSizes or kAdKinds cannot be written in a script.
constexpr std::array kPositions{AdPosition::Top,    AdPosition::TopLeft,    AdPosition::TopRight,
                                AdPosition::Bottom, AdPosition::BottomLeft, AdPosition::BottomRight};
constexpr std::array kSizes{AdSizeKind::Standard, AdSizeKind::MediumRectangle, AdSizeKind::Smart,
                            AdSizeKind::AnchoredAdaptive};
constexpr std::array kAdKinds{AdKind::Interstitial, AdKind::Video, AdKind::Banner};

// Pairs each value with its adName so that oneOf can match it. Script words for ads therefore
// follow adName, and a changed name there changes what scripts must say.
template <class T, std::size_t N>
auto named(const std::array<T, N>& values) {
    std::array<std::pair<std::string_view, T>, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {adName(values[i]), values[i]};
    return out;
}

// A new check needs a row here, a higher array size and a case in readCheck. With the size too
// large for the rows, the spare entries would have empty names and stand for Scene.
constexpr std::array<std::pair<std::string_view, CheckKind>, 20> kChecks{{
    {"scene", CheckKind::Scene},
    {"pref", CheckKind::Pref},
    {"active", CheckKind::Active},
    {"inactive", CheckKind::Inactive},
    {"tag-active", CheckKind::TagActive},
    {"no-tag-active", CheckKind::NoTagActive},
    {"text", CheckKind::Text},
    {"pressable", CheckKind::Pressable},
    {"log", CheckKind::Log},
    {"no-log", CheckKind::NoLog},
    {"log-count", CheckKind::LogCount},
    {"timescale", CheckKind::TimeScale},
    {"volume", CheckKind::Volume},
    {"steering", CheckKind::Steering},
    {"ad", CheckKind::Ad},
    {"banner", CheckKind::Banner},
    {"slider", CheckKind::Slider},
    {"position", CheckKind::Position},
    {"ui-fits", CheckKind::UiFits},
    {"ui-sizes", CheckKind::UiSizes},
}};

// Besides readCheck, readCommand asks this to recognise a check written where a command belongs.
std::optional<CheckKind> checkKind(std::string_view word) {
    for (const auto& [name, kind] : kChecks)
        if (word == name) return kind;
    return std::nullopt;
}

// Reads the check's word and then exactly the arguments of that kind. What follows is left for the
// caller: `until` may still take a time limit, while `expect` goes straight to the end-of-line
// test. `after` is the command's name, for messages.
Check readCheck(LineReader& in, const std::string& after) {
    const Word& first = in.word("a check after " + after);
    const auto kind = checkKind(first.text);
    if (!kind) fail("a check after " + after, inQuotes(first.text));
    // Refers into the reader's words and stays valid while the arguments are read.
    const std::string& k = first.text;
    Check c;
    c.kind = *kind;
    switch (c.kind) {
        case CheckKind::Scene:
            c.name = in.word("a scene name after scene").text;
            break;
        case CheckKind::Pref:
            c.name = in.word("a key after pref").text;
            c.prefValue = in.prefValue("a value after pref " + showInput(c.name));
            break;
        case CheckKind::Active:
        case CheckKind::Inactive:
            c.name = in.word("an object name after " + k).text;
            break;
        case CheckKind::TagActive:
        case CheckKind::NoTagActive:
            c.name = in.word("a tag after " + k).text;
            break;
        case CheckKind::Text:
            c.name = in.word("an object name after text").text;
            c.text = in.word("the text " + showInput(c.name) + " should read").text;
            break;
        case CheckKind::Pressable: {
            c.binding = in.binding("a handler after pressable");
            // The argument is optional, so the next word is examined before it is taken. In
            // `pressable setlevel 3 true` the 3 is the argument; in `pressable setlevel true`
            // there is none. A word reading true or false is always the expected state, even in
            // quotes, so neither can be an argument here.
            const Word* w = in.peek();
            if (w != nullptr && w->text != "true" && w->text != "false") c.binding.arg = in.word("").text;
            c.pressable = in.choice("pressable " + describe(c.binding), "true", "false");
            break;
        }
        case CheckKind::Log:
        case CheckKind::NoLog:
            c.name = in.word("a log line after " + k).text;
            break;
        case CheckKind::LogCount:
            c.name = in.word("a log line after log-count").text;
            c.count = in.count("a count of lines after log-count " + inQuotes(c.name));
            break;
        case CheckKind::TimeScale:
            c.value = in.number("a time scale after timescale");
            break;
        case CheckKind::Volume:
            c.value = in.number("a volume after volume");
            break;
        case CheckKind::Steering:
            c.steering = in.oneOf("a steering mode", kSteering);
            break;
        case CheckKind::Ad: {
            const Word& e = in.word("an ad event after ad");
            // Event names are checked while parsing, so a misspelt one stops the script here
            // instead of silently counting zero events later.
            if (!isAdEventName(e.text)) {
                std::string list;
                for (std::string_view name : adEventNames()) list += (list.empty() ? "" : ", ") + std::string(name);
                fail("an ad event (" + list + ")", inQuotes(e.text));
            }
            c.name = e.text;
            c.count = in.count("a count of events after ad " + c.name);
            break;
        }
        case CheckKind::Banner:
            c.position = in.oneOf("a banner position", named(kPositions));
            c.size = in.oneOf("a banner size", named(kSizes));
            c.state = in.oneOf("a banner state", kStates);
            break;
        case CheckKind::Slider:
            c.name = in.word("an object name after slider").text;
            c.value = in.number("a slider value after slider " + showInput(c.name));
            break;
        case CheckKind::Position:
            c.name = in.word("an object name after position").text;
            // Separate statements fix the order in which x, y and z are taken from the line.
            c.point.x = static_cast<float>(in.number("x after position " + showInput(c.name)));
            c.point.y = static_cast<float>(in.number("y after position " + showInput(c.name)));
            c.point.z = static_cast<float>(in.number("z after position " + showInput(c.name)));
            c.tolerance = in.nonNegative("a tolerance in metres after position " + showInput(c.name) + " X Y Z");
            break;
        case CheckKind::UiFits:
            break;
        case CheckKind::UiSizes:
            c.value = in.nonNegative("the smallest control in pixels after ui-sizes");
            c.textPixels = in.nonNegative("the smallest letters in pixels after ui-sizes " + formatNumber(c.value));
            break;
    }
    return c;
}

// The first word picks the command, and its branch takes the words that belong to it. Only the
// fields of that kind are filled; parseScript adds the line number afterwards.
Command readCommand(LineReader& in) {
    Command c;
    const std::string name = in.word("a command").text;
    if (name == "wait") {
        c.kind = CommandKind::Wait;
        c.seconds = in.seconds("seconds after wait");
        // Rounds to the nearest frame: `wait 0.5` is 30 frames, `wait 0.01` is 0.6 and becomes 1,
        // and `wait 0.005` is 0.3 and becomes 0.
        c.frames = std::lround(c.seconds * kScriptFramesPerSecond);
    } else if (name == "frames") {
        c.kind = CommandKind::Frames;
        c.frames = in.count("a number of frames after frames");
    } else if (name == "until") {
        c.kind = CommandKind::Until;
        c.check = readCheck(in, "until");
        // The check has already taken its own words, so one more can only be the limit. `until
        // scene main 5` allows 300 frames; without the 5, the default of 30 seconds allows 1800.
        c.seconds = in.atEnd() ? kDefaultUntilSeconds : in.seconds("seconds to wait at most");
        c.frames = std::lround(c.seconds * kScriptFramesPerSecond);
    } else if (name == "press") {
        c.kind = CommandKind::Press;
        c.binding = in.binding("a handler after press");
        // The argument is kept as text. An absent one leaves `arg` unset, which differs from an
        // empty quoted word.
        if (!in.atEnd()) c.binding.arg = in.word("").text;
    } else if (name == "slide") {
        c.kind = CommandKind::Slide;
        c.binding = in.binding("a handler after slide");
        const double v = in.number("a slider value after slide " + describe(c.binding));
        c.value = static_cast<float>(v);
    } else if (name == "drive") {
        c.kind = CommandKind::Drive;
        c.throttle = in.unit("a throttle");
        c.steer = in.unit("a steering value");
    } else if (name == "autopilot") {
        c.kind = CommandKind::Autopilot;
        c.on = in.choice("autopilot", "on", "off");
    } else if (name == "touch") {
        c.kind = CommandKind::Touch;
        c.word = in.word("a tag after touch").text;
    } else if (name == "leave") {
        c.kind = CommandKind::Leave;
    } else if (name == "rclick") {
        c.kind = CommandKind::RClick;
        c.word = in.word("an object name after rclick").text;
    } else if (name == "set-pref") {
        c.kind = CommandKind::SetPref;
        const Word& key = in.word("a key after set-pref");
        // Refused while parsing, so a key that cannot be stored is reported before the game
        // starts.
        if (!isStorablePrefsKey(key.text)) fail("a key without blanks after set-pref", inQuotes(key.text));
        c.word = key.text;
        c.prefValue = in.prefValue("a number after set-pref " + showInput(c.word));
    } else if (name == "ad-fill") {
        c.kind = CommandKind::AdFill;
        c.adKind = in.oneOf("an ad kind after ad-fill", named(kAdKinds));
        c.on = in.choice("ad-fill " + std::string(adName(c.adKind)), "on", "off");
    } else if (name == "ad-latency") {
        c.kind = CommandKind::AdLatency;
        c.seconds = in.seconds("seconds after ad-latency");
    } else if (name == "ad-cap") {
        c.kind = CommandKind::AdCap;
        c.seconds = in.seconds("seconds after ad-cap");
    } else if (name == "relaunch") {
        c.kind = CommandKind::Relaunch;
    } else if (name == "dump") {
        c.kind = CommandKind::Dump;
    } else if (name == "screenshot") {
        c.kind = CommandKind::Screenshot;
        c.word = in.word("a file after screenshot").text;
    } else if (name == "expect") {
        c.kind = CommandKind::Expect;
        c.check = readCheck(in, "expect");
    } else if (checkKind(name)) {
        fail("a command (a check goes after expect or until)", inQuotes(name));
    } else {
        fail("a command", inQuotes(name));
    }
    // Applies to every command, so no branch has to test for extra words itself.
    in.end();
    return c;
}

}  // namespace

// Stops at the first bad line, so there is one error at most. Text without commands is not an
// error and gives an empty script.
ScriptParse parseScript(std::string_view text, std::string file) {
    ScriptParse result;
    result.script.file = std::move(file);
    // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first word.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNo = 0;
    std::size_t pos = 0;
    // With `<=`, empty text and the piece after a final newline are each visited as one blank
    // line, which is skipped. A last line without a newline puts pos past the size and ends the
    // loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // an editor shows.
        ++lineNo;
        // Files with CRLF line ends would otherwise carry a '\r' in the last word of each line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first])) ++first;
        // A '#' starts a comment only as the first non-blank character. In `wait 2 # pause` it is
        // an ordinary word, and the line fails as too long.
        if (first == line.size() || line[first] == '#') continue;
        try {
            // splitWords can throw too, so it has to run inside the try. The line has a non-blank
            // character here, so there is at least one word.
            LineReader reader(splitWords(line));
            Command c = readCommand(reader);
            c.line = lineNo;
            result.script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            result.error = result.script.file + ":" + std::to_string(lineNo) + ": " + e.message;
            // Nobody can run the good lines above a bad one by overlooking the error.
            result.script.commands.clear();
            return result;
        }
    }
    return result;
}

ScriptParse loadScript(const std::string& path) {
    const FileRead read = readFileUpTo(path, kMaxScriptBytes);
    if (read.failure != ReadFailure::None) {
        ScriptParse r;
        r.script.file = path;
        r.error = path + ":1: expected a readable script, but " + read.error;
        return r;
    }
    return parseScript(read.text, path);
}

std::string_view steeringName(SteeringInputMode mode) {
    for (const auto& [name, value] : kSteering)
        if (value == mode) return name;
    return "unknown";
}

std::string_view presenceName(BannerPresence state) {
    for (const auto& [name, value] : kStates)
        if (value == state) return name;
    return "unknown";
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// order is the one the message for an unknown ad event uses.
const std::vector<std::string_view>& adEventNames() {
    static const std::vector<std::string_view> names{
        adevent::BannerLoad,       adevent::BannerShow,       adevent::BannerHide,          adevent::BannerDestroy,
        adevent::InterstitialLoad, adevent::InterstitialShow, adevent::InterstitialDestroy, adevent::VideoShow,
    };
    return names;
}

// Follows the same rule as numbers in a script: "1e3" and " 2" give nullopt.
std::optional<double> parseScriptNumber(std::string_view text) {
    return isDecimal(text) ? fromChars<double>(text) : std::nullopt;
}

// Class and handler are shown as one word, so quotes, if needed, go around the pair. The argument
// is shown on its own.
std::string describe(const BindingRef& ref) {
    std::string s = showInput(ref.className.empty() ? ref.handler : ref.className + "." + ref.handler);
    if (ref.arg) {
        s += ' ';
        s += showInput(*ref.arg);
    }
    return s;
}

// Quotes appear where the bare text would be unclear: when it is empty, too long, or holds a
// blank, control character, quote or backslash.
std::string showInput(std::string_view text) {
    const bool plain =
        !text.empty() && text.size() <= kQuotedWordLimit && std::none_of(text.begin(), text.end(), [](char c) {
            // Without the cast, bytes of UTF-8 letters could be negative and would count as
            // control characters.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f || c == '"' || c == '\\';
        });
    return plain ? std::string(text) : inQuotes(text);
}

namespace {

// Shortest round trip, in plain notation where that stays readable.
template <class T>
std::string shortest(T value) {
    // Ample room: the longest plain form of a double has a sign, "0.", five zeros and 17 digits,
    // 25 characters in all.
    std::array<char, 64> buf{};
    const T mag = std::fabs(value);
    // Plain notation makes the limit in a message read 1000000 rather than 1e+06. Infinity and NaN
    // fail these comparisons and take the general form.
    const bool plain = mag == T(0) || (mag >= T(1e-6) && mag < T(1e15));
    const auto r = plain ? compat::toCharsFixed(buf.data(), buf.data() + buf.size(), value)
                         : compat::toChars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

}  // namespace

std::string formatNumber(double value) { return shortest(value); }

// Kept apart from the double version because widening shows digits the float never had: 0.1f would
// print as 0.10000000149011612.
std::string formatNumber(float value) { return shortest(value); }

}  // namespace furrow
