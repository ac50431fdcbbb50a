#include "app/scenario/scenario_checks.hpp"

#include <cmath>
#include <variant>

#include "engine/ads/ad_names.hpp"

namespace furrow {

namespace {

constexpr double kTolerance = 1e-6;
// Enough of a list to see what is there without flooding one line.
constexpr std::size_t kListedArguments = 6;

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

std::string inQuotes(std::string_view text) { return quotePrefsText(text); }

std::string times(long n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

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
                return v.find_first_of(" \t\"\\\n") == std::string::npos ? v : inQuotes(v);
            }
        },
        arg);
}

bool argMatches(const HandlerArg& bound, const std::optional<std::string>& wanted) {
    if (!wanted) return std::holds_alternative<std::monostate>(bound);
    if (const auto* s = std::get_if<std::string>(&bound)) return *s == *wanted;
    const auto number = parseScriptNumber(*wanted);
    if (!number) return false;
    if (const auto* i = std::get_if<int>(&bound))
        return wanted->find('.') == std::string::npos && *number == static_cast<double>(*i);
    if (const auto* f = std::get_if<float>(&bound)) return near(*number, *f);
    return false;
}

bool classMatches(World& world, const Binding& binding, const BindingRef& ref) {
    if (ref.className.empty()) return true;
    if (!binding.className.empty()) return binding.className == ref.className;
    if (!binding.target.valid()) return false;
    for (const auto& b : world.behaviours(binding.target.id()))
        if (b->className() == ref.className && b->hasHandler(ref.handler)) return true;
    return false;
}

const std::vector<Binding>* bindingsOf(const Components* c, ControlKind kind) {
    if (c == nullptr) return nullptr;
    if (kind == ControlKind::Button) return c->button ? &c->button->onClick : nullptr;
    return c->slider ? &c->slider->onValueChanged : nullptr;
}

struct Named {
    int total = 0;
    int active = 0;
    SceneObject firstActive;
};

template <class Pred>
Named count(World& world, Pred pred) {
    Named n;
    for (const ObjectId id : world.objects()) {
        if (!pred(id)) continue;
        ++n.total;
        if (world.activeInHierarchy(id)) {
            if (n.active++ == 0) n.firstActive = world.handle(id);
        }
    }
    return n;
}

long logCount(const Engine& engine, std::string_view line) {
    long n = 0;
    for (const auto& l : engine.logLines())
        if (l == line) ++n;
    return n;
}

CheckResult prefCheck(const Check& c, ScenarioHost& host) {
    const bool wantFloat = std::holds_alternative<float>(c.prefValue);
    std::optional<PrefsValue> stored;
    for (const PrefsEntry& e : host.prefsEntries())
        if (e.key == c.name) stored = e.value;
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

CheckResult textCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = c.name + " to read " + inQuotes(c.text);
    SceneObject best;
    bool named = false;
    for (const ObjectId id : world.objects()) {
        if (world.name(id) != c.name) continue;
        named = true;
        const Components* k = world.components(id);
        if (k == nullptr || !k->text) continue;
        if (!best || (world.activeInHierarchy(id) && !best.activeInHierarchy())) best = world.handle(id);
    }
    if (!best) {
        r.found = named ? "no UI text on " + c.name : "no object named " + c.name;
        return r;
    }
    const std::string actual = UiText(best).text();
    r.holds = actual == c.text;
    r.found = inQuotes(actual);
    return r;
}

CheckResult pressableCheck(const Check& c, World& world) {
    CheckResult r;
    r.expected = describe(c.binding) + (c.pressable ? " pressable" : " not pressable");
    const BoundControls controls = findBound(world, c.binding, ControlKind::Button);
    if (controls.active.empty()) {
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
        r.found = "no simulated ad network (not available)";
        return r;
    }
    const long n = ads->count(c.name);
    r.holds = n == c.count;
    r.found = times(n);
    return r;
}

CheckResult bannerCheck(const Check& c, ScenarioHost& host) {
    CheckResult r;
    r.expected = "banner " + std::string(adName(c.position)) + " " + std::string(adName(c.size)) + " " +
                 std::string(presenceName(c.state));
    const SimulatedAdNetwork* ads = host.ads();
    if (ads == nullptr) {
        r.found = "no simulated ad network (not available)";
        return r;
    }
    const BannerInfo* info = ads->newestBanner(c.position, c.size);
    BannerPresence actual = BannerPresence::None;
    if (info != nullptr && info->state == BannerState::Visible) actual = BannerPresence::Visible;
    if (info != nullptr && info->state == BannerState::Hidden) actual = BannerPresence::Hidden;
    r.holds = actual == c.state;
    r.found = std::string(presenceName(actual));
    if (info != nullptr && info->state == BannerState::Destroyed) r.found += " (the newest was destroyed)";
    return r;
}

}  // namespace

