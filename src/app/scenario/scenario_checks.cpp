/*
 * Judges one scenario check against the running game and words the outcome as what was expected
 * and what was found. evaluateCheck picks the test by the check's kind and reads the world, the
 * engine, the store entries or the simulated ad network. Checks on buttons go through findBound,
 * which looks controls up by the handler they are bound to rather than by object name, and
 * describeMiss explains a search that found no active control. The matching rules for handler,
 * class and argument are shared with matchingBinding, so a control can be found and its binding
 * fetched by the same test.
 */
#include "app/scenario/scenario_checks.hpp"

#include <cmath>
#include <span>
#include <variant>

#include "app/scenario/scenario_screen.hpp"
#include "engine/ads/ad_names.hpp"
#include "engine/core/quoted_text.hpp"

namespace furrow {

namespace {

constexpr double kTolerance = 1e-6;
// Enough of a list to see what is there without flooding one line.
constexpr std::size_t kListedArguments = 6;

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

std::string inQuotes(std::string_view text) { return quoteText(text); }

std::string times(long n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

// Writes a bound argument the way a message should show it. No argument gives an empty string,
// which findBound turns into "without an argument".
std::string describeArg(const HandlerArg& arg) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, float>) {
                return formatNumber(v);
            } else {
                // Only text with a space, tab, newline, quote or backslash is put in quotes, so a
                // plain word stays bare.
                return v.find_first_of(" \t\"\\\n") == std::string::npos ? v : inQuotes(v);
            }
        },
        arg);
}

// Compares the argument a control is bound with to the text of a script. With no wanted text, only
// a binding without an argument matches. A string is compared letter by letter, so "1" and "1.0"
// differ there; for the number types the wanted text has to parse as a number first.
bool argMatches(const HandlerArg& bound, const std::optional<std::string>& wanted) {
    if (!wanted) return std::holds_alternative<std::monostate>(bound);
    if (const auto* s = std::get_if<std::string>(&bound)) return *s == *wanted;
    const auto number = parseScriptNumber(*wanted);
    if (!number) return false;
    // A decimal point rules out an integer argument: "3" matches the int 3, but "3.0" does not,
    // though the values are equal.
    if (const auto* i = std::get_if<int>(&bound))
        return wanted->find('.') == std::string::npos && *number == static_cast<double>(*i);
    if (const auto* f = std::get_if<float>(&bound)) return near(*number, *f);
    return false;
}

// Tells whether a binding belongs to the class a script names; a script that names none accepts
// any class. A binding that records its class is decided by that alone. Otherwise the target
// object is searched for a behaviour of that class which also has the handler, so a class of the
// right name without the handler does not count.
bool classMatches(World& world, const Binding& binding, const BindingRef& ref) {
    if (ref.className.empty()) return true;
    if (!binding.className.empty()) return binding.className == ref.className;
    if (!binding.target.valid()) return false;
    for (const auto& b : world.behaviours(binding.target.id()))
        if (b->className() == ref.className && b->hasHandler(ref.handler)) return true;
    return false;
}

// Returns null when the object has no control of the wanted kind, which differs from a control
// with an empty list. The pointer leads into the object's own components, so it must not be kept
// past a change to them.
const std::vector<Binding>* bindingsOf(const Components* c, ControlKind kind) {
    if (c == nullptr) return nullptr;
    if (kind == ControlKind::Button) return c->button ? &c->button->onClick : nullptr;
    return c->slider ? &c->slider->onValueChanged : nullptr;
}

// firstActive is set only when active is above 0.
struct Named {
    int total = 0;
    int active = 0;
    SceneObject firstActive;
};

// How many of `objects` there are, how many active, and the first active one.
Named count(World& world, std::span<const ObjectId> objects) {
    Named n;
    for (const ObjectId id : objects) {
        ++n.total;
        if (world.activeInHierarchy(id)) {
            // The old value is compared, so only the first active object is kept while the later
            // ones are just counted.
            if (n.active++ == 0) n.firstActive = world.handle(id);
        }
    }
    return n;
}

