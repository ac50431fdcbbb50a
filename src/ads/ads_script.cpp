/*
 * Offers the game's ads as operations that can be called by name, on top of one SDK for banners
 * and interstitials and another for videos. The first object to wake becomes the shared instance;
 * waking chooses the ad ids, starts both SDKs and requests a first banner and interstitial. A
 * banner is requested, which loads it hidden, and then shown or hidden through the handle kept in
 * its slot's field. Full-screen operations pick an interstitial or a video by what is ready. Show
 * operations check the stored ads-removed flag before anything appears; requests do not.
 */
#include "ads/ads_script.hpp"

#include "platform/prefs_store.hpp"
#include "state/class_wide.hpp"
#include "state/keys.hpp"

namespace furrow {

// Empty until the first awake(); users go through get() and test for null, as AdPlacements does.
BehaviourRef<AdsScript> AdsScript::instance;

// The strings are what invoke() is given, for instance from the operations list of AdPlacements,
// so they must match the callers' text letter for letter, ShowTopRighttBanner with its double t
// included. A method can be renamed freely as long as its string stays.
AdsScript::AdsScript() {
    bind("LoadAllAds", &AdsScript::LoadAllAds);
    bind("RequestInterstitial", &AdsScript::RequestInterstitial);

    bind("RequestSmartBanner", &AdsScript::RequestSmartBanner);
    bind("ShowSmartBanner", &AdsScript::ShowSmartBanner);
    bind("HideSmartBanner", &AdsScript::HideSmartBanner);
    bind("RequestTopLeftBanner", &AdsScript::RequestTopLeftBanner);
    bind("ShowTopLeftBanner", &AdsScript::ShowTopLeftBanner);
    bind("HideTopLeftBanner", &AdsScript::HideTopLeftBanner);
    bind("RequestTopRightBanner", &AdsScript::RequestTopRightBanner);
    bind("ShowTopRighttBanner", &AdsScript::ShowTopRighttBanner);
    bind("HideTopRightBanner", &AdsScript::HideTopRightBanner);
    bind("RequestTopCenterBanner", &AdsScript::RequestTopCenterBanner);
    bind("ShowTopCentertBanner", &AdsScript::ShowTopCentertBanner);
    bind("HideTopCenterBanner", &AdsScript::HideTopCenterBanner);
    bind("RequestBottomLeftBanner", &AdsScript::RequestBottomLeftBanner);
    bind("ShowBottomLeftBanner", &AdsScript::ShowBottomLeftBanner);
    bind("HideBottomLeftBanner", &AdsScript::HideBottomLeftBanner);
    bind("RequestBottomRightBanner", &AdsScript::RequestBottomRightBanner);
    bind("ShowBottomRighttBanner", &AdsScript::ShowBottomRighttBanner);
    bind("HideBottomRightBanner", &AdsScript::HideBottomRightBanner);
    bind("RequestBottomCenterBanner", &AdsScript::RequestBottomCenterBanner);
    bind("ShowBottomCentertBanner", &AdsScript::ShowBottomCentertBanner);
    bind("HideBottomCenterBanner", &AdsScript::HideBottomCenterBanner);
    bind("RequestTopLeftLargeBanner", &AdsScript::RequestTopLeftLargeBanner);
    bind("ShowTopLeftLargeBanner", &AdsScript::ShowTopLeftLargeBanner);
    bind("HideTopLeftLargeBanner", &AdsScript::HideTopLeftLargeBanner);
    bind("RequestTopRightLargeBanner", &AdsScript::RequestTopRightLargeBanner);
    bind("ShowTopRightLargeBanner", &AdsScript::ShowTopRightLargeBanner);
    bind("HideTopRightLargeBanner", &AdsScript::HideTopRightLargeBanner);
    bind("RequestBottomLeftLargeBanner", &AdsScript::RequestBottomLeftLargeBanner);
    bind("ShowBottomLeftLargeBanner", &AdsScript::ShowBottomLeftLargeBanner);
    bind("HideBottomLeftLargeBanner", &AdsScript::HideBottomLeftLargeBanner);
    bind("RequestBottomRightLargeBanner", &AdsScript::RequestBottomRightLargeBanner);
    bind("ShowBottomRightLargeBanner", &AdsScript::ShowBottomRightLargeBanner);
    bind("HideBottomRightLargeBanner", &AdsScript::HideBottomRightLargeBanner);
    bind("requestBottomAdaptiveBanner", &AdsScript::requestBottomAdaptiveBanner);
    bind("showBottomAdaptiveBanner", &AdsScript::showBottomAdaptiveBanner);
    bind("hideBottomAdaptiveBanner", &AdsScript::hideBottomAdaptiveBanner);
    bind("requestTopAdaptiveBanner", &AdsScript::requestTopAdaptiveBanner);
    bind("showTopAdaptiveBanner", &AdsScript::showTopAdaptiveBanner);
    bind("hideTopAdaptiveBanner", &AdsScript::hideTopAdaptiveBanner);

    bind("RemoveAllAds", &AdsScript::RemoveAllAds);

    bind("ShowInterstitial", &AdsScript::ShowInterstitial);
    bind("showInterstitialFirstThenShowVideo", &AdsScript::showInterstitialFirstThenShowVideo);
    bind("showInterstitialOnly", &AdsScript::showInterstitialOnly);
    bind("showVideoFirstThenInterstitial", &AdsScript::showVideoFirstThenInterstitial);
    bind("showVideoOnly", &AdsScript::showVideoOnly);
    bind("LevelComplete", &AdsScript::LevelComplete);
    bind("LevelPause", &AdsScript::LevelPause);
    bind("LevelFail", &AdsScript::LevelFail);
    bind("DestroyInterstitial", &AdsScript::DestroyInterstitial);
}

// A static reference lasts as long as the process, so it has to be emptied for the next awake() to
// claim the place.
void AdsScript::resetClassWide() { instance.reset(); }
// Hands the reset over during static initialisation; no code here calls it directly.
const ClassWideRegistrar adsScriptClassWide{&AdsScript::resetClassWide};

// The order matters: the ids are chosen first, because initialize() takes AppId and the requests
// read BannerId and InterstitialID.
void AdsScript::awake() {
    // An empty reference makes this object the shared one; otherwise its game object is destroyed
    // and the reference stays with the earlier one.
    if (!instance)
        instance = BehaviourRef<AdsScript>(this);
    else
        object().destroy();

    // The published test set has one banner id, which serves both fixed and adaptive banners; the
    // main set keeps a separate id for adaptive ones.
    if (isTest) {
        const AdTestIds test = app().bannerAds().publishedTestIds();
        AppId = test.appId;
        BannerId = test.bannerUnitId;
        AdaptiveBannerId = test.bannerUnitId;
        InterstitialID = test.interstitialUnitId;
    } else {
        AppId = MainAppId;
        BannerId = MainBannerId;
        InterstitialID = MainInterstitialID;
        AdaptiveBannerId = MainAdaptiveBannerId;
    }
    // Must precede the two requests, which create and load ads through this same SDK.
    app().bannerAds().initialize(AppId);
    RequestTopLeftBanner();
    RequestInterstitial();
    // Here test mode is a flag beside the one id, not a different set of ids.
    app().videoAds().initialize(VideoAdsId, isTest);
}

// Keeps the object through scene changes, and with it the banner and interstitial handles, so a
// later scene can show or hide what an earlier one requested.
void AdsScript::start() { object().dontDestroyOnLoad(); }

// Repeats the two requests made in awake(), replacing both handles with newly loading ads.
void AdsScript::LoadAllAds() {
    RequestTopLeftBanner();
    RequestInterstitial();
}

// Replaces the held interstitial: the old one is destroyed, a new one created, its events
// connected and its load started. The show operations call this after showing, so the next ad is
// already loading before it is wanted.
void AdsScript::RequestInterstitial() {
    BannerAdSdk& sdk = app().bannerAds();
    // The handle is empty before the first request, when there is nothing to destroy.
    if (Interstitial) sdk.destroyInterstitial(Interstitial);
    Interstitial = sdk.createInterstitial(InterstitialID);

    // The interstitial's events can outlive this object (a duplicate goes one frame after it
    // asked for one); they reach it only while it is still there.
    const BehaviourRef<AdsScript> self(this);
    sdk.onInterstitialLoaded(Interstitial, [self](InterstitialAd sender, const AdEventArgs& args) {
        if (AdsScript* ads = self.get()) ads->HandleInterstitialLoaded(sender, args);
    });
    sdk.onInterstitialFailedToLoad(Interstitial, [self](InterstitialAd sender, const AdFailedToLoadArgs& args) {
        if (AdsScript* ads = self.get()) ads->HandleInterstitialFailedToLoad(sender, args);
    });
    sdk.onInterstitialOpening(Interstitial, [self](InterstitialAd sender, const AdEventArgs& args) {
        if (AdsScript* ads = self.get()) ads->HandleInterstitialOpened(sender, args);
    });
    sdk.onInterstitialClosed(Interstitial, [self](InterstitialAd sender, const AdEventArgs& args) {
        if (AdsScript* ads = self.get()) ads->HandleInterstitialClosed(sender, args);
    });
    sdk.onInterstitialLeavingApplication(Interstitial, [self](InterstitialAd sender, const AdEventArgs& args) {
        if (AdsScript* ads = self.get()) ads->HandleInterstitialLeftApplication(sender, args);
    });

    // Comes after the handlers are connected, so that even a load that ends at once finds them in
    // place.
    sdk.loadInterstitial(Interstitial, AdRequest{});
}

void AdsScript::HandleInterstitialLoaded(InterstitialAd /*sender*/, const AdEventArgs& /*args*/) {}

// A failed load is not retried here; ShowInterstitial() requests again even when it had nothing to
// show.
void AdsScript::HandleInterstitialFailedToLoad(InterstitialAd /*sender*/, const AdFailedToLoadArgs& /*args*/) {}

void AdsScript::HandleInterstitialOpened(InterstitialAd /*sender*/, const AdEventArgs& /*args*/) {
    app().log("HandleInterstitialOpened event received");
}

void AdsScript::HandleInterstitialClosed(InterstitialAd /*sender*/, const AdEventArgs& /*args*/) {}

void AdsScript::HandleInterstitialLeftApplication(InterstitialAd /*sender*/, const AdEventArgs& /*args*/) {}

// Only the value 1 means removed. The store is read on each call, so a change of the flag counts
// from the next show onwards.
bool AdsScript::adsRemoved() { return app().prefs().getInt(keys::RemoveAds) == 1; }

// The view parameter refers to the caller's own field, so the new handle lands where the matching
// show and hide operations look for it.
void AdsScript::requestBanner(BannerView& view, AdSize size, AdPosition position) {
    BannerAdSdk& sdk = app().bannerAds();
    // The view held before stays as it was, out of reach.
    view = sdk.createBanner(BannerId, size, position);
    sdk.loadBanner(view, AdRequest{});
    // Hiding straight after the load request keeps the banner off the screen until a show
    // operation asks for it.
    sdk.hideBanner(view);
}

// Unlike requestBanner(), this destroys the slot's previous view first, so repeated requests leave
// one banner. The size is asked of the SDK each time, for the full width.
void AdsScript::requestAdaptiveBanner(BannerView& view, AdPosition position) {
    BannerAdSdk& sdk = app().bannerAds();
    if (view) sdk.destroyBanner(view);
    view = sdk.createBanner(AdaptiveBannerId, sdk.anchoredAdaptiveSize(kAdFullWidth), position);
    sdk.loadBanner(view, AdRequest{});
    sdk.hideBanner(view);
}

// Does nothing when ads are removed or when the slot was never requested, so a request has to come
// first. It does not hide a banner that is already visible.
void AdsScript::showBanner(BannerView view) {
    if (adsRemoved()) return;
    if (view) app().bannerAds().showBanner(view);
}

// The ads-removed flag is not consulted, so a visible banner can still be taken down once the flag
// is set.
void AdsScript::hideBanner(BannerView view) {
    if (view) app().bannerAds().hideBanner(view);
}

// Each slot from here on has the same three operations on its own handle. Slots do not know of
// each other: this one and the top centre one both use AdPosition::Top, and showing one does not
// hide the other.
void AdsScript::RequestSmartBanner() { requestBanner(SmartBanner, AdSize::smart(), AdPosition::Top); }
void AdsScript::ShowSmartBanner() { showBanner(SmartBanner); }
void AdsScript::HideSmartBanner() { hideBanner(SmartBanner); }

void AdsScript::RequestTopLeftBanner() { requestBanner(TopLeftBanner, AdSize::standard(), AdPosition::TopLeft); }
void AdsScript::ShowTopLeftBanner() { showBanner(TopLeftBanner); }
void AdsScript::HideTopLeftBanner() { hideBanner(TopLeftBanner); }

void AdsScript::RequestTopRightBanner() { requestBanner(TopRightBanner, AdSize::standard(), AdPosition::TopRight); }
void AdsScript::ShowTopRighttBanner() { showBanner(TopRightBanner); }
void AdsScript::HideTopRightBanner() { hideBanner(TopRightBanner); }

void AdsScript::RequestTopCenterBanner() { requestBanner(TopCenterBanner, AdSize::standard(), AdPosition::Top); }
void AdsScript::ShowTopCentertBanner() { showBanner(TopCenterBanner); }
void AdsScript::HideTopCenterBanner() { hideBanner(TopCenterBanner); }

void AdsScript::RequestBottomLeftBanner() {
    requestBanner(BottomLeftBanner, AdSize::standard(), AdPosition::BottomLeft);
}
void AdsScript::ShowBottomLeftBanner() { showBanner(BottomLeftBanner); }
void AdsScript::HideBottomLeftBanner() { hideBanner(BottomLeftBanner); }

void AdsScript::RequestBottomRightBanner() {
    requestBanner(BottomRightBanner, AdSize::standard(), AdPosition::BottomRight);
}
void AdsScript::ShowBottomRighttBanner() { showBanner(BottomRightBanner); }
void AdsScript::HideBottomRightBanner() { hideBanner(BottomRightBanner); }

void AdsScript::RequestBottomCenterBanner() {
    requestBanner(BottomCenterBanner, AdSize::standard(), AdPosition::Bottom);
}
void AdsScript::ShowBottomCentertBanner() { showBanner(BottomCenterBanner); }
void AdsScript::HideBottomCenterBanner() { hideBanner(BottomCenterBanner); }

// The large slots reuse the four corners with a bigger size. A scene that swaps a standard banner
// for a large one in the same corner has to hide the first itself.
void AdsScript::RequestTopLeftLargeBanner() {
    requestBanner(TopLeftLargeBanner, AdSize::mediumRectangle(), AdPosition::TopLeft);
}
void AdsScript::ShowTopLeftLargeBanner() { showBanner(TopLeftLargeBanner); }
void AdsScript::HideTopLeftLargeBanner() { hideBanner(TopLeftLargeBanner); }

void AdsScript::RequestTopRightLargeBanner() {
    requestBanner(TopRightLargeBanner, AdSize::mediumRectangle(), AdPosition::TopRight);
}
void AdsScript::ShowTopRightLargeBanner() { showBanner(TopRightLargeBanner); }
void AdsScript::HideTopRightLargeBanner() { hideBanner(TopRightLargeBanner); }

void AdsScript::RequestBottomLeftLargeBanner() {
    requestBanner(BottomLeftLargeBanner, AdSize::mediumRectangle(), AdPosition::BottomLeft);
}
void AdsScript::ShowBottomLeftLargeBanner() { showBanner(BottomLeftLargeBanner); }
void AdsScript::HideBottomLeftLargeBanner() { hideBanner(BottomLeftLargeBanner); }

void AdsScript::RequestBottomRightLargeBanner() {
    requestBanner(BottomRightLargeBanner, AdSize::mediumRectangle(), AdPosition::BottomRight);
}
void AdsScript::ShowBottomRightLargeBanner() { showBanner(BottomRightLargeBanner); }
void AdsScript::HideBottomRightLargeBanner() { hideBanner(BottomRightLargeBanner); }

// The adaptive pair goes through requestAdaptiveBanner(), so it uses AdaptiveBannerId and can be
// requested again without leaving an older view behind.
void AdsScript::requestBottomAdaptiveBanner() { requestAdaptiveBanner(BottomAdaptiveBanner, AdPosition::Bottom); }
void AdsScript::showBottomAdaptiveBanner() { showBanner(BottomAdaptiveBanner); }
void AdsScript::hideBottomAdaptiveBanner() { hideBanner(BottomAdaptiveBanner); }

void AdsScript::requestTopAdaptiveBanner() { requestAdaptiveBanner(topAdaptiveBanner, AdPosition::Top); }
void AdsScript::showTopAdaptiveBanner() { showBanner(topAdaptiveBanner); }
void AdsScript::hideTopAdaptiveBanner() { hideBanner(topAdaptiveBanner); }

// Hides without destroying, and does not write the ads-removed flag: the handles stay valid for a
// later show. Slots never requested are skipped by hideBanner().
void AdsScript::RemoveAllAds() {
    HideSmartBanner();
    HideTopLeftBanner();
    HideTopRightBanner();
    HideTopCenterBanner();
    HideBottomLeftBanner();
    HideBottomRightBanner();
    HideBottomCenterBanner();
    HideTopLeftLargeBanner();
    HideTopRightLargeBanner();
    HideBottomLeftLargeBanner();
    HideBottomRightLargeBanner();
}

void AdsScript::ShowInterstitial() {
    if (adsRemoved()) return;
    BannerAdSdk& sdk = app().bannerAds();
    if (sdk.isInterstitialLoaded(Interstitial)) sdk.showInterstitial(Interstitial);
    // Runs whether or not an ad was shown, so a call that finds nothing loaded still starts a load
    // for next time.
    RequestInterstitial();
}

// Tries a loaded interstitial, then a ready video. With neither, it returns before the request, so
// an interstitial still loading is not destroyed and started over.
void AdsScript::showInterstitialFirstThenShowVideo() {
    ShowOptions options;
    // The video may end after this object is gone, hence the reference tested on arrival. The
    // options matter only if the video branch is taken.
    options.resultCallback = [self = BehaviourRef<AdsScript>(this)](ShowResult result) {
        if (AdsScript* ads = self.get()) ads->HandleShowResult(result);
    };
    if (adsRemoved()) return;
    BannerAdSdk& sdk = app().bannerAds();
    if (sdk.isInterstitialLoaded(Interstitial))
        sdk.showInterstitial(Interstitial);
    else if (app().videoAds().isReady())
        app().videoAds().show(options);
    else
        return;
    RequestInterstitial();
}

// Falls back to a video despite its name; it differs from showInterstitialFirstThenShowVideo()
// only in passing no result callback.
void AdsScript::showInterstitialOnly() {
    if (adsRemoved()) return;
    BannerAdSdk& sdk = app().bannerAds();
    if (sdk.isInterstitialLoaded(Interstitial))
        sdk.showInterstitial(Interstitial);
    else if (app().videoAds().isReady())
        app().videoAds().show();
    else
        return;
    RequestInterstitial();
}

// A ready video leaves the interstitial untouched for another time; otherwise ShowInterstitial()
// shows what is loaded and requests the next.
void AdsScript::showVideoFirstThenInterstitial() {
    if (adsRemoved()) return;
    if (app().videoAds().isReady()) {
        app().videoAds().show();
        return;
    }
    ShowInterstitial();
}

// Has no fallback: without a ready video nothing appears and nothing is requested.
void AdsScript::showVideoOnly() {
    if (adsRemoved()) return;
    if (app().videoAds().isReady()) app().videoAds().show();
}

// Completing and failing a level take the same path, with an interstitial as fallback; pausing
// shows a video or nothing.
void AdsScript::LevelComplete() { showVideoFirstThenInterstitial(); }

void AdsScript::LevelPause() { showVideoOnly(); }

void AdsScript::LevelFail() { showVideoFirstThenInterstitial(); }

// Reached only from the video started by showInterstitialFirstThenShowVideo(). It just logs, and
// results other than these two pass silently.
void AdsScript::HandleShowResult(ShowResult result) {
    if (result == ShowResult::Failed || result == ShowResult::Finished) app().log("Loading Screen Switched Off");
}

void AdsScript::DestroyInterstitial() {
    if (app().prefs().getInt(keys::RemoveAD) != 0) return;
    app().bannerAds().destroyInterstitial(Interstitial);
}

}  // namespace furrow
