/*
 * Plays an ad network in memory: the game's requests change state and set due times, and advance()
 * moves the clock, answers loads that have come due and runs the queued handlers. Fill settings
 * decide each answer, and for interstitials and videos the frequency cap does too. Both kinds
 * share one full-screen slot, so showing one takes down whatever is up. Handlers wait in m_pending
 * rather than running inside the request that caused them. An interstitial has to be created,
 * loaded and answered by an advance() before it can be shown, while the video loads by itself once
 * initialized.
 */
#include "engine/ads/simulated_ad_network.hpp"

#include <algorithm>
#include <utility>

namespace furrow {

namespace {
// Sums of frame times drift below whole multiples of the latency; an answer is due within this.
constexpr double kTimeSlack = 1e-9;
constexpr int kNoFillCode = 3;
}  // namespace

// Latency and cap go through their setters so that negative values in the settings become 0.
SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings) : m_settings(std::move(settings)) {
    setLatency(m_settings.latency);
    setFrequencyCap(m_settings.frequencyCap);
}

void SimulatedAdNetwork::setFill(AdKind kind, bool on) {
    switch (kind) {
        case AdKind::Interstitial:
            m_settings.fillInterstitial = on;
            break;
        case AdKind::Video:
            m_settings.fillVideo = on;
            break;
        case AdKind::Banner:
            m_settings.fillBanner = on;
            break;
    }
}

bool SimulatedAdNetwork::fill(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return m_settings.fillInterstitial;
        case AdKind::Video:
            return m_settings.fillVideo;
        case AdKind::Banner:
            return m_settings.fillBanner;
    }
    return false;
}

// A zero or negative step leaves the clock alone but still answers due loads and fires what is
// queued. Loads are answered and the video counted down before the queue runs, so their handlers
// fire in this same call. A video ending here starts its next load after answerLoads() has run, so
// even at zero latency that load waits for the next advance.
void SimulatedAdNetwork::advance(double realSeconds) {
    if (realSeconds > 0.0) m_now += realSeconds;
    answerLoads();
    if (m_fullScreen && m_fullScreen->ad.kind == FullScreenAd::Kind::Video) {
        m_fullScreen->ad.remaining -= realSeconds > 0.0 ? realSeconds : 0.0;
        if (m_fullScreen->ad.remaining <= kTimeSlack) finishVideo(ShowResult::Finished);
    }
    // A handler may call back into the network; what it raises waits for the next advance.
    std::vector<std::function<void()>> due = std::move(m_pending);
    // A moved-from vector has no guaranteed content; clearing it gives handlers an empty queue to
    // add to while `due` is being walked.
    m_pending.clear();
    for (auto& fire : due) fire();
}

// Only queues handlers and never runs them, so nothing the game does in reply can alter the
// containers while they are being walked.
void SimulatedAdNetwork::answerLoads() {
    std::vector<BannerLoad> still;
    for (const BannerLoad& load : m_bannerLoads) {
        if (load.answerAt > m_now + kTimeSlack) {
            still.push_back(load);
            continue;
        }
        // Ids are the index plus one and destroyed banners keep their slot, so the lookup stays
        // valid. An unfilled answer leaves `filled` as it was: a banner that already has a
        // creative keeps it.
        BannerInfo& b = m_banners[load.id - 1];
        if (b.state != BannerState::Destroyed && m_settings.fillBanner) b.filled = true;
    }
    m_bannerLoads = std::move(still);

    for (auto& [id, ad] : m_interstitials) {
        if (ad.load != LoadState::Loading || ad.answerAt > m_now + kTimeSlack) continue;
        const InterstitialAd sender{id};
        if (m_settings.fillInterstitial && !capped(ad.requestedAt, ad.answerAt)) {
            ad.load = LoadState::Loaded;
            raise(ad.handlers.loaded, sender);
        } else {
            ad.load = LoadState::Failed;
            // Each closure holds its own copy of the handler and the handle, so it still fires if
            // the interstitial is destroyed first.
            for (const AdFailedHandler& h : ad.handlers.failed)
                m_pending.emplace_back([h, sender] { h(sender, AdFailedToLoadArgs{kNoFillCode, "No fill"}); });
        }
    }

    // A miss starts a new request at the current time, so tries repeat one latency apart and a
    // capped video fills only once a request falls outside the window.
    if (m_video == VideoState::Loading && m_videoAnswerAt <= m_now + kTimeSlack) {
        // The video SDK keeps trying by itself until it has a video.
        if (m_settings.fillVideo && !capped(m_videoRequestedAt, m_videoAnswerAt))
            m_video = VideoState::Ready;
        else
            startVideoLoad();
    }
}

