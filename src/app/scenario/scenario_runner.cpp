/*
 * Turns script commands into calls on the host and its engine, with a string as the common result:
 * empty means success, anything else is the failure text that ends the run. execute() picks the
 * method for a command; press() and slide() find a control by its binding and queue input for it,
 * while until() and the expect command judge the game through evaluateCheck(). Ad network settings
 * are remembered here as well as sent on, because a relaunch brings a new network that knows none
 * of them.
 */
#include "app/scenario/scenario_runner.hpp"

#include "app/scenario/scenario_checks.hpp"
#include "app/scenario/scenario_dump.hpp"

namespace furrow {

namespace {

// Script words for failure messages. Only vehicle() and adSetting() ask for them, so only their
// kinds have a case.
const char* commandName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Drive:
            return "drive";
        case CommandKind::Autopilot:
            return "autopilot";
        case CommandKind::Touch:
            return "touch";
        case CommandKind::Leave:
            return "leave";
        case CommandKind::RClick:
            return "rclick";
        case CommandKind::AdFill:
            return "ad-fill";
        case CommandKind::AdLatency:
            return "ad-latency";
        case CommandKind::AdCap:
            return "ad-cap";
        default:
            return "this command";
    }
}

// Whether a click on the binding reaches a handler, as the engine will deliver it.
bool reachesHandler(World& world, const Binding& b) {
    if (!b.target.valid()) return false;
    for (const auto& behaviour : world.behaviours(b.target.id())) {
        // A binding without a class name accepts the handler on any behaviour of the target; with
        // one, only behaviours of that class count.
        if (!b.className.empty() && behaviour->className() != b.className) continue;
        if (behaviour->hasHandler(b.handler)) return true;
    }
    return false;
}

}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : m_host(host), m_out(out), m_err(err) {}

int ScenarioRunner::run(const Script& script) {
    for (const Command& c : script.commands) {
        const std::string failure = execute(c);
        if (failure.empty()) continue;
        // What the game printed comes before the verdict on it.
        m_out.flush();
        m_err << script.file << ':' << c.line << ": " << failure << '\n';
        m_err.flush();
        return 1;
    }
    // An empty script, or one with only ad settings, has launched nothing so far, so a successful
    // run still starts the game once.
    if (!m_host.launched()) m_host.launch();
    m_out.flush();
    return 0;
}

std::string ScenarioRunner::execute(const Command& c) {
    // Ad settings must not trigger the launch, or they would come too late for adverts requested
    // during it.
    const bool setsNetwork =
        c.kind == CommandKind::AdFill || c.kind == CommandKind::AdLatency || c.kind == CommandKind::AdCap;
    if (!setsNetwork && !m_host.launched()) m_host.launch();
    switch (c.kind) {
        case CommandKind::Wait:
        case CommandKind::Frames:
            return runFrames(c.frames);
        case CommandKind::Until:
            return until(c);
        case CommandKind::Press:
            return press(c);
        case CommandKind::Slide:
            return slide(c);
        case CommandKind::Drive:
        case CommandKind::Autopilot:
        case CommandKind::Touch:
        case CommandKind::Leave:
        case CommandKind::RClick:
            return vehicle(c);
        case CommandKind::SetPref: {
            std::string error;
            return m_host.writePref(c.word, c.prefValue, error) ? std::string() : error;
        }
        case CommandKind::AdFill:
        case CommandKind::AdLatency:
        case CommandKind::AdCap:
            return adSetting(c);
        case CommandKind::Relaunch:
            // The new game stays unlaunched until the next command that is not an ad setting, or
            // the end of run(). The remembered settings therefore reach the new network before its
            // first launch.
            m_host.relaunch();
            reapplyAdSettings();
            return {};
        case CommandKind::Dump:
            m_out << dumpState(m_host) << '\n';
            m_out.flush();
            return {};
        case CommandKind::Screenshot: {
            std::string error;
            return m_host.screenshot(c.word, error) ? std::string() : error;
        }
        case CommandKind::Expect: {
            const CheckResult r = evaluateCheck(c.check, m_host, m_fonts);
            return r.holds ? std::string() : "expected " + r.expected + ", found " + r.found;
        }
    }
    return "expected a known command, found another";
}

std::string ScenarioRunner::runFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
        // Tested before each frame, so no frame runs once a quit is requested. A quit requested
        // during the last frame goes unnoticed here, and a count of zero succeeds at once.
        if (m_host.engine().quitRequested()) return "expected the game running, found it quit";
        m_host.frame();
    }
    return {};
}

