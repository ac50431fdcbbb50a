/*
 * Drives the prefs command through runPrefsCommand against a FilePrefsStore on a file in a temp
 * folder, and checks the exit code, the two output streams and the file left behind. Each table
 * row starts from the same two stored entries, so its expected file shows exactly what one command
 * changed. Code 0 means success with a silent error stream, 2 means the arguments were refused,
 * and 1 means an acceptable value could not be saved. Separate tests pin the refusal wording, huge
 * or control-filled arguments, and the failed save.
 */
#include "engine/prefs/prefs_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "temp_folder.hpp"

namespace furrow {
namespace {

using test::readText;
using test::TempFolder;
using test::writeText;

// The flag picks the number type: Sound, the one true entry, takes 0.25 and is stored as "float",
// while Level refuses 3.5. RemoveAds has no range, so it accepts -2147483648, which Level refuses.
constexpr std::array<PrefsKeySpec, 5> kKeys{{{"Level", false, PrefsRange{0, 14}},
                                             {"MissionCheck", false, PrefsRange{0, 14}},
                                             {"CarNo", false, PrefsRange{0, 1}},
                                             {"Sound", true, PrefsRange{0.0, 1.0}},
                                             {"RemoveAds", false, std::nullopt}}};
// One entry per line as name, type and value, in name order. The expected files below keep that
// order, so CarNo lands before Level and RemoveAds between Level and Sound.
const std::string kStored = "Level int 4\nSound float 0.4\n";

struct Invocation {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string file;  // the store's file afterwards
};

// Quotes each argument so that empty or padded ones stay visible in a failure: {"set", "Level", "
// 3"} becomes furrow prefs 'set' 'Level' ' 3'.
std::string describe(const std::vector<std::string>& args) {
    std::string s = "furrow prefs";
    for (const std::string& a : args) s += " '" + a + "'";
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Invocation; without it a failing row would be printed as raw bytes.
void PrintTo(const Invocation& c, std::ostream* os) { *os << describe(c.args); }

class PrefsCommand : public ::testing::TestWithParam<Invocation> {
protected:
    // GoogleTest builds a new fixture for each row, so no row sees a file written by another.
    TempFolder folder;
};

TEST_P(PrefsCommand, GivesItsOutputExitCodeAndFile) {
    const Invocation& c = GetParam();
    const std::string path = folder.file("tow.prefs");
    writeText(path, kStored);
    FilePrefsStore store(path);
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(runPrefsCommand(c.args, store, kKeys, out, err), c.code) << describe(c.args) << ": " << err.str();
    EXPECT_EQ(out.str(), c.out) << describe(c.args);
    if (c.code == 0) {
        EXPECT_EQ(err.str(), "") << describe(c.args);
    } else {
        // A refusal is one line that says what was wrong.
        const std::string message = err.str();
        // Counting line breaks catches an argument echoed raw: "Le\nvel" would split the message
        // in two.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << describe(c.args) << ": " << message;
    }
    // Read while the store is still alive, so a change must reach the file before the command
    // returns, not when the store is destroyed.
    EXPECT_EQ(readText(path), c.file) << describe(c.args);
}

const std::string kUnchanged = kStored;

// Both ends of a range are accepted, as 0 and 14 or 0 and 1 show. Getting MissionCheck, which is
// not stored, prints 0 and does not add it to the file.
INSTANTIATE_TEST_SUITE_P(
    Good, PrefsCommand,
    ::testing::Values(
        Invocation{{"list"}, 0, "Level 4\nSound 0.4\n", kUnchanged},
        Invocation{{"get", "Sound"}, 0, "0.4\n", kUnchanged}, Invocation{{"get", "Level"}, 0, "4\n", kUnchanged},
        Invocation{{"get", "MissionCheck"}, 0, "0\n", kUnchanged},
        Invocation{{"set", "RemoveAds", "1"}, 0, "", "Level int 4\nRemoveAds int 1\nSound float 0.4\n"},
        Invocation{
            {"set", "RemoveAds", "-2147483648"}, 0, "", "Level int 4\nRemoveAds int -2147483648\nSound float 0.4\n"},
        Invocation{{"set", "MissionCheck", "14"}, 0, "", "Level int 4\nMissionCheck int 14\nSound float 0.4\n"},
        Invocation{{"set", "Level", "0"}, 0, "", "Level int 0\nSound float 0.4\n"},
        Invocation{{"set", "CarNo", "1"}, 0, "", "CarNo int 1\nLevel int 4\nSound float 0.4\n"},
        Invocation{{"set", "Sound", "0"}, 0, "", "Level int 4\nSound float 0\n"},
        Invocation{{"set", "Sound", "1"}, 0, "", "Level int 4\nSound float 1\n"},
        Invocation{{"set", "Sound", "0.25"}, 0, "", "Level int 4\nSound float 0.25\n"},
        Invocation{{"set", "Sound", "1e-3"}, 0, "", "Level int 4\nSound float 0.001\n"},
        // More digits than a float holds: stored as the nearest float, written shortest.
        Invocation{{"set", "Sound", "0.40000000000000002"}, 0, "", kUnchanged}));

// Covers wrong argument counts, unknown names (matching is case-sensitive, so "level" fails), text
// that is not wholly a number, and values out of range. "0x10" must not be read as its leading 0,
// nor "0.5x" as 0.5. 2147483648 is one past the 32-bit maximum, and 1e39 exceeds the largest
// float, about 3.4e38. 1.0000001 is refused even after rounding, since its nearest float is about
// 1.00000012.
INSTANTIATE_TEST_SUITE_P(
    Refused, PrefsCommand,
    ::testing::Values(
        Invocation{{}, 2, "", kUnchanged}, Invocation{{"lst"}, 2, "", kUnchanged},
        Invocation{{"list", "Level"}, 2, "", kUnchanged}, Invocation{{"get"}, 2, "", kUnchanged},
        Invocation{{"get", "Level", "Sound"}, 2, "", kUnchanged}, Invocation{{"get", "level"}, 2, "", kUnchanged},
        Invocation{{"get", "Le\nvel"}, 2, "", kUnchanged}, Invocation{{"set", "Level"}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "1", "2"}, 2, "", kUnchanged},
        Invocation{{"set", "CarColour", "1"}, 2, "", kUnchanged}, Invocation{{"set", "Level", ""}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "3.5"}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "2147483648"}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "0x10"}, 2, "", kUnchanged}, Invocation{{"set", "Level", " 3"}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "3\n"}, 2, "", kUnchanged}, Invocation{{"set", "Sound", "loud"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "0.5x"}, 2, "", kUnchanged}, Invocation{{"set", "Sound", "nan"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "-inf"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "1e39"}, 2, "", kUnchanged},
        // Outside the key's range.
        Invocation{{"set", "MissionCheck", "-1"}, 2, "", kUnchanged},
        Invocation{{"set", "MissionCheck", "15"}, 2, "", kUnchanged},
        Invocation{{"set", "MissionCheck", "2147483647"}, 2, "", kUnchanged},
        Invocation{{"set", "Level", "-2147483648"}, 2, "", kUnchanged},
        Invocation{{"set", "CarNo", "2"}, 2, "", kUnchanged}, Invocation{{"set", "CarNo", "-1"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "1.5"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "-0.01"}, 2, "", kUnchanged},
        Invocation{{"set", "Sound", "1.0000001"}, 2, "", kUnchanged}));