// Tests whether the span from request to answer touches the window that opens at the last show.
// With a show at 10 and a cap of 30, a load asked for at 9.8 and due at 10.3 is capped; one asked
// for at 40 is not.
bool SimulatedAdNetwork::capped(double requestedAt, double answerAt) const {
    if (m_settings.frequencyCap <= 0.0 || !m_lastFullScreenShow) return false;
    const double from = *m_lastFullScreenShow;
    return answerAt + kTimeSlack >= from && requestedAt + kTimeSlack < from + m_settings.frequencyCap;
}

// Callers first move the advert being shown out of Loaded or Ready, or it would be dropped here
// with the others. With the cap off, the show is not remembered and held creatives stay. Dropped
// interstitials turn Failed without their failed handlers being raised.
void SimulatedAdNetwork::startCap() {
    if (m_settings.frequencyCap <= 0.0) return;
    m_lastFullScreenShow = m_now;
    // A creative already in hand would otherwise go up within the cap's window.
    for (auto& [id, ad] : m_interstitials)
        if (ad.load == LoadState::Loaded) ad.load = LoadState::Failed;
    if (m_video == VideoState::Ready) startVideoLoad();
}

// Copies the handlers as they are now; one registered later misses this event.
void SimulatedAdNetwork::raise(const std::vector<AdEventHandler>& handlers, InterstitialAd sender) {
    for (const AdEventHandler& h : handlers) m_pending.emplace_back([h, sender] { h(sender, AdEventArgs{}); });
}

int SimulatedAdNetwork::count(std::string_view event) const {
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
}

// Still finds destroyed banners. The pointer goes into m_banners, so creating another banner may
// invalidate it.
const BannerInfo* SimulatedAdNetwork::banner(BannerView view) const {
    if (view.id == 0 || view.id > m_banners.size()) return nullptr;
    return &m_banners[view.id - 1];
}

// Gives null for unknown and destroyed views, which turns requests on them into no-ops that are
// not recorded either.
BannerInfo* SimulatedAdNetwork::liveBanner(BannerView view) {
    if (view.id == 0 || view.id > m_banners.size()) return nullptr;
    BannerInfo& b = m_banners[view.id - 1];
    return b.state == BannerState::Destroyed ? nullptr : &b;
}

const BannerInfo* SimulatedAdNetwork::newestBanner(AdPosition position, AdSizeKind size) const {
    for (auto it = m_banners.rbegin(); it != m_banners.rend(); ++it)
        if (it->position == position && it->size.kind == size) return &*it;
    return nullptr;
}

std::optional<FullScreenAd> SimulatedAdNetwork::fullScreenAd() const {
    if (!m_fullScreen) return std::nullopt;
    return m_fullScreen->ad;
}

// A video goes through finishVideo() so that its callback is queued and the next load starts.
void SimulatedAdNetwork::clearFullScreen() {
    if (!m_fullScreen) return;
    if (m_fullScreen->ad.kind == FullScreenAd::Kind::Video) {
        finishVideo(ShowResult::Skipped);
        return;
    }
    Showing gone = std::move(*m_fullScreen);
    m_fullScreen.reset();
    if (gone.ad.kind == FullScreenAd::Kind::Interstitial) raise(gone.closed, gone.interstitial);
}

void SimulatedAdNetwork::closeInterstitial() {
    if (m_fullScreen && m_fullScreen->ad.kind == FullScreenAd::Kind::Interstitial) clearFullScreen();
}

// The advert stays up after a click, so each further click raises the leaving handlers again.
void SimulatedAdNetwork::clickInterstitial() {
    if (m_fullScreen && m_fullScreen->ad.kind == FullScreenAd::Kind::Interstitial)
        raise(m_fullScreen->leaving, m_fullScreen->interstitial);
}

