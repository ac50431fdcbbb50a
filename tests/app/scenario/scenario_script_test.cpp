/*
 * Pins down how scenario script text turns into commands, and how a wrong script is reported.
 * Valid single lines go through only(), which calls parsed() and so parseScript(), then hands back
 * the one Command whose fields the test inspects. Wrong lines sit in a table that one
 * parameterized test compares message by message, so rewording an error in the parser means
 * changing the table as well. Later tests call loadScript() on real paths and check the text
 * formatNumber() gives. The tests share no state, so their order does not matter.
 */
#include "app/scenario/scenario_script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "odd_files.hpp"

namespace furrow {
namespace {

Script parsed(std::string_view text) {
    ScriptParse p = parseScript(text, "t.scn");
    // EXPECT rather than ASSERT, because gtest's fatal checks can only stand in a function that
    // returns void. On a parse error the test is marked failed and the caller still gets a script,
    // just one without commands.
    EXPECT_EQ(p.error, "");
    return p.script;
}

Command only(std::string_view line) {
    Script s = parsed(line);
    EXPECT_EQ(s.commands.size(), 1u) << line;
    // front() on an empty vector is undefined behaviour, so a line that gave no command yields a
    // default Command. The size check above has failed the test by then, and the caller's own
    // checks can run on without a crash.
    return s.commands.empty() ? Command{} : s.commands.front();
}

TEST(ScenarioScript, SkipsBlankLinesAndCommentsAndKeepsLineNumbers) {
    const Script s = parsed("# first launch\n\n   \t\nwait 2.5\r\n  # indented comment\nexpect scene main");
    // Fatal on purpose: the lines below index the first two commands.
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 4);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Wait);
    EXPECT_EQ(s.commands[1].line, 6);
    EXPECT_EQ(s.commands[1].check.name, "main");
    EXPECT_EQ(s.file, "t.scn");
    EXPECT_EQ(parsed("\xEF\xBB\xBFwait 1").commands.size(), 1u) << "a byte-order mark is not a word";
}

TEST(ScenarioScript, TimesBecomeWholeFrames) {
    // A second is 60 frames, so 2.5 gives 150. A wait of 0.01 is 0.6 of a frame and comes out as
    // one whole frame, while 0 stays 0 and is a legal wait.
    EXPECT_EQ(only("wait 2.5").frames, 150);
    EXPECT_EQ(only("wait 0").frames, 0);
    EXPECT_EQ(only("wait 0.01").frames, 1);
    EXPECT_EQ(only("frames 7").frames, 7);
    // For until, frames holds the longest time to wait, not a fixed delay. The limit is an
    // optional last word in seconds: left out it is 30 * 60 = 1800 frames, and a 2 gives 120.
    const Command until = only("until scene main");
    EXPECT_EQ(until.frames, 30 * 60) << "30 seconds unless told";
    EXPECT_EQ(only("until scene main 2").frames, 120);
}

TEST(ScenarioScript, QuotedWordsTakeSpacesAndEscapes) {
    const Command c = only(R"(expect text Hint "Say \"hi\"\nback\\slash")");
    EXPECT_EQ(c.check.kind, CheckKind::Text);
    EXPECT_EQ(c.check.name, "Hint");
    EXPECT_EQ(c.check.text, "Say \"hi\"\nback\\slash");
    EXPECT_EQ(only(R"(expect log "")").check.name, "");
    // The blank before the closing quote belongs to the name and must survive, since quoting is
    // how a script asks for exact spacing. The 2 after the quote is a separate word.
    EXPECT_EQ(only("expect log-count \"0 is the next mission \" 2").check.name, "0 is the next mission ");
}