// Counts lines equal to the whole text; a line that merely contains it does not count.
long logCount(const Engine& engine, std::string_view line) {
    long n = 0;
    for (const auto& l : engine.logLines())
        if (l == line) ++n;
    return n;
}

// Compares a stored value and its type with the wanted ones. A stored integer 1 fails a check for
// 1.0 and is reported as "1 (an integer)", so a key written with the wrong type shows up even when
// the numbers agree.
CheckResult prefCheck(const Check& c, ScenarioHost& host) {
    const bool wantFloat = std::holds_alternative<float>(c.prefValue);
    std::optional<PrefsValue> stored;
    for (const PrefsEntry& e : host.prefsEntries())
        if (e.key == c.name) stored = e.value;
    // A key never written counts as zero of the wanted type, so a check for 0 or 0.0 holds on a
    // fresh store.
    const PrefsValue actual = stored ? *stored : (wantFloat ? PrefsValue(0.0f) : PrefsValue(0));
    const bool sameType = actual.index() == c.prefValue.index();
    CheckResult r;
    r.expected = "pref " + c.name + " " + formatPref(c.prefValue);
    if (sameType) {
        r.holds = wantFloat ? near(std::get<float>(actual), std::get<float>(c.prefValue))
                            : std::get<int>(actual) == std::get<int>(c.prefValue);
    }
    r.found = formatPref(actual);
    if (!stored) r.found += " (never written)";
    if (!sameType) r.found += std::holds_alternative<float>(actual) ? " (a float)" : " (an integer)";
    return r;
}

// The object named `name` that `has` accepts, an active one before an inactive one; empty with
// `found` saying why when there is none.
template <class Has>
SceneObject namedObject(World& world, const std::string& name, std::string_view what, Has has, std::string& found) {
    SceneObject best;
    const std::span<const ObjectId> objects = world.named(name);
    const bool named = !objects.empty();
    for (const ObjectId id : objects) {
        if (!has(world.readComponents(id))) continue;
        // The first accepted object is taken, and is replaced only while it is inactive and an
        // active one turns up. With an inactive, an active and another active object in that
        // order, the second wins.
        if (!best || (world.activeInHierarchy(id) && !best.activeInHierarchy())) best = world.handle(id);
    }
    // Separates a name that exists without the wanted component from a name that does not exist,
    // since a script author corrects these differently.
    if (!best) found = named ? "no " + std::string(what) + " on " + name : "no object named " + name;
    return best;
}

CheckResult textCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = c.name + " to read " + inQuotes(c.text);
    const SceneObject best = namedObject(
        world, c.name, "UI text", [](const Components* k) { return k != nullptr && k->text; }, r.found);
    if (!best) return r;
    const std::string actual = UiText(best).text();
    r.holds = actual == c.text;
    r.found = inQuotes(actual);
    return r;
}

// Looks at the active buttons bound to the handler. One that is interactable is enough for
// "pressable", so "not pressable" holds only when none of them is. With no active button the
// function returns before this comparison and says why instead.
CheckResult pressableCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = describe(c.binding) + (c.pressable ? " pressable" : " not pressable");
    const BoundControls controls = findBound(world, c.binding, ControlKind::Button);
    if (controls.active.empty()) {
        // Relies on the exact word "none" that describeMiss returns when it has nothing to tell;
        // changing it there means changing it here.
        const std::string miss = describeMiss(controls);
        r.found = "no active button bound to it" + (miss == "none" ? std::string() : ", but " + miss);
        return r;
    }
    SceneObject pressable;
    for (const SceneObject& o : controls.active)
        if (!pressable && Button(o).interactable()) pressable = o;
    r.holds = static_cast<bool>(pressable) == c.pressable;
    r.found = pressable ? pressable.name() + " pressable" : controls.active.front().name() + " not pressable";
    return r;
}

CheckResult adCheck(const Check& c, ScenarioHost& host) {
    CheckResult r;
    r.expected = "ad event " + c.name + " " + times(c.count);
    const SimulatedAdNetwork* ads = host.ads();
    if (ads == nullptr) {
        // Having no network is reported as such and not as a count of 0, which would read like a
        // real result.
        r.found = "no simulated ad network (not available)";
        return r;
    }
    const long n = ads->count(c.name);
    r.holds = n == c.count;
    r.found = times(n);
    return r;
}

