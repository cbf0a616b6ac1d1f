#pragma once
// The game's one persistent controller of every ad kind: a banner at the top, interstitials,
// rewarded ads, rewarded interstitials and app-open ads, the SDK's ad inspector and the
// consent scene. Reached from anywhere through its static Instance.
//
// Threads: the SDK may call back on a thread of its own. Nothing of the game is touched
// there: every callback (initialisation, app state, loads, the ads' own events, paid events,
// rewards, the inspector) goes to the main thread first, through the SDK's dispatcher.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "engine/script.hpp"
#include "engine/services.hpp"

namespace game {

class AdBrokerController : public eng::SceneScript {
    ENGINE_COMPONENT(AdBrokerController)
public:
    static inline eng::Ref<AdBrokerController> Instance;

    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    static constexpr float kInterstitialReloadSeconds = 3.0f;
    static constexpr const char* kConsentScene = "ConsentFormScene";

    eng::LocalDateTime appOpenExpireTime{};
    std::shared_ptr<eng::AppOpenAd> appOpenAd;
    std::shared_ptr<eng::BannerAd> bannerView;
    std::shared_ptr<eng::InterstitialAd> interstitialAd;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
    std::shared_ptr<eng::RewardedInterstitialAd> rewardedInterstitialAd;

    eng::StepEvent OnAdLoadedEvent;
    eng::StepEvent OnAdFailedToLoadEvent;
    eng::StepEvent OnAdOpeningEvent;
    eng::StepEvent OnAdClosedEvent;
    eng::StepEvent OnAdFailedToShowEvent;
    eng::StepEvent OnUserEarnedRewardEvent;

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

    void HandleInitCompleteAction(const eng::AdStartStatus& status);
    eng::AdRequest CreateAdRequest() const;

    void RequestBannerAd();
    void ShowBannerAd();
    void RemoveBannerAd();
    void DestroyBannerAd();

    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();

    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    bool IsAppOpenAdAvailable() const;
    void OnAppStateChanged(eng::AppState state);
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void ShowAppOpenAd();

    void OpenAdInspector();
    void LoadConsentScene();
    void setAdOpenBoolOn();
    void PrintStatus(const std::string& message);

    static void describe(eng::Describe<AdBrokerController>& d);

    // The status texts of one full-screen ad kind.
    struct KindTexts;

private:
    eng::AdService& ads() const;
    std::string unitId(const char* key) const;

    template <class T>
    void handleLoad(const KindTexts& texts, std::shared_ptr<T> ad, const std::optional<eng::AdError>& error,
                    std::shared_ptr<T>& slot);
    template <class T>
    eng::AdLoadCallback<T> loadCallback(const KindTexts& texts, std::shared_ptr<T> AdBrokerController::*slot);
    template <class T>
    void showRewarded(const std::shared_ptr<T>& ad, const char* notReady, const char* granted);
    void subscribe(eng::FullScreenAd& ad, const KindTexts& texts);
    void showing(const std::shared_ptr<eng::FullScreenAd>& ad);
    // Destroys `ad`, or, while it is still on screen, once it has closed.
    void retire(const std::shared_ptr<eng::FullScreenAd>& ad);
    void leftScreen(const eng::FullScreenAd* ad);

    int appStateSubscription_ = 0;
    struct OnScreen {
        std::shared_ptr<eng::FullScreenAd> ad;
        bool retired = false;
    };
    std::vector<OnScreen> onScreen_;
};

void registerAdScripts();

}  // namespace game
