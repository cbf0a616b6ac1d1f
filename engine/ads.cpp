/*
 * Simulates an ad SDK whose outcomes come from an AdScript. A load or show request is recorded,
 * its outcome is fixed at once, and the answer is queued with a due time instead of being
 * delivered inside the call. beginFrame delivers the answers that have come due, on a worker
 * thread if scripted, and then drains the main-thread queue. The service owns the shared AdCore
 * while ads refer to it weakly, so an ad that outlives the service finds no core and its requests
 * do nothing.
 */
#include "engine/ads.hpp"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/engine.hpp"
#include "engine/services.hpp"

namespace eng {

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "Banner";
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Rewarded: return "Rewarded";
        case AdKind::RewardedInterstitial: return "RewardedInterstitial";
        case AdKind::AppOpen: return "AppOpen";
    }
    // Reached just for a value outside the named kinds; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "Ad";
}

const char* appStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// ---- Dispatcher -------------------------------------------------------------------------------

void MainThreadQueue::post(std::function<void()> action) {
    // An empty function is dropped here, since calling one in drain would throw
    // std::bad_function_call.
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The batch is taken under the lock and run without it, so an action may call post itself.
        // What it posts waits for the next drain: with three queued and one of them posting
        // another, this returns 3 and one stays pending.
        batch.swap(queue_);
    }
    for (auto& action : batch) engine_.guard(nullptr, "main-thread dispatch", action);
    return batch.size();
}

// Another thread may post right after the lock is released, so the count is a snapshot.
std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// ---- The SDK's inside -----------------------------------------------------------------------------

class AdCore : public std::enable_shared_from_this<AdCore> {
public:
    // The core must be owned by a shared_ptr, as load hands weak references to itself to the ads
    // it makes.
    AdCore(Engine& e, Services& s) : engine(e), services(s), dispatcher(e) {}

    Engine& engine;
    Services& services;
    AdScript script;
    MainThreadQueue dispatcher;
    AdRequestSettings requestSettings;
    bool initialized = false;
    bool pauseOnBackground = false;
    int nextSubscription = 1;
    std::vector<std::pair<int, std::function<void(AppState)>>> appStateSubscribers;
    // Weak, so being on screen does not keep an ad alive once the game has let go of it.
    std::vector<std::weak_ptr<FullScreenAd>> onScreen;

    // An answer of the SDK, delivered at the first frame start at or after `due`. An answer
    // about an ad is dropped when that ad is gone or destroyed by then.
    struct Answer {
        double due;
        // Tells an answer that concerns no ad from one whose ad is gone; the weak pointer is empty
        // in both cases.
        bool aboutAd;
        std::weak_ptr<Ad> ad;
        // Receives null when the answer is about no ad.
        std::function<void(Ad*)> deliver;
    };
    std::vector<Answer> answers;

    void record(AdKind kind, const char* action, std::string argument = {}) {
        record(adKindName(kind), action, std::move(argument));
    }
    void record(const char* object, const char* action, std::string argument = {}) {
        services.recorder().record(object, "AdService", action, std::move(argument));
    }

    // A negative delay counts as zero: asked at 10.0 with -2, the answer is due at 10.0. Even then
    // it waits for a later beginFrame, so callers can finish setting up before a callback arrives.
    void answer(float delay, std::function<void(Ad*)> fn, Ad* about = nullptr) {
        const double due = engine.realTimePrecise() + std::max(0.0, static_cast<double>(delay));
        Answer a{due, about != nullptr, {}, std::move(fn)};
        // A pending answer does not keep its ad alive. The ad must itself be held by a shared_ptr,
        // or the weak pointer is empty and the answer is dropped.
        if (about) a.ad = about->weak_from_this();
        answers.push_back(std::move(a));
    }

    // Outcomes queued for this kind are used up first, in order; after that the script's general
    // load function decides.
    LoadOutcome nextLoad(AdKind kind) {
        auto& queued = script.queuedLoads[static_cast<std::size_t>(kind)];
        if (queued.empty()) return script.load(kind);
        LoadOutcome o = std::move(queued.front());
        queued.pop_front();
        return o;
    }

