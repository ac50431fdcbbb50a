#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

struct Options {
    std::string campaign = "tow";
    std::optional<std::string> prefsPath;
    std::optional<std::string> script;
    bool headless = false;
    bool demo = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowSizeGiven = false;  // --window: the size asked for beats the one remembered
    std::uint64_t seed = 1;
    std::optional<long> frames;
    // `furrow prefs ...`: the words after "prefs".
    std::optional<std::vector<std::string>> prefsCommand;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

[[nodiscard]] ParsedOptions parseOptions(const std::vector<std::string>& args);
[[nodiscard]] const char* usageText();
// "furrow 0.1": the name and the version it was built as.
[[nodiscard]] std::string versionText();

}  // namespace furrow
