/*
 * Checks the static vibration calls against the engine's simulated native bridge, which records
 * patterns and service calls and does not buzz a real device. The calls take no engine argument,
 * so the harness in the fixture has to exist before they are made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/settings_manager.hpp"
#include "core/vibration.hpp"
#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"

namespace {

using game::Vibration;

struct VibrationFixture : ::testing::Test {
    test::Harness h;
    eng::NativeBridge& bridge() { return h.engine().services().nativeBridge(); }
};

TEST_F(VibrationFixture, VibratesForTheAskedTimeUntilCancelled) {
    Vibration::Vibrate(10000);
    EXPECT_TRUE(bridge().isVibrating());
    // The time is in milliseconds and reaches the bridge as a pattern with one entry, so 10 s are
    // asked for and the motor still runs after 1 s.
    EXPECT_EQ(bridge().lastPattern(), (std::vector<long long>{10000}));
    h.seconds(1.0f);
    EXPECT_TRUE(bridge().isVibrating());
    Vibration::Cancel();
    EXPECT_FALSE(bridge().isVibrating());
    Vibration::Cancel();  // nothing running: harmless
    EXPECT_FALSE(h.logContains("Native bridge"));
}

TEST_F(VibrationFixture, PatternAndPlainRequestsReachTheVibrator) {
    // Waits and pulses alternate, starting with a wait of 0; the repeat index 1 makes it loop from
    // the first pulse.
    Vibration::Vibrate({0, 200, 100, 200}, 1);
    EXPECT_TRUE(bridge().isVibrating());
    EXPECT_EQ(bridge().lastRepeat(), 1);
    Vibration::Vibrate();
    // The pattern and the plain request arrive as the same service call, hence 2.
    EXPECT_EQ(h.engine().services().count("Vibrator", "vibrate"), 2);
    EXPECT_FALSE(h.logContains("Native bridge"));
}

TEST_F(VibrationFixture, TheSettingsToggleDoesNotReachIt) {
    auto& panel = h.object("SettingPanel").add<game::SettingsManager>();
    panel.VibrateToggle = &h.object("VibrateToggle").add<eng::Toggle>();
    panel.VibrateToggle->setIsOnWithoutNotify(false);
    panel.vibrateToggleControl();
    // The stored setting must really be off here; otherwise the vibration below would show nothing
    // about it being ignored.
    ASSERT_EQ(eng::prefs().GetInt("Vibrate", 1), 0);
    Vibration::Vibrate(10000);
    EXPECT_TRUE(bridge().isVibrating());
}

TEST_F(VibrationFixture, HasVibratorAsksTheDevice) {
    // Counted beforehand, so that only the query made by the next call is measured, whatever was
    // asked earlier.
    const int asked = h.engine().services().count("Vibrator", "hasVibrator");
    EXPECT_TRUE(Vibration::HasVibrator());
    EXPECT_EQ(h.engine().services().count("Vibrator", "hasVibrator"), asked + 1);
    EXPECT_TRUE(Vibration::isAndroid());
}

}  // namespace