    // The callback gets one of three pairs: null with an error, null with null when there was no
    // ad to serve, or a new ad with null. The extra arguments go to the ad's constructor between
    // the unit id and the core.
    template <class T, class... Extra>
    void load(AdKind kind, const std::string& unitId, AdLoadCallback<T> done, Extra... extra) {
        record(kind, "load");
        // Chosen at request time, so script changes made during the delay do not affect this load.
        // A queued outcome is used up even if the callback is empty.
        const LoadOutcome outcome = nextLoad(kind);
        std::weak_ptr<AdCore> weak = weak_from_this();
        answer(outcome.delay, [weak, unitId, outcome, done = std::move(done), extra...](Ad*) {
            if (!done) return;
            if (outcome.result == LoadOutcome::Result::Error) {
                // The error lives in the queued answer, so the pointer is valid during the
                // callback and must not be kept.
                done(nullptr, &outcome.error);
            } else if (outcome.result == LoadOutcome::Result::NoAd) {
                done(nullptr, nullptr);
            } else {
                done(std::make_shared<T>(unitId, extra..., weak), nullptr);
            }
        });
    }

    // Runs `fn` on a worker thread when scripted so, joined before returning.
    template <class F>
    void onSdkThread(F&& fn) {
        if (!script.workerThread) {
            fn();
            return;
        }
        std::thread worker;
        try {
            // The thread gets a copy of fn, but the callers' lambdas capture by reference and so
            // still work on the caller's locals. The join below keeps those locals alive until the
            // work is done.
            worker = std::thread(fn);
        } catch (const std::system_error&) {
            fn();  // no thread to be had: answer on this one rather than not at all
            return;
        }
        worker.join();
    }

    void appStateChanged(bool foreground) {
        const AppState state = foreground ? AppState::Foreground : AppState::Background;
        // Works on a copy, so a subscriber may subscribe or unsubscribe from within its callback
        // without disturbing the loop. One removed that way is still called in this round.
        auto subscribers = appStateSubscribers;
        onSdkThread([&] {
            for (auto& subscriber : subscribers)
                engine.guard(nullptr, "app state change", [&] { subscriber.second(state); });
        });
    }

