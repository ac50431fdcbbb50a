#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario/scenario_host.hpp"
#include "app/scenario/scenario_script.hpp"
#include "engine/ui/font.hpp"

namespace furrow {

// Runs a parsed script against a launched game, command by command, stopping at the first that
// fails. Frames advance only inside wait, frames and until.
class ScenarioRunner {
public:
    // `out` receives dumps; `err` the failure, as "FILE:LINE: expected ..., found ...".
    ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err);

    // 0 when every command succeeded, 1 at the first that failed. The game is launched by the
    // first command that is not an ad network setting, or at the end.
    [[nodiscard]] int run(const Script& script);
    // One command, launching the game first unless it only sets the ad network; the failure
    // without its FILE:LINE, empty on success.
    [[nodiscard]] std::string execute(const Command& command);

private:
    [[nodiscard]] std::string runFrames(long frames);
    [[nodiscard]] std::string until(const Command& c);
    [[nodiscard]] std::string press(const Command& c);
    [[nodiscard]] std::string slide(const Command& c);
    [[nodiscard]] std::string vehicle(const Command& c);
    [[nodiscard]] std::string adSetting(const Command& c);
    // The network is the world outside the game: what a script set of it outlasts a relaunch.
    void reapplyAdSettings();

    ScenarioHost& m_host;
    std::ostream& m_out;
    std::ostream& m_err;
    std::map<AdKind, bool> m_fill;
    std::optional<double> m_latency;
    std::optional<double> m_cap;
    FontCache m_fonts;
};

}  // namespace furrow
