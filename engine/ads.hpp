#pragma once
// Stand-in for the mobile advertising SDK. Nothing is fetched or shown: every request is
// answered with the outcome the tests scripted (AdScript), after a delay in real seconds, at
// the start of a frame (Services::beginFrame). Answers may be called from a worker thread
// (AdScript::workerThread); that thread is started and joined inside beginFrame, so the
// callbacks run on another thread but never at the same time as the frame. Code that must
// touch the game on the main thread posts to dispatcher(), drained in the same beginFrame,
// after the answers.
//
// Unit ids and test device ids come from configuration; the stand-in never records or logs
// them.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class Services;
class AdCore;

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
constexpr std::size_t kAdKindCount = 5;
// "Banner", "Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen"
const char* adKindName(AdKind kind);

enum class ChildDirected { Unspecified, False, True };

struct AdRequestSettings {
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct AdStartStatus {
    bool ready = true;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
};

// A paid event's value: the currency and the amount in micros.
struct AdRevenue {
    std::string currencyCode;
    long long value = 0;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AppState { Foreground, Background };
const char* appStateName(AppState state);  // "Foreground", "Background"

enum class AdPosition { Top, Bottom };
enum class ScreenOrientation { Portrait, Landscape };

struct AdSize {
    static constexpr int kFullWidth = -1;  // as a width: the screen's full width
    int width = 320;
    int height = 50;
    bool adaptive = false;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// ---- Ads ------------------------------------------------------------------------------

// Base of every ad handle. A handle stays valid after destroy(): it then answers
// cannot-show, does nothing and gets no more callbacks.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    bool isDestroyed() const { return destroyed_; }
    void destroy();

    std::function<void(const AdRevenue&)> onPaid;

protected:
    Ad(AdKind kind, std::string unitId, std::weak_ptr<AdCore> core)
        : kind_(kind), unitId_(std::move(unitId)), core_(std::move(core)) {}

private:
    friend class AdCore;
    AdKind kind_;
    std::string unitId_;
    std::weak_ptr<AdCore> core_;
    bool destroyed_ = false;

protected:
    std::shared_ptr<AdCore> core() const { return destroyed_ ? nullptr : core_.lock(); }
};

class BannerAd : public Ad {
public:
    BannerAd(std::string unitId, AdSize size, AdPosition position, std::weak_ptr<AdCore> core)
        : Ad(AdKind::Banner, std::move(unitId), std::move(core)), size_(size), position_(position) {}

    void load(const AdRequest& request);
    void show();
    void hide();