CheckResult sliderCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = "slider " + c.name + " at " + formatNumber(c.value);
    // The null test comes first because an object may have no components to read.
    const SceneObject best = namedObject(
        world, c.name, "slider", [](const Components* k) { return k != nullptr && k->slider; }, r.found);
    if (!best) return r;
    const float actual = Slider(best).value();
    r.holds = near(actual, c.value);
    r.found = formatNumber(actual);
    return r;
}

std::string formatPoint(Vec3 p) {
    std::string s = "(";
    s.append(formatNumber(p.x)).append(", ").append(formatNumber(p.y)).append(", ").append(formatNumber(p.z));
    return s.append(")");
}

CheckResult positionCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = c.name + " within " + formatNumber(c.tolerance) + " m of " + formatPoint(c.point);
    // Accepts each object of the name, even one without components, so the only miss left is a
    // name that matches nothing.
    const SceneObject best = namedObject(
        world, c.name, "", [](const Components*) { return true; }, r.found);
    if (!best) return r;
    const Vec3 at = best.transform().position();
    // The differences are taken in double, so squaring and adding them loses less than float
    // would. The distance is a straight line over the three axes, and one equal to the tolerance
    // still holds.
    const double dx = at.x - c.point.x;
    const double dy = at.y - c.point.y;
    const double dz = at.z - c.point.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    r.holds = distance <= c.tolerance;
    r.found = formatPoint(at) + ", " + formatNumber(static_cast<float>(distance)) + " m away";
    return r;
}

// Every view at the position and size, whichever ad manager asked for it (each Home brings a
// duplicate manager with views of its own): the player sees a banner when any of them shows.
CheckResult bannerCheck(const Check& c, ScenarioHost& host) {
    CheckResult r;
    r.expected = "banner " + std::string(adName(c.position)) + " " + std::string(adName(c.size)) + " " +
                 std::string(presenceName(c.state));
    const SimulatedAdNetwork* ads = host.ads();
    if (ads == nullptr) {
        r.found = "no simulated ad network (not available)";
        return r;
    }
    int live = 0;
    int visible = 0;
    int destroyed = 0;
    for (const BannerInfo& b : ads->banners()) {
        if (b.position != c.position || b.size.kind != c.size) continue;
        // A destroyed view is neither visible nor hidden. It is counted only for the message, to
        // tell a banner that was removed from one that never existed.
        if (b.state == BannerState::Destroyed) {
            ++destroyed;
            continue;
        }
        ++live;
        if (b.state == BannerState::Visible) ++visible;
    }
    // One visible view makes the banner visible; live views with none visible make it hidden; no
    // live view means none. With two live views and one visible the result is Visible, and the
    // message adds "(1 of 2 views visible)".
    const BannerPresence actual =
        visible > 0 ? BannerPresence::Visible : (live > 0 ? BannerPresence::Hidden : BannerPresence::None);
    r.holds = actual == c.state;
    r.found = std::string(presenceName(actual));
    if (live > 1) r.found += " (" + std::to_string(visible) + " of " + std::to_string(live) + " views visible)";
    if (live == 0 && destroyed > 0) r.found += " (" + std::to_string(destroyed) + " destroyed)";
    return r;
}

// Enough problems to go on, on one line.
constexpr std::size_t kListedProblems = 4;

std::string screenSize(Vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

// Serves two kinds of check on one survey of the screen: whether everything fits, and whether
// controls and letters reach the sizes asked for. It holds when the chosen test returns no
// problems.
CheckResult screenCheck(const Check& c, ScenarioHost& host, FontCache& fonts) {
    CheckResult r;
    const Vec2 screen = host.engine().viewport();
    const bool fits = c.kind == CheckKind::UiFits;
    r.expected = fits ? "everything on the " + screenSize(screen) + " screen to fit"
                      : "controls of " + formatNumber(c.value) + " px and letters of " + formatNumber(c.textPixels) +
                            " px at least on the " + screenSize(screen) + " screen";
    // Without a font the texts could not be measured, and would pass unseen.
    if (fonts.atlas("DejaVuSans-Bold", 16) == nullptr) {
        r.found = "no font to measure the texts with";
        return r;
    }
    const std::vector<UiElement> elements = surveyScreen(host, &fonts);
    const std::vector<std::string> problems =
        fits ? fitProblems(elements, screen)
             : sizeProblems(elements, screen, static_cast<float>(c.value), static_cast<float>(c.textPixels));
    r.holds = problems.empty();
    for (std::size_t i = 0; i < problems.size() && i < kListedProblems; ++i)
        r.found += (i > 0 ? "; " : "") + problems[i];
    // With six problems the first four are listed, followed by "; and 2 more".
    if (problems.size() > kListedProblems)
        r.found += "; and " + std::to_string(problems.size() - kListedProblems) + " more";
    return r;
}

}  // namespace