TEST(ScenarioScript, BindingsNameAClassAndAnArgument) {
    // Without a dot the whole word is the handler. The argument stays text, so 3 is kept as "3"
    // and not turned into a number.
    const Command plain = only("press setlevel 3");
    EXPECT_EQ(plain.binding.className, "");
    EXPECT_EQ(plain.binding.handler, "setlevel");
    EXPECT_EQ(plain.binding.arg, "3");
    // The dot splits the word into class and handler. No word follows, so the argument is unset,
    // which is not the same as being set to empty text.
    const Command qualified = only("press PauseGame.Steer");
    EXPECT_EQ(qualified.binding.className, "PauseGame");
    EXPECT_EQ(qualified.binding.handler, "Steer");
    EXPECT_FALSE(qualified.binding.arg.has_value());

    // Read from left to right: handler setlevel, argument 1, expected state true, then a limit of
    // 5 seconds, which is 300 frames.
    const Command withArg = only("until pressable setlevel 1 true 5");
    EXPECT_EQ(withArg.check.binding.arg, "1");
    EXPECT_TRUE(withArg.check.pressable);
    EXPECT_EQ(withArg.frames, 300);
    // The word right after the handler is already true or false here, so it is taken as the
    // expected state and the argument stays unset.
    const Command noArg = only("expect pressable Play false");
    EXPECT_FALSE(noArg.check.binding.arg.has_value());
    EXPECT_FALSE(noArg.check.pressable);
}

TEST(ScenarioScript, PrefValuesAreIntegersUnlessWrittenWithAPoint) {
    const Command i = only("set-pref MissionCheck 7");
    EXPECT_EQ(i.word, "MissionCheck");
    EXPECT_EQ(i.prefValue, PrefsValue(7));
    EXPECT_EQ(only("set-pref Level -1").prefValue, PrefsValue(-1));
    // The decimal point picks the type, not the size of the number: 1.0 is whole yet must become a
    // float, while 7 and -1 above become integers. The same rule holds for the value in an expect
    // pref check.
    EXPECT_EQ(only("set-pref Sound 1.0").prefValue, PrefsValue(1.0f));
    EXPECT_EQ(only("set-pref Sound 0.5").prefValue, PrefsValue(0.5f));
    EXPECT_EQ(only("expect pref Sound 0.0").check.prefValue, PrefsValue(0.0f));
}

