/*
 * Requests, shows and disposes of banner, interstitial, rewarded, rewarded interstitial and
 * app-open ads through eng::AdService. OnStart configures and initialises the service, whose
 * completion triggers the first banner and interstitial requests. Service callbacks pass through
 * MainThreadHop, so controller state changes on the main thread. A loaded full-screen ad goes from
 * loadCallback to handleLoad, which stores it in its member and subscribes to its events.
 * onScreen_ tracks ads being shown: showing() must come before show(), so that retire() can put
 * off destroying an ad until leftScreen() hears that it has gone.
 */
#include "frontend/ad_broker_controller.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <thread>
#include <type_traits>

#include "engine/prefs.hpp"
#include "frontend/config_keys.hpp"
#include "frontend/persistent.hpp"

namespace game {

// The messages of one kind of full-screen ad, which let handleLoad and subscribe serve all of
// them. loadError and failedToShow are prefixes to which the error message is added, and paid is
// completed by paidStatus.
struct AdBrokerController::KindTexts {
    const char* loadError;
    // For a load that reports neither an error nor an ad.
    const char* noAd;
    const char* loaded;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* click;
    const char* failedToShow;
    const char* paid;
};

namespace {

using Controller = AdBrokerController;
using Texts = AdBrokerController::KindTexts;

// These tables are filled by position, so their order must follow the fields of KindTexts. They
// need static storage because pending callbacks keep pointers to them.
constexpr Texts kInterstitialTexts{
    "Interstitial ad failed to load with error: ", "Interstitial ad failed to load.", "Interstitial ad loaded.",
    "Interstitial ad opening.", "Interstitial ad closed.", "Interstitial ad recorded an impression.",
    "Interstitial ad recorded a click.", "Interstitial ad failed to show with error: ",
    "Interstitial ad received a paid event."};
constexpr Texts kRewardedTexts{
    "Rewarded ad failed to load with error: ", "Rewarded ad failed to load.", "Rewarded ad loaded.",
    "Rewarded ad opening.", "Rewarded ad closed.", "Rewarded ad recorded an impression.",
    "Rewarded ad recorded a click.", "Rewarded ad failed to show with error: ", "Rewarded ad received a paid event."};
constexpr Texts kRewardedInterstitialTexts{
    "Rewarded intersitial ad failed to load with error: ", "Rewarded intersitial ad failed to load.",
    "Rewarded interstitial ad loaded.", "Rewarded intersitial ad opening.", "Rewarded intersitial ad closed.",
    "Rewarded intersitial ad recorded an impression.", "Rewarded intersitial ad recorded a click.",
    "Rewarded intersitial ad failed to show with error: ", "Rewarded intersitial ad received a paid event."};
constexpr Texts kAppOpenTexts{
    "App open ad failed to load with error: ", "App open ad failed to load.",
    "App Open ad loaded. Please background the app and return.", "App open ad opened.", "App open ad closed.",
    "App open ad recorded an impression.", "App open ad recorded a click.",
    "App open ad failed to show with error: ", "App open ad received a paid event."};

// The paid event's status; the format has no closing parenthesis.
std::string paidStatus(const char* paidMessage, const eng::AdRevenue& value) {
    return std::string(paidMessage) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// The reward amount: the shortest text that reads back as the same number ("10", "2.5",
// "1234567.5"), never cut to a few significant digits.
std::string amountText(double amount) {
    // The shortest form of a double fits easily in 64 characters, so the conversion cannot run out
    // of room. to_chars writes no terminating zero, hence the string is built from the two
    // pointers.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount);
    return std::string(buffer.data(), result.ptr);
}

// Takes an SDK callback to the controller on the main thread: at once when it already runs
// there, otherwise through the SDK's dispatcher. Only thread-safe things are touched before
// the hand-over (a handle copy, the dispatcher's queue); the controller's liveness is read on
// the main thread.
class MainThreadHop {
public:
    // Must be constructed on the main thread, since the constructing thread is the one remembered
    // as main. The dispatcher is a plain pointer and has to outlive every copy of the hop.
    explicit MainThreadHop(Controller& c)
        : self_(&c), dispatcher_(&c.engine().services().ads().dispatcher()), main_(std::this_thread::get_id()) {}

    // `fn` may run after the callback has returned, so callers must capture what they need by
    // value, never by reference to the callback's arguments. If the controller is gone by then,
    // the call is dropped.
    void run(std::function<void(Controller&)> fn) const {
        if (std::this_thread::get_id() == main_) {
            if (Controller* c = self_.get()) c->engine().guard(c, "ad callback", [&] { fn(*c); });
            return;
        }
        // Captures copies of the members instead of `this`, because the hop itself may be
        // destroyed before the queue is worked off.
        dispatcher_->post([self = self_, fn = std::move(fn)] {
            if (Controller* c = self.get()) fn(*c);
        });
    }

private:
    eng::Ref<Controller> self_;
    eng::MainThreadQueue* dispatcher_;
    std::thread::id main_;
};

}  // namespace

// ---- Life -------------------------------------------------------------------------------

void AdBrokerController::OnCreated() { keepFirstInstance(*this, Instance); }

// The request settings go in before initialize, so they are in place before the first request,
// which waits for the initialisation callback.
void AdBrokerController::OnStart() {
    eng::AdService& sdk = ads();
    sdk.setPauseAppInBackground(true);
    eng::AdRequestSettings requestSettings;
    requestSettings.tagForChildDirectedTreatment = eng::ChildDirected::Unspecified;
    requestSettings.testDeviceIds = engine().services().config().getStrings(config::kTestDeviceIds);
    sdk.setRequestSettings(std::move(requestSettings));

    MainThreadHop hop(*this);
    // The status is copied into the inner function because the reference need not outlast the
    // callback.
    sdk.initialize([hop](const eng::AdStartStatus& status) {
        hop.run([status](Controller& c) { c.HandleInitCompleteAction(status); });
    });
    appStateSubscription_ = sdk.subscribeAppState([hop](eng::AppState state) {
        hop.run([state](Controller& c) { c.OnAppStateChanged(state); });
    });
}

void AdBrokerController::OnDestroyed() {
    // Zero stands for no subscription, which covers a controller destroyed before OnStart ran.
    // Clearing the field afterwards prevents a second unsubscribe.
    if (appStateSubscription_ != 0) ads().unsubscribeAppState(appStateSubscription_);
    appStateSubscription_ = 0;
}

eng::AdService& AdBrokerController::ads() const { return engine().services().ads(); }

std::string AdBrokerController::unitId(const char* key) const {
    return engine().services().config().getString(key);
}

void AdBrokerController::HandleInitCompleteAction(const eng::AdStartStatus&) {
    eng::log("Initialization complete.");
    // Queued rather than called directly, so the requests run from the dispatcher and not inside
    // the initialisation callback. The controller may be destroyed in between, hence the handle
    // and its check. Rewarded and app-open ads are not loaded here; they wait for their own
    // request methods.
    ads().dispatcher().post([self = eng::Ref<Controller>(this)] {
        if (!self) return;
        self->RequestBannerAd();
        self->RequestAndLoadInterstitialAd();
    });
}

eng::AdRequest AdBrokerController::CreateAdRequest() const {
    eng::AdRequest request;
    // An empty setting leaves the request without keywords instead of sending an empty one.
    if (std::string keyword = engine().services().config().getString(config::kAdKeyword); !keyword.empty())
        request.keywords.push_back(std::move(keyword));
    return request;
}

void AdBrokerController::PrintStatus(const std::string& message) {
    eng::log(message);
    ads().dispatcher().post([] {});
}

// ---- Banner -------------------------------------------------------------------------------

void AdBrokerController::RequestBannerAd() {
    PrintStatus("Requesting Banner ad.");
    // The old banner goes before its replacement is created, so two never share the top of the
    // screen.
    if (bannerView) bannerView->destroy();
    eng::AdService& sdk = ads();
    const eng::AdSize size = sdk.adaptiveBannerSize(eng::AdSize::kFullWidth);
    bannerView = sdk.createBanner(unitId(config::kBannerUnitId), size, eng::AdPosition::Top);

    MainThreadHop hop(*this);
    // All handlers are attached before load() at the end, so that no result can arrive without a
    // listener. Each holds a hop instead of `this`, as the banner may report after the controller
    // is gone.
    bannerView->onLoaded = [hop] {
        hop.run([](Controller& c) {
            c.PrintStatus("Banner ad loaded.");
            c.OnAdLoadedEvent.fire();
        });
    };
    bannerView->onLoadFailed = [hop](const eng::AdError& error) {
        // Only the text is copied out; the error object belongs to the callback.
        hop.run([message = error.message](Controller& c) {
            c.PrintStatus("Banner ad failed to load with error: " + message);
            c.OnAdFailedToLoadEvent.fire();
        });
    };
    bannerView->onOpened = [hop] {
        hop.run([](Controller& c) {
            c.PrintStatus("Banner ad opening.");
            c.OnAdOpeningEvent.fire();
        });
    };
    bannerView->onClosed = [hop] {
        hop.run([](Controller& c) {
            c.PrintStatus("Banner ad closed.");
            c.OnAdClosedEvent.fire();
        });
    };
    bannerView->onPaid = [hop](const eng::AdRevenue& value) {
        hop.run([value](Controller& c) { c.PrintStatus(paidStatus("Banner ad received a paid event.", value)); });
    };
    bannerView->load(CreateAdRequest());
}

void AdBrokerController::ShowBannerAd() {
    if (!bannerView) {
        eng::log("ShowBannerAd: there is no banner yet");
        return;
    }
    bannerView->show();
}

// Hiding keeps the banner, so ShowBannerAd can bring it back without a new request.
void AdBrokerController::RemoveBannerAd() {
    if (bannerView) bannerView->hide();
}

// The handle stays set, so a non-null bannerView means that a banner was created, not that it
// still exists. RequestBannerAd replaces it.
void AdBrokerController::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

// ---- Full-screen ads: loading, events and their time on screen ------------------------------

template <class T>
void AdBrokerController::handleLoad(const KindTexts& texts, std::shared_ptr<T> ad,
                                    const std::optional<eng::AdError>& error, std::shared_ptr<T>& slot) {
    // An error takes precedence over an ad. On either failure the slot is left alone, so an ad
    // loaded earlier keeps its handle.
    if (error) {
        PrintStatus(texts.loadError + error->message);
        return;
    }
    if (!ad) {
        PrintStatus(texts.noAd);
        return;
    }
    PrintStatus(texts.loaded);
    slot = ad;
    // Only app-open ads expire here, and the time counts from the finished load, not from the
    // request.
    if constexpr (std::is_same_v<T, eng::AppOpenAd>) appOpenExpireTime = engine().services().localNow() + APPOPEN_TIMEOUT;
    subscribe(*ad, texts);
}

// Builds the callback for one load. The slot is a pointer to member, so it is applied to the
// controller found alive on the main thread; a plain reference could dangle if the controller were
// destroyed while the ad was loading.
template <class T>
eng::AdLoadCallback<T> AdBrokerController::loadCallback(const KindTexts& texts,
                                                        std::shared_ptr<T> AdBrokerController::*slot) {
    MainThreadHop hop(*this);
    const KindTexts* t = &texts;
    return [hop, t, slot](std::shared_ptr<T> ad, const eng::AdError* error) {
        // The error pointer is copied into an optional because the function may run later, when
        // the pointed-to error may no longer exist.
        std::optional<eng::AdError> failure;
        if (error) failure = *error;
        // The shared pointer travels with the queued function and keeps the ad alive until
        // handleLoad stores it or the function is dropped.
        hop.run([t, slot, ad = std::move(ad), failure](Controller& c) { c.handleLoad(*t, ad, failure, c.*slot); });
    };
}

// Attaches the handlers that report an ad's life and end its entry in onScreen_. They hold the
// ad's raw address, because a shared pointer inside the ad's own handlers would form a cycle and
// the ad would never be freed.
void AdBrokerController::subscribe(eng::FullScreenAd& ad, const KindTexts& texts) {
    MainThreadHop hop(*this);
    const KindTexts* t = &texts;
    const eng::FullScreenAd* id = &ad;  // identity only: never read through
    ad.onOpened = [hop, t] {
        hop.run([t](Controller& c) {
            c.PrintStatus(t->opened);
            c.OnAdOpeningEvent.fire();
        });
    };
    ad.onClosed = [hop, t, id] {
        hop.run([t, id](Controller& c) {
            c.PrintStatus(t->closed);
            c.OnAdClosedEvent.fire();
            // Comes last, since it may destroy the ad; handlers of OnAdClosedEvent run while the
            // ad is still tracked.
            c.leftScreen(id);
        });
    };
    ad.onImpression = [hop, t] { hop.run([t](Controller& c) { c.PrintStatus(t->impression); }); };
    ad.onClicked = [hop, t] { hop.run([t](Controller& c) { c.PrintStatus(t->click); }); };
    ad.onFailedToShow = [hop, t, id](const eng::AdError& error) {
        hop.run([t, id, message = error.message](Controller& c) {
            c.PrintStatus(t->failedToShow + message);
            // A show that failed brings no close event to wait for, so the entry has to be removed
            // here or the ad would stay in onScreen_.
            c.leftScreen(id);
        });
    };
    ad.onPaid = [hop, t](const eng::AdRevenue& value) {
        hop.run([t, value](Controller& c) { c.PrintStatus(paidStatus(t->paid, value)); });
    };
}

// Records an ad as on screen. Call it before show(): canShow() describes the state before the
// show, and a close or failure reported early must find the entry.
void AdBrokerController::showing(const std::shared_ptr<eng::FullScreenAd>& ad) {
    if (!ad->canShow()) return;  // the SDK answers such a show with nothing to wait for
    auto it = std::find_if(onScreen_.begin(), onScreen_.end(), [&](const OnScreen& s) { return s.ad == ad; });
    // One entry per ad, so a repeated show neither adds a second one nor clears a retired mark.
    if (it == onScreen_.end()) onScreen_.push_back({ad, false});
}

// Disposes of an ad as soon as that is possible. One that is not being shown is destroyed at once;
// one on screen is only marked, and leftScreen destroys it when it closes. The caller's own handle
// is not touched.
void AdBrokerController::retire(const std::shared_ptr<eng::FullScreenAd>& ad) {
    auto it = std::find_if(onScreen_.begin(), onScreen_.end(), [&](const OnScreen& s) { return s.ad == ad; });
    if (it != onScreen_.end())
        it->retired = true;
    else
        ad->destroy();
}

// Ends the time on screen of the ad with this address. An address without an entry is ignored, so
// a repeated report does no harm. An ad that was not retired is only forgotten here and stays with
// its owner.
void AdBrokerController::leftScreen(const eng::FullScreenAd* ad) {
    auto it = std::find_if(onScreen_.begin(), onScreen_.end(), [&](const OnScreen& s) { return s.ad.get() == ad; });
    // A failed repeat show of an ad that is still up does not take it down.
    if (it == onScreen_.end() || it->ad->isShowing()) return;
    // The entry's shared pointer may be the last one, so the ad is destroyed before the entry is
    // erased.
    if (it->retired) it->ad->destroy();
    onScreen_.erase(it);
}

// ---- Interstitial -------------------------------------------------------------------------

void AdBrokerController::RequestAndLoadInterstitialAd() {
    PrintStatus("Requesting Interstitial ad.");
    // The handle stays until a new ad has loaded, so that a show meanwhile answers not ready.
    if (interstitialAd) retire(interstitialAd);
    // The new ad replaces the old handle only when handleLoad succeeds. If the old ad is still on
    // screen, its entry in onScreen_ keeps it alive after that.
    ads().loadInterstitial(unitId(config::kInterstitialUnitId), CreateAdRequest(),
                           loadCallback(kInterstitialTexts, &Controller::interstitialAd));
}

void AdBrokerController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->canShow()) {
        showing(interstitialAd);
        interstitialAd->show();
        PrintStatus("Interstitial ad is shown");
    } else {
        PrintStatus("Interstitial ad is not ready yet.");
    }
    // Scheduled on both paths, so a show that found nothing ready also leads to a new request
    // after kInterstitialReloadSeconds. The name is the one registered in describe(), so a rename
    // has to change both.
    callLater("RequestAndLoadInterstitialAd", kInterstitialReloadSeconds);
}