    void beginFrame() {
        if (!answers.empty()) {
            // The small allowance absorbs rounding: an answer due at 5.0 still goes out when the
            // clock reads 4.9999999995.
            const double now = engine.realTimePrecise() + 1e-9;
            std::vector<Answer> due;
            // Answers not yet due move to the front and both groups keep their order. Two answers
            // that come due in the same frame therefore arrive in the order they were asked for,
            // even if the second had the shorter delay.
            auto split = std::stable_partition(answers.begin(), answers.end(),
                                               [now](const Answer& a) { return a.due > now; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(answers.end()));
            // Removed before delivery, because callbacks may add answers to this vector. Those
            // added wait for the next frame, even with no delay.
            answers.erase(split, answers.end());
            if (!due.empty())
                onSdkThread([&] {
                    for (Answer& a : due) deliver(a);
                });
        }
        // Runs after the answers and on the calling thread, so work that an ad callback posts from
        // the worker is done in the same frame.
        dispatcher.drain();
    }

    void deliver(Answer& a) {
        std::shared_ptr<Ad> ad;
        if (a.aboutAd) {
            // The shared pointer keeps the ad alive through the callback, even if the callback
            // drops the last other reference to it.
            ad = a.ad.lock();
            if (!ad || ad->isDestroyed()) return;
        }
        engine.guard(nullptr, "ad callback", [&] { a.deliver(ad.get()); });
    }
};

namespace {
// Calls an ad's callback when it is set and the ad has not been destroyed by an earlier one.
template <class F, class... A>
bool raise(const Ad& ad, const F& fn, const A&... args) {
    // An unset callback counts as success. False means the ad is destroyed, and callers use it to
    // stop a chain of events as soon as one handler destroys the ad.
    if (ad.isDestroyed()) return false;
    if (fn) fn(args...);
    return !ad.isDestroyed();
}
}  // namespace

// ---- Ads ------------------------------------------------------------------------------------

void Ad::destroy() {
    if (auto c = core_.lock()) c->record(kind_, "destroy");
    // Marks the ad without freeing it, and does so even when the core is gone. Answers still
    // queued for it are dropped on delivery.
    destroyed_ = true;
}

void BannerAd::load(const AdRequest&) {
    auto c = core();
    if (!c) return;
    c->record(AdKind::Banner, "load");
    const LoadOutcome outcome = c->nextLoad(AdKind::Banner);
    c->answer(
        outcome.delay,
        [outcome](Ad* ad) {
            // The cast holds because this answer was queued with the banner itself as its ad.
            auto& banner = static_cast<BannerAd&>(*ad);
            if (outcome.result != LoadOutcome::Result::Filled) {
                // Covers both an error and no ad, which a full-screen load reports differently.
                raise(banner, banner.onLoadFailed, outcome.error);
                return;
            }
            // Set before onLoaded so that the handler already sees a loaded banner. The paid event
            // follows only if that handler did not destroy it.
            banner.loaded_ = true;
            if (raise(banner, banner.onLoaded) && outcome.paid) raise(banner, banner.onPaid, *outcome.paid);
        },
        this);
}

void BannerAd::show() {
    if (auto c = core()) c->record(AdKind::Banner, "show");
    // Does not depend on loading: a banner shown before its load completes is already marked
    // visible.
    if (!isDestroyed()) visible_ = true;
}

void BannerAd::hide() {
    if (auto c = core()) c->record(AdKind::Banner, "hide");
    if (!isDestroyed()) visible_ = false;
}

void FullScreenAd::requestShow(std::function<void(const Reward&)> onReward) {
    auto c = core();
    if (!c) return;
    c->record(kind(), "show");
    if (shown_) {
        c->answer(0.0f, [](Ad* ad) {
            auto& a = static_cast<FullScreenAd&>(*ad);
            raise(a, a.onFailedToShow, AdError{1, "The ad has already been shown."});
        }, this);
        return;
    }
    // Set at the request, not at the opening, so of two shows asked for in one frame the second
    // fails. A show scripted to fail uses up the ad as well.
    shown_ = true;
    const ShowOutcome outcome = c->script.show(kind());
    std::weak_ptr<AdCore> weakCore = c;
    c->answer(
        0.0f,
        [outcome, onReward = std::move(onReward), weakCore](Ad* ad) {
            auto& a = static_cast<FullScreenAd&>(*ad);
            if (outcome.fails) {
                raise(a, a.onFailedToShow, outcome.error);
                return;
            }
            // Set before onOpened, so a handler that calls closeShowing from there finds this ad
            // on the list and showing.
            a.showing_ = true;
            if (auto core = weakCore.lock())
                core->onScreen.push_back(std::static_pointer_cast<FullScreenAd>(a.shared_from_this()));
            // Events run in a fixed order: opened, impression, clicked, paid, reward, closed. Each
            // step is skipped once a handler has destroyed the ad.
            if (!raise(a, a.onOpened)) return;
            if (outcome.impression && !raise(a, a.onImpression)) return;
            if (outcome.click && !raise(a, a.onClicked)) return;
            if (outcome.paid && !raise(a, a.onPaid, *outcome.paid)) return;
            // Other kinds never call onReward, even if one was passed.
            if (a.kind() == AdKind::Rewarded || a.kind() == AdKind::RewardedInterstitial)
                if (!raise(a, onReward, outcome.reward)) return;
            // Otherwise the ad stays on screen until closeShowing is called.
            if (outcome.closesByItself) {
                a.showing_ = false;
                raise(a, a.onClosed);
            }
        },
        this);
}

// ---- AdService -------------------------------------------------------------------------------

AdService::AdService(Engine& engine, Services& services) : core_(std::make_shared<AdCore>(engine, services)) {
    AdCore* core = core_.get();
    appStateSubscription_ = services.subscribeAppState([core](bool foreground) { core->appStateChanged(foreground); });
}

// The subscription holds a raw pointer to the core, so it has to end before core_ is released,
// which happens after this body.
AdService::~AdService() { core_->services.unsubscribeAppState(appStateSubscription_); }

void AdService::setPauseAppInBackground(bool pause) {
    core_->record("MobileAds", "setiOSAppPauseOnBackground", pause ? "true" : "false");
    core_->pauseOnBackground = pause;
}

bool AdService::pausesAppInBackground() const { return core_->pauseOnBackground; }

void AdService::setRequestSettings(AdRequestSettings config) {
    // The test device ids are configuration: only their number is recorded.
    const char* child = config.tagForChildDirectedTreatment == ChildDirected::Unspecified ? "unspecified"
                        : config.tagForChildDirectedTreatment == ChildDirected::True  ? "true"
                                                                                                     : "false";
    core_->record("MobileAds", "setRequestConfiguration",
                  std::string("childDirected=") + child + " testDevices=" +
                      std::to_string(config.testDeviceIds.size()));
    core_->requestSettings = std::move(config);
}

const AdRequestSettings& AdService::requestSettings() const { return core_->requestSettings; }

void AdService::initialize(std::function<void(const AdStartStatus&)> onComplete) {
    core_->record("MobileAds", "initialize");
    // A raw pointer is enough, as the answer is stored inside the core; a shared_ptr here would
    // make the core own itself.
    AdCore* core = core_.get();
    core_->answer(core_->script.initDelay, [core, onComplete = std::move(onComplete)](Ad*) {
        // Set before the callback, so isInitialized already returns true inside it.
        core->initialized = true;
        if (onComplete) onComplete(AdStartStatus{});
    });
}

bool AdService::isInitialized() const { return core_->initialized; }

MainThreadQueue& AdService::dispatcher() { return core_->dispatcher; }

int AdService::subscribeAppState(std::function<void(AppState)> fn) {
    const int id = core_->nextSubscription++;
    core_->appStateSubscribers.emplace_back(id, std::move(fn));
    return id;
}

void AdService::unsubscribeAppState(int id) {
    // An unknown or already removed id matches nothing and changes nothing. Ids count upwards and
    // are not handed out again, so an old one cannot remove a newer subscriber.
    std::erase_if(core_->appStateSubscribers, [id](const auto& s) { return s.first == id; });
}

AdSize AdService::adaptiveBannerSize(int width) const {
    const int screenW = core_->services.screenWidth();
    // Zero, a negative width and kFullWidth mean the whole screen, and a wider request is cut to
    // it. Width 400 gives height 60, while 320 gives 48, raised to 50, and 800 gives 120, lowered
    // to 90.
    const int w = (width == AdSize::kFullWidth || width <= 0) ? screenW : std::min(width, screenW);
    // Anchored adaptive banners are about 15% of the width tall, within 50 to 90.
    const int h = std::clamp(static_cast<int>(static_cast<float>(w) * 0.15f), 50, 90);
    return AdSize{w, h, true};
}

std::shared_ptr<BannerAd> AdService::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    core_->record(AdKind::Banner, "create", position == AdPosition::Top ? "top" : "bottom");
    // The banner exists at once and without an answer; its content comes with a separate
    // BannerAd::load.
    return std::make_shared<BannerAd>(unitId, size, position, core_);
}

