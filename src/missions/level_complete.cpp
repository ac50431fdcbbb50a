/*
 * Completes a tow mission when a finish object enters this trigger. It shares GamePlay's StopCo: a
 * raised flag blocks the completion, and Complete raises it so that GamePlay stops its countdown
 * and refuses other endings.
 */
#include "missions/level_complete.hpp"

#include "ads/ads_script.hpp"
#include "missions/game_play.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

void LevelComplete::start() { levelNo = app().prefs().getInt(keys::Level); }

void LevelComplete::onTriggerEnter(const Collider& other) {
    app().log("in trigger check");
    if (!other.compareTag("CubeFinish")) return;
    other.object.destroy();
    // A mission ends once: after a failure or an earlier finish, a finish object completes nothing.
    if (GamePlay::StopCo) return;
    startSequence("Complete", Complete());
}

TimedSequence LevelComplete::Complete() {
    PrefsStore& prefs = app().prefs();
    app().setMasterVolume(0.0f);
    // Raised before the first wait, so a second finish object or a failure during the pauses is
    // turned away.
    GamePlay::StopCo = true;
    if (prefs.getInt(keys::Level) == rules::MissionWithoutNext) NextBtn.setActive(false);
    // The extra 3 seconds apply when a new mission was opened: the panel then shows after 3
    // seconds, otherwise at once.
    if (mission::openNextMission(prefs, prefs.getInt(keys::Level))) {
        app().log(mission::nextMissionLine(prefs.getInt(keys::MissionCheck)));
        co_await wait(3.0);
    }
    CompletePanel.setActive(true);
    co_await wait(1.0);
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->ShowInterstitial();
        ads->ShowBottomRightLargeBanner();
    }
    // Freezing comes last, because the waits above need running time.
    app().setTimeScale(timescale::Frozen);
}

}  // namespace furrow
