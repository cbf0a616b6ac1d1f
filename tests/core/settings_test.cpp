/*
 * Tests the settings panel together with the persistent audio player it talks to. Scenes are built
 * from the sound fixture, the panel's methods or buttons are used, and the result is read from the
 * media recorder, the player's sources, the stored preferences or the active scene. Much depends
 * on time: the panel finds its player only after 0.3 s unless the scene has set it, and the
 * settings button is locked for 0.8 s after a click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "core/audio_manager.hpp"
#include "core/settings_manager.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "sound_fixture.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using game::AudioManager;
using game::SettingsManager;

// `load` fills both references anew, so a test must call it before using either. They come from
// the latest scene built.
struct PanelFixture : ::testing::Test {
    test::Harness h;
    eng::Ref<AudioManager> player;
    eng::Ref<SettingsManager> panel;
    // With `panelKnowsPlayer` the panel gets its player from the scene; otherwise it starts
    // without one and has to find it.
    void load(const std::string& scene, bool panelKnowsPlayer = false) {
        h.loadScene(scene, [&](eng::Engine& e) {
            player = &soundtest::addPlayer(e);
            panel = &soundtest::addPanel(e);
            if (panelKnowsPlayer) panel->audioMngr = player;
        });
    }
    // Counts records of sound sources whatever the action, so stops and pauses count as well as
    // plays.
    int soundRecords() {
        int n = 0;
        for (const auto& ev : h.engine().media().events()) n += ev.component == "SoundSource";
        return n;
    }
};

// A panel method and the one record it must cause. `source` is the name of the child object that
// holds the sound source, as the recorder reports it.
struct FacadeCase {
    const char* op;
    std::function<void(SettingsManager&)> call;
    const char* source;
    const char* action;
};
const FacadeCase kFacade[] = {
    {"BtnClickSnd", [](SettingsManager& s) { s.BtnClickSnd(); }, "btnClickSrc", "play"},
    {"SettingBtnClickSnd", [](SettingsManager& s) { s.SettingBtnClickSnd(); }, "settingClickSrc", "play"},
    {"DropSnd", [](SettingsManager& s) { s.DropSnd(); }, "dropSrc", "play"},
    {"RevealSnd", [](SettingsManager& s) { s.RevealSnd(); }, "revealSrc", "play"},
    {"LevelFinishSnd", [](SettingsManager& s) { s.LevelFinishSnd(); }, "levelFinishSrc", "play"},
    {"PlayParticleSnd", [](SettingsManager& s) { s.PlayParticleSnd(1); }, "particleSrc1", "play"},
    {"PlayAtOnce", [](SettingsManager& s) { s.PlayAtOnce(1); }, "specialSrc1", "playOnce"},
    {"PlayAtOnce1", [](SettingsManager& s) { s.PlayAtOnce1(1); }, "specialSrc2", "playOnce"},
    {"StopSounds", [](SettingsManager& s) { s.StopSounds(); }, "particleSrc2", "stop"},
    {"StarSnd", [](SettingsManager& s) { s.StarSnd(); }, "starSrc", "play"},
    {"BurstSnd", [](SettingsManager& s) { s.BurstSnd(); }, "burstSrc", "play"},
    {"JumpSnd", [](SettingsManager& s) { s.JumpSnd(); }, "jumpSrc", "play"},
    {"SlideSnd", [](SettingsManager& s) { s.SlideSnd(); }, "slideSrc", "play"},
    {"FireSnd", [](SettingsManager& s) { s.FireSnd(); }, "fireSrc", "play"},
    {"StopFire", [](SettingsManager& s) { s.StopFire(); }, "fireSrc", "stop"},
    {"PlayBGM", [](SettingsManager& s) { s.PlayBGM(); }, "bgmSrc", "play"},
    {"PauseBGM", [](SettingsManager& s) { s.PauseBGM(); }, "bgmSrc", "pause"},
    {"ChangeBGM", [](SettingsManager& s) { s.ChangeBGM(1); }, "bgmSrc", "play"},
};

// The calls at 0 s and 0.25 s come before the search at 0.3 s and must leave no record. At 0.35 s
// the player is known and the same calls get through.
TEST_F(PanelFixture, FacadeDropsEverySoundUntilThePlayerIsFoundAfterThreeTenths) {
    load("Level2");
    for (const auto& c : kFacade) c.call(*panel);
    h.seconds(0.25f);
    for (const auto& c : kFacade) c.call(*panel);
    EXPECT_EQ(soundRecords(), 0);
    EXPECT_FALSE(panel->audioMngr);

    h.seconds(0.1f);
    ASSERT_EQ(panel->audioMngr, player);
    for (const auto& c : kFacade) {
        // Cleared for each case, since several methods act on the same source, such as the three
        // that play or pause bgmSrc.
        h.engine().media().clear();
        c.call(*panel);
        EXPECT_EQ(h.engine().media().count(c.source, c.action), 1) << c.op;
    }
}

TEST_F(PanelFixture, APlayerSetByTheSceneIsHeardAtOnce) {
    load("Level2", true);
    panel->DropSnd();
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 1);
}

// The button's turn about z, in degrees.
float turn(const eng::SceneObject& o) { return o.localEulerAngles().z; }
// Gives the shortest turn from b to a, from -180 to 180, so passing zero does no harm: 345 against
// 0 is -15, not 345.
float angleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

TEST_F(PanelFixture, SettingsButtonLocksForEightTenthsAndTurnsEachWay) {
    load("Level2");
    eng::SceneObject& btn = *panel->settingsBtn;
    auto& anim = *panel->btns->get<eng::StateAnimator>();
    EXPECT_FALSE(panel->btnsMask->isActiveSelf());

    test::click(h, btn);  // press, then release: the click lands in the second frame
    EXPECT_TRUE(anim.isInState("SettingsAnimIn"));
    EXPECT_TRUE(panel->btnsMask->isActiveSelf());
    EXPECT_FALSE(btn.get<eng::Button>()->enabled());
    float before = turn(btn);
    h.frames(3);
    // Three frames make 15 degrees, so the button turns 5 degrees a frame, in the negative
    // direction while opening.
    EXPECT_NEAR(angleDiff(turn(btn), before), -15.0f, 1e-3f);

    test::click(h, btn);  // a second tap within the lock does nothing
    EXPECT_TRUE(anim.isInState("SettingsAnimIn"));
    EXPECT_EQ(h.engine().media().count("btns", "play", "SettingsAnimOut"), 0);

    h.seconds(0.8f);
    EXPECT_TRUE(btn.get<eng::Button>()->enabled());
    before = turn(btn);
    h.frames(3);
    EXPECT_NEAR(angleDiff(turn(btn), before), 0.0f, 1e-3f) << "stops turning when the lock ends";

    test::click(h, btn);
    EXPECT_TRUE(anim.isInState("SettingsAnimOut"));
    before = turn(btn);
    h.frames(3);
    EXPECT_NEAR(angleDiff(turn(btn), before), 15.0f, 1e-3f);
    // With the three frames above this is 0.75 s after the click, just inside the lock; the next
    // 0.15 s take it to 0.9 s, past the end.
    h.seconds(0.7f);
    EXPECT_TRUE(panel->btnsMask->isActiveSelf()) << "the mask stays while the row slides out";
    h.seconds(0.15f);
    EXPECT_FALSE(panel->btnsMask->isActiveSelf());
}

TEST(SettingsScenes, SceneButtonsLoadWithoutStoppingTheMusicOrResettingTime) {
    struct Case {
        const char* op;
        std::function<void(SettingsManager&)> call;
        const char* scene;
    };
    const Case cases[] = {
        {"GotoHome", [](SettingsManager& s) { s.GotoHome(0); }, "Home"},
        {"GotoMenu", [](SettingsManager& s) { s.GotoMenu(3); }, "Shop"},
        {"GotoRestart", [](SettingsManager& s) { s.GotoRestart(); }, "Level3A"},
    };
    for (const auto& c : cases) {
        test::Harness h;
        for (const char* scene : {"Home", "Shop"}) h.engine().registerScene(scene, [](eng::Engine&) {});
        eng::Ref<AudioManager> player;
        eng::Ref<SettingsManager> panel;
        h.loadScene("Level3A", [&](eng::Engine& e) {
            player = &soundtest::addPlayer(e);
            panel = &soundtest::addPanel(e);
            panel->audioMngr = player;
        });
        const eng::Ref<AudioManager> first = player;  // a reload builds new ones into these
        const eng::Ref<SettingsManager> oldPanel = panel;
        first->bgmSrc->play();
        // An unusual value, so that a reset to 1 on the way would be noticed.
        h.engine().setTimeScale(1.3f);
        c.call(*panel);
        // The load takes effect with the next frame, not inside the call.
        h.frames(1);
        EXPECT_EQ(h.engine().activeSceneName(), c.scene) << c.op;
        EXPECT_FALSE(oldPanel) << c.op << ": the old panel went with its scene";
        EXPECT_TRUE(first->bgmSrc->isPlaying()) << c.op;
        EXPECT_EQ(h.engine().timeScale(), 1.3f) << c.op;
    }
}

// Two engines in a row share one preferences file, which stands for closing and reopening the
// game. Each lives in its own block, so the first is gone before the second starts.
TEST(SettingsStore, SettingsSurviveARelaunchButTheSwitchesDoNot) {
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("kitchen-sound-settings-" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier run would spoil the check that nothing is stored yet. The process
    // id in the name keeps parallel runs apart.
    std::filesystem::remove(path);
    eng::EngineConfig config;
    config.prefsPath = path.string();
    eng::Ref<AudioManager> player;
    eng::Ref<SettingsManager> panel;
    auto scene = [&](eng::Engine& e) {
        player = &soundtest::addPlayer(e);
        panel = &soundtest::addPanel(e);
    };
    {
        test::Harness h(config);
        h.loadScene("Level2", scene);
        // Set without notice, so the handlers do not run and nothing is stored. VolumeControl then
        // has to bring back the defaults, not these values.
        panel->BGMSlider->setValueWithoutNotify(0.2f);
        panel->VibrateToggle->setIsOnWithoutNotify(false);
        h.seconds(0.35f);
        panel->VolumeControl();  // nothing stored yet: full volumes, toggles on
        EXPECT_EQ(panel->BGMSlider->value(), 1.0f);
        EXPECT_EQ(panel->soundSlider->value(), 1.0f);
        EXPECT_TRUE(panel->VibrateToggle->isOn());
        EXPECT_TRUE(panel->TutorialToggle->isOn());

        // These setters do notify, and the bound handlers store the values and pass the volumes
        // on.
        panel->BGMSlider->setValue(0.3f);
        panel->soundSlider->setValue(0.6f);
        panel->VibrateToggle->setIsOn(false);
        panel->TutorialToggle->setIsOn(false);
        // Works the sound and music switches last. The second run expects the "On" sprites and an
        // unmuted source, so their state must not be stored.
        panel->SoundControl(1);
        panel->BGMControl(1);
        EXPECT_EQ(player->bgmSrc->volume, 0.3f);
        EXPECT_EQ(player->dropSrc->volume, 0.6f);
        // The fallback is 1, so reading 0 proves that the value was written.
        EXPECT_EQ(eng::prefs().GetInt("Vibrate", 1), 0);
        EXPECT_EQ(eng::prefs().GetInt("MiniTutor", 1), 0);
    }
    {
        test::Harness h(config);
        h.loadScene("Level2", scene);
        h.seconds(0.35f);
        panel->VolumeControl();
        EXPECT_FLOAT_EQ(panel->BGMSlider->value(), 0.3f);
        EXPECT_FLOAT_EQ(panel->soundSlider->value(), 0.6f);
        EXPECT_FALSE(panel->VibrateToggle->isOn());
        EXPECT_FALSE(panel->TutorialToggle->isOn());
        EXPECT_FLOAT_EQ(player->bgmSrc->volume, 0.3f);
        EXPECT_FLOAT_EQ(player->revealSrc->volume, 0.6f);
        // The sound volume does not apply to this source, so it keeps the authored 0.8 while
        // revealSrc follows the slider to 0.6.
        EXPECT_EQ(player->jumpSrc->volume, soundtest::kAuthoredVolume);
        EXPECT_EQ(soundtest::spriteOf(panel->soundBtn), "SoundOn");
        EXPECT_EQ(soundtest::spriteOf(panel->bgmBtn), "MusicOn");
        EXPECT_FALSE(player->dropSrc->mute);
    }
    std::filesystem::remove(path);
}

}  // namespace
