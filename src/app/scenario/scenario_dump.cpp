#include "app/scenario/scenario_dump.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/scenario_screen.hpp"
#include "app/scenario/scenario_script.hpp"
#include "platform/std_compat.hpp"

namespace furrow {

namespace {

// Through the float's shortest text, so 0.1f dumps as 0.1 and not as its double expansion.
double readable(float value) {
    const std::string text = formatNumber(value);
    double d = static_cast<double>(value);
    compat::fromChars(text.data(), text.data() + text.size(), d);
    return d;
}

// A panel holds other UI: a rectangle with children that is not itself a control or a text.
bool isPanel(World& world, ObjectId id) {
    const Components* c = world.readComponents(id);
    if (c == nullptr || !c->rect || c->canvas || c->button || c->slider || c->text) return false;
    return world.childCount(id) > 0;
}

// Tenths of a pixel: enough to see a fit, short enough to read.
double tenths(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

}  // namespace

std::string dumpState(ScenarioHost& host) {
    using Json = nlohmann::ordered_json;
    Engine& engine = host.engine();
    World& world = engine.world();

    Json store = Json::object();
    for (const PrefsEntry& e : host.prefsEntries()) {
        if (const auto* i = std::get_if<int>(&e.value)) {
            store[e.key] = *i;
        } else {
            store[e.key] = readable(std::get<float>(e.value));
        }
    }

    Json panels = Json::array();
    std::vector<ObjectId> textObjects;
    std::map<std::string, int, std::less<>> nameCount;
    for (const ObjectId id : world.objects()) {
        if (!world.activeInHierarchy(id)) continue;
        if (isPanel(world, id)) panels.push_back(world.name(id));
        const Components* c = world.readComponents(id);
        if (c != nullptr && c->text) {
            textObjects.push_back(id);
            ++nameCount[world.name(id)];
        }
    }
    // Labels share names ("Label" on every button): those go under their parent's name.
    Json texts = Json::object();
    for (const ObjectId id : textObjects) {
        std::string key = world.name(id);
        if (nameCount[key] > 1) key = std::string(world.name(world.parent(id))).append("/").append(key);
        const std::string base = key;
        for (int n = 2; texts.contains(key); ++n) key = base + "#" + std::to_string(n);
        texts[key] = world.readComponents(id)->text->text;
    }

    Json ads = nullptr;
    if (const SimulatedAdNetwork* network = host.ads()) {
        ads = Json::object();
        for (std::string_view event : adEventNames()) ads[std::string(event)] = network->count(event);
    }

    Json ui = Json::array();
    for (const UiElement& e : surveyScreen(host)) {
        const Vec2 size = e.rect.size();
        ui.push_back({{"name", e.name},
                      {"kind", std::string(uiKindName(e.kind))},
                      {"rect", {tenths(e.rect.min.x), tenths(e.rect.min.y), tenths(size.x), tenths(size.y)}}});
    }

    Json state = Json::object();
    state["scene"] = engine.currentScene();
    state["timeScale"] = readable(engine.timeScale());
    state["masterVolume"] = readable(engine.masterVolume());
    state["steering"] = std::string(steeringName(engine.steeringInputMode()));
    state["store"] = std::move(store);
    state["activePanels"] = std::move(panels);
    state["texts"] = std::move(texts);
    state["adEvents"] = std::move(ads);
    state["ui"] = std::move(ui);
    // Replacement of invalid UTF-8 keeps a text with a stray byte from ending the run.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace furrow
