#pragma once

#include <string>
#include <vector>

#include "ads/ads_script.hpp"
#include "platform/behaviour.hpp"
#include "platform/prefs_store.hpp"

namespace furrow {

// Calls ad manager operations by name when its scene starts, so each scene arranges the
// placements it uses (a banner left visible by an earlier scene is hidden before a new request).
class AdPlacements : public Behaviour {
public:
    std::vector<std::string> operations;

    [[nodiscard]] std::string_view className() const override { return "AdPlacements"; }
    void start() override {
        if (AdsScript* ads = AdsScript::instance.get())
            for (const std::string& op : operations) ads->invoke(op);
    }
};

// Shows a stored value on its slider when the menu opens (after the first launch wrote it).
class SliderFromPref : public Behaviour {
public:
    std::string key;

    [[nodiscard]] std::string_view className() const override { return "SliderFromPref"; }
    void start() override { Slider(object()).setValue(app().prefs().getFloat(key)); }
};

// Fills a bar over a number of seconds of game time: the boot screen's progress.
class ProgressBar : public Behaviour {
public:
    float seconds = 2.0f;
    float fullWidth = 600.0f;

    [[nodiscard]] std::string_view className() const override { return "ProgressBar"; }
    void update() override {
        m_elapsed += app().deltaTime();
        if (Components* c = object().components(); c && c->rect) {
            const float f = m_elapsed >= seconds ? 1.0f : m_elapsed / seconds;
            c->rect->size.x = fullWidth * f;
            c->rect->anchoredPosition.x = -fullWidth * (1.0f - f) / 2.0f;
        }
    }

private:
    float m_elapsed = 0.0f;
};

}  // namespace furrow

namespace furrow {

// The first of several objects that is switched on: of the two tractors, the one in play.
[[nodiscard]] inline SceneObject firstActive(const std::vector<SceneObject>& objects) {
    for (const SceneObject& o : objects)
        if (o.activeInHierarchy()) return o;
    return {};
}

// Keeps an object hovering above whichever of its candidates is in play: the guide arrow.
class HoverAbove : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    float height = 4.0f;

    [[nodiscard]] std::string_view className() const override { return "HoverAbove"; }
    void lateUpdate() override {
        if (SceneObject car = firstActive(candidates))
            transform().setPosition(car.transform().position() + Vec3{0, height, 0});
    }
};

// A cargo that rides on the bed of the tractor in play: placed there when it is switched on.
class RideOnActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    Vec3 bed{0, 2.0f, -1.3f};

    [[nodiscard]] std::string_view className() const override { return "RideOnActiveCar"; }
    void onEnable() override {
        const SceneObject car = firstActive(candidates);
        if (!car) return;
        const Transform t = car.transform();
        transform().setPosition(t.position() + t.rotation() * bed);
        transform().setRotation(t.rotation());
    }
};

// The hitched rig takes over from the tractor that stands at the hitch: it appears in its place,
// and the tractor and the car standing there make way for it.
class TakeOverFromActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    std::vector<SceneObject> replaced;

    [[nodiscard]] std::string_view className() const override { return "TakeOverFromActiveCar"; }
    void onEnable() override {
        for (const SceneObject& o : replaced) o.setActive(false);
        const SceneObject car = firstActive(candidates);
        if (!car) return;
        transform().copyWorldPose(car.transform());
        // The tractor keeps running its mission, out of sight and out of the way.
        car.transform().setPosition(car.transform().position() - Vec3{0, 500, 0});
    }
};

}  // namespace furrow