// Each case fills in expected, found and holds, or leaves that to a helper. Several cases word
// found for a failure without looking at holds, so it should be read only when the check does not
// hold.
CheckResult evaluateCheck(const Check& c, ScenarioHost& host, FontCache& fonts) {
    Engine& engine = host.engine();
    World& world = engine.world();
    CheckResult r;
    switch (c.kind) {
        case CheckKind::Scene:
            r.expected = "scene " + c.name;
            r.found = engine.currentScene();
            r.holds = sameScene(engine.currentScene(), c.name);
            return r;
        case CheckKind::Pref:
            return prefCheck(c, host);
        case CheckKind::Active:
        case CheckKind::Inactive: {
            const bool wantActive = c.kind == CheckKind::Active;
            const Named n = count(world, world.named(c.name));
            r.expected = c.name + (wantActive ? " active" : " inactive");
            // The object has to exist for either check, so a misspelled name cannot pass as
            // inactive. Where several share the name, one active object is enough: it satisfies
            // "active" and fails "inactive".
            r.holds = n.total > 0 && (n.active > 0) == wantActive;
            if (n.total == 0) {
                r.found = "no object named " + c.name;
            } else {
                r.found = n.active > 0 ? "it active" : "it inactive";
            }
            return r;
        }
        case CheckKind::TagActive:
        case CheckKind::NoTagActive: {
            const Named n = count(world, world.tagged(c.name));
            if (c.kind == CheckKind::TagActive) {
                r.expected = "an active object tagged " + c.name;
                r.holds = n.active > 0;
                // Worded for the failing case only; when an object is active this text does not
                // apply.
                r.found =
                    n.total == 0 ? "no object tagged " + c.name : "none of " + std::to_string(n.total) + " active";
            } else {
                r.expected = "no active object tagged " + c.name;
                // Unlike the check for an inactive name, this one holds when nothing carries the
                // tag at all.
                r.holds = n.active == 0;
                r.found = n.firstActive.name() + " active";
                if (n.active > 1) r.found += " and " + std::to_string(n.active - 1) + " more";
            }
            return r;
        }
        case CheckKind::Text:
            return textCheck(c, world);
        case CheckKind::Pressable:
            return pressableCheck(c, world);
        case CheckKind::Log: {
            r.expected = "the log line " + inQuotes(c.name);
            r.holds = logCount(engine, c.name) > 0;
            const auto& lines = engine.logLines();
            // The empty case comes first because back() must not be called on an empty list.
            // Showing the last line helps to spot a near match.
            r.found = lines.empty() ? "an empty log" : "no such line (the last was " + inQuotes(lines.back()) + ")";
            return r;
        }
        case CheckKind::NoLog: {
            const long n = logCount(engine, c.name);
            r.expected = "no log line " + inQuotes(c.name);
            r.holds = n == 0;
            r.found = "it " + times(n);
            return r;
        }
        case CheckKind::LogCount: {
            const long n = logCount(engine, c.name);
            r.expected = "the log line " + inQuotes(c.name) + " " + times(c.count);
            r.holds = n == c.count;
            r.found = times(n);
            return r;
        }
        case CheckKind::TimeScale:
            r.expected = "time scale " + formatNumber(c.value);
            r.holds = near(engine.timeScale(), c.value);
            r.found = formatNumber(engine.timeScale());
            return r;
        case CheckKind::Volume:
            r.expected = "master volume " + formatNumber(c.value);
            r.holds = near(engine.masterVolume(), c.value);
            r.found = formatNumber(engine.masterVolume());
            return r;
        case CheckKind::Steering:
            r.expected = "steering " + std::string(steeringName(c.steering));
            r.holds = engine.steeringInputMode() == c.steering;
            r.found = std::string(steeringName(engine.steeringInputMode()));
            return r;
        case CheckKind::Ad:
            return adCheck(c, host);
        case CheckKind::Banner:
            return bannerCheck(c, host);
        case CheckKind::Slider:
            return sliderCheck(c, world);
        case CheckKind::Position:
            return positionCheck(c, world);
        case CheckKind::UiFits:
        case CheckKind::UiSizes:
            return screenCheck(c, host, fonts);
    }
    // Reached only for a kind that none of the cases names; the result is then returned as it was
    // created.
    return r;
}

