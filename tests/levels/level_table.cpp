// Plays every mission of the campaigns with the built-in driver and prints the level table;
// `--write FILE` also writes it, with its introduction, to FILE (docs/levels.md).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "level_survey.hpp"

namespace {

constexpr const char* kIntroduction =
    "# Levels\n"
    "\n"
    "Every mission of both campaigns, played by the built-in driver from the real menu on a fresh store "
    "(headless, the first tractor). `scripts/levels` plays them and prints this table; "
    "`scripts/levels --write` writes it here. The test `levels_test` plays each mission again and fails "
    "when what it leaves of the countdown is under 15% or over 60%, strays from this table, or when a "
    "campaign stops growing harder.\n"
    "\n"
    "- *autopilot*: seconds from START until the countdown stops (the final point, the full bar, or the "
    "finish with the car in tow).\n"
    "- *share left*: what the driver leaves of the countdown; *at 1.5x*: what a player half as slow again "
    "would leave (\"lost\" when that player runs out of time).\n"
    "- *route*: metres from the start through every gate to the end, and on to the finish with the car.\n"
    "- *gates*: what the counter counts; *water near route*: ponds and stream stretches within 8 m of it.\n"
    "\n";

}  // namespace

int main(int argc, char** argv) {
    std::string write;
    std::string only;
    int mission = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) {
            write = argv[++i];
        } else if (std::strcmp(argv[i], "--campaign") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--mission") == 0 && i + 1 < argc) {
            mission = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: furrow_levels [--campaign tow|cargo [--mission N]] [--write FILE]\n";
            return 2;
        }
    }
    if ((!write.empty() && !only.empty()) || (mission != 0 && only.empty())) {
        std::cerr << "furrow_levels: --write writes both campaigns, and --mission needs --campaign\n";
        return 2;
    }
    std::string tables;
    bool allWon = true;
    for (const char* campaign : {"tow", "cargo"}) {
        if (!only.empty() && only != campaign) continue;
        const auto runs = mission > 0 ? std::vector{furrow::levels::playMission(campaign, mission - 1)}
                                      : furrow::levels::playCampaign(campaign);
        for (const auto& r : runs) allWon = allWon && r.seconds.has_value();
        tables += furrow::levels::markdownTable(campaign, runs) + "\n";
    }
    std::cout << tables;
    if (!write.empty()) {
        std::ofstream out(write);
        out << kIntroduction << tables;
        if (!out) {
            std::cerr << "furrow_levels: cannot write " << write << '\n';
            return 1;
        }
    }
    return allWon ? 0 : 1;
}
