// The ad controller against the SDK stand-in: start-up, the banner and interstitial cycle,
// the app-open ad's four hours, the status messages, callbacks from the SDK's own thread,
// ads that are destroyed or still on screen, and the one persistent controller.
#include "frontend/ad_broker_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/prefs.hpp"
#include "frontend/config_keys.hpp"
#include "support/harness.hpp"

namespace {

using eng::AdKind;
using eng::LoadOutcome;
using game::AdBrokerController;

// Notes the thread of every call it gets through a step event.
class ThreadProbe : public eng::SceneScript {
    ENGINE_COMPONENT(ThreadProbe)
public:
    // One entry per call, so the size counts events and the ids tell which thread delivered them.
    std::vector<std::thread::id> calls;
    void Hit() { calls.push_back(std::this_thread::get_id()); }
    // Makes Hit available to addBinding under this name.
    static void describe(eng::Describe<ThreadProbe>& d) { d.method("Hit", &ThreadProbe::Hit); }
};

// A harness with one running controller. Tests reach the controller through ads, the scripted SDK
// through sdk() and the log of service calls through records().
struct AdScene {
    test::Harness h;
    AdBrokerController* ads = nullptr;

    // `script` shapes the SDK's answers before the controller starts.
    explicit AdScene(const std::function<void(eng::AdScript&)>& script = {}) {
        // The configuration is filled before the controller exists, so the values are there when
        // it starts. The script runs after these defaults and may replace them.
        eng::Config& config = h.engine().services().config();
        config.set(game::config::kTestDeviceIds, std::vector<std::string>{"SIMULATOR", "device-1"});
        config.set(game::config::kAdKeyword, "kitchen");
        if (script) script(sdk().script());
        ads = &h.script<AdBrokerController>("AdBroker");
        // One frame lets the controller start before the test goes on.
        h.frames(1);
    }
    eng::AdService& sdk() { return h.engine().services().ads(); }
    // How often the services recorded this action on this object, for example "load" on
    // "Interstitial".
    int records(const char* object, const char* action) { return h.engine().services().count(object, action); }
};

// Sets the result alone; the other fields keep their defaults.
LoadOutcome outcome(LoadOutcome::Result result) {
    LoadOutcome o;
    o.result = result;
    return o;
}

// With no initialisation answer, no ad is requested unless a test asks.
void noInit(eng::AdScript& s) { s.initDelay = 1000.0f; }

TEST(AdBrokerController, StartUpInitialisesThenRequestsTheBannerAndAnInterstitialOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::pair<std::string, bool>> requests;  // what the SDK was asked, and whether on the main thread
    // With answers arriving on the SDK's own thread, a request made straight from the
    // initialisation callback would be noted as off the main thread.
    AdScene s([](eng::AdScript& script) { script.workerThread = true; });
    s.h.engine().services().setSink([&](const eng::MediaEvent& e) {
        requests.emplace_back(e.object + " " + e.action, std::this_thread::get_id() == main);
    });
    // These settings are already in place after the start frame, ahead of the frames in which the
    // answers are awaited.
    const eng::AdRequestSettings& rc = s.sdk().requestSettings();
    EXPECT_EQ(rc.tagForChildDirectedTreatment, eng::ChildDirected::Unspecified);
    EXPECT_EQ(rc.testDeviceIds, (std::vector<std::string>{"SIMULATOR", "device-1"}));
    EXPECT_TRUE(s.sdk().pausesAppInBackground());

    // Leaves room for the whole chain: the initialisation answer, the requests it leads to and the
    // loaded ads.
    s.h.frames(4);
    EXPECT_TRUE(s.h.logContains("Initialization complete."));
    ASSERT_TRUE(s.ads->bannerView);
    EXPECT_EQ(s.ads->bannerView->position(), eng::AdPosition::Top);
    EXPECT_TRUE(s.ads->bannerView->size().adaptive);
    // The adaptive banner takes the full screen width.
    EXPECT_EQ(s.ads->bannerView->size().width, s.h.engine().services().screenWidth());
    ASSERT_TRUE(s.ads->interstitialAd) << "loaded and stored";
    for (const char* asked : {"Banner create", "Banner load", "Interstitial load"}) {
        // Takes the first request of that name; a missing one ends the test, since there would be
        // no entry to look at.
        auto it = std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.first == asked; });
        ASSERT_NE(it, requests.end()) << asked;
        EXPECT_TRUE(it->second) << asked << " off the main thread";
    }
    // The sink refers to locals of this test, so it is removed at the end. They are declared ahead
    // of the scene and so outlive it even when an ASSERT returns early.
    s.h.engine().services().setSink({});
}

