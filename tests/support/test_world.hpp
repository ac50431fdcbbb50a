#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/engine.hpp"
#include "platform/prefs_store.hpp"

namespace furrow::test {

// A store that forgets everything when the test ends.
class TestPrefs final : public PrefsStore {
public:
    int getInt(std::string_view key) const override {
        const auto it = m_values.find(key);
        const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
        return v ? *v : 0;
    }
    void setInt(std::string_view key, int value) override { m_values[std::string(key)] = value; }
    float getFloat(std::string_view key) const override {
        const auto it = m_values.find(key);
        const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
        return v ? *v : 0.0f;
    }
    void setFloat(std::string_view key, float value) override { m_values[std::string(key)] = value; }

private:
    std::map<std::string, std::variant<int, float>, std::less<>> m_values;
};

// A headless engine with an empty scene to build into. Create objects and behaviours, call
// startScene() for their scene-start calls, then step frame by frame.
class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld() : engine(prefs) {
        engine.setPhysics(contacts);
        engine.registerScene("Test", [](World&) {});
        engine.launch("Test");
        engine.world().beginSceneBuild();
    }

    World& world() { return engine.world(); }
    SceneObject create(std::string name, SceneObject parent = {}, bool active = true) {
        return world().create(std::move(name), parent, active);
    }
    SceneObject create(std::string name, std::string tag, SceneObject parent = {}, bool active = true) {
        SceneObject o = world().create(std::move(name), parent, active);
        world().setTag(o, std::move(tag));
        return o;
    }
    template <class T, class... Args>
    T& add(SceneObject o, Args&&... args) {
        return world().addBehaviour<T>(o, std::forward<Args>(args)...);
    }
    void startScene() { world().startScene(); }

    void frame() { engine.frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames for `s` seconds of real time, rounded to whole frames.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    // Runs frames until one more physics step has happened.
    void physicsStep() {
        const auto before = engine.physicsSteps();
        while (engine.physicsSteps() == before) frame();
    }

    // Contacts reach the behaviours of `self` on the next physics step.
    void triggerEnter(SceneObject self, SceneObject other) {
        contacts.queue({ContactKind::TriggerEnter, self.id(), other.id(), {}});
    }
    void triggerStay(SceneObject self, SceneObject other) {
        contacts.queue({ContactKind::TriggerStay, self.id(), other.id(), {}});
    }
    void collisionEnter(SceneObject self, SceneObject other) {
        contacts.queue({ContactKind::CollisionEnter, self.id(), other.id(), {}});
    }

    [[nodiscard]] bool logged(std::string_view line) const {
        for (const auto& l : engine.logLines())
            if (l == line) return true;
        return false;
    }

    TestPrefs prefs;
    ScriptedContacts contacts;
    Engine engine;
};

}  // namespace furrow::test