// Compares whole messages, so the bounds' format counts too: integer keys show 0 to 14, Sound
// shows 0.0 to 1.0, and RemoveAds, having no range, names the 32-bit type instead.
TEST(PrefsCommandRange, RefusalSaysTheRange) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"set", "MissionCheck", "-1"},
         "furrow prefs set: MissionCheck takes a whole number from 0 to 14, not \"-1\"\n"},
        {{"set", "CarNo", "2"}, "furrow prefs set: CarNo takes a whole number from 0 to 1, not \"2\"\n"},
        {{"set", "Sound", "nan"}, "furrow prefs set: Sound takes a number from 0.0 to 1.0, not \"nan\"\n"},
        {{"set", "RemoveAds", "x"}, "furrow prefs set: RemoveAds takes a whole 32-bit integer, not \"x\"\n"},
    };
    TempFolder folder;
    FilePrefsStore store(folder.file("tow.prefs"));
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runPrefsCommand(c.args, store, kKeys, out, err), 2);
        EXPECT_EQ(err.str(), c.message);
    }
}

TEST(PrefsCommandRange, HugeOrControlFilledInputGivesOneShortLine) {
    TempFolder folder;
    FilePrefsStore store(folder.file("tow.prefs"));
    // The first argument is 10 << 20, or 10485760, digits long and the last is 1048576 letters, so
    // a message under 400 bytes cannot repeat them in full.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "Level", std::string(10 << 20, '7')},
          std::vector<std::string>{"get", "Le\x1b[2Jvel\r"}, std::vector<std::string>{std::string(1 << 20, 'l')}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runPrefsCommand(args, store, kKeys, out, err), 2);
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message.substr(0, 400);
        // A raw escape sequence such as ESC[2J would clear the user's terminal, and a carriage
        // return would let later text overwrite the line.
        EXPECT_EQ(message.find_first_of("\x1b\r"), std::string::npos) << message.substr(0, 400);
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
    }
}

TEST(PrefsCommandWrite, FailureToSaveExitsWithOne) {
    TempFolder folder;
    std::ostringstream log;
    // The "gone" folder is never created, so the file cannot be opened for writing. The store
    // reports to log, kept apart from the command's own err so both reports can be checked.
    FilePrefsStore store(folder.file("gone/tow.prefs"), log);
    std::ostringstream out;
    std::ostringstream err;
    // 13 lies within 0 to 14, so the arguments pass and only the save can fail, giving 1 rather
    // than 2.
    const std::vector<std::string> args{"set", "MissionCheck", "13"};
    EXPECT_EQ(runPrefsCommand(args, store, kKeys, out, err), 1);
    EXPECT_NE(err.str().find("MissionCheck"), std::string::npos) << err.str();
    EXPECT_NE(log.str(), "");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace furrow