TEST(ScenarioScript, ReadsEveryCommandAndCheck) {
    EXPECT_EQ(only("slide Volume 0.25").value, 0.25f);
    // Throttle comes first, then steering. -1 is the lowest throttle allowed; the error table
    // below has 2 refused.
    const Command drive = only("drive -1 0.5");
    EXPECT_EQ(drive.throttle, -1.0f);
    EXPECT_EQ(drive.steer, 0.5f);
    EXPECT_TRUE(only("autopilot on").on);
    EXPECT_FALSE(only("autopilot off").on);
    EXPECT_EQ(only("touch CheckPoints").word, "CheckPoints");
    EXPECT_EQ(only("leave").kind, CommandKind::Leave);
    EXPECT_EQ(only("rclick Tractor1").word, "Tractor1");
    const Command fill = only("ad-fill video off");
    EXPECT_EQ(fill.adKind, AdKind::Video);
    EXPECT_FALSE(fill.on);
    // Kept in seconds as written, unlike wait and until, which are converted to frames while
    // parsing.
    EXPECT_EQ(only("ad-latency 0.25").seconds, 0.25);
    // Zero is the lower end of the accepted range and must not be treated as a missing value. A
    // negative cap is an error, as the table below shows.
    const Command cap = only("ad-cap 0");
    EXPECT_EQ(cap.kind, CommandKind::AdCap);
    EXPECT_EQ(cap.seconds, 0.0);
    EXPECT_EQ(only("relaunch").kind, CommandKind::Relaunch);
    EXPECT_EQ(only("dump").kind, CommandKind::Dump);
    EXPECT_EQ(only("screenshot \"out dir/a.png\"").word, "out dir/a.png");

    EXPECT_EQ(only("expect steering SteeringWheel").check.steering, SteeringInputMode::SteeringWheel);
    // Compared with a double literal, so the parser has to read this value in double precision.
    // Going through a float would give a slightly different number and fail the exact comparison.
    EXPECT_EQ(only("expect timescale 0.0001").check.value, 0.0001);
    EXPECT_EQ(only("expect volume 1").check.value, 1.0);
    const Command ad = only("expect ad interstitial-show 2");
    EXPECT_EQ(ad.check.name, "interstitial-show");
    EXPECT_EQ(ad.check.count, 2);
    // The three words are position, size and state, in that order.
    const Command banner = only("expect banner bottom-right medium-rectangle hidden");
    EXPECT_EQ(banner.check.position, AdPosition::BottomRight);
    EXPECT_EQ(banner.check.size, AdSizeKind::MediumRectangle);
    EXPECT_EQ(banner.check.state, BannerPresence::Hidden);
    // The size is still written and stored when the expected state is none.
    EXPECT_EQ(only("expect banner top adaptive none").check.size, AdSizeKind::AnchoredAdaptive);
    EXPECT_EQ(only("expect no-tag-active Cargo").check.kind, CheckKind::NoTagActive);
    EXPECT_EQ(only("expect inactive LevelCompletePanel").check.kind, CheckKind::Inactive);
    const Command slider = only("expect slider SoundSlider 0.5");
    EXPECT_EQ(slider.check.kind, CheckKind::Slider);
    EXPECT_EQ(slider.check.name, "SoundSlider");
    EXPECT_EQ(slider.check.value, 0.5);
    // After the name come x, y, z and the tolerance, then the optional limit of until: 3 seconds
    // is 180 frames. Minus signs and fractions are fine in coordinates.
    const Command position = only("until position Tractor1 -12.5 0 40 0.5 3");
    EXPECT_EQ(position.check.kind, CheckKind::Position);
    EXPECT_EQ(position.check.name, "Tractor1");
    EXPECT_EQ(position.check.point.x, -12.5f);
    EXPECT_EQ(position.check.point.y, 0.0f);
    EXPECT_EQ(position.check.point.z, 40.0f);
    EXPECT_EQ(position.check.tolerance, 0.5);
    EXPECT_EQ(position.frames, 180);
    // A tolerance of zero is accepted; only negative ones are refused.
    EXPECT_EQ(only("expect position Tractor1 0 0 0 0").check.tolerance, 0.0);
    EXPECT_EQ(only("expect ui-fits").check.kind, CheckKind::UiFits);
    // The first number is the smallest control and the second the smallest letters, both in
    // pixels. The last is the limit of until, 2 seconds or 120 frames.
    const Command sizes = only("until ui-sizes 48 12.5 2");
    EXPECT_EQ(sizes.check.kind, CheckKind::UiSizes);
    EXPECT_EQ(sizes.check.value, 48.0);
    EXPECT_EQ(sizes.check.textPixels, 12.5);
    EXPECT_EQ(sizes.frames, 120);
}

// One wrong script and the complete message it must produce, prefix included.
struct BadLine {
    const char* text;
    const char* message;
};

// Adds nothing of its own; it only gives the table below a suite name and GetParam().
class ScenarioScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioScriptErrors, NameTheLineWhatWasExpectedAndWhatWasFound) {
    const ScriptParse p = parseScript(GetParam().text, "t.scn");
    EXPECT_EQ(p.error, GetParam().message);
    EXPECT_TRUE(p.script.commands.empty()) << "a script with an error runs nothing";
}

