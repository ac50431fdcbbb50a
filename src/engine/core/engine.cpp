/*
 * Runs the game loop: frame() advances the scheduler, delivers queued input, runs the fixed
 * physics steps that are due, then the per-frame updates, and last removes destroyed objects and
 * switches scene. Clicks, slides, pause requests and scene changes are stored when they arrive and
 * acted on at a set point of the frame. Physics, ad SDKs and systems are held as plain pointers,
 * so they must outlive their use here. launch() and the end of frame() both replace the scene
 * through doLoad().
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace furrow {

namespace {
// Sums of frame times drift below whole multiples of the step; a step is due within this slack.
constexpr double kStepSlack = 1e-9;
}  // namespace

Engine::Engine(PrefsStore& prefs) : m_prefs(prefs), m_world(std::make_unique<World>(*this, m_scheduler)) {}

// The world goes first, while the scheduler and the other members it may reach still exist; left
// to member order, those declared after it would be gone already.
Engine::~Engine() {
    m_world.reset();
    m_scheduler.clear();
}

void Engine::setAdSdks(BannerAdSdk& banner, VideoAdSdk& video) {
    m_banner = &banner;
    m_video = &video;
}

void Engine::setPhysics(PhysicsBackend& physics) { m_physics = &physics; }

void Engine::addSystem(EngineSystem& system) { m_systems.push_back(&system); }

void Engine::registerScene(std::string name, SceneBuilder builder) { m_scenes[std::move(name)] = std::move(builder); }

void Engine::launch(std::string_view firstScene) { doLoad(std::string(firstScene)); }

void Engine::frame(double realSeconds) {
    ++m_frames;
    const double gameSeconds = realSeconds * static_cast<double>(m_timeScale);
    m_scheduler.advance(gameSeconds, realSeconds);
    for (EngineSystem* s : m_systems) s->beginFrame(*this, realSeconds);

    deliverInput();

    m_deltaTime = kFixedStep;
    m_physicsAccumulator += gameSeconds;
    // Whole steps are taken and the rest is carried over: starting from zero, 0.05 s of game time
    // runs two steps and leaves about 0.01 s. At time scale 0 nothing accumulates.
    while (m_physicsAccumulator + kStepSlack >= kFixedStep) {
        m_physicsAccumulator -= kFixedStep;
        fixedStep();
    }
    // The slack may let a step run slightly early, leaving a tiny negative remainder.
    if (m_physicsAccumulator < 0.0) m_physicsAccumulator = 0.0;
    m_deltaTime = static_cast<float>(gameSeconds);

    m_world->callStartAndUpdate();
    m_scheduler.resumeDue();
    m_world->callLateUpdate();
    for (EngineSystem* s : m_systems) s->endFrame(*this);

    m_world->flushDestroyed();
    if (m_pendingScene) {
        // Taken out before loading, so that a loadScene() made while the new scene builds or
        // starts survives for the next frame.
        const std::string name = std::move(*m_pendingScene);
        m_pendingScene.reset();
        doLoad(name);
    }
    m_input.mouseDown = {};
}

void Engine::fixedStep() {
    ++m_physicsSteps;
    m_world->callFixedUpdate();
    m_contacts.clear();
    m_physics->step(*m_world, kFixedStep, m_contacts);
    // Entries, then stays, then collisions, each kind in the order reported; a pass per kind
    // needs no buffer, where a stable sort takes one from the heap on every step.
    for (const ContactKind kind : {ContactKind::TriggerEnter, ContactKind::TriggerStay, ContactKind::CollisionEnter}) {
        for (const ContactEvent& c : m_contacts) {
            if (c.kind != kind) continue;
            switch (c.kind) {
                case ContactKind::TriggerEnter:
                    m_world->deliverTriggerEnter(c.self, c.other);
                    break;
                case ContactKind::TriggerStay:
                    m_world->deliverTriggerStay(c.self, c.other);
                    break;
                case ContactKind::CollisionEnter:
                    m_world->deliverCollisionEnter(c.self, c.other, c.point);
                    break;
            }
        }
    }
}

void Engine::queueClick(SceneObject buttonObject) { m_pendingInput.push_back({buttonObject, std::nullopt}); }

void Engine::queueSlide(SceneObject sliderObject, float value) { m_pendingInput.push_back({sliderObject, value}); }

void Engine::applicationLeft() {
    // A second call while away asks for the pause again, but the systems hear of the change once.
    m_pauseRequested = true;
    if (m_away) return;
    m_away = true;
    for (EngineSystem* s : m_systems) s->awayChanged(*this);
}

void Engine::applicationReturned() {
    if (!m_away) return;
    // A pending pause request stays, so leaving and returning between two frames still pauses the
    // game.
    m_away = false;
    for (EngineSystem* s : m_systems) s->awayChanged(*this);
}

void Engine::deliverInput() {
    if (m_pauseRequested || m_away) {
        // Kept up while away, so that a mission whose scene starts meanwhile opens paused too.
        m_pauseRequested = false;
        m_world->callPauseRequest();
    }
    // Moved out first: input queued by a handler waits for the next frame and cannot disturb this
    // loop.
    const std::vector<PendingInput> pending = std::move(m_pendingInput);
    m_pendingInput.clear();
    for (const PendingInput& p : pending) {
        // Checked at delivery, as an earlier handler in this batch may have switched the object
        // off.
        if (!p.object.activeInHierarchy()) continue;
        Components* c = p.object.components();
        if (c == nullptr) continue;
        if (p.slide && c->slider && c->slider->interactable) {
            Slider(p.object).setValue(*p.slide);
            // The handler may change the scene; copy what it needs first.
            const std::vector<Binding> bindings = c->slider->onValueChanged;
            // Read back from the slider, so handlers get the value it now holds, not the one asked
            // for.
            fireBindings(bindings, HandlerArg(Slider(p.object).value()));
        } else if (!p.slide && c->button && c->button->interactable) {
            const std::vector<Binding> bindings = c->button->onClick;
            fireBindings(bindings);
        }
    }
}

bool Engine::fireBindings(const std::vector<Binding>& bindings, const std::optional<HandlerArg>& arg) {
    bool any = false;
    for (const Binding& b : bindings) {
        // A handler on a switched-off object is not reached (of two tractors, only the chosen one).
        if (!b.target.activeInHierarchy()) continue;
        // The first matching behaviour that answers ends the search for this binding; an empty
        // class name matches any behaviour. A given `arg` replaces the binding's own.
        for (const auto& behaviour : m_world->behaviours(b.target.id())) {
            if (!b.className.empty() && behaviour->className() != b.className) continue;
            if (behaviour->invoke(b.handler, arg ? *arg : b.arg)) {
                any = true;
                break;
            }
        }
    }
    return any;
}

void Engine::doLoad(const std::string& name) {
    const auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        std::cerr << "furrow: no scene named \"" << name << "\"\n";
        return;
    }
    // Physics and the systems are told while the old objects still exist, so they can let go of
    // them.
    m_physics->sceneUnloading(*m_world);
    for (EngineSystem* s : m_systems) s->sceneUnloading(*this);
    m_world->unloadScene();
    m_currentScene = name;
    m_world->beginSceneBuild();
    it->second(*m_world);
    for (const std::string& line : unresolvedBindings(*m_world)) std::cerr << "furrow: " << line << '\n';
    m_world->startScene();
}

void Engine::setMasterVolume(float volume) {
    // std::clamp lets a NaN through; it mutes instead, as in the mixer.
    m_masterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Engine::log(std::string_view line) {
    m_log.emplace_back(line);
    if (m_logToStdout) std::cout << line << '\n';
}

// Takes effect at the end of the frame; a later call before then replaces an earlier one.
void Engine::loadScene(std::string_view name) { m_pendingScene = std::string(name); }

bool Engine::mouseButtonDown(int button) const {
    return button >= 0 && button < static_cast<int>(m_input.mouseDown.size()) &&
           m_input.mouseDown[static_cast<std::size_t>(button)];
}

SceneObject Engine::mainCamera() {
    // Looked up again only when objects have come, gone or been switched.
    if (m_mainCameraKnown && m_mainCameraVersion == m_world->structureVersion()) return m_mainCamera;
    m_mainCameraKnown = true;
    m_mainCameraVersion = m_world->structureVersion();
    SceneObject best;
    int bestDepth = 0;
    for (const ObjectId id : m_world->objects()) {
        if (!m_world->activeInHierarchy(id)) continue;
        const Components* c = m_world->readComponents(id);
        if (c == nullptr || !c->camera) continue;
        // `!best` lets the first camera in whatever its depth, even a negative one; on equal depth
        // the earlier object stays. Depths -1, 3, 3 give the second.
        if (!best || c->camera->depth > bestDepth) {
            best = m_world->handle(id);
            bestDepth = c->camera->depth;
        }
    }
    m_mainCamera = best;
    return best;
}

std::optional<RaycastHit> Engine::raycastFromCamera(Vec2 screenPoint) {
    const SceneObject cam = mainCamera();
    if (!cam || m_viewport.x <= 0 || m_viewport.y <= 0) return std::nullopt;
    const float fov = cam.readComponents()->camera->fieldOfView * kDegToRad;
    const float aspect = m_viewport.x / m_viewport.y;
    // Maps pixels to -1..1 with y flipped, as screen y grows downwards: in a 1280x720 viewport
    // (640, 360) gives (0, 0), and (0, 0) gives (-1, 1).
    const float ndcX = 2.0f * screenPoint.x / m_viewport.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * screenPoint.y / m_viewport.y;
    // Half the view's height at distance 1, so the field of view is vertical and the aspect widens
    // it sideways.
    const float t = std::tan(fov * 0.5f);
    const Transform tr = cam.transform();
    const Vec3 dir = normalize(tr.forward() + tr.right() * (ndcX * t * aspect) + tr.up() * (ndcY * t));
    return m_physics->raycast(*m_world, tr.position(), dir, 1e6f);
}

BannerAdSdk& Engine::bannerAds() { return *m_banner; }

VideoAdSdk& Engine::videoAds() { return *m_video; }

std::vector<std::string> unresolvedBindings(World& world) {
    std::vector<std::string> out;
    // Asks hasHandler() rather than invoke(), so no handler runs. A line reads: button "Play" is
    // bound to "Menu.open", which no behaviour on "Panel" has.
    auto check = [&](ObjectId control, std::string_view kind, const std::vector<Binding>& bindings) {
        for (const Binding& b : bindings) {
            const auto behaviours =
                b.target.valid() ? world.behaviours(b.target.id()) : std::span<const std::unique_ptr<Behaviour>>();
            const bool answered = std::any_of(behaviours.begin(), behaviours.end(), [&](const auto& behaviour) {
                return (b.className.empty() || behaviour->className() == b.className) &&
                       behaviour->hasHandler(b.handler);
            });
            if (answered) continue;
            const std::string handler = b.className.empty() ? b.handler : b.className + "." + b.handler;
            std::string line = std::string(kind).append(" \"").append(world.name(control));
            line.append("\" is bound to \"").append(handler).append("\", which no behaviour on ");
            if (b.target.valid())
                line.append("\"").append(world.name(b.target.id())).append("\"");
            else
                line.append("no object");
            out.push_back(line.append(" has"));
        }
    };
    for (const ObjectId id : world.objects()) {
        const Components* c = world.readComponents(id);
        if (c == nullptr) continue;
        if (c->button) check(id, "button", c->button->onClick);
        if (c->slider) check(id, "slider", c->slider->onValueChanged);
    }
    return out;
}

bool isOpenableUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        // At least one character must follow the prefix, so a bare scheme is refused. The prefix
        // is given in lower case, since the address is lowered for the comparison.
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative and get refused as
        // controls.
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

bool Engine::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        std::cerr << "furrow: refused to open an address that is not http or https\n";
        return false;
    }
    // Without an opener the address is just printed, and the call still reports success.
    if (!m_urlOpener) {
        std::cerr << "furrow: would open " << url << '\n';
        return true;
    }
    return m_urlOpener(std::string(url));
}

}  // namespace furrow