    bool isLoaded() const { return loaded_; }
    // Shown (the default) and holding an ad.
    bool isVisible() const { return visible_ && loaded_ && !isDestroyed(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;

private:
    friend class AdCore;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = true;
};

// Interstitial, rewarded, rewarded interstitial and app-open ads: shown full screen, once.
class FullScreenAd : public Ad {
public:
    // Loaded, not destroyed, not yet shown.
    bool canShow() const { return !isDestroyed() && !shown_; }
    bool isShowing() const { return showing_ && !isDestroyed(); }

    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(const AdError&)> onFailedToShow;

protected:
    using Ad::Ad;
    void requestShow(std::function<void(const Reward&)> onReward);

private:
    friend class AdCore;
    friend class AdService;
    bool shown_ = false;
    bool showing_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(std::string unitId, std::weak_ptr<AdCore> core)
        : FullScreenAd(AdKind::Interstitial, std::move(unitId), std::move(core)) {}
    void show() { requestShow({}); }
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(std::string unitId, std::weak_ptr<AdCore> core)
        : FullScreenAd(AdKind::Rewarded, std::move(unitId), std::move(core)) {}
    void show(std::function<void(const Reward&)> onUserEarnedReward) { requestShow(std::move(onUserEarnedReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    RewardedInterstitialAd(std::string unitId, std::weak_ptr<AdCore> core)
        : FullScreenAd(AdKind::RewardedInterstitial, std::move(unitId), std::move(core)) {}
    void show(std::function<void(const Reward&)> onUserEarnedReward) { requestShow(std::move(onUserEarnedReward)); }
};

class AppOpenAd : public FullScreenAd {
public:
    AppOpenAd(std::string unitId, ScreenOrientation orientation, std::weak_ptr<AdCore> core)
        : FullScreenAd(AdKind::AppOpen, std::move(unitId), std::move(core)), orientation_(orientation) {}
    void show() { requestShow({}); }
    ScreenOrientation orientation() const { return orientation_; }

private:
    ScreenOrientation orientation_;
};

// A load callback gets the ad, or an error, or (an SDK quirk) neither.
template <class T>
using AdLoadCallback = std::function<void(std::shared_ptr<T> ad, const AdError* error)>;

// ---- Scripted outcomes ---------------------------------------------------------------------

struct LoadOutcome {
    enum class Result { Filled, Error, NoAd };
    Result result = Result::Filled;
    AdError error{3, "No fill."};
    float delay = 0.0f;             // real seconds before the answer
    std::optional<AdRevenue> paid;    // banners: a paid event right after the load
};

struct ShowOutcome {
    bool fails = false;             // failed to show, with `error`
    AdError error{1, "Ad failed to show."};
    bool impression = true;
    bool click = false;
    std::optional<AdRevenue> paid;
    Reward reward{"Reward", 10.0};  // rewarded kinds
    bool closesByItself = true;     // false: stays on screen until AdService::closeShowing()
};

struct AdScript {
    bool workerThread = false;  // answers are called from a worker thread
    float initDelay = 0.0f;
    std::optional<AdError> inspectorError;
    std::array<LoadOutcome, kAdKindCount> loads{};
    std::array<ShowOutcome, kAdKindCount> shows{};
    // One-off outcomes, used (oldest first) before the kind's standing one.
    std::array<std::deque<LoadOutcome>, kAdKindCount> queuedLoads{};

    LoadOutcome& load(AdKind k) { return loads[static_cast<std::size_t>(k)]; }
    ShowOutcome& show(AdKind k) { return shows[static_cast<std::size_t>(k)]; }
    void queueLoad(AdKind k, LoadOutcome o) { queuedLoads[static_cast<std::size_t>(k)].push_back(std::move(o)); }
};

// ---- Main-thread dispatcher -----------------------------------------------------------------

class MainThreadQueue {
public:
    explicit MainThreadQueue(Engine& engine) : engine_(engine) {}
    // From any thread.
    void post(std::function<void()> action);
    // Main thread: runs, in order, the actions posted before the call, each guarded.
    // Returns how many ran.
    std::size_t drain();
    std::size_t pending() const;

private:
    Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

// ---- The SDK -----------------------------------------------------------------------------

class AdService {
public:
    AdService(Engine& engine, Services& services);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    void setPauseAppInBackground(bool pause);
    bool pausesAppInBackground() const;
    void setRequestSettings(AdRequestSettings config);
    const AdRequestSettings& requestSettings() const;
    void initialize(std::function<void(const AdStartStatus&)> onComplete);
    bool isInitialized() const;

    MainThreadQueue& dispatcher();

    // App foreground/background notifications (from Services::setAppForeground).
    int subscribeAppState(std::function<void(AppState)> fn);
    void unsubscribeAppState(int id);

    // The anchored adaptive banner size for the current orientation; kFullWidth = the screen.
    AdSize adaptiveBannerSize(int width) const;
    std::shared_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    void loadInterstitial(const std::string& unitId, const AdRequest& request, AdLoadCallback<InterstitialAd> done);
    void loadRewarded(const std::string& unitId, const AdRequest& request, AdLoadCallback<RewardedAd> done);
    void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  AdLoadCallback<RewardedInterstitialAd> done);
    void loadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> done);
    // Reports back with an error, or null when it opened.
    void openAdInspector(std::function<void(const AdError* error)> done);

    // ---- Tests: outcomes and the user's actions
    AdScript& script();
    // The user closes every full-screen ad on screen (answered at the next frame).
    void closeShowing();
    // The user taps the banner: it opens, then closes (answered at the next frame).
    void tapBanner(BannerAd& banner);
    // A paid event for `ad` at the next frame.
    void raisePaid(Ad& ad, AdRevenue value);
    // Answers not yet delivered.
    std::size_t pendingAnswers() const;

    // Services::beginFrame: delivers the due answers, then drains the dispatcher.
    void beginFrame();

private:
    std::shared_ptr<AdCore> core_;
    int appStateSubscription_ = 0;
};

}  // namespace eng