// Each entry becomes its own test. Messages start with file and line, and blank or comment lines
// count, hence t.scn:4 in the third entry. For wait, the range is named when a wrong word was
// found but not when the line simply ended. The limits on prefs are tested from outside:
// 3000000000 exceeds the 32-bit maximum of 2147483647, and the long Sound value exceeds the
// largest float, about 3.4e38. That value is written as two adjacent literals, which the compiler
// joins into one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioScriptErrors,
    ::testing::Values(
        BadLine{"wiat 2", "t.scn:1: expected a command, found \"wiat\""},
        BadLine{"scene main", "t.scn:1: expected a command (a check goes after expect or until), found \"scene\""},
        BadLine{"wait 1\n\n# ok\nwait", "t.scn:4: expected seconds after wait, found the end of the line"},
        BadLine{"wait -1", "t.scn:1: expected seconds after wait (0 to 1000000), found \"-1\""},
        BadLine{"wait 1e3", "t.scn:1: expected seconds after wait (0 to 1000000), found \"1e3\""},
        BadLine{"wait .5", "t.scn:1: expected seconds after wait (0 to 1000000), found \".5\""},
        BadLine{"ad-cap -60", "t.scn:1: expected seconds after ad-cap (0 to 1000000), found \"-60\""},
        BadLine{"wait 2 3", "t.scn:1: expected the end of the line, found \"3\""},
        BadLine{"wait 2 # two seconds", "t.scn:1: expected the end of the line, found \"#\""},
        BadLine{"frames 1.5", "t.scn:1: expected a number of frames after frames, found \"1.5\""},
        BadLine{"until scene main soon", "t.scn:1: expected seconds to wait at most (0 to 1000000), found \"soon\""},
        BadLine{"until", "t.scn:1: expected a check after until, found the end of the line"},
        BadLine{"expect colour red", "t.scn:1: expected a check after expect, found \"colour\""},
        BadLine{"expect scene", "t.scn:1: expected a scene name after scene, found the end of the line"},
        BadLine{"expect text Title \"abc", "t.scn:1: expected a closing quote, found the end of the line"},
        BadLine{"expect text Title \"a\\tb\"", "t.scn:1: expected \\n, \\\" or \\\\ after a backslash, found \\t"},
        BadLine{"expect text Title \"abc\\",
                "t.scn:1: expected \\n, \\\" or \\\\ after a backslash, found the end of the line"},
        BadLine{"expect text Title \"a\"b", "t.scn:1: expected a space after the closing quote, found \"b\""},
        BadLine{"press a\"b\"", "t.scn:1: expected a space before a quote, found \"a\\\"\""},
        BadLine{"expect text Title", "t.scn:1: expected the text Title should read, found the end of the line"},
        BadLine{"press", "t.scn:1: expected a handler after press, found the end of the line"},
        BadLine{"press A.B.C", "t.scn:1: expected a handler after press (Handler or Class.Handler), found \"A.B.C\""},
        BadLine{"press .Steer", "t.scn:1: expected a handler after press (Handler or Class.Handler), found \".Steer\""},
        BadLine{"press setlevel 1 2", "t.scn:1: expected the end of the line, found \"2\""},
        BadLine{"expect pressable setlevel 0 maybe",
                "t.scn:1: expected true or false after pressable setlevel 0, found \"maybe\""},
        BadLine{"expect pressable Play",
                "t.scn:1: expected true or false after pressable Play, found the end of the line"},
        BadLine{"slide Volume loud", "t.scn:1: expected a slider value after slide Volume, found \"loud\""},
        BadLine{"drive 2 0", "t.scn:1: expected a throttle from -1 to 1, found \"2\""},
        BadLine{"drive 0", "t.scn:1: expected a steering value, found the end of the line"},
        BadLine{"autopilot maybe", "t.scn:1: expected on or off after autopilot, found \"maybe\""},
        BadLine{"set-pref \"Two words\" 1",
                "t.scn:1: expected a key without blanks after set-pref, found \"Two words\""},
        BadLine{"set-pref Level 1.5.2", "t.scn:1: expected a number after set-pref Level, found \"1.5.2\""},
        BadLine{"set-pref Level 3000000000",
                "t.scn:1: expected a number after set-pref Level that fits a 32-bit integer, found \"3000000000\""},
        BadLine{"set-pref Sound 1"
                "0000000000000000000000000000000000000000.0",
                "t.scn:1: expected a number after set-pref Sound that fits a float, found "
                "\"10000000000000000000000000000000000000000.0\""},
        BadLine{"expect pref Level", "t.scn:1: expected a value after pref Level, found the end of the line"},
        BadLine{"expect ui-fits 48", "t.scn:1: expected the end of the line, found \"48\""},
        BadLine{"expect ui-sizes 48",
                "t.scn:1: expected the smallest letters in pixels after ui-sizes 48, found the end of the line"},
        BadLine{"expect ui-sizes big 12",
                "t.scn:1: expected the smallest control in pixels after ui-sizes (0 or more), found \"big\""},
        BadLine{"expect log-count \"x\" many",
                "t.scn:1: expected a count of lines after log-count \"x\", found \"many\""},
        BadLine{"expect steering Tilt",
                "t.scn:1: expected a steering mode (TouchButtons, GyroTilt or SteeringWheel), found \"Tilt\""},
        BadLine{"expect ad banner-click 1",
                "t.scn:1: expected an ad event (banner-load, banner-show, banner-hide, banner-destroy, "
                "interstitial-load, interstitial-show, interstitial-destroy, video-show), found \"banner-click\""},
        BadLine{"expect ad banner-show -1", "t.scn:1: expected a count of events after ad banner-show, found \"-1\""},
        BadLine{"expect banner left standard visible",
                "t.scn:1: expected a banner position (top, top-left, top-right, bottom, bottom-left or bottom-right), "
                "found \"left\""},
        BadLine{"expect banner top large visible",
                "t.scn:1: expected a banner size (standard, medium-rectangle, smart or adaptive), found \"large\""},
        BadLine{"expect banner top smart shown",
                "t.scn:1: expected a banner state (visible, hidden or none), found \"shown\""},
        BadLine{"ad-fill popup on",
                "t.scn:1: expected an ad kind after ad-fill (interstitial, video or banner), found \"popup\""},
        BadLine{"ad-fill video yes", "t.scn:1: expected on or off after ad-fill video, found \"yes\""},
        BadLine{"relaunch now", "t.scn:1: expected the end of the line, found \"now\""},
        BadLine{"expect slider", "t.scn:1: expected an object name after slider, found the end of the line"},
        BadLine{"expect slider SoundSlider",
                "t.scn:1: expected a slider value after slider SoundSlider, found the end of the line"},
        BadLine{"expect slider SoundSlider half",
                "t.scn:1: expected a slider value after slider SoundSlider, found \"half\""},
        BadLine{"expect slider SoundSlider 0.5 0.6", "t.scn:1: expected the end of the line, found \"0.6\""},
        BadLine{"expect position", "t.scn:1: expected an object name after position, found the end of the line"},
        BadLine{"expect position Tractor1 x 0 0 1", "t.scn:1: expected x after position Tractor1, found \"x\""},
        BadLine{"expect position Tractor1 1 2",
                "t.scn:1: expected z after position Tractor1, found the end of the line"},
        BadLine{"expect position Tractor1 1 2 3",
                "t.scn:1: expected a tolerance in metres after position Tractor1 X Y Z, found the end of the line"},
        BadLine{"expect position Tractor1 1 2 3 -0.5",
                "t.scn:1: expected a tolerance in metres after position Tractor1 X Y Z (0 or more), found \"-0.5\""},
        BadLine{"until position Tractor1 1 2 3 0.5 soon",
                "t.scn:1: expected seconds to wait at most (0 to 1000000), found \"soon\""}));