void AdBrokerController::DestroyInterstitialAd() {
    if (interstitialAd) retire(interstitialAd);
}

// ---- Rewarded kinds -----------------------------------------------------------------------

void AdBrokerController::RequestAndLoadRewardedAd() {
    // Unlike the interstitial request, this retires nothing: the present ad stays usable until a
    // loaded one takes its slot.
    PrintStatus("Requesting Rewarded ad.");
    ads().loadRewarded(unitId(config::kRewardedUnitId), CreateAdRequest(),
                       loadCallback(kRewardedTexts, &Controller::rewardedAd));
}

// Shared by both rewarded kinds. Only a null ad counts as not ready; an ad that cannot show is
// still passed to show(), but showing() leaves it untracked. `granted` is captured as a pointer,
// so it has to be a string literal or live as long.
template <class T>
void AdBrokerController::showRewarded(const std::shared_ptr<T>& ad, const char* notReady, const char* granted) {
    if (!ad) {
        PrintStatus(notReady);
        return;
    }
    showing(ad);
    MainThreadHop hop(*this);
    ad->show([hop, granted](const eng::Reward& reward) {
        // The amount is copied out of the reward first. An amount of 2.5 makes the rewarded ad's
        // message end in "granted a reward: 2.5".
        hop.run([granted, amount = reward.amount](Controller& c) { c.PrintStatus(granted + amountText(amount)); });
    });
}

