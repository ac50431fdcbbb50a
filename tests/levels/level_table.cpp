// Plays every mission of the campaigns with the built-in driver and prints the level table;
// `--write FILE` also writes it, with its introduction, to FILE (docs/levels.md).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "level_survey.hpp"

namespace {

// Opens the written file, ahead of the tables. Its figures are plain text that nothing keeps in
// step: the 8 m repeats kWaterNear and the 1.5x the factor markdownTable passes to shareLeftAt, so
// a change there has to be made here too.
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

// Follows the tables in the written file and is not printed to the console. Its heading also ends
// the Cargo section for readTable, which stops taking rows at the next \"## \" line.
constexpr const char* kLevelFiles =
    "## The level files\n"
    "\n"
    "`assets/levels/tow.json` and `cargo.json` hold one entry per mission, in metres with x to the east and "
    "z to the north, headings in degrees from +z towards +x. A file with a bad field is refused, naming the "
    "file and the field (`tow.json: levels[3].streams[0].bridges[1]: expected a point on the stream's path`).\n"
    "\n"
    "- `name`; `time`, the countdown in seconds; `start` [x, z, heading]; `checkpoints` [[x, z], ...], the "
    "gates; `end` [x, z, heading]: the final point, the hitch zone, the last gate before the loading pad, or "
    "the delivery pad; the odd tow missions add `hitch`, `car` and `finish`, the even cargo missions `cargo`.\n"
    "- `water`: ponds, [x, z, width, depth], at least one; `trees` [[x, z], ...]; `trackWidth`, the gates' "
    "width.\n"
    "- `obstacles`: {`kind`, `at` [x, z, heading], `size` [width, height, depth]}, solid and standing on the "
    "ground; `kind` is one of fence, wall, haystack, rock, bush, shed, barn, silo (the prop that shows it), "
    "each with a size of its own when `size` is left out. A fence or wall runs along its width.\n"
    "- `hills`: [x, z, radius, height], a smooth rise, or a hollow when the height is below 0.\n"
    "- `mud`: {`at` [x, z, heading], `size` [width, depth], `drag`}: ground that holds a vehicle back by "
    "`drag` per second of its speed (0.6 unless given), deepening over its first 3 m.\n"
    "- `streams`: {`path` [[x, z], ...], `width`, `bridges` [[x, z], ...]}: water in a bed 1.6 m below its "
    "banks, which fails the mission everywhere but on a bridge; each bridge stands on the path and crosses it "
    "square.\n"
    "\n"
    "Each mission stands on its own ground: the farm's swells with the level's hills and stream beds, made once "
    "into a height field that the collider and the drawn ground share.\n";

}  // namespace

// Returns 0 when every mission played was won, 1 when one was lost or the file could not be
// written, and 2 for arguments it does not accept.
int main(int argc, char** argv) {
    std::string write;
    std::string only;
    // Counted from 1 as in the table; 0 means no single mission was asked for and the whole
    // campaign is played.
    int mission = 0;
    for (int i = 1; i < argc; ++i) {
        // An option needs a value after it: given last on the line, it falls through to the usage
        // message. The ++i steps over the value so that it is not read as an option itself.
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
    // The file is replaced as a whole, so writing it after one campaign would drop the other's
    // table. A mission number alone does not say which campaign it belongs to.
    if ((!write.empty() && !only.empty()) || (mission != 0 && only.empty())) {
        std::cerr << "furrow_levels: --write writes both campaigns, and --mission needs --campaign\n";
        return 2;
    }
    std::string tables;
    bool allWon = true;
    for (const char* campaign : {"tow", "cargo"}) {
        if (!only.empty() && only != campaign) continue;
        // playMission counts from 0, so `--mission 3` plays level 2, which the table again shows
        // as 3.
        const auto runs = mission > 0 ? std::vector{furrow::levels::playMission(campaign, mission - 1)}
                                      : furrow::levels::playCampaign(campaign);
        // A lost mission is remembered without stopping the run, so the table still gets a row for
        // each mission played.
        for (const auto& r : runs) allWon = allWon && r.seconds.has_value();
        tables += furrow::levels::markdownTable(campaign, runs) + "\n";
    }
    // Printed before the file is opened, so the results of a long run are still on screen if the
    // write fails.
    std::cout << tables;
    if (!write.empty()) {
        std::ofstream out(write);
        out << kIntroduction << tables << kLevelFiles;
        // A stream that failed to open stays failed through the writes, so this one check covers
        // the opening as well.
        if (!out) {
            std::cerr << "furrow_levels: cannot write " << write << '\n';
            return 1;
        }
    }
    // The tables are printed and written even when a mission was lost; the exit code is what tells
    // a calling script.
    return allWon ? 0 : 1;
}