// What a script says reaches the terminal only quoted: control bytes escaped, a name that would
// break the line quoted, a long field cut to its start and its length.
TEST(ScenarioScript, ErrorsQuoteWhatTheScriptSaidAndCutLongFields) {
    // Ten mebibytes of digits, 10485760 bytes, which is the total the message must report after
    // showing the first 64.
    const std::string nines(10u << 20, '9');
    std::string wide;
    // Each of these characters takes two bytes in UTF-8, 80 in all. After the five bytes of
    // "wiat!" there is room for 29 of them, 58 bytes, making 63; one more would reach 65 and pass
    // the limit of 64.
    for (int k = 0; k < 40; ++k) wide += "\u00e9";
    std::string escapes;
    // Each escape prints as four characters, so fifteen make 60, and with "wiat" the shown part is
    // exactly 64. The length reported is that of the raw word, 4 + 100 = 104 bytes.
    for (int k = 0; k < 15; ++k) escapes += "\\x01";
    // Holds std::string because several entries are built at run time. The early entries show that
    // a control byte is printed as \x and two hex digits, and that an echoed name containing one
    // gets quotes, while a plain name such as setlevel is left bare.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"wiat\x1b[2J", "t.scn:1: expected a command, found \"wiat\\x1b[2J\""},
        {"expect text \"Two\\nlines\"",
         "t.scn:1: expected the text \"Two\\x0alines\" should read, found the end of the line"},
        {"expect pressable setlevel \"a\\nb\" maybe",
         "t.scn:1: expected true or false after pressable setlevel \"a\\x0ab\", found \"maybe\""},
        {"expect pref Level\x7f x", "t.scn:1: expected a value after pref \"Level\\x7f\", found \"x\""},
        {"wait " + nines, "t.scn:1: expected seconds after wait (0 to 1000000), found \"" + nines.substr(0, 64) +
                              "\"... (10485760 bytes in all)"},
        // Escapes count towards the cut: a run of control bytes stays as short.
        {"wiat" + std::string(100, '\x01'),
         "t.scn:1: expected a command, found \"wiat" + escapes + "\"... (104 bytes in all)"},
        // Cut between characters, never inside one.
        {"wiat!" + wide, "t.scn:1: expected a command, found \"wiat!" + wide.substr(0, 58) + "\"... (85 bytes in all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ScriptParse p = parseScript(c.text, "t.scn");
        EXPECT_EQ(p.error, c.message);
        // The cast matters where char is signed: bytes of the accented letters would be negative
        // there and count as below 0x20, failing a correct message.
        EXPECT_TRUE(std::ranges::none_of(p.error, [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }));
    }
}

