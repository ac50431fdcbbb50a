#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/application.hpp"
#include "platform/components.hpp"
#include "platform/contacts.hpp"
#include "platform/scene_object.hpp"
#include "platform/timed_sequence.hpp"

namespace furrow {

// A piece of game logic on one scene object. Each hook does nothing by default; the engine calls
// them at the moments of the frame contract.
class Behaviour {
public:
    struct HandlerEntry {
        std::string name;
        std::function<void(const HandlerArg&)> call;
    };

    // Engine bookkeeping of the lifecycle; the game never touches it.
    struct Lifecycle {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;
    };

    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    [[nodiscard]] virtual std::string_view className() const = 0;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(const Collider& /*other*/) {}
    virtual void onTriggerStay(const Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    // The platform asks the game to pause: the player left it (the window lost focus or was
    // minimised, the app went to the background) or the controller in use went away. Asked in
    // the input step, of behaviours that have had their first frame, on every frame while the
    // player is away.
    virtual void onPauseRequest() {}

    [[nodiscard]] SceneObject object() const { return m_object; }
    [[nodiscard]] Transform transform() const { return m_object.transform(); }
    [[nodiscard]] Application& app() const { return m_object.graph()->app(); }

    // A disabled behaviour gets no frame, fixed-step or contact calls.
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    [[nodiscard]] std::span<const HandlerEntry> handlers() const { return m_handlers; }
    [[nodiscard]] bool hasHandler(std::string_view name) const {
        for (const auto& h : m_handlers)
            if (h.name == name) return true;
        return false;
    }
    // Calls the handler registered under `name`; false when there is none.
    bool invoke(std::string_view name, const HandlerArg& arg = {}) {
        for (const auto& h : m_handlers)
            if (h.name == name) {
                h.call(arg);
                return true;
            }
        return false;
    }

    void attach(SceneObject object) { m_object = object; }
    [[nodiscard]] Lifecycle& lifecycle() { return m_lifecycle; }

protected:
    void startSequence(TimedSequence sequence) { app().sequences().start(*this, {}, std::move(sequence)); }
    void startSequence(std::string name, TimedSequence sequence) {
        app().sequences().start(*this, std::move(name), std::move(sequence));
    }
    void stopSequence(std::string_view name) { app().sequences().stop(*this, name); }

    [[nodiscard]] static Wait wait(double seconds) { return {seconds, TimeStream::Game}; }
    [[nodiscard]] static Wait waitRealtime(double seconds) { return {seconds, TimeStream::Real}; }

    SceneObject find(std::string_view name) const {
        SceneGraph* g = m_object.graph();
        return g ? SceneObject(g, g->find(name)) : SceneObject{};
    }
    std::vector<SceneObject> findAllWithTag(std::string_view tag) const {
        std::vector<SceneObject> out;
        findAllWithTag(tag, out);
        return out;
    }
    // The same into `out`, whose memory is kept from one search to the next.
    void findAllWithTag(std::string_view tag, std::vector<SceneObject>& out) const {
        out.clear();
        if (SceneGraph* g = m_object.graph())
            for (ObjectId id : g->tagged(tag))
                if (g->activeInHierarchy(id)) out.emplace_back(g, id);
    }

    // Registers a handler under its bound name, so that buttons and sliders reach it.
    template <class T>
    void bind(std::string name, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        m_handlers.push_back({std::move(name), [self, fn](const HandlerArg&) { (self->*fn)(); }});
    }
    template <class T, class A>
    void bind(std::string name, void (T::*fn)(A)) {
        T* self = static_cast<T*>(this);
        m_handlers.push_back(
            {std::move(name), [self, fn](const HandlerArg& arg) { (self->*fn)(argAs<std::remove_cvref_t<A>>(arg)); }});
    }

private:
    template <class A>
    static A argAs(const HandlerArg& arg) {
        if constexpr (std::is_same_v<A, std::string>) {
            const auto* s = std::get_if<std::string>(&arg);
            return s ? *s : std::string();
        } else {
            if (const auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
            if (const auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
            return A{};
        }
    }

    SceneObject m_object;
    bool m_enabled = true;
    Lifecycle m_lifecycle;
    std::vector<HandlerEntry> m_handlers;
};

template <class T>
T* SceneObject::behaviour() const {
    if (m_graph == nullptr) return nullptr;
    for (const auto& owned : m_graph->behaviours(m_id)) {
        Behaviour& b = *owned;
        // Most asks name the behaviour's own class, which needs no walk of the class tree.
        if (typeid(b) == typeid(T)) return static_cast<T*>(&b);
        if (auto* t = dynamic_cast<T*>(&b)) return t;
    }
    return nullptr;
}

// A class-wide reference to a behaviour that reads empty once its object is gone.
template <class T>
class BehaviourRef {
public:
    BehaviourRef() = default;
    explicit BehaviourRef(T* b) : m_object(b ? b->object() : SceneObject{}), m_ptr(b) {}
    [[nodiscard]] T* get() const { return m_object.valid() ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = BehaviourRef(); }

private:
    SceneObject m_object;
    T* m_ptr = nullptr;
};

}  // namespace furrow