TEST(AdBrokerController, CallbacksFromTheSdkThreadReachTheGameOnTheMainThread) {
    AdScene s([](eng::AdScript& script) { script.workerThread = true; });
    auto& probe = s.h.script<ThreadProbe>("Probe");
    // Bound before the next frames so that the banner's load event is not missed.
    s.ads->OnAdLoadedEvent.addBinding(&probe.object(), "Hit");
    s.ads->OnAdOpeningEvent.addBinding(&probe.object(), "Hit");
    s.ads->OnAdClosedEvent.addBinding(&probe.object(), "Hit");
    s.h.frames(4);
    ASSERT_TRUE(s.ads->interstitialAd);
    s.ads->ShowInterstitialAd();
    s.h.frames(2);
    // The interstitial's own load writes a log line but adds no call here; otherwise there would
    // be four.
    EXPECT_EQ(probe.calls.size(), 3u) << "banner loaded, interstitial opened and closed";
    // The test body runs on the main thread, so its id is the one to compare with.
    for (auto id : probe.calls) EXPECT_EQ(id, std::this_thread::get_id());
    for (const char* line : {"Banner ad loaded.", "Interstitial ad loaded.", "Interstitial ad is shown",
                             "Interstitial ad opening.", "Interstitial ad recorded an impression.",
                             "Interstitial ad closed."})
        EXPECT_TRUE(s.h.logContains(line)) << line;
}

TEST(AdBrokerController, EveryShowAttemptReloadsTheInterstitialThreeSecondsLater) {
    // Start-up requests no ads here, so the loads counted below come from the show attempts alone.
    AdScene s(noInit);
    s.ads->ShowInterstitialAd();
    EXPECT_TRUE(s.h.logContains("Interstitial ad is not ready yet."));
    s.h.seconds(1.0f);
    s.ads->ShowInterstitialAd();
    // Now at 2.9 seconds from the first attempt, just short of its reload.
    s.h.seconds(1.9f);
    EXPECT_EQ(s.records("Interstitial", "load"), 0);
    // At 3.1 seconds the first attempt's reload has come. The second attempt, made at 1.0, has
    // neither cancelled nor delayed it.
    s.h.seconds(0.2f);
    EXPECT_EQ(s.records("Interstitial", "load"), 1);
    EXPECT_TRUE(s.h.logContains("Requesting Interstitial ad."));
    // At 4.1 seconds the second attempt's own reload, due at 4.0, has come too.
    s.h.seconds(1.0f);
    EXPECT_EQ(s.records("Interstitial", "load"), 2);
}

TEST(AdBrokerController, ADestroyedInterstitialAnswersNotReady) {
    AdScene s;
    s.h.frames(3);
    ASSERT_TRUE(s.ads->interstitialAd);
    // The start-up ad is loaded by now, so this failure waits for the reload that follows the
    // show.
    s.sdk().script().queueLoad(AdKind::Interstitial, outcome(LoadOutcome::Result::Error));
    s.ads->ShowInterstitialAd();
    // Just past the three second delay, with time for the answer to arrive.
    s.h.seconds(3.2f);
    EXPECT_TRUE(s.h.logContains("Interstitial ad failed to load with error: No fill."));
    ASSERT_TRUE(s.ads->interstitialAd) << "the destroyed handle stays until a new ad loads";
    EXPECT_TRUE(s.ads->interstitialAd->isDestroyed());
    s.h.clearLog();
    s.ads->ShowInterstitialAd();
    EXPECT_TRUE(s.h.logContains("Interstitial ad is not ready yet."));
    // The one show is from before the reload; the second attempt was answered by the controller
    // without reaching the SDK.
    EXPECT_EQ(s.records("Interstitial", "show"), 1);
}

