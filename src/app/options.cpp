/*
 * Parses the command line into an Options value, and holds the usage and version texts.
 * parseOptions walks the words from left to right and stops at the first mistake, leaving a
 * message in error; the options read up to then stay in the result, so callers must look at error
 * first. Numbers go through parseNumber, which accepts a word only as a whole. When an option is
 * repeated, the later value replaces the earlier one.
 */
#include "app/options.hpp"

#include <charconv>

#include "engine/core/quoted_text.hpp"

namespace furrow {

namespace {

// Succeeds only when the whole word is a number that fits T. "12a" fails because reading stops at
// the a, and a number too large for T fails through ec. from_chars takes no leading space or plus
// sign, and a minus only for signed types, so a seed of -1 is refused. After "12a" the 12 is
// already in out, so a caller must not use out when this returns false.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// From the smallest layout the screens fit to the largest display made; a bigger window only
// costs gigabytes of framebuffer.
constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;
constexpr int kMaxWindowWidth = 7680, kMaxWindowHeight = 4320;

// Splits at the first x, so "1280x720" gives 1280 and 720, while "800x600x2" fails because "600x2"
// is not a number. "x720" fails on its empty width. The limits themselves are allowed. A size out
// of range has already been written to w and h when this returns false.
bool parseWindow(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w >= kMinWindowWidth &&
           h >= kMinWindowHeight && w <= kMaxWindowWidth && h <= kMaxWindowHeight;
}

}  // namespace

// The defaults quoted here (tow, 1280x720, seed 1) repeat the initial values in Options, so the
// two have to be changed together.
const char* usageText() {
    return "usage: furrow [options]\n"
           "       furrow [--campaign tow|cargo] [--prefs FILE] prefs list|get KEY|set KEY VALUE\n"
           "\n"
           "  --campaign tow|cargo  which campaign to play (default tow); each keeps its own progress\n"
           "  --prefs FILE          keep progress and settings in FILE instead of the user's data folder\n"
           "  --headless            run without a window or sound: deterministic, as fast as it goes\n"
           "  --script FILE         run a scenario script and exit with its result\n"
           "  --demo                let the built-in driver play the missions\n"
           "  --window WxH          window size (default 1280x720); with --headless, the screen laid out for\n"
           "  --seed N              seed of the game's randomness (default 1)\n"
           "  --frames N            stop after N frames\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "  prefs list            print every stored key and value\n"
           "  prefs get KEY         print one value (0 when never written)\n"
           "  prefs set KEY VALUE   store a value, e.g. `furrow prefs set RemoveAds 1` switches adverts off\n";
}

std::string versionText() { return std::string("furrow ") + FURROW_VERSION; }

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i onto it, so the loop does not read
        // it again as an option. The word is taken whatever it looks like: "--prefs --demo" names
        // a file called --demo. At the end of the line it sets error and returns null, and the
        // caller then returns r.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // Ends option parsing: the rest belongs to the store command, even words that look like
        // options. That is why --campaign and --prefs have to stand before prefs.
        if (a == "prefs") {
            o.prefsCommand = std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end());
            return r;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--campaign") {
            const std::string* v = value("tow or cargo");
            if (!v) return r;
            if (*v != "tow" && *v != "cargo") {
                r.error = "--campaign must be tow or cargo, not " + quoteText(*v, kQuotedWordLimit);
                return r;
            }
            o.campaign = *v;
        } else if (a == "--prefs") {
            const std::string* v = value("a file");
            if (!v) return r;
            o.prefsPath = *v;
        } else if (a == "--script") {
            const std::string* v = value("a file");
            if (!v) return r;
            o.script = *v;
        } else if (a == "--window") {
            const std::string* v = value("a size like 1280x720");
            if (!v) return r;
            if (!parseWindow(*v, o.windowWidth, o.windowHeight)) {
                r.error = "--window needs a size like 1280x720, from " + std::to_string(kMinWindowWidth) + "x" +
                          std::to_string(kMinWindowHeight) + " to " + std::to_string(kMaxWindowWidth) + "x" +
                          std::to_string(kMaxWindowHeight) + ", not " + quoteText(*v, kQuotedWordLimit);
                return r;
            }
            o.windowSizeGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            if (!parseNumber(*v, o.seed)) {
                r.error = "--seed needs a whole number, not " + quoteText(*v, kQuotedWordLimit);
                return r;
            }
        } else if (a == "--frames") {
            const std::string* v = value("a number");
            if (!v) return r;
            long n = 0;
            // A long parses "-5" without complaint, so the sign needs its own test; 0 is accepted.
            if (!parseNumber(*v, n) || n < 0) {
                r.error = "--frames needs a whole number, not " + quoteText(*v, kQuotedWordLimit);
                return r;
            }
            o.frames = n;
        } else {
            r.error = "unknown option " + quoteText(a, kQuotedWordLimit) + " (try --help)";
            return r;
        }
    }
    return r;
}

}  // namespace furrow