CheckResult evaluateCheck(const Check& c, ScenarioHost& host) {
    Engine& engine = host.engine();
    World& world = engine.world();
    CheckResult r;
    switch (c.kind) {
        case CheckKind::Scene:
            r.expected = "scene " + c.name;
            r.found = engine.currentScene();
            r.holds = sameScene(engine.currentScene(), c.name);
            return r;
        case CheckKind::Pref: return prefCheck(c, host);
        case CheckKind::Active:
        case CheckKind::Inactive: {
            const bool wantActive = c.kind == CheckKind::Active;
            const Named n = count(world, [&](ObjectId id) { return world.name(id) == c.name; });
            r.expected = c.name + (wantActive ? " active" : " inactive");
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
            const Named n = count(world, [&](ObjectId id) { return world.tag(id) == c.name; });
            if (c.kind == CheckKind::TagActive) {
                r.expected = "an active object tagged " + c.name;
                r.holds = n.active > 0;
                r.found = n.total == 0 ? "no object tagged " + c.name
                                       : "none of " + std::to_string(n.total) + " active";
            } else {
                r.expected = "no active object tagged " + c.name;
                r.holds = n.active == 0;
                r.found = n.firstActive.name() + " active";
                if (n.active > 1) r.found += " and " + std::to_string(n.active - 1) + " more";
            }
            return r;
        }
        case CheckKind::Text: return textCheck(c, world);
        case CheckKind::Pressable: return pressableCheck(c, world);
        case CheckKind::Log: {
            r.expected = "the log line " + inQuotes(c.name);
            r.holds = logCount(engine, c.name) > 0;
            const auto& lines = engine.logLines();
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
        case CheckKind::Ad: return adCheck(c, host);
        case CheckKind::Banner: return bannerCheck(c, host);
    }
    return r;
}

BoundControls findBound(World& world, const BindingRef& ref, ControlKind kind) {
    BoundControls out;
    for (const ObjectId id : world.objects()) {
        const std::vector<Binding>* bindings = bindingsOf(world.components(id), kind);
        if (bindings == nullptr) continue;
        const bool active = world.activeInHierarchy(id);
        bool matched = false;
        for (const Binding& b : *bindings) {
            if (b.handler != ref.handler || !classMatches(world, b, ref)) continue;
            // A slider hands its own value to the handler: its binding's argument plays no part.
            if (kind == ControlKind::Slider || argMatches(b.arg, ref.arg)) {
                matched = true;
                break;
            }
            if (active) {
                const std::string arg = describeArg(b.arg);
                out.otherArguments.push_back(arg.empty() ? b.handler + " without an argument"
                                                         : b.handler + " " + arg);
            }
        }
        if (matched) (active ? out.active : out.inactive).push_back(world.handle(id));
    }
    return out;
}

const Binding* matchingBinding(World& world, SceneObject control, const BindingRef& ref, ControlKind kind) {
    const std::vector<Binding>* bindings = bindingsOf(control.components(), kind);
    if (bindings == nullptr) return nullptr;
    for (const Binding& b : *bindings)
        if (b.handler == ref.handler && classMatches(world, b, ref) &&
            (kind == ControlKind::Slider || argMatches(b.arg, ref.arg)))
            return &b;
    return nullptr;
}

std::string describeMiss(const BoundControls& controls) {
    if (!controls.inactive.empty()) return "one on the inactive object " + controls.inactive.front().name();
    if (controls.otherArguments.empty()) return "none";
    std::string list;
    for (std::size_t i = 0; i < controls.otherArguments.size() && i < kListedArguments; ++i)
        list += (i > 0 ? ", " : "") + controls.otherArguments[i];
    if (controls.otherArguments.size() > kListedArguments) list += ", ...";
    return list;
}

bool sameScene(std::string_view a, std::string_view b) {
    auto menu = [](std::string_view s) { return s == "main" || s == "Main"; };
    return a == b || (menu(a) && menu(b));
}

std::string formatPref(const PrefsValue& value) {
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    std::string s = formatNumber(std::get<float>(value));
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

}  // namespace furrow