// An ad the controller has let go of stays while on screen and goes once the user closes it.
void expectGoesOnlyOnceClosed(AdScene& s, const eng::FullScreenAd& ad, const char* closedStatus) {
    // The caller must hold its own reference to the ad, because the controller may have dropped
    // the last other one.
    EXPECT_TRUE(ad.isShowing());
    EXPECT_FALSE(ad.isDestroyed());
    // Stands in for the user closing the ad, which the script has kept from closing by itself.
    s.sdk().closeShowing();
    s.h.frames(2);
    EXPECT_TRUE(s.h.logContains(closedStatus));
    EXPECT_TRUE(ad.isDestroyed());
}

TEST(AdBrokerController, AnInterstitialStillOnScreenIsDestroyedOnlyOnceItHasClosed) {
    AdScene s([](eng::AdScript& script) { script.show(AdKind::Interstitial).closesByItself = false; });
    s.h.frames(3);
    // Keeps the first ad reachable after the controller has replaced its handle.
    std::shared_ptr<eng::InterstitialAd> shown = s.ads->interstitialAd;
    ASSERT_TRUE(shown);
    s.ads->ShowInterstitialAd();
    s.h.seconds(3.2f);
    // One load from start-up and one from the reload.
    EXPECT_EQ(s.records("Interstitial", "load"), 2) << "the reload came";
    EXPECT_NE(s.ads->interstitialAd, shown);
    expectGoesOnlyOnceClosed(s, *shown, "Interstitial ad closed.");
}

// The age of the ad is given in minutes: the limit of four hours is 240, and the rows at 239 and
// 241 lie on either side of it.
struct AppOpenCase {
    const char* name;
    bool loaded;
    int minutesAfterLoad;
    bool shown;
};

// GoogleTest finds this by overload and prints the case name instead of the bytes of the struct.
void PrintTo(const AppOpenCase& c, std::ostream* os) { *os << c.name; }

class AppOpenReturn : public ::testing::TestWithParam<AppOpenCase> {};

TEST_P(AppOpenReturn, ShowsOnReturnToTheForegroundWithinFourHours) {
    const AppOpenCase& c = GetParam();
    AdScene s(noInit);
    eng::Services& services = s.h.engine().services();
    const eng::LocalDateTime loadTime = eng::makeLocalDateTime(2024, 5, 1, 9, 0, 0);
    // The clock is set before loading, so the age of the ad counts from a known time.
    services.setLocalClock(loadTime);
    if (c.loaded) {
        s.ads->RequestAndLoadAppOpenAd();
        s.h.frames(2);
        ASSERT_TRUE(s.h.logContains("App Open ad loaded. Please background the app and return."));
    }
    // Moves the clock in one step; no frames pass in between.
    services.setLocalClock(loadTime + std::chrono::minutes(c.minutesAfterLoad));
    // The ad is shown on the change from background to foreground, so the app has to leave first.
    services.setAppForeground(false);
    services.setAppForeground(true);
    s.h.frames(3);
    EXPECT_TRUE(s.h.logContains("App State is Background"));
    EXPECT_TRUE(s.h.logContains("App State is Foreground"));
    // Without an ad or with one that is too old, the return is still logged but nothing reaches
    // the screen.
    EXPECT_EQ(s.records("AppOpen", "show"), c.shown ? 1 : 0);
    EXPECT_EQ(s.h.logContains("App open ad opened."), c.shown);
    if (c.shown) {
        // The first load was asked for by the test, the second by the controller.
        EXPECT_EQ(s.records("AppOpen", "load"), 2) << "the next one is loaded at once";
    }
}