void SimulatedAdNetwork::finishVideo(ShowResult result) {
    if (!m_fullScreen || m_fullScreen->ad.kind != FullScreenAd::Kind::Video) return;
    // Taken out before the reset, which destroys the Showing that owns it.
    std::function<void(ShowResult)> callback = std::move(m_fullScreen->result);
    m_fullScreen.reset();
    if (callback) m_pending.emplace_back([callback, result] { callback(result); });
    startVideoLoad();
}

const std::string* SimulatedAdNetwork::interstitialUnitId(InterstitialAd ad) const {
    const auto it = m_interstitials.find(ad.id);
    return it == m_interstitials.end() ? nullptr : &it->second.unitId;
}

// Under the test app id every unit counts as a test. Banners are judged once, at creation, and
// interstitials when shown, so a later initialize() does not change an existing banner's mark.
bool SimulatedAdNetwork::isTestUnit(std::string_view unitId) const {
    return m_appId == m_settings.testIds.appId || unitId == m_settings.testIds.bannerUnitId ||
           unitId == m_settings.testIds.interstitialUnitId;
}

// Banners and interstitials.

void SimulatedAdNetwork::initialize(std::string_view appId) {
    m_appId = std::string(appId);
    m_bannerInits.push_back(m_appId);
}

AdSize SimulatedAdNetwork::anchoredAdaptiveSize(int width) const { return {AdSizeKind::AnchoredAdaptive, width, 0}; }

BannerView SimulatedAdNetwork::createBanner(std::string_view unitId, AdSize size, AdPosition position) {
    const BannerView view{static_cast<std::uint32_t>(m_banners.size() + 1)};
    // A new view is on screen by default, as soon as it has a creative.
    m_banners.push_back({view, std::string(unitId), size, position, BannerState::Visible, false, isTestUnit(unitId)});
    return view;
}

void SimulatedAdNetwork::loadBanner(BannerView view, const AdRequest&) {
    if (liveBanner(view) == nullptr) return;
    record(adevent::BannerLoad);
    // A new request replaces the one under way and restarts the wait: at a latency of 0.5, loads
    // at 1.0 and 1.2 give a single answer at 1.7.
    std::erase_if(m_bannerLoads, [&](const BannerLoad& l) { return l.id == view.id; });
    m_bannerLoads.push_back({view.id, m_now + m_settings.latency});
}

void SimulatedAdNetwork::showBanner(BannerView view) {
    BannerInfo* b = liveBanner(view);
    if (b == nullptr) return;
    record(adevent::BannerShow);
    b->state = BannerState::Visible;
}

void SimulatedAdNetwork::hideBanner(BannerView view) {
    BannerInfo* b = liveBanner(view);
    if (b == nullptr) return;
    record(adevent::BannerHide);
    b->state = BannerState::Hidden;
}

void SimulatedAdNetwork::destroyBanner(BannerView view) {
    BannerInfo* b = liveBanner(view);
    if (b == nullptr) return;
    record(adevent::BannerDestroy);
    b->state = BannerState::Destroyed;
    std::erase_if(m_bannerLoads, [&](const BannerLoad& l) { return l.id == view.id; });
}

SimulatedAdNetwork::Interstitial* SimulatedAdNetwork::liveInterstitial(InterstitialAd ad) {
    const auto it = m_interstitials.find(ad.id);
    return it == m_interstitials.end() ? nullptr : &it->second;
}

InterstitialAd SimulatedAdNetwork::createInterstitial(std::string_view unitId) {
    // The counter only moves up, so a handle kept after its interstitial is destroyed does not
    // reach a newer one.
    const InterstitialAd ad{m_nextInterstitial++};
    m_interstitials[ad.id].unitId = std::string(unitId);
    return ad;
}

void SimulatedAdNetwork::onInterstitialLoaded(InterstitialAd ad, AdEventHandler handler) {
    if (Interstitial* i = liveInterstitial(ad); i && handler) i->handlers.loaded.push_back(std::move(handler));
}

void SimulatedAdNetwork::onInterstitialFailedToLoad(InterstitialAd ad, AdFailedHandler handler) {
    if (Interstitial* i = liveInterstitial(ad); i && handler) i->handlers.failed.push_back(std::move(handler));
}

