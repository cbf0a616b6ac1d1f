// The ad SDK stand-in: scripted answers, delivered at the start of a frame, the main-thread
// dispatcher, and handles that stay safe after destroy.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "support/harness.hpp"

namespace {

using eng::AdKind;
using eng::InterstitialAd;
using eng::LoadOutcome;

// Each test gets its own fixture object, and with it a fresh Harness, engine and ad script, so
// outcomes set in one test do not leak into the next. The tests share one order of work: script
// the answer, make the request, then advance frames through `h`, because an answer does not arrive
// inside the call that asked for it. The expectations placed before `h.frames(1)` check exactly
// that gap.
class AdsTest : public ::testing::Test {
protected:
    test::Harness h;
    eng::AdService& ads() { return h.engine().services().ads(); }
    eng::Recorder& recorder() { return h.engine().services().recorder(); }

    // Returns the ad that the load callback delivered, or null if none came. The callback writes
    // to a local captured by reference, so use this only where the load answers within the one
    // frame stepped here; tests therefore set up the show outcome, not a load delay, before
    // calling it.
    std::shared_ptr<InterstitialAd> loadInterstitial() {
        std::shared_ptr<InterstitialAd> ad;
        ads().loadInterstitial("unit-interstitial", {}, [&](std::shared_ptr<InterstitialAd> a, const eng::AdError*) {
            ad = std::move(a);
        });
        h.frames(1);
        return ad;
    }
    // Subscribes every event of a full-screen ad, writing them to `out`.
    static void listen(eng::FullScreenAd& ad, std::vector<std::string>& out) {
        // The handlers keep a reference to `out`, so the vector must outlive the ad's last
        // callback.
        ad.onOpened = [&out] { out.push_back("opened"); };
        ad.onImpression = [&out] { out.push_back("impression"); };
        ad.onClicked = [&out] { out.push_back("click"); };
        ad.onPaid = [&out](const eng::AdRevenue& v) {
            out.push_back("paid " + v.currencyCode + " " + std::to_string(v.value));
        };
        ad.onFailedToShow = [&out](const eng::AdError& e) { out.push_back("failed " + e.message); };
        ad.onClosed = [&out] { out.push_back("closed"); };
    }
};

TEST_F(AdsTest, WorkerThreadAnswersReachTheMainThreadThroughTheDispatcherInTheSameFrame) {
    // Makes the SDK answer from another thread, so the callback may not touch main-thread state
    // directly and has to post to the dispatcher.
    ads().script().workerThread = true;
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id callbackThread, dispatchedThread;
    long long callbackFrame = -1, dispatchedFrame = -1;
    ads().initialize([&](const eng::AdStartStatus&) {
        callbackThread = std::this_thread::get_id();
        callbackFrame = eng::clock::frameCount();
        ads().dispatcher().post([&] {
            dispatchedThread = std::this_thread::get_id();
            dispatchedFrame = eng::clock::frameCount();
        });
    });
    EXPECT_FALSE(ads().isInitialized()) << "the answer waits for a frame";
    h.frames(1);
    EXPECT_TRUE(ads().isInitialized());
    EXPECT_NE(callbackThread, main);
    EXPECT_EQ(dispatchedThread, main);
    // Both counters start at -1, so this would also hold if neither lambda had run. The check that
    // `dispatchedThread` equals `main` rules that out, since a default thread id matches no
    // running thread.
    EXPECT_EQ(callbackFrame, dispatchedFrame);
    EXPECT_EQ(ads().dispatcher().pending(), 0u);
}

TEST_F(AdsTest, DispatchedActionsRunGuardedAndInOrder) {
    std::vector<int> ran;
    auto& d = ads().dispatcher();
    d.post([&] { ran.push_back(1); });
    // An action that throws must not stop the drain: the error is logged and the action after it
    // still runs, which gives {1, 3}.
    d.post([] { throw eng::ScriptError("broken action"); });
    d.post([&] {
        ran.push_back(3);
        // Posting from inside a running action adds to the next drain, not the current one.
        // Otherwise an action that reposts itself would keep a single frame busy forever.
        ads().dispatcher().post([&] { ran.push_back(4); });  // runs at the next drain
    });
    h.frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(h.logContains("broken action"));
    h.frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(AdsTest, LoadsAnswerAsScriptedAfterTheirDelay) {
    struct Case {
        const char* name;
        LoadOutcome::Result result;
        float delay;
        bool expectAd, expectError;
    };
    // "no ad" is the odd row: the callback is answered once with neither an ad nor an error
    // message, so callers have to handle both being absent.
    const Case cases[] = {
        {"fill", LoadOutcome::Result::Filled, 0.0f, true, false},
        {"error", LoadOutcome::Result::Error, 0.0f, false, true},
        {"no ad", LoadOutcome::Result::NoAd, 0.0f, false, false},
        {"delayed fill", LoadOutcome::Result::Filled, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOutcome o;
        o.result = c.result;
        o.delay = c.delay;
        // Set for every row, so the rows without `expectError` also show that a scripted error
        // message stays out of answers whose result is not Error.
        o.error = {2, "Network error."};
        ads().script().queueLoad(AdKind::Rewarded, o);
        int answers = 0;
        std::shared_ptr<eng::RewardedAd> ad;
        std::string error;
        ads().loadRewarded("unit-rewarded", {}, [&](std::shared_ptr<eng::RewardedAd> a, const eng::AdError* e) {
            ++answers;
            ad = std::move(a);
            if (e) error = e->message;
        });
        if (c.delay > 0.0f) {
            // For the delay of 1.0 this stops at 0.9 s with no answer; the 0.2 s below then goes
            // to 1.1 s, past the due time. Rows without a delay run only the 0.2 s.
            h.seconds(c.delay - 0.1f);
            EXPECT_EQ(answers, 0);
        }
        h.seconds(0.2f);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(ad != nullptr, c.expectAd);
        EXPECT_EQ(error, c.expectError ? "Network error." : "");
        if (ad) {
            EXPECT_TRUE(ad->canShow());
            EXPECT_EQ(ad->unitId(), "unit-rewarded");
        }
    }
}

TEST_F(AdsTest, AShownAdRaisesItsEventsInOrderAndCannotBeShownAgain) {
    eng::ShowOutcome& show = ads().script().show(AdKind::Interstitial);
    show.click = true;
    // The amount is above the 32-bit range (4,294,967,296), so the expected text "paid USD
    // 12345678901" also proves that the value is not narrowed on its way to the handler.
    show.paid = eng::AdRevenue{"USD", 12'345'678'901LL};
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    listen(*ad, events);
    ad->show();
    // The ad is used up by the call to show() itself, one frame before its first event arrives.
    EXPECT_FALSE(ad->canShow());
    EXPECT_TRUE(events.empty()) << "answers arrive with the next frame";
    h.frames(1);
    const std::vector<std::string> expected = {"opened", "impression", "click", "paid USD 12345678901", "closed"};
    EXPECT_EQ(events, expected);

    events.clear();
    // A second show() does not throw. It is answered a frame later through onFailedToShow, with no
    // opened or closed event, and the recorder still counts the attempt, hence 2 below.
    ad->show();
    h.frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed The ad has already been shown."});
    EXPECT_EQ(recorder().count("Interstitial", "show"), 2);
}

TEST_F(AdsTest, RewardedAdsHandTheirRewardToTheShowCallback) {
    ads().script().show(AdKind::RewardedInterstitial).reward = {"coins", 2.5};
    std::shared_ptr<eng::RewardedInterstitialAd> ad;
    ads().loadRewardedInterstitial("unit", {}, [&](auto a, const eng::AdError*) { ad = std::move(a); });
    h.frames(1);
    ASSERT_TRUE(ad);
    double amount = 0.0;
    // The reward comes through the callback given to show(), not through one of the events that
    // listen() subscribes.
    ad->show([&](const eng::Reward& r) { amount = r.amount; });
    h.frames(1);
    EXPECT_DOUBLE_EQ(amount, 2.5);
}

TEST_F(AdsTest, ADestroyedAdCannotShowAndGetsNoMoreCallbacks) {
    auto ad = loadInterstitial();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    listen(*ad, events);
    ad->destroy();
    EXPECT_FALSE(ad->canShow());
    // The shared_ptr keeps the object valid after destroy(), so these calls are legal and simply
    // have no effect. Not even "failed" is reported, unlike the second show of an ad that was used
    // up.
    ad->show();
    ads().raisePaid(*ad, {"EUR", 1});
    h.frames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsTest, DestroyingAShowingAdIsSafe) {
    // Without this the ad would close within the frame that opens it, as the interstitial above
    // does, and there would be no showing ad left to destroy.
    ads().script().show(AdKind::AppOpen).closesByItself = false;
    std::shared_ptr<eng::AppOpenAd> ad;
    ads().loadAppOpen("unit", eng::ScreenOrientation::Portrait, {}, [&](auto a, const eng::AdError*) { ad = a; });
    h.frames(1);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    listen(*ad, events);
    ad->show();
    h.frames(1);
    EXPECT_TRUE(ad->isShowing());
    ad->destroy();
    EXPECT_FALSE(ad->isShowing());
    // Asks for a close after the ad has been destroyed. The event list below must end at
    // "impression", and `pendingAnswers()` must fall to 0 even though the test's handle has been
    // released.
    ads().closeShowing();
    ad.reset();  // the game lets go of the handle while the answer is pending
    h.frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_EQ(ads().pendingAnswers(), 0u);
}

TEST_F(AdsTest, ABannerLoadsShowsHidesAndFailsAsScripted) {
    const eng::AdSize size = ads().adaptiveBannerSize(eng::AdSize::kFullWidth);
    EXPECT_EQ(size.width, h.engine().services().screenWidth());
    EXPECT_TRUE(size.adaptive);
    auto banner = ads().createBanner("unit-banner", size, eng::AdPosition::Top);
    std::vector<std::string> events;
    banner->onLoaded = [&] { events.push_back("loaded"); };
    banner->onLoadFailed = [&](const eng::AdError& e) { events.push_back("failed " + e.message); };
    banner->onOpened = [&] { events.push_back("opened"); };
    banner->onClosed = [&] { events.push_back("closed"); };
    banner->onPaid = [&](const eng::AdRevenue& v) { events.push_back("paid " + std::to_string(v.value)); };

    LoadOutcome failed;
    failed.result = LoadOutcome::Result::Error;
    // The queued outcome serves one load, here the first. The second load falls back to the
    // standing outcome set through `script().load()`, which fills and carries the paid event.
    ads().script().queueLoad(AdKind::Banner, failed);
    ads().script().load(AdKind::Banner).paid = eng::AdRevenue{"USD", 5};
    banner->load({});
    h.frames(1);
    EXPECT_FALSE(banner->isVisible());
    banner->load({});
    h.frames(1);
    EXPECT_TRUE(banner->isVisible());
    // A tap opens and closes the banner's overlay, which adds "opened" and "closed" to the list;
    // the banner itself stays visible until hide().
    ads().tapBanner(*banner);
    h.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed No fill.", "loaded", "paid 5", "opened", "closed"}));

    banner->hide();
    EXPECT_FALSE(banner->isVisible());
    banner->show();
    EXPECT_TRUE(banner->isVisible());
    banner->destroy();
    EXPECT_FALSE(banner->isVisible());
    // Destruction is final: show() brought the banner back after hide(), but has no effect now.
    banner->show();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(AdsTest, AppStateAndInspectorAnswersReachTheirCallbacks) {
    ads().script().workerThread = true;
    std::vector<std::string> states;
    ads().subscribeAppState([&](eng::AppState s) {
        // The state is captured by value because the posted action runs after the callback's
        // parameter `s` has gone out of scope.
        ads().dispatcher().post([&states, s] { states.push_back(eng::appStateName(s)); });
    });
    h.engine().services().setAppForeground(false);
    h.engine().services().setAppForeground(true);
    EXPECT_TRUE(states.empty()) << "posted to the main thread, not yet drained";
    h.frames(1);
    EXPECT_EQ(states, (std::vector<std::string>{"Background", "Foreground"}));

    ads().script().inspectorError = eng::AdError{0, "Inspector unavailable."};
    // Starts as "none" so that a callback that did not run can be told from one that got a null
    // error, which would read "opened".
    std::string answer = "none";
    ads().openAdInspector([&](const eng::AdError* e) { answer = e ? e->message : "opened"; });
    h.frames(1);
    EXPECT_EQ(answer, "Inspector unavailable.");
}

TEST_F(AdsTest, RecordsNameTheRequestsButNeverTheIdsFromConfiguration) {
    eng::AdRequestSettings config;
    // The identifiers that must stay out of the records all contain "secret", so one substring
    // search covers the device id and both unit ids.
    config.testDeviceIds = {"SIMULATOR", "device-secret"};
    ads().setRequestSettings(config);
    // Empty callbacks are passed here and to the interstitial load, so the requests must complete
    // with nobody listening.
    ads().initialize({});
    ads().loadInterstitial("unit-secret", {}, {});
    ads().createBanner("unit-secret", {}, eng::AdPosition::Top)->load({});
    h.frames(1);
    EXPECT_EQ(ads().requestSettings().tagForChildDirectedTreatment,
              eng::ChildDirected::Unspecified);
    EXPECT_EQ(recorder().count("Interstitial", "load"), 1);
    EXPECT_EQ(recorder().count("Banner", "load"), 1);
    for (const eng::MediaEvent& e : recorder().events()) EXPECT_EQ(e.text().find("secret"), std::string::npos) << e.text();
    for (const std::string& line : h.engine().logLines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