void AdBrokerController::ShowRewardedAd() {
    showRewarded(rewardedAd, "Rewarded ad is not ready yet.", "Rewarded ad granted a reward: ");
}

void AdBrokerController::RequestAndLoadRewardedInterstitialAd() {
    PrintStatus("Requesting Rewarded Interstitial ad.");
    ads().loadRewardedInterstitial(unitId(config::kRewardedInterstitialUnitId), CreateAdRequest(),
                                   loadCallback(kRewardedInterstitialTexts, &Controller::rewardedInterstitialAd));
}

void AdBrokerController::ShowRewardedInterstitialAd() {
    showRewarded(rewardedInterstitialAd, "Rewarded Interstitial ad is not ready yet.",
                 "Rewarded interstitial granded a reward: ");
}

// ---- App-open -----------------------------------------------------------------------------

bool AdBrokerController::IsAppOpenAdAvailable() const {
    // The expiry itself is excluded: with an expiry of 16:00:00 the ad is available at 15:59:59
    // and no longer at 16:00:00. The null test comes first because the others depend on it.
    return appOpenAd && appOpenAd->canShow() && engine().services().localNow() < appOpenExpireTime;
}

void AdBrokerController::OnAppStateChanged(eng::AppState state) {
    eng::log(std::string("App State is ") + eng::appStateName(state));
    // The show is queued, so it runs from the dispatcher and not inside the state callback. Other
    // states are only logged.
    ads().dispatcher().post([self = eng::Ref<Controller>(this), state] {
        if (self && state == eng::AppState::Foreground) self->ShowAppOpenAd();
    });
}