void SimulatedAdNetwork::onInterstitialOpening(InterstitialAd ad, AdEventHandler handler) {
    if (Interstitial* i = liveInterstitial(ad); i && handler) i->handlers.opening.push_back(std::move(handler));
}

// The list is copied when the advert is shown, so a handler added after that is not called for it.
void SimulatedAdNetwork::onInterstitialClosed(InterstitialAd ad, AdEventHandler handler) {
    if (Interstitial* i = liveInterstitial(ad); i && handler) i->handlers.closed.push_back(std::move(handler));
}

void SimulatedAdNetwork::onInterstitialLeavingApplication(InterstitialAd ad, AdEventHandler handler) {
    if (Interstitial* i = liveInterstitial(ad); i && handler) i->handlers.leaving.push_back(std::move(handler));
}

void SimulatedAdNetwork::loadInterstitial(InterstitialAd ad, const AdRequest&) {
    Interstitial* i = liveInterstitial(ad);
    // Shown is final: another advert needs a new handle. Reloading a Loaded one is allowed, but it
    // cannot be shown again until the new answer arrives.
    if (i == nullptr || i->load == LoadState::Shown) return;
    record(adevent::InterstitialLoad);
    i->load = LoadState::Loading;
    i->requestedAt = m_now;
    i->answerAt = m_now + m_settings.latency;
}

bool SimulatedAdNetwork::isInterstitialLoaded(InterstitialAd ad) const {
    const auto it = m_interstitials.find(ad.id);
    return it != m_interstitials.end() && it->second.load == LoadState::Loaded;
}

void SimulatedAdNetwork::showInterstitial(InterstitialAd ad) {
    Interstitial* i = liveInterstitial(ad);
    if (i == nullptr || i->load != LoadState::Loaded) return;
    record(adevent::InterstitialShow);
    // Set before startCap(), which would otherwise mark this advert Failed along with the other
    // loaded ones.
    i->load = LoadState::Shown;
    // Comes before the new advert takes the slot, so the old one's closed handlers or Skipped
    // result are queued ahead of this one's opening.
    clearFullScreen();
    startCap();
    // The creative keeps its own copy of the handlers: it stays up, and says so when closed,
    // even after the game has destroyed its handle.
    Showing s;
    s.ad = {FullScreenAd::Kind::Interstitial, isTestUnit(i->unitId), 0.0};
    s.interstitial = ad;
    s.closed = i->handlers.closed;
    s.leaving = i->handlers.leaving;
    m_fullScreen = std::move(s);
    raise(i->handlers.opening, ad);
}

void SimulatedAdNetwork::destroyInterstitial(InterstitialAd ad) {
    const auto it = m_interstitials.find(ad.id);
    if (it == m_interstitials.end()) return;
    record(adevent::InterstitialDestroy);
    m_interstitials.erase(it);
}

// Video.

void SimulatedAdNetwork::initialize(std::string_view gameId, bool testMode) {
    m_videoInits.push_back({std::string(gameId), testMode});
    m_videoTestMode = testMode;
    // Later calls only update the test mode, which the next video shown picks up; a load under way
    // is not restarted.
    if (m_video == VideoState::Idle) startVideoLoad();
}

void SimulatedAdNetwork::startVideoLoad() {
    m_video = VideoState::Loading;
    m_videoRequestedAt = m_now;
    m_videoAnswerAt = m_now + m_settings.latency;
}

void SimulatedAdNetwork::show() { showVideo({}); }

void SimulatedAdNetwork::show(const ShowOptions& options) { showVideo(options.resultCallback); }

void SimulatedAdNetwork::showVideo(std::function<void(ShowResult)> result) {
    if (m_video != VideoState::Ready) {
        // Even an immediate failure goes through the queue, so the callback does not run inside
        // the caller's show().
        if (result) m_pending.emplace_back([result] { result(ShowResult::Failed); });
        return;
    }
    record(adevent::VideoShow);
    // Ready implies that no video is up, so only an interstitial can be taken down here.
    clearFullScreen();
    // Has to precede startCap(), which sends a Ready video back to loading.
    m_video = VideoState::Showing;
    startCap();
    Showing s;
    s.ad = {FullScreenAd::Kind::Video, m_videoTestMode, m_settings.videoLength};
    s.result = std::move(result);
    m_fullScreen = std::move(s);
}

}  // namespace furrow
