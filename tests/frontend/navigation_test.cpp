// Scene switching, the store and privacy links, the panel lookup and a mode's lock panel.
#include "frontend/navigation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/settings_manager.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "engine/ui.hpp"
#include "frontend/config_keys.hpp"
#include "frontend/menus.hpp"
#include "support/harness.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::SceneObject;
using game::TargetManager;

// ---- Scene switching ----------------------------------------------------------------------

struct Switcher {
    // Owns the engine and the objects created through it, so the raw pointer below is only good
    // while this struct lives.
    test::Harness h;
    game::SwitchSceneCS* switcher = nullptr;
    Switcher() {
        // The builder is empty because the tests look only at which scene is active, not at what
        // stands in it.
        h.engine().registerScene("Shop", [](eng::Engine&) {});
        SceneObject& panel = h.object("SettingPanel");
        // The settings manager goes on the same object before the switcher; after the first frame
        // the switcher's settingMngr has to point at this sibling.
        panel.add<game::SettingsManager>();
        switcher = &panel.add<game::SwitchSceneCS>();
        h.frames(1);
    }
};

TEST(SwitchSceneCS, LoadsTheNamedSceneAfterAPause) {
    Switcher s;
    EXPECT_EQ(s.switcher->settingMngr.get(), s.switcher->object().get<game::SettingsManager>());
    s.switcher->LoadLevel("Shop");
    // The two waits bracket the pause: after 0.25 s the old scene is still active, after 0.35 s in
    // total the new one is.
    s.h.seconds(0.25f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "Fixture");
    s.h.seconds(0.1f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "Shop");
}

TEST(SwitchSceneCS, ReloadsTheActiveScene) {
    Switcher s;
    s.switcher->LoadCurrentScene();
    // No frame runs after the call, so the request is still pending. The active name would be
    // "Fixture" with or without a reload and would prove nothing.
    EXPECT_EQ(s.h.engine().pendingSceneLoad(), "Fixture");
}

// ---- Links --------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    // nullopt leaves the key out of the configuration altogether, which is not the same as storing
    // an empty string.
    std::optional<std::string> configured;  // the configured identifier or address
    std::string field;                      // the scene's own identifier (store link only)
    // nullopt means that no address may be opened and that the log has to mention bundleIdentifier
    // instead.
    std::optional<std::string> opened;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class StoreLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLink, OpensTheAppsStorePageFromConfiguration) {
    const LinkCase& c = GetParam();
    test::Harness h;
    // Configuration and field are both in place before the first frame, so the outcome does not
    // depend on when the script reads them.
    if (c.configured) h.engine().services().config().set(game::config::kBundleIdentifier, *c.configured);
    auto& rate = h.script<game::RateUsControl>("RateUs");
    rate.bundleIdentifier = c.field;
    h.frames(1);
    rate.RateUs();
    const auto& urls = h.engine().services().openedURLs();
    if (c.opened) {
        // A fatal check, because the next line indexes the list.
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], *c.opened);
    } else {
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(h.logContains("bundleIdentifier"));
    }
}

// The "scene" row sets both identifiers to show that the scene's own field wins; "configured"
// leaves the field empty and falls back to the configuration.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, StoreLink,
    ::testing::Values(LinkCase{"configured", "com.example.kitchen", "", "market://details?id=com.example.kitchen"},
                      LinkCase{"scene", "com.example.kitchen", "com.example.other",
                               "market://details?id=com.example.other"},
                      LinkCase{"missing", std::nullopt, "", std::nullopt}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The same object is asked twice, first without an address and then with one. The second call has
// to see the new value, so the address cannot be fixed when the script is created.
TEST(PrivacyLink, LearnMoreOpensTheConfiguredPageAndNothingWithoutOne) {
    test::Harness h;
    auto& home = h.script<game::HomeManager>("Home");
    home.LearnMore();
    EXPECT_TRUE(h.engine().services().openedURLs().empty());
    h.engine().services().config().set(game::config::kPrivacyPolicyUrl, "https://example.org/privacy");
    home.LearnMore();
    // Exactly one entry also confirms that the earlier call added nothing.
    ASSERT_EQ(h.engine().services().openedURLs().size(), 1u);
    EXPECT_EQ(h.engine().services().openedURLs()[0], "https://example.org/privacy");
}

TEST(ShippedConfiguration, HoldsEveryValueTheFrontEndReads) {
    eng::Config config;
    std::string error;
    // Reads the real file from the source tree; without a loaded file the checks below would say
    // nothing about its contents.
    ASSERT_TRUE(config.load(std::filesystem::path(KITCHEN_SOURCE_DIR) / "config" / "kitchen.json", error)) << error;
    namespace k = game::config;
    for (const char* key : {k::kPrivacyPolicyUrl, k::kBundleIdentifier, k::kBannerUnitId, k::kInterstitialUnitId,
                            k::kRewardedUnitId, k::kRewardedInterstitialUnitId, k::kAppOpenUnitId, k::kAdKeyword})
        EXPECT_FALSE(config.getString(key).empty()) << key;
    const auto devices = config.getStrings(k::kTestDeviceIds);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], "SIMULATOR");
}

// ---- Panels -------------------------------------------------------------------------------