std::string ScenarioRunner::until(const Command& c) {
    // Checks first and advances after, so a check that already holds costs no frame. With c.frames
    // = 3 the check is evaluated up to four times, at i = 0 to 3, with three frames in between;
    // with 0 it is evaluated once.
    for (long i = 0;; ++i) {
        const CheckResult r = evaluateCheck(c.check, m_host, m_fonts);
        // Comes before the quit test, so a frame that both fulfils the check and requests a quit
        // still counts as success.
        if (r.holds) return {};
        const std::string expected = "expected " + r.expected + " within " + formatNumber(c.seconds) + " s";
        if (i >= c.frames) return expected + ", found " + r.found;
        if (m_host.engine().quitRequested()) return expected + ", found the game quit";
        m_host.frame();
    }
}

std::string ScenarioRunner::press(const Command& c) {
    World& world = m_host.engine().world();
    const BoundControls controls = findBound(world, c.binding, ControlKind::Button);
    if (controls.active.empty())
        return "no active button bound to " + describe(c.binding) + ", found " + describeMiss(controls);
    // Several active buttons may share the binding: the first interactable one in scene order is
    // taken, and the command fails only when there is none.
    SceneObject button;
    for (const SceneObject& o : controls.active) {
        if (Button(o).interactable()) {
            button = o;
            break;
        }
    }
    if (!button) return "button " + controls.active.front().name() + " is not pressable";
    // findBound() gives objects without their bindings, so the binding is fetched again to see
    // where the click would go. Without a handler to receive it the press fails here, by name, and
    // not in some later check.
    const Binding* binding = matchingBinding(world, button, c.binding, ControlKind::Button);
    if (binding == nullptr || !reachesHandler(world, *binding)) {
        const std::string target = binding != nullptr && binding->target.valid() ? binding->target.name() : "nothing";
        return "expected button " + button.name() + " to reach a handler " + c.binding.handler + ", found none on " +
               target;
    }
    // No frame runs here, so a script has to let frames pass before it looks for the effect of the
    // click.
    m_host.engine().queueClick(button);
    return {};
}

std::string ScenarioRunner::slide(const Command& c) {
    World& world = m_host.engine().world();
    const BoundControls controls = findBound(world, c.binding, ControlKind::Slider);
    if (controls.active.empty())
        return "no active slider bound to " + describe(c.binding) + ", found " + describeMiss(controls);
    m_host.engine().queueSlide(controls.active.front(), c.value);
    return {};
}

std::string ScenarioRunner::vehicle(const Command& c) {
    // Fetched anew for each command, since the vehicle depends on the scene and a relaunch
    // replaces that.
    DrivenVehicleControl* v = m_host.vehicle();
    if (v == nullptr)
        return std::string("expected vehicle control for ") + commandName(c.kind) + ", found it not available";
    std::string error;
    bool ok = false;
    switch (c.kind) {
        case CommandKind::Drive:
            ok = v->setDrive(c.throttle, c.steer, error);
            break;
        case CommandKind::Autopilot:
            ok = v->setAutopilot(c.on, error);
            break;
        case CommandKind::Touch:
            ok = v->touch(c.word, error);
            break;
        case CommandKind::Leave:
            ok = v->leave(error);
            break;
        case CommandKind::RClick:
            ok = v->rclick(c.word, error);
            break;
        default:
            break;
    }
    if (ok) return {};
    // A refusal without a reason still needs a text, as an empty string would read as success: a
    // bare false from setDrive() becomes "drive failed".
    return error.empty() ? std::string(commandName(c.kind)) + " failed" : error;
}

std::string ScenarioRunner::adSetting(const Command& c) {
    // Fill is kept per advert kind, a later setting replacing the earlier one; latency and cap are
    // one value each.
    if (c.kind == CommandKind::AdFill) {
        m_fill[c.adKind] = c.on;
    } else if (c.kind == CommandKind::AdLatency) {
        m_latency = c.seconds;
    } else {
        m_cap = c.seconds;
    }
    if (m_host.ads() == nullptr)
        return std::string("expected the simulated ad network for ") + commandName(c.kind) + ", found it not available";
    reapplyAdSettings();
    return {};
}

// Sends everything remembered, not just the latest change, so the same routine serves a single
// setting and a relaunch. What the script never set is skipped, which leaves the network's own
// value in place.
void ScenarioRunner::reapplyAdSettings() {
    SimulatedAdNetwork* ads = m_host.ads();
    if (ads == nullptr) return;
    for (const auto& [kind, on] : m_fill) ads->setFill(kind, on);
    if (m_latency) ads->setLatency(*m_latency);
    if (m_cap) ads->setFrequencyCap(*m_cap);
}

}  // namespace furrow
