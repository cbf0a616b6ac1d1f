#pragma once
// Names of the configuration values (engine Services config, config/kitchen.json) that the
// front end reads. The values themselves never appear in code or in the log.

namespace game::config {

inline constexpr const char* kPrivacyPolicyUrl = "privacyPolicyUrl";
inline constexpr const char* kBundleIdentifier = "bundleIdentifier";

inline constexpr const char* kBannerUnitId = "adUnitBanner";
inline constexpr const char* kInterstitialUnitId = "adUnitInterstitial";
inline constexpr const char* kRewardedUnitId = "adUnitRewarded";
inline constexpr const char* kRewardedInterstitialUnitId = "adUnitRewardedInterstitial";
inline constexpr const char* kAppOpenUnitId = "adUnitAppOpen";
inline constexpr const char* kTestDeviceIds = "adTestDeviceIds";
inline constexpr const char* kAdKeyword = "adKeyword";

}  // namespace game::config