TEST(PanelControl, ChoosesPanelsByTheirExactNames) {
    test::Harness h;
    auto& panels = h.script<game::PanelControl>("Panels");
    // The second object is called "More" but is looked up as "Moregame", so the lookup has to go
    // by the control's own names and not by the names of the objects.
    panels.privacyPanel = &h.object("Privacy");
    panels.moregamePanel = &h.object("More");
    panels.bigAdPanel = &h.object("BigAd");
    // The last two rows pin the misses: a name in the wrong case and an empty name both give null,
    // not a default panel.
    const std::pair<const char*, SceneObject*> cases[] = {{"Privacy", panels.privacyPanel.get()},
                                                          {"Moregame", panels.moregamePanel.get()},
                                                          {"BigAd", panels.bigAdPanel.get()},
                                                          {"privacy", nullptr},
                                                          {"", nullptr}};
    for (auto& [name, panel] : cases) EXPECT_EQ(panels.ChoosePanel(name), panel) << name;
}

TEST(LoadControl, SchedulesItsHookWithinThreeToFiveSeconds) {
    test::Harness h;
    auto& load = h.script<game::LoadControl>("Loading");
    h.frames(1);
    EXPECT_TRUE(load.isCallPending("loadHome"));
    // The hook must still wait at 2.9 s and must have run by 5.1 s (2.9 + 2.2), so a delay
    // anywhere from three to five seconds passes.
    h.seconds(2.9f);
    EXPECT_TRUE(load.isCallPending("loadHome"));
    h.seconds(2.2f);
    EXPECT_FALSE(load.isCallPending("loadHome"));
}

// ---- TargetManager ------------------------------------------------------------------------

struct LockPanel {
    test::Harness h;
    TargetManager* target = nullptr;
    // Parallel lists: index i stands for the same level here, in the target's lists and in the
    // stored string.
    std::vector<SceneObject*> locks, btns;
    SceneObject* before = nullptr;
    SceneObject* after = nullptr;

    explicit LockPanel(std::optional<std::string> stored) {
        // The string has to be stored before the frame at the end of this constructor, in which
        // the panel sets its locks from it. nullopt leaves the key absent.
        if (stored) h.engine().prefs().SetString("Mode2", *stored);
        target = &h.script<TargetManager>("LockPanel");
        target->levelMode = "Mode2";
        for (int i = 0; i < 6; ++i) {
            btns.push_back(&ft::uiButton(h.engine(), "Level" + std::to_string(i), {0.0f, 0.0f, 0.0f}));
            locks.push_back(&h.object("Lock" + std::to_string(i)));
            target->btns.push_back(btns.back());
            target->locks.push_back(locks.back());
        }
        before = &h.object("Before");
        after = &h.object("After");
        // The order matters: the first text shows until a level ends, the second afterwards.
        target->texts = {before, after};
        h.frames(1);
    }
    std::string stored() { return h.engine().prefs().GetString("Mode2", ""); }
    // Rebuilds the string from what the player sees, a '1' for each hidden lock. With Lock0 and
    // Lock1 hidden it gives "110000". Each call also checks that a button takes input exactly when
    // its lock is hidden.
    std::string open() const {
        std::string s;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(!locks[i]->isActiveSelf(), ft::takesInput(*btns[i])) << i;
            s += locks[i]->isActiveSelf() ? '0' : '1';
        }
        return s;
    }
};

TEST(TargetManager, AnEmptyKeyStartsWithTheFirstLevelOpen) {
    LockPanel p(std::nullopt);
    EXPECT_EQ(p.stored(), "100000");
    EXPECT_EQ(p.open(), "100000");
    EXPECT_TRUE(p.before->isActiveSelf());
    EXPECT_FALSE(p.after->isActiveSelf());
    EXPECT_TRUE(p.h.logContains("Dolock"));
}

struct LevelEndCase {
    std::string stored;
    int checks;  // LevelEndCheck calls within 0.3 s
    std::string storedAfter, openAfter;
};

void PrintTo(const LevelEndCase& c, std::ostream* os) { *os << c.stored << " x" << c.checks; }

class TargetLevelEnd : public ::testing::TestWithParam<LevelEndCase> {};

TEST_P(TargetLevelEnd, OpensTheNextLevelAndRefreshesAfterAPause) {
    const LevelEndCase& c = GetParam();
    LockPanel p(c.stored);
    // Hides the panel first, so that the alpha of 1 checked further down can only come from
    // LevelEndCheck.
    p.target->HidePop();
    EXPECT_EQ(p.target->object().get<eng::UiGroup>()->alpha, 0.0f);
    // No time passes between the calls, so with two checks both fall before the refresh.
    for (int i = 0; i < c.checks; ++i) p.target->LevelEndCheck();
    EXPECT_EQ(p.stored(), c.storedAfter);
    EXPECT_EQ(p.open(), c.stored) << "the locks change only at the refresh";
    EXPECT_FALSE(p.before->isActiveSelf());
    EXPECT_TRUE(p.after->isActiveSelf());
    EXPECT_EQ(p.target->object().get<eng::UiGroup>()->alpha, 1.0f) << "the panel shows";
    p.h.seconds(0.35f);
    EXPECT_EQ(p.open(), c.openAfter);
}

// "110000" with two checks still gives "111000": a repeated check opens one level, not two. A full
// string has nothing left to open, and "101000", with its gap, stays as it is.
INSTANTIATE_TEST_SUITE_P(Strings, TargetLevelEnd,
                         ::testing::Values(LevelEndCase{"110000", 1, "111000", "111000"},
                                           LevelEndCase{"110000", 2, "111000", "111000"},
                                           LevelEndCase{"111111", 1, "111111", "111111"},
                                           LevelEndCase{"101000", 1, "101000", "101000"}),
                         [](const auto& tp) {
                             // Gives names such as "Stored110000_Checks2". GoogleTest needs them
                             // unique, so a new row must differ in its string or its number of
                             // checks.
                             return "Stored" + tp.param.stored + "_Checks" + std::to_string(tp.param.checks);
                         });

}  // namespace