void AdBrokerController::RequestAndLoadAppOpenAd() {
    PrintStatus("Requesting App Open ad.");
    // The handle is cleared before the load starts, so IsAppOpenAdAvailable() is false until a new
    // ad has arrived.
    if (appOpenAd) DestroyAppOpenAd();
    ads().loadAppOpen(unitId(config::kAppOpenUnitId), eng::ScreenOrientation::Portrait, CreateAdRequest(),
                      loadCallback(kAppOpenTexts, &Controller::appOpenAd));
}

void AdBrokerController::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    // The ad just shown is still on screen: it goes once it has closed.
    retire(appOpenAd);
    // Safe for an ad on screen only because its onScreen_ entry shares ownership; the close
    // handler later finds it there by address.
    appOpenAd.reset();
}

// Shows the ad and at once requests the next. showing() adds the entry, then the request retires
// the ad, which marks it and clears appOpenAd, and the close handler destroys it. Without the
// entry, retire() would destroy the ad just after it was shown.
void AdBrokerController::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) return;
    showing(appOpenAd);
    appOpenAd->show();
    RequestAndLoadAppOpenAd();
}

// ---- Inspector, consent, stored flag ----------------------------------------------------------

void AdBrokerController::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    MainThreadHop hop(*this);
    ads().openAdInspector([hop](const eng::AdError* error) {
        // A null error means success. The message is copied so that it survives until the function
        // runs on the main thread.
        std::optional<std::string> failure;
        if (error) failure = error->message;
        hop.run([failure](Controller& c) {
            if (failure)
                c.PrintStatus("Ad inspector failed to open with error: " + *failure);
            else
                c.PrintStatus("Ad inspector opened successfully.");
        });
    });
}

