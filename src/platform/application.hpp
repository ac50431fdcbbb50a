#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/contacts.hpp"
#include "platform/math.hpp"

namespace furrow {

class Behaviour;
class PrefsStore;
class SceneGraph;
class TimedSequence;
class BannerAdSdk;
class VideoAdSdk;

// The vehicle package's one global steering setting; not saved.
enum class SteeringInputMode : std::uint8_t { TouchButtons = 0, GyroTilt = 1, SteeringWheel = 2 };

class SequenceRunner {
public:
    virtual ~SequenceRunner() = default;
    // Runs the first step at once; an empty name starts an unnamed sequence.
    virtual void start(Behaviour& owner, std::string name, TimedSequence sequence) = 0;
    // Stops every sequence that `owner` started under `name`.
    virtual void stop(const Behaviour& owner, std::string_view name) = 0;
    [[nodiscard]] virtual int running(const Behaviour& owner, std::string_view name) const = 0;
};

// The one object through which the game reaches the engine.
class Application {
public:
    virtual ~Application() = default;

    [[nodiscard]] virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    // Scaled duration of the last frame; 0.02 inside fixed-step and contact callbacks.
    [[nodiscard]] virtual float deltaTime() const = 0;

    [[nodiscard]] virtual float masterVolume() const = 0;
    virtual void setMasterVolume(float volume) = 0;

    [[nodiscard]] virtual PrefsStore& prefs() = 0;
    virtual void log(std::string_view line) = 0;

    [[nodiscard]] virtual SceneGraph& scene() = 0;
    // Replaces the scene at the end of the frame.
    virtual void loadScene(std::string_view name) = 0;
    [[nodiscard]] virtual SequenceRunner& sequences() = 0;

    [[nodiscard]] virtual SteeringInputMode steeringInputMode() const = 0;
    virtual void setSteeringInputMode(SteeringInputMode mode) = 0;

    // Whether the mouse button (0 primary, 1 secondary) went down this frame.
    [[nodiscard]] virtual bool mouseButtonDown(int button) const = 0;
    [[nodiscard]] virtual Vec2 pointerPosition() const = 0;
    // The active camera with the highest depth; empty when none.
    [[nodiscard]] virtual SceneObject mainCamera() = 0;
    // A ray from the main camera through a screen point, of unlimited length.
    [[nodiscard]] virtual std::optional<RaycastHit> raycastFromCamera(Vec2 screenPoint) = 0;
    // Whether anything shows the frames; without a picture, what only a picture needs is skipped.
    [[nodiscard]] virtual bool drawn() const = 0;

    [[nodiscard]] virtual BannerAdSdk& bannerAds() = 0;
    [[nodiscard]] virtual VideoAdSdk& videoAds() = 0;

    // Only http and https addresses are opened; anything else is refused. Returns whether opened.
    virtual bool openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
};

}  // namespace furrow
