#include "menu/loading.hpp"

#include "ads/ads_script.hpp"
#include "state/keys.hpp"

namespace furrow {

void Loading::start() {
    // Before the wait, so that a boot scene loaded from a frozen game still waits real seconds.
    app().setTimeScale(timescale::Normal);
    startSequence(Loadding1());
}

TimedSequence Loading::Loadding1() {
    // Without an ad manager the loader still goes on to the menu.
    if (AdsScript* ads = AdsScript::instance.get()) ads->ShowTopLeftBanner();
    co_await wait(2.0);
    app().loadScene(scenes::MainMenu);
}

}  // namespace furrow