// The lambda turns the case names into test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenReturn,
                         ::testing::Values(AppOpenCase{"NoneLoaded", false, 0, false},
                                           AppOpenCase{"Fresh", true, 0, true},
                                           AppOpenCase{"AlmostFourHours", true, 239, true},
                                           AppOpenCase{"JustOverFourHours", true, 241, false},
                                           AppOpenCase{"FiveHours", true, 300, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(AdBrokerController, TheAppOpenAdJustShownStaysUntilItCloses) {
    AdScene s([](eng::AdScript& script) {
        // The scene takes a single script, so the shared one is called from inside it.
        noInit(script);
        script.show(AdKind::AppOpen).closesByItself = false;
    });
    s.ads->RequestAndLoadAppOpenAd();
    s.h.frames(2);
    // This reference is what lets the test watch the ad after the controller has moved on.
    std::shared_ptr<eng::AppOpenAd> first = s.ads->appOpenAd;
    ASSERT_TRUE(first);
    s.ads->ShowAppOpenAd();
    // No frame has passed since the call, so the handle was given up within ShowAppOpenAd itself.
    EXPECT_NE(s.ads->appOpenAd, first) << "the handle is let go at once";
    s.h.frames(2);
    EXPECT_TRUE(s.h.logContains("App open ad opened."));
    expectGoesOnlyOnceClosed(s, *first, "App open ad closed.");
}

// The whole line, not a part of one.
bool logHasLine(const test::Harness& h, const std::string& line) {
    const auto lines = h.log();
    // Equality matters where one status could be part of a longer line: a search for a part would
    // not notice extra text at the end.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lets the table tests treat the five kinds alike. Without a default case, a compiler can warn
// when a kind is added and not handled here.
void requestAndLoad(AdBrokerController& ads, AdKind kind) {
    switch (kind) {
        case AdKind::Banner: ads.RequestBannerAd(); break;
        case AdKind::Interstitial: ads.RequestAndLoadInterstitialAd(); break;
        case AdKind::Rewarded: ads.RequestAndLoadRewardedAd(); break;
        case AdKind::RewardedInterstitial: ads.RequestAndLoadRewardedInterstitialAd(); break;
        case AdKind::AppOpen: ads.RequestAndLoadAppOpenAd(); break;
    }
}

// The counterpart for showing. A full-screen kind must have been loaded first, and frames must
// pass between the two calls for the answer to arrive.
void show(AdBrokerController& ads, AdKind kind) {
    switch (kind) {
        case AdKind::Banner: ads.ShowBannerAd(); break;
        case AdKind::Interstitial: ads.ShowInterstitialAd(); break;
        case AdKind::Rewarded: ads.ShowRewardedAd(); break;
        case AdKind::RewardedInterstitial: ads.ShowRewardedInterstitialAd(); break;
        case AdKind::AppOpen: ads.ShowAppOpenAd(); break;
    }
}

// One kind with one scripted result; status is the complete log line expected for it.
struct LoadCase {
    const char* name;
    AdKind kind;
    LoadOutcome::Result result;
    const char* status;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadStatus : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadStatus, EveryLoadOutcomeIsReportedInTheKindsWords) {
    const LoadCase& c = GetParam();
    // Start-up must not request ads here, or it could use up the queued outcome before the test's
    // own request.
    AdScene s(noInit);
    s.sdk().script().queueLoad(c.kind, outcome(c.result));
    requestAndLoad(*s.ads, c.kind);
    // Gives the load callback time to be handled and logged.
    s.h.frames(2);
    EXPECT_TRUE(logHasLine(s.h, c.status)) << c.status;
}

using R = LoadOutcome::Result;
// Wording and capitals differ between kinds and even within one, as in "App Open ad loaded" and
// "App open ad failed to load", so the rows spell out full lines instead of building them from a
// pattern.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadStatus,
    ::testing::Values(
        LoadCase{"BannerLoaded", AdKind::Banner, R::Filled, "Banner ad loaded."},
        LoadCase{"BannerError", AdKind::Banner, R::Error, "Banner ad failed to load with error: No fill."},
        LoadCase{"InterstitialLoaded", AdKind::Interstitial, R::Filled, "Interstitial ad loaded."},
        LoadCase{"InterstitialError", AdKind::Interstitial, R::Error,
                 "Interstitial ad failed to load with error: No fill."},
        LoadCase{"InterstitialNoAd", AdKind::Interstitial, R::NoAd, "Interstitial ad failed to load."},
        LoadCase{"RewardedLoaded", AdKind::Rewarded, R::Filled, "Rewarded ad loaded."},
        LoadCase{"RewardedError", AdKind::Rewarded, R::Error, "Rewarded ad failed to load with error: No fill."},
        LoadCase{"RewardedNoAd", AdKind::Rewarded, R::NoAd, "Rewarded ad failed to load."},
        LoadCase{"RewardedInterstitialLoaded", AdKind::RewardedInterstitial, R::Filled,
                 "Rewarded interstitial ad loaded."},
        LoadCase{"RewardedInterstitialError", AdKind::RewardedInterstitial, R::Error,
                 "Rewarded intersitial ad failed to load with error: No fill."},
        LoadCase{"RewardedInterstitialNoAd", AdKind::RewardedInterstitial, R::NoAd,
                 "Rewarded intersitial ad failed to load."},
        LoadCase{"AppOpenLoaded", AdKind::AppOpen, R::Filled,
                 "App Open ad loaded. Please background the app and return."},
        LoadCase{"AppOpenError", AdKind::AppOpen, R::Error, "App open ad failed to load with error: No fill."},
        LoadCase{"AppOpenNoAd", AdKind::AppOpen, R::NoAd, "App open ad failed to load."}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Most fields are complete log lines. paid and failedToShow are the beginnings of lines, which the
// test completes with the revenue and the SDK's error text.
struct ShowCase {
    const char* name;
    AdKind kind;
    const char* opened;
    const char* impression;
    const char* click;
    const char* paid;
    const char* closed;
    const char* failedToShow;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowStatus : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowStatus, EveryEventOfAShownAdIsReportedInTheKindsWords) {
    const ShowCase& c = GetParam();
    AdScene s([&](eng::AdScript& script) {
        noInit(script);
        // Clicks and revenue are not part of a plain show in this test, so both are scripted for
        // the kind at hand.
        script.show(c.kind).click = true;
        script.show(c.kind).paid = eng::AdRevenue{"EUR", 42};
    });
    // Two probes keep the counts of opened and closed events apart.
    auto& opened = s.h.script<ThreadProbe>("Opened");
    auto& closed = s.h.script<ThreadProbe>("Closed");
    s.ads->OnAdOpeningEvent.addBinding(&opened.object(), "Hit");
    s.ads->OnAdClosedEvent.addBinding(&closed.object(), "Hit");
    requestAndLoad(*s.ads, c.kind);
    s.h.frames(2);
    show(*s.ads, c.kind);
    s.h.frames(2);
    for (const char* line : {c.opened, c.impression, c.click, c.closed}) EXPECT_TRUE(logHasLine(s.h, line)) << line;
    // For an interstitial the full line is "Interstitial ad received a paid event. (currency: EUR,
    // value: 42".
    EXPECT_TRUE(logHasLine(s.h, std::string(c.paid) + " (currency: EUR, value: 42")) << "no closing parenthesis";
    EXPECT_EQ(opened.calls.size(), 1u);
    EXPECT_EQ(closed.calls.size(), 1u);

    // Second round: the same kind is loaded again, since the ad from the first round has been
    // used, and this time the show fails.
    s.sdk().script().show(c.kind).fails = true;
    requestAndLoad(*s.ads, c.kind);
    s.h.frames(2);
    show(*s.ads, c.kind);
    s.h.frames(2);
    EXPECT_TRUE(logHasLine(s.h, std::string(c.failedToShow) + "Ad failed to show.")) << c.failedToShow;
    // The count is still the one from the first round.
    EXPECT_EQ(closed.calls.size(), 1u) << "a failed show raises no closed event";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowStatus,
    ::testing::Values(
        ShowCase{"Interstitial", AdKind::Interstitial, "Interstitial ad opening.",
                 "Interstitial ad recorded an impression.", "Interstitial ad recorded a click.",
                 "Interstitial ad received a paid event.", "Interstitial ad closed.",
                 "Interstitial ad failed to show with error: "},
        ShowCase{"Rewarded", AdKind::Rewarded, "Rewarded ad opening.", "Rewarded ad recorded an impression.",
                 "Rewarded ad recorded a click.", "Rewarded ad received a paid event.", "Rewarded ad closed.",
                 "Rewarded ad failed to show with error: "},
        ShowCase{"RewardedInterstitial", AdKind::RewardedInterstitial, "Rewarded intersitial ad opening.",
                 "Rewarded intersitial ad recorded an impression.", "Rewarded intersitial ad recorded a click.",
                 "Rewarded intersitial ad received a paid event.", "Rewarded intersitial ad closed.",
                 "Rewarded intersitial ad failed to show with error: "},
        ShowCase{"AppOpen", AdKind::AppOpen, "App open ad opened.", "App open ad recorded an impression.",
                 "App open ad recorded a click.", "App open ad received a paid event.", "App open ad closed.",
                 "App open ad failed to show with error: "}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(AdBrokerController, NoUnitOrTestDeviceIdentifierReachesTheLog) {
    namespace k = game::config;
    // The made-up values share the ending 7f3, so one search also finds an identifier that was
    // logged in part.
    const std::pair<const char*, const char*> units[] = {
        {k::kBannerUnitId, "unit-banner-7f3"},
        {k::kInterstitialUnitId, "unit-interstitial-7f3"},
        {k::kRewardedUnitId, "unit-rewarded-7f3"},
        {k::kRewardedInterstitialUnitId, "unit-rewarded-interstitial-7f3"},
        {k::kAppOpenUnitId, "unit-app-open-7f3"}};
    AdScene s([&](eng::AdScript& script) {
        script.workerThread = true;
        // The scene is still being built when this runs, so the configuration is reached through
        // the current engine and not through s.
        eng::Config& config = eng::Engine::current().services().config();
        for (auto& [key, value] : units) config.set(key, value);
        // Replaces the device list that the scene has just set, before the controller reads it.
        config.set(k::kTestDeviceIds, std::vector<std::string>{"SIMULATOR", "device-7f3"});
    });
    // Shows that the made-up values really got as far as the SDK; otherwise their absence from the
    // log would prove nothing.
    ASSERT_EQ(s.sdk().requestSettings().testDeviceIds.back(), "device-7f3");
    // A failing interstitial brings error lines into the log, so these are searched as well.
    s.sdk().script().load(AdKind::Interstitial).result = LoadOutcome::Result::Error;
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial,
                        AdKind::AppOpen})
        requestAndLoad(*s.ads, kind);
    s.h.frames(2);
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::AppOpen})
        show(*s.ads, kind);
    s.ads->OpenAdInspector();
    // Long enough for the interstitial reload, due three seconds after its show, to write its
    // lines too.
    s.h.seconds(3.5f);
    // Proves that an ad ran through to its reward, so the search below covers a log with real
    // content.
    ASSERT_TRUE(s.h.logContains("Rewarded ad granted a reward: "));
    for (const std::string& line : s.h.log()) {
        for (auto& [key, value] : units) EXPECT_EQ(line.find(value), std::string::npos) << line;
        // Covers the device identifier, which is not in the table of units.
        EXPECT_EQ(line.find("7f3"), std::string::npos) << line;
    }
}

TEST(AdBrokerController, BannerEventsAndPaidEvents) {
    AdScene s([](eng::AdScript& script) {
        noInit(script);
        // The queued failure answers the first request; the second gets a filled banner with the
        // revenue set below.
        script.queueLoad(AdKind::Banner, outcome(R::Error));
        script.load(AdKind::Banner).paid = eng::AdRevenue{"USD", 1500};
    });
    auto& probe = s.h.script<ThreadProbe>("Probe");
    s.ads->OnAdFailedToLoadEvent.addBinding(&probe.object(), "Hit");
    // Nothing was requested at start-up, so this is the first banner.
    s.ads->RequestBannerAd();
    s.h.frames(2);
    EXPECT_EQ(probe.calls.size(), 1u) << "a failed banner raises its event";
    s.ads->RequestBannerAd();
    s.h.frames(2);
    // The second request removes the view left by the failed first one before it makes its own.
    EXPECT_EQ(s.records("Banner", "destroy"), 1) << "the failed banner goes";
    EXPECT_TRUE(s.h.logContains("Banner ad received a paid event. (currency: USD, value: 1500"));
    // A tap opens and closes the banner's ad, which gives both lines after one frame.
    s.sdk().tapBanner(*s.ads->bannerView);
    s.h.frames(1);
    EXPECT_TRUE(s.h.logContains("Banner ad opening."));
    EXPECT_TRUE(s.h.logContains("Banner ad closed."));
}

TEST(AdBrokerController, RewardedAdsLogTheirRewardAndAreNotReloaded) {
    AdScene s([](eng::AdScript& script) {
        noInit(script);
        // A large amount with a fraction shows how the number is written: a default stream would
        // shorten it to 1.23457e+06.
        script.show(AdKind::RewardedInterstitial).reward = eng::Reward{"Coins", 1234567.5};
    });
    // Nothing is loaded yet, and the answers are logged within the calls, without a frame in
    // between.
    s.ads->ShowRewardedAd();
    s.ads->ShowRewardedInterstitialAd();
    EXPECT_TRUE(s.h.logContains("Rewarded ad is not ready yet."));
    EXPECT_TRUE(s.h.logContains("Rewarded Interstitial ad is not ready yet."));
    s.ads->RequestAndLoadRewardedAd();
    s.ads->RequestAndLoadRewardedInterstitialAd();
    EXPECT_TRUE(s.h.logContains("Requesting Rewarded ad."));
    EXPECT_TRUE(s.h.logContains("Requesting Rewarded Interstitial ad."));
    s.h.frames(2);
    s.ads->ShowRewardedAd();
    s.ads->ShowRewardedInterstitialAd();
    s.h.frames(2);
    EXPECT_TRUE(s.h.logContains("Rewarded ad granted a reward: 10"));
    EXPECT_TRUE(s.h.logContains("Rewarded interstitial granded a reward: 1234567.5"));
    // The controller keeps the handle of a shown rewarded ad, so this call does reach the SDK,
    // which refuses it.
    s.ads->ShowRewardedAd();
    s.h.frames(2);
    EXPECT_EQ(s.records("Rewarded", "show"), 2) << "the same handle, asked again";
    // The one load is the test's own: a rewarded ad gets no reload after its show, unlike an
    // interstitial.
    EXPECT_EQ(s.records("Rewarded", "load"), 1);
    EXPECT_TRUE(s.h.logContains("Rewarded ad failed to show with error: The ad has already been shown."));
}

TEST(AdBrokerController, InspectorConsentSceneAndStoredFlag) {
    AdScene s(noInit);
    // An empty scene is enough, because the test looks at the pending load and never enters the
    // scene.
    s.h.engine().registerScene("ConsentFormScene", [](eng::Engine&) {});
    s.ads->OpenAdInspector();
    s.h.frames(2);
    EXPECT_TRUE(s.h.logContains("Opening Ad inspector."));
    EXPECT_TRUE(s.h.logContains("Ad inspector opened successfully."));
    // The first inspector call had no error set and succeeded; from here on the SDK answers with
    // this one.
    s.sdk().script().inspectorError = eng::AdError{2, "Not in test mode."};
    s.ads->OpenAdInspector();
    s.h.frames(2);
    EXPECT_TRUE(s.h.logContains("Ad inspector failed to open with error: Not in test mode."));
    s.ads->ShowBannerAd();  // no banner yet: logged, nothing else
    s.ads->setAdOpenBoolOn();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(s.h.engine().prefs().GetInt("appOpenAd", -1), 0);
    s.ads->LoadConsentScene();
    // No frame has run since the call, so the load is still waiting under its name.
    EXPECT_EQ(s.h.engine().pendingSceneLoad(), "ConsentFormScene");
}

TEST(AdBrokerController, ALaterSceneCopyDestroysItselfAndLeavesTheFirstAlone) {
    AdScene s;
    s.h.frames(3);
    AdBrokerController* first = s.ads;
    // The test's own reference allows a later check that the controller still holds this very
    // banner.
    std::shared_ptr<eng::BannerAd> banner = first->bannerView;
    ASSERT_TRUE(banner);
    // The new scene brings a second controller while the first lives on across the change.
    s.h.loadScene("Second", [](eng::Engine& e) { e.createObject("AdBroker2").add<AdBrokerController>(); });
    s.h.frames(3);
    EXPECT_EQ(AdBrokerController::Instance.get(), first);
    // The copy has removed its whole object, not just its component.
    EXPECT_EQ(s.h.engine().find("AdBroker2"), nullptr);
    EXPECT_EQ(first->bannerView, banner);
    EXPECT_TRUE(banner->isVisible());
    // Counted over both scenes: the copy went away without creating a banner or initialising the
    // SDK again.
    EXPECT_EQ(s.records("Banner", "create"), 1);
    EXPECT_EQ(s.records("MobileAds", "initialize"), 1);
}

}  // namespace