void AdService::loadInterstitial(const std::string& unitId, const AdRequest&, AdLoadCallback<InterstitialAd> done) {
    core_->load<InterstitialAd>(AdKind::Interstitial, unitId, std::move(done));
}

void AdService::loadRewarded(const std::string& unitId, const AdRequest&, AdLoadCallback<RewardedAd> done) {
    core_->load<RewardedAd>(AdKind::Rewarded, unitId, std::move(done));
}

void AdService::loadRewardedInterstitial(const std::string& unitId, const AdRequest&,
                                         AdLoadCallback<RewardedInterstitialAd> done) {
    core_->load<RewardedInterstitialAd>(AdKind::RewardedInterstitial, unitId, std::move(done));
}

void AdService::loadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest&,
                            AdLoadCallback<AppOpenAd> done) {
    // The orientation moves behind the callback here because load passes trailing arguments on to
    // the AppOpenAd constructor.
    core_->load<AppOpenAd>(AdKind::AppOpen, unitId, std::move(done), orientation);
}

void AdService::openAdInspector(std::function<void(const AdError* error)> done) {
    core_->record("AdInspector", "open");
    const std::optional<AdError> error = core_->script.inspectorError;
    core_->answer(0.0f, [error, done = std::move(done)](Ad*) {
        // Null means the inspector reported no error; otherwise the pointer is valid during the
        // call.
        if (done) done(error ? &*error : nullptr);
    });
}

AdScript& AdService::script() { return core_->script; }

void AdService::closeShowing() {
    // Takes the whole list and leaves it empty, so ads that are gone or already closed are dropped
    // from it along the way.
    auto onScreen = std::exchange(core_->onScreen, {});
    for (auto& weak : onScreen)
        if (auto ad = weak.lock(); ad && ad->isShowing())
            core_->answer(0.0f, [](Ad* a) {
                auto& f = static_cast<FullScreenAd&>(*a);
                // Checked again on delivery. If onOpened calls closeShowing and the ad then closes
                // by itself, this answer finds it closed and does not raise onClosed a second
                // time.
                if (!f.showing_) return;
                f.showing_ = false;
                raise(f, f.onClosed);
            }, ad.get());
}

void AdService::tapBanner(BannerAd& banner) {
    core_->answer(0.0f, [](Ad* a) {
        auto& b = static_cast<BannerAd&>(*a);
        // Visibility counts at delivery, so a banner hidden after the tap was queued ignores it.
        // Otherwise opening and closing follow each other in the same answer.
        if (!b.isVisible()) return;
        if (raise(b, b.onOpened)) raise(b, b.onClosed);
    }, &banner);
}

void AdService::raisePaid(Ad& ad, AdRevenue value) {
    // Queued like the other events, so a destroyed ad reports no revenue.
    core_->answer(0.0f, [value](Ad* a) { raise(*a, a->onPaid, value); }, &ad);
}

// Counts answers still waiting for their delay as well as those ready for the next frame.
std::size_t AdService::pendingAnswers() const { return core_->answers.size(); }

void AdService::beginFrame() { core_->beginFrame(); }

}  // namespace eng
