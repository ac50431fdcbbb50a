#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/simulated_ad_network.hpp"
#include "engine/prefs/prefs_format.hpp"
#include "platform/ad_sdk.hpp"
#include "platform/application.hpp"
#include "platform/math.hpp"

namespace furrow {

// A button or slider binding as a script names it: `Handler`, `Class.Handler`, with an argument.
struct BindingRef {
    std::string className;  // empty: any behaviour
    std::string handler;
    std::optional<std::string> arg;  // as written; matched against int, float or text arguments
};

// What a banner check expects of the views at a position and size.
enum class BannerPresence : std::uint8_t { Visible, Hidden, None };

enum class CheckKind : std::uint8_t {
    Scene,
    Pref,
    Active,
    Inactive,
    TagActive,
    NoTagActive,
    Text,
    Pressable,
    Log,
    NoLog,
    LogCount,
    TimeScale,
    Volume,
    Steering,
    Ad,
    Banner,
    Slider,
    Position,
    UiFits,
    UiSizes,
};

// One check; only the fields its kind uses are set.
struct Check {
    CheckKind kind = CheckKind::Scene;
    std::string name;  // scene, key, object name, tag, log line or ad event
    std::string text;  // the text a UI text should read
    BindingRef binding;
    PrefsValue prefValue{0};
    bool pressable = true;
    long count = 0;
    double value = 0.0;       // time scale, volume, slider value; ui-sizes: the smallest control in pixels
    Vec3 point;               // position
    double tolerance = 0.0;   // position, in metres
    double textPixels = 0.0;  // ui-sizes: the smallest letters
    SteeringInputMode steering = SteeringInputMode::TouchButtons;
    AdPosition position = AdPosition::Top;
    AdSizeKind size = AdSizeKind::Standard;
    BannerPresence state = BannerPresence::None;
};

enum class CommandKind : std::uint8_t {
    Wait,
    Frames,
    Until,
    Press,
    Slide,
    Drive,
    Autopilot,
    Touch,
    Leave,
    RClick,
    SetPref,
    AdFill,
    AdLatency,
    AdCap,
    Relaunch,
    Dump,
    Screenshot,
    Expect,
};

// One command; only the fields its kind uses are set.
struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    long frames = 0;        // wait, frames; until: the most frames to run
    double seconds = 0.0;   // wait, until, ad-latency, ad-cap
    BindingRef binding;     // press, slide
    float value = 0.0f;     // slide
    float throttle = 0.0f;  // drive
    float steer = 0.0f;     // drive
    bool on = false;        // autopilot, ad-fill
    AdKind adKind = AdKind::Interstitial;
    std::string word;  // touch TAG, rclick NAME, set-pref KEY, screenshot FILE
    PrefsValue prefValue{0};
    Check check;  // until, expect
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

struct ScriptParse {
    Script script;
    std::string error;  // "FILE:LINE: what was expected, what was found"; empty when parsed
};

// The whole text is parsed before anything runs, so a typo on the last line costs no run.
[[nodiscard]] ScriptParse parseScript(std::string_view text, std::string file);
[[nodiscard]] ScriptParse loadScript(const std::string& path);

inline constexpr int kScriptFramesPerSecond = 60;
inline constexpr double kScriptFrame = 1.0 / kScriptFramesPerSecond;
inline constexpr double kDefaultUntilSeconds = 30.0;

// Shared by messages and the dump.
[[nodiscard]] std::string_view steeringName(SteeringInputMode mode);
[[nodiscard]] std::string_view presenceName(BannerPresence state);
// The ad events the simulated network records, by the names scripts use.
[[nodiscard]] const std::vector<std::string_view>& adEventNames();
// A decimal as scripts write numbers: "2", "0.5", "-1"; nothing else.
[[nodiscard]] std::optional<double> parseScriptNumber(std::string_view text);
// A plain short word as it is, anything else in quotes as quoteText shows a word.
[[nodiscard]] std::string showInput(std::string_view text);
// "setlevel 3", "PauseGame.Steer".
[[nodiscard]] std::string describe(const BindingRef& ref);
// The shortest text that reads back as the same double: "30", "2.5", "0.0001".
[[nodiscard]] std::string formatNumber(double value);
[[nodiscard]] std::string formatNumber(float value);

}  // namespace furrow
