/*
 * Declares the menu's scene objects, its press handlers and the static flags that all instances
 * share until resetClassWide clears them.
 */
#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// The in-level menu: pause, resume, restart, leave, and the cycling steering-mode button.
class PauseGame : public Behaviour {
public:
    // Its active state also serves as the sign of a pause: onPauseRequest does nothing while it is
    // shown.
    SceneObject Paused;
    // Each steering handler hides its own button and shows the next, in the order ster, tillt,
    // Both.
    SceneObject ster;
    SceneObject tillt;
    SceneObject Both;
    SceneObject LoadingAd;
    // While this is hidden onPauseRequest does not pause, unless ThirdCanvas is active.
    Button P;
    SceneObject A1;
    SceneObject A2;
    SceneObject ThirdCanvas;
    SceneObject DriveCanvas;
    static bool ThirdPersn;
    bool Pause = false;
    static bool IsSplashShow;
    static bool IsNextLevelButtonClick;

    PauseGame();
    [[nodiscard]] std::string_view className() const override { return "PauseGame"; }
    void start() override;
    void onPauseRequest() override;

    void PGame();
    void PGameThird();
    void RGame();
    void Reload();
    void Home();
    void Next();
    void Steer();
    void Tilt();
    void BothWay();
    void A1_Active();
    void A2_Active();

    static void resetClassWide();

private:
    void startRelodAd();
    void startNextAd();
    TimedSequence RelodAd();
    TimedSequence NextAd();
};

}  // namespace furrow