void AdBrokerController::LoadConsentScene() { eng::loadScene(kConsentScene); }

void AdBrokerController::setAdOpenBoolOn() { eng::prefs().SetInt("appOpenAd", 0); }

// Publishes the events and methods under fixed names. ShowInterstitialAd's delayed call relies on
// one of these strings, so they must stay in step with their users.
void AdBrokerController::describe(eng::Describe<AdBrokerController>& d) {
    d.field("OnAdLoadedEvent", &Controller::OnAdLoadedEvent)
        .field("OnAdFailedToLoadEvent", &Controller::OnAdFailedToLoadEvent)
        .field("OnAdOpeningEvent", &Controller::OnAdOpeningEvent)
        .field("OnAdClosedEvent", &Controller::OnAdClosedEvent)
        .field("OnAdFailedToShowEvent", &Controller::OnAdFailedToShowEvent)
        .field("OnUserEarnedRewardEvent", &Controller::OnUserEarnedRewardEvent)
        .method("RequestBannerAd", &Controller::RequestBannerAd)
        .method("ShowBannerAd", &Controller::ShowBannerAd)
        .method("RemoveBannerAd", &Controller::RemoveBannerAd)
        .method("DestroyBannerAd", &Controller::DestroyBannerAd)
        .method("RequestAndLoadInterstitialAd", &Controller::RequestAndLoadInterstitialAd)
        .method("ShowInterstitialAd", &Controller::ShowInterstitialAd)
        .method("DestroyInterstitialAd", &Controller::DestroyInterstitialAd)
        .method("RequestAndLoadRewardedAd", &Controller::RequestAndLoadRewardedAd)
        .method("ShowRewardedAd", &Controller::ShowRewardedAd)
        .method("RequestAndLoadRewardedInterstitialAd", &Controller::RequestAndLoadRewardedInterstitialAd)
        .method("ShowRewardedInterstitialAd", &Controller::ShowRewardedInterstitialAd)
        .method("RequestAndLoadAppOpenAd", &Controller::RequestAndLoadAppOpenAd)
        .method("DestroyAppOpenAd", &Controller::DestroyAppOpenAd)
        .method("ShowAppOpenAd", &Controller::ShowAppOpenAd)
        .method("OpenAdInspector", &Controller::OpenAdInspector)
        .method("LoadConsentScene", &Controller::LoadConsentScene)
        .method("setAdOpenBoolOn", &Controller::setAdOpenBoolOn)
        .method("PrintStatus", &Controller::PrintStatus);
}

void registerAdScripts() { eng::registerComponent<AdBrokerController>(); }

}  // namespace game
