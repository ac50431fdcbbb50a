/*
 * Declares a behaviour that holds a set of banner views and one interstitial, with a request, a
 * show and a hide method for each banner. These public methods take no arguments. The private
 * helpers take the view as a parameter instead, so one body can serve many positions. The
 * interstitial's events come back through five handlers, and the identifiers and views are public
 * fields that the methods share.
 */
#pragma once

#include <string>

#include "platform/ad_sdk.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// The game's ad manager: one object, kept across scene loads, through which every screen shows
// its adverts. Identifiers and the test switch are set by the scene from the ad configuration.
class AdsScript : public Behaviour {
public:
    AdsScript();
    // The view points at a string literal, so it stays valid even after the object is gone. The
    // scenario checks compare this text with the class a script names, so changing it changes
    // which scripts match.
    [[nodiscard]] std::string_view className() const override { return "AdsScript"; }

    // Static, so its value is not tied to the life of one object; resetClassWide keeps a second
    // session from meeting the manager of the first.
    static BehaviourRef<AdsScript> instance;
    bool isTest = false;
    std::string AppId;
    std::string BannerId;
    std::string InterstitialID;
    std::string AdaptiveBannerId;
    std::string MainAppId;
    std::string MainBannerId;
    std::string MainAdaptiveBannerId;
    std::string MainInterstitialID;
    std::string VideoAdsId;
    BannerView SmartBanner;
    BannerView TopLeftBanner;
    BannerView TopRightBanner;
    BannerView TopRightLargeBanner;
    BannerView TopCenterBanner;
    BannerView BottomLeftBanner;
    BannerView BottomLeftLargeBanner;
    BannerView BottomRightBanner;
    BannerView BottomRightLargeBanner;
    BannerView BottomCenterBanner;
    BannerView TopLeftLargeBanner;
    BannerView BottomAdaptiveBanner;
    BannerView topAdaptiveBanner;
    InterstitialAd Interstitial;

    // A new launch in the same process starts with no ad manager.
    static void resetClassWide();

    void LoadAllAds();
    void RequestInterstitial();

    void HandleInterstitialLoaded(InterstitialAd sender, const AdEventArgs& args);
    // Failure has an argument type of its own, so this handler cannot stand in for the other four,
    // which take AdEventArgs.
    void HandleInterstitialFailedToLoad(InterstitialAd sender, const AdFailedToLoadArgs& args);
    void HandleInterstitialOpened(InterstitialAd sender, const AdEventArgs& args);
    void HandleInterstitialClosed(InterstitialAd sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(InterstitialAd sender, const AdEventArgs& args);

    void RequestSmartBanner();
    void ShowSmartBanner();
    void HideSmartBanner();
    void RequestTopLeftBanner();
    void ShowTopLeftBanner();
    void HideTopLeftBanner();
    void RequestTopRightBanner();
    void ShowTopRighttBanner();
    void HideTopRightBanner();
    void RequestTopCenterBanner();
    void ShowTopCentertBanner();
    void HideTopCenterBanner();
    void RequestBottomLeftBanner();
    void ShowBottomLeftBanner();
    void HideBottomLeftBanner();
    void RequestBottomRightBanner();
    void ShowBottomRighttBanner();
    void HideBottomRightBanner();
    void RequestBottomCenterBanner();
    void ShowBottomCentertBanner();
    void HideBottomCenterBanner();
    void RequestTopLeftLargeBanner();
    void ShowTopLeftLargeBanner();
    void HideTopLeftLargeBanner();
    void RequestTopRightLargeBanner();
    void ShowTopRightLargeBanner();
    void HideTopRightLargeBanner();
    void RequestBottomLeftLargeBanner();
    void ShowBottomLeftLargeBanner();
    void HideBottomLeftLargeBanner();
    void RequestBottomRightLargeBanner();
    void ShowBottomRightLargeBanner();
    void HideBottomRightLargeBanner();
    void requestBottomAdaptiveBanner();
    void showBottomAdaptiveBanner();
    void hideBottomAdaptiveBanner();
    void requestTopAdaptiveBanner();
    void showTopAdaptiveBanner();
    void hideTopAdaptiveBanner();

    void RemoveAllAds();

    void ShowInterstitial();
    void showInterstitialFirstThenShowVideo();
    void showInterstitialOnly();
    void showVideoFirstThenInterstitial();
    void showVideoOnly();
    void LevelComplete();
    void LevelPause();
    void LevelFail();
    void DestroyInterstitial();

    void awake() override;
    void start() override;

private:
    void HandleShowResult(ShowResult result);

    [[nodiscard]] bool adsRemoved();
    // The view comes by non-const reference, so a request can put a new view into the caller's
    // field.
    void requestBanner(BannerView& view, AdSize size, AdPosition position);
    void requestAdaptiveBanner(BannerView& view, AdPosition position);
    // The view comes by value here and in hideBanner, so neither can make the caller's field refer
    // to another view.
    void showBanner(BannerView view);
    void hideBanner(BannerView view);
};

}  // namespace furrow