// Goes through the objects of the world and sorts those whose control is bound as asked into
// active and inactive. Bindings with the right handler and class but another argument are
// collected as text, so that a miss can be explained by what was there instead.
BoundControls findBound(World& world, const BindingRef& ref, ControlKind kind) {
    BoundControls out;
    for (const ObjectId id : world.objects()) {
        const std::vector<Binding>* bindings = bindingsOf(world.readComponents(id), kind);
        if (bindings == nullptr) continue;
        const bool active = world.activeInHierarchy(id);
        bool matched = false;
        for (const Binding& b : *bindings) {
            if (b.handler != ref.handler || !classMatches(world, b, ref)) continue;
            // A slider hands its own value to the handler: its binding's argument plays no part.
            if (kind == ControlKind::Slider || argMatches(b.arg, ref.arg)) {
                matched = true;
                // Stopping at the first match lists an object once, even when it is bound to the
                // same handler twice.
                break;
            }
            // Other arguments are noted for active objects only, since an inactive control could
            // not have been used with them either.
            if (active) {
                const std::string arg = describeArg(b.arg);
                out.otherArguments.push_back(arg.empty() ? b.handler + " without an argument" : b.handler + " " + arg);
            }
        }
        if (matched) (active ? out.active : out.inactive).push_back(world.handle(id));
    }
    return out;
}

// Returns the first binding that fits, by the same test as findBound; the two must stay in step,
// or a control found there could give null here. The pointer leads into the control's own list and
// is good only while that list is unchanged.
const Binding* matchingBinding(World& world, SceneObject control, const BindingRef& ref, ControlKind kind) {
    const std::vector<Binding>* bindings = bindingsOf(control.readComponents(), kind);
    if (bindings == nullptr) return nullptr;
    for (const Binding& b : *bindings)
        if (b.handler == ref.handler && classMatches(world, b, ref) &&
            (kind == ControlKind::Slider || argMatches(b.arg, ref.arg)))
            return &b;
    return nullptr;
}

// Names the nearest miss: an inactive object with the right binding comes before active ones with
// other arguments. Of seven other arguments six are listed, then ", ...". The controls are
// expected to hold no active match, as this is not tested here.
std::string describeMiss(const BoundControls& controls) {
    if (!controls.inactive.empty()) return "one on the inactive object " + controls.inactive.front().name();
    if (controls.otherArguments.empty()) return "none";
    std::string list;
    for (std::size_t i = 0; i < controls.otherArguments.size() && i < kListedArguments; ++i)
        list += (i > 0 ? ", " : "") + controls.otherArguments[i];
    if (controls.otherArguments.size() > kListedArguments) list += ", ...";
    return list;
}

// "main" and "Main" count as the same scene; other names must agree exactly, including case.
bool sameScene(std::string_view a, std::string_view b) {
    auto menu = [](std::string_view s) { return s == "main" || s == "Main"; };
    return a == b || (menu(a) && menu(b));
}

// Keeps the type visible in the text: the integer 1 is written "1" and the float 1 "1.0".
std::string formatPref(const PrefsValue& value) {
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    std::string s = formatNumber(std::get<float>(value));
    // A point or an exponent already marks a float, and the n catches "inf" and "nan", which must
    // not get ".0" added.
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

}  // namespace furrow
