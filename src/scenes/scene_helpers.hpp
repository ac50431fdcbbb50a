#pragma once

#include <string>
#include <vector>

#include "ads/ads_script.hpp"
#include "platform/behaviour.hpp"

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
