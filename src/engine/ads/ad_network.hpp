#pragma once

#include "platform/ad_sdk.hpp"

namespace furrow {

// An ad network as a session runs it: the two SDKs the game's ad manager calls, given real time
// once a frame (loads answer and adverts play in it, even while the game is frozen), and telling
// whether a full-screen advert covers the game, which then takes the player's presses.
//
// The simulated network is the one implementation, since no real network is reachable. A bridge
// to a real web ad SDK would be a second one in src/engine/web/: each call passed through EM_JS to
// a script of the page that drives the SDK (its frames placed over the canvas), its answers
// queued there and raised from advance(), as the simulated network raises its own. The session
// would be handed that network instead, and the page would draw no placeholder creatives; the
// game's code stays as it is.
class AdNetwork : public BannerAdSdk, public VideoAdSdk {
public:
    virtual void advance(double realSeconds) = 0;
    [[nodiscard]] virtual bool fullScreenAdUp() const = 0;
};

}  // namespace furrow
