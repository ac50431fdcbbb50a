/*
 * Checks the reader that turns a campaign's level file into level layouts. The shipped files must
 * load with the expected number and kinds of levels, and a damaged field must produce an error
 * that names the file and the field. Small helpers build a whole tow campaign around one level
 * under test, because the reader refuses a file with the wrong number of levels. Further tests
 * feed the same text with and without a byte-order mark and demand one outcome, follow the ground
 * data into the layout's fields, and try paths that the loader must refuse to read.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "odd_files.hpp"
#include "scenes/level_data.hpp"

namespace furrow {
namespace {

TEST(LevelData, BothCampaignsLoadWithEveryLevelAndItsEnding) {
    // The flag chooses the campaign's rules: false for tow, true for cargo. It settles how many
    // levels the file must hold.
    const auto tow = loadCampaignLayout(std::string(FURROW_ASSET_DIR) + "/levels/tow.json", false);
    ASSERT_TRUE(tow.campaign) << tow.error;
    // Fatal, because the loops below index by these counts.
    ASSERT_EQ(tow.campaign->levels.size(), 14u);
    const auto cargo = loadCampaignLayout(std::string(FURROW_ASSET_DIR) + "/levels/cargo.json", true);
    ASSERT_TRUE(cargo.campaign) << cargo.error;
    ASSERT_EQ(cargo.campaign->levels.size(), 20u);
    for (std::size_t i = 0; i < 14; ++i) {
        const LevelLayout& l = tow.campaign->levels[i];
        // Levels come in pairs. In tow, an even index ends at a point and the odd one after it
        // ends by hitching the car, so a car is present on odd indices and absent on even ones.
        EXPECT_EQ(l.end, i % 2 ? LevelEnd::Hitch : LevelEnd::EndPoint) << i;
        EXPECT_EQ(l.car.has_value(), i % 2 == 1) << i;
        EXPECT_FALSE(l.water.empty()) << i;
    }
    for (std::size_t i = 0; i < 20; ++i) {
        const LevelLayout& l = cargo.campaign->levels[i];
        EXPECT_EQ(l.end, i % 2 ? LevelEnd::Delivery : LevelEnd::Loading) << i;
        // The other way round from the tow campaign's car: here the load belongs to the even,
        // loading levels, and the delivery levels have none of their own.
        EXPECT_EQ(l.cargo.has_value(), i % 2 == 0) << i;
    }
    // The last three missions of each campaign are played in the evening, the rest by day.
    for (const auto* c : {&*tow.campaign, &*cargo.campaign})
        for (std::size_t i = 0; i < c->levels.size(); ++i)
            EXPECT_EQ(c->levels[i].evening, i + 3 >= c->levels.size()) << i;
    // Harder as the campaign goes on: longer chains and tighter tracks.
    EXPECT_GT(tow.campaign->levels.back().checkpoints.size(), tow.campaign->levels.front().checkpoints.size());
    EXPECT_LT(cargo.campaign->levels.back().trackWidth, cargo.campaign->levels.front().trackWidth);
}

// A level file with one level of the given body, repeated to the tow campaign's count.
std::string towFile(const std::string& level) {
    std::string s = "{\"levels\": [";
    for (int i = 0; i < 14; ++i) {
        if (i) s += ",";
        s += i == 0 ? level
                    : (i % 2 ? R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0],
                                "water": [[20,20,5,5]], "hitch": [0,20,0], "car": [0,15,0], "finish": [0,60,0]})"
                             : R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0],
                                "water": [[20,20,5,5]]})");
    }
    return s + "]}";
}

// A good level with one more field.
std::string withField(const std::string& field) {
    return R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]], )" + field +
           "}";
}

TEST(LevelData, ErrorsNameTheFileAndTheField) {
    // A null text means that the file is made from the body at the same index in the second table;
    // otherwise the text is the whole file.
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string good =
        R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})";
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"levels": []})", "levels: expected 14 levels, found 0"},
        {nullptr, "levels[0].time: missing"},
        {nullptr, "levels[0].start: expected [x, z, yaw]"},
        {nullptr, "levels[0].water: expected at least one [x, z, width, depth]"},
        {nullptr, "levels[0].time: expected a number from 1 to 3600"},
        {nullptr, "levels[0].obstacles[1].kind: expected fence, wall, haystack, rock, bush, shed, barn or silo"},
        {nullptr, "levels[0].obstacles[0].at: missing"},
        {nullptr, "levels[0].obstacles[0].size[2]: expected a number from 0.1 to 100"},
        {nullptr, "levels[0].hills[0]: expected [x, z, radius, height]"},
        {nullptr, "levels[0].hills[0][3]: expected a number from -30 to 30"},
        {nullptr, "levels[0].mud[0].size: expected [width, depth]"},
        {nullptr, "levels[0].mud[0].drag: expected a number from 0 to 5"},
        {nullptr, "levels[0].streams[0].path: expected a list of at least two [x, z]"},
        {nullptr, "levels[0].streams[0].bridges[1]: expected a point on the stream's path"},
        {nullptr, "levels[0].name: expected a text of at most 60 characters"},
        {nullptr, "levels[0].light: expected \"day\" or \"evening\""},
        {nullptr, "levels[0].end[2]: expected a number from -360 to 360"},
        {nullptr, "levels[0].checkpoints[1][0]: expected a number"},
    };
    // Runs in step with the cases above, so an entry added to one table needs its partner at the
    // same place in the other. The first two are empty because those cases bring their own file
    // text.
    const std::string bodies[] = {
        "",
        "",
        R"({"start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
        R"({"time": 60, "start": [0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
        R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": []})",
        R"({"time": -5, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
        withField(R"("obstacles": [{"kind": "fence", "at": [0, 5]}, {"kind": "tractor", "at": [0, 5]}])"),
        withField(R"("obstacles": [{"kind": "rock"}])"),
        withField(R"("obstacles": [{"kind": "wall", "at": [0, 5, 90], "size": [10, 1.5, 0]}])"),
        withField(R"("hills": [[0, 5, 30]])"),
        withField(R"("hills": [[0, 5, 30, 45]])"),
        withField(R"("mud": [{"at": [0, 5], "size": [10]}])"),
        withField(R"("mud": [{"at": [0, 5], "size": [10, 8], "drag": -1}])"),
        withField(R"("streams": [{"path": [[0, 5]], "width": 4}])"),
        withField(R"("streams": [{"path": [[-50, 5], [50, 5]], "width": 4, "bridges": [[0, 6], [0, 9]]}])"),
        withField(R"("name": ")" + std::string(61, 'x') + "\""),
        withField(R"("light": "night")"),
        R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,400], "water": [[20,20,5,5]]})",
        R"({"time": 60, "start": [0,0,0], "checkpoints": [[1,2], ["a",2]], "end": [0,10,0], "water": [[20,20,5,5]]})",
    };
    const auto path = std::filesystem::temp_directory_path() / "furrow-level-data-test.json";
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].error);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the loader opens the file. Opening it also truncates what the previous case
        // wrote.
        std::ofstream(path) << (cases[k].text ? std::string(cases[k].text) : towFile(bodies[k]));
        const LevelLoadResult r = loadCampaignLayout(path.string(), false);
        EXPECT_FALSE(r.campaign);
        // The whole message is compared: the path as it was given, a colon, then the field and
        // what was expected there.
        EXPECT_EQ(r.error, path.string() + ": " + cases[k].error);
    }
    // The undamaged level loads through the same helper, which shows that the errors above come
    // from the changed field and not from the surrounding file.
    std::ofstream(path) << towFile(good);
    EXPECT_TRUE(loadCampaignLayout(path.string(), false).campaign);
    std::filesystem::remove(path);
}

// A byte-order mark before a level file changes nothing: what loads, to the bit, and every error.
std::string withMark(const std::string& text) { return "\xEF\xBB\xBF" + text; }

// Passes when both readings fail alike as well as when both succeed alike, so a caller that needs
// the text to load has to check that itself. The fatal assertion inside leaves this helper, not
// the calling test.
void expectSameEitherWay(const std::string& text, bool cargo) {
    const LevelLoadResult plain = parseCampaignLayout(text, "f.json", cargo);
    const LevelLoadResult marked = parseCampaignLayout(withMark(text), "f.json", cargo);
    EXPECT_EQ(plain.error, marked.error);
    ASSERT_EQ(plain.campaign.has_value(), marked.campaign.has_value());
    if (!plain.campaign) return;
    EXPECT_TRUE(*plain.campaign == *marked.campaign);
    const GroundPose a = plain.campaign->levels[0].start, b = marked.campaign->levels[0].start;
    // Ordinary comparison holds -0 and 0 equal, so the bits are compared to catch a sign that one
    // reading kept and the other lost. The number tests put their value in this x.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.x), std::bit_cast<std::uint32_t>(b.x));
}

TEST(LevelData, TheShippedFilesReadTheSameWithAByteOrderMark) {
    for (const auto& [file, cargo] : {std::pair{"tow", false}, {"cargo", true}}) {
        std::ifstream in(std::string(FURROW_ASSET_DIR) + "/levels/" + file + ".json");
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        expectSameEitherWay(text, cargo);
        // Rules out the case in which both readings agreed by failing.
        ASSERT_TRUE(parseCampaignLayout(text, "f.json", cargo).campaign) << file;
    }
}

// Valid and invalid inputs are mixed on purpose. Which of them load is not the question here, just
// that the mark makes no difference to the result or to the error text.
TEST(LevelData, NumbersTextsAndOddFilesReadTheSameWithAByteOrderMark) {
    const char* numbers[] = {"-0",
                             "0",
                             "12",
                             "-12",
                             "1.5",
                             "-0.0",
                             "1e2",
                             "1E+2",
                             "2.5e-1",
                             "0.1",
                             "-9999.99999",
                             "9007199254740993",
                             "123456789012345678901234",
                             "18446744073709551616",
                             "1e-320",
                             "1e400",
                             "-1e400",
                             "01",
                             "1.",
                             ".5",
                             "+1",
                             "-",
                             "1e",
                             "1.0e+",
                             "0x10",
                             "NaN",
                             "Infinity",
                             "1 2",
                             "true",
                             "null",
                             "\"1\""};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        // The number goes in unquoted as the start's x, so a malformed one such as 01 or 1e spoils
        // the whole file's JSON and not just one field.
        expectSameEitherWay(towFile(std::string(R"({"time": 60, "start": [)") + n +
                                    R"(, 0, 0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})"),
                            false);
    }
    // Repeated names, escapes, a cut-off UTF-8 sequence, a raw tab, very deep nesting, a trailing
    // comma, text after the end, and roots of the wrong shape: places where skipping three bytes
    // at the front could shift what is read or reported.
    const std::string others[] = {
        towFile(withField(R"("time": 5, "name": "first", "name": "second")")),
        towFile(withField(R"("name": "F\u0061rm \"ford\"\n")")),
        towFile(withField("\"name\": \"\xC3\x84renfeld\"")),
        towFile(withField("\"name\": \"\xC3\"")),
        towFile(withField("\"name\": \"tab\there\"")),
        towFile(withField(R"("light": null)")),
        towFile(withField(R"("light": true)")),
        towFile(
            withField(R"("trees": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])")),
        towFile(withField(R"("trees": [[1, 2], [3, 4],])")),
        " \t\r\n" + towFile(withField(R"("trees": [ [1 ,2 ] ,[ 3,4 ] ])")) + "\n\t ",
        towFile(withField(R"("trees": [[1, 2]])")) + " x",
        towFile(withField(R"("obstacles": [{"kind": "rock", "at": [1, 2], "kind": "barn"}])")),
        "",
        "{}",
        "[]",
        R"({"levels": {}})",
    };
    for (const std::string& text : others) {
        // Cut to 400 characters, because each of the built files repeats thirteen filler levels.
        SCOPED_TRACE(text.substr(0, 400));
        expectSameEitherWay(text, false);
    }
}

// Obstacles, hills, mud and streams as a level gives them; what it leaves out takes the
// kind's own size and the mud's own drag.
TEST(LevelData, ReadsTheGroundAndWhatStandsOnIt) {
    const std::string level = withField(R"("name": "The ford", "light": "evening",
        "obstacles": [{"kind": "haystack", "at": [4, 6]}, {"kind": "fence", "at": [1, 2, 45], "size": [20, 1.2, 0.3]}],
        "hills": [[30, 40, 25, -3]],
        "mud": [{"at": [5, 6, 30], "size": [12, 8]}, {"at": [0, 0], "size": [4, 4], "drag": 1.5}],
        "streams": [{"path": [[-40, 20], [0, 22], [40, 30]], "width": 6, "bridges": [[0, 24]]}])");
    // Parses the text directly; the file name is there for error messages and nothing is read from
    // disk.
    const LevelLoadResult r = parseCampaignLayout(towFile(level), "tow.json", false);
    ASSERT_TRUE(r.campaign) << r.error;
    const LevelLayout& l = r.campaign->levels[0];
    EXPECT_EQ(l.name, "The ford");
    EXPECT_TRUE(l.evening);
    ASSERT_EQ(l.obstacles.size(), 2u);
    EXPECT_EQ(l.obstacles[0].kind, ObstacleKind::Haystack);
    EXPECT_EQ(obstacleKindName(l.obstacles[0].kind), "haystack");
    // The haystack gave no size, so a height above 1 can come only from the kind's default.
    EXPECT_GT(l.obstacles[0].size.y, 1.0f);
    EXPECT_EQ(l.obstacles[1].size, (Vec3{20, 1.2f, 0.3f}));
    EXPECT_FLOAT_EQ(l.obstacles[1].at.yaw, 45);
    ASSERT_EQ(l.hills.size(), 1u);
    // A negative height is valid, within -30 to 30, and must keep its sign.
    EXPECT_FLOAT_EQ(l.hills[0].height, -3);
    ASSERT_EQ(l.mud.size(), 2u);
    EXPECT_FLOAT_EQ(l.mud[0].at.yaw, 30);
    // Compared with a default-made patch and not with a number, so the default can be tuned
    // without touching this test.
    EXPECT_FLOAT_EQ(l.mud[0].drag, MudPatch{}.drag);
    EXPECT_FLOAT_EQ(l.mud[1].drag, 1.5f);
    ASSERT_EQ(l.streams.size(), 1u);
    EXPECT_EQ(l.streams[0].path.size(), 3u);
    EXPECT_FLOAT_EQ(l.streams[0].width, 6);
    ASSERT_EQ(l.streams[0].bridges.size(), 1u);
    // The second number of a pair is z, not y: [0, 24] becomes x 0 and z 24.
    EXPECT_FLOAT_EQ(l.streams[0].bridges[0].z, 24);
}

TEST(LevelData, OnlyARegularFileOfAtMostSixteenMegabytesIsRead) {
    // The limit in bytes: 16 shifted left by 20 is 16777216. The helper is given it and supplies
    // paths, each with the error the loader must report.
    const test::OddFiles files(16u << 20);
    for (const auto& [path, error] : files.odd) {
        SCOPED_TRACE(path);
        const LevelLoadResult r = loadCampaignLayout(path, false);
        EXPECT_FALSE(r.campaign);
        // The helper's text is the complete message, so the path and the reason are both held to
        // the letter.
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
}  // namespace furrow