TEST(ScenarioScript, AScriptThatCannotBeReadSaysSo) {
    const ScriptParse missing = loadScript("no-such-dir/none.scn");
    EXPECT_EQ(missing.error,
              "no-such-dir/none.scn:1: expected a readable script, but cannot read "
              "\"no-such-dir/none.scn\" (No such file or directory)");
    // A folder gets a message of its own, without a system error in brackets.
    const ScriptParse folder = loadScript(".");
    EXPECT_EQ(folder.error, ".:1: expected a readable script, but \".\" is a folder, not a regular file");
}

TEST(ScenarioScript, OnlyARegularFileOfAtMostSixteenMegabytesIsRead) {
    // The size passed in is the limit from the test name, 16777216 bytes. Each entry pairs a path
    // with the end of its message; the fixed start is added in the loop.
    const test::OddFiles files(16u << 20);
    for (const auto& [path, error] : files.odd) {
        SCOPED_TRACE(path);
        const ScriptParse p = loadScript(path);
        EXPECT_EQ(p.error, path + ":1: expected a readable script, but " + error);
        EXPECT_TRUE(p.script.commands.empty());
    }
}

TEST(ScenarioScript, LoadsAFileUnderItsOwnName) {
    const std::string path = ::testing::TempDir() + "scenario_script_test.scn";
    {
        // The inner block closes the stream, which flushes it. Without that, loadScript() could
        // find an empty file.
        std::ofstream f(path);
        f << "wait 1\nexpect scene Loading\n";
    }
    const ScriptParse p = loadScript(path);
    // The result is already in memory, so the file can go before the checks.
    std::remove(path.c_str());
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.script.file, path);
    EXPECT_EQ(p.script.commands.size(), 2u);
}

TEST(ScenarioScript, NumbersPrintAsScriptsWriteThem) {
    EXPECT_EQ(formatNumber(30.0), "30");
    EXPECT_EQ(formatNumber(2.5), "2.5");
    // Widened to double, 0.1f is about 0.10000000149, and 0.0001f is also slightly off. The output
    // must be the short form a script would use, not those extra digits.
    EXPECT_EQ(formatNumber(0.0001f), "0.0001");
    EXPECT_EQ(formatNumber(0.1f), "0.1");
    EXPECT_EQ(formatNumber(-1.0), "-1");
}

}  // namespace
}  // namespace furrow
