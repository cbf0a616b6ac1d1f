// Platform services: configuration, the native bridge's vibrator, browser, screen capture,
// local clock and app foreground/background.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;

// Drives the platform services of one engine through a test harness and checks three things: what
// the calls return, what they log, and what the recorder notes about them. The fixture is built
// anew for each test, so the exact call counts and log counts below start from nothing. Native
// calls follow one path: a class gives a static field, that object gives a system service, and the
// service is then called by method name. Tests that depend on time step the harness by seconds and
// read the state afterwards.
class ServicesTest : public ::testing::Test {
protected:
    test::Harness h;
    eng::Services& services() { return h.engine().services(); }

    // The directory name holds the test's name, so tests do not overwrite each other's files.
    // Calling it again in one test reuses the directory and replaces a file of the same name.
    fs::path writeFile(const std::string& name, const std::string& text) {
        const fs::path dir = fs::temp_directory_path() /
                             ("services_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        const fs::path p = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader gets its path.
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(ServicesTest, ConfigReadsStringsAndListsFromTheSettingsFile) {
    const fs::path p = writeFile("settings.json", R"({"privacyUrl": "https://example.org/privacy",
        "testDeviceIds": ["SIMULATOR", "device-1"]})");
    ASSERT_TRUE(services().loadConfig(p));
    const eng::Config& c = services().config();
    EXPECT_EQ(c.getString("privacyUrl"), "https://example.org/privacy");
    EXPECT_EQ(c.getStrings("testDeviceIds"), (std::vector<std::string>{"SIMULATOR", "device-1"}));
    // A single string reads as a list of one.
    EXPECT_EQ(c.getStrings("privacyUrl"), std::vector<std::string>{"https://example.org/privacy"});
    // A list does not count as a string, so the fallback comes back rather than its first entry.
    EXPECT_EQ(c.getString("testDeviceIds", "none"), "none");
    EXPECT_EQ(c.getString("missing", "dflt"), "dflt");
}

TEST_F(ServicesTest, ABadSettingsFileIsReportedWithoutItsValuesAndLeavesNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* expected;
    };
    // A broken document gets a general message, while a bad value is reported by its key. In the
    // last two cases valid JSON is still refused as a whole, even though bannerId itself is a
    // proper string.
    const Case cases[] = {
        {"missing", nullptr, "cannot read"},
        {"not json", "{\"bannerId\": \"secret-unit\"", "one JSON object"},
        {"not an object", "[\"secret-unit\"]", "one JSON object"},
        {"number value", R"({"bannerId": "secret-unit", "count": 3})", "\"count\""},
        {"mixed list", R"({"ids": ["secret-unit", 4]})", "\"ids\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the load so that the last check proves a failed load also drops older values,
        // not just that it adds none.
        services().config().set("bannerId", std::string("old"));
        const fs::path p = c.text ? writeFile(std::string(c.name) + ".json", c.text) : fs::path("/nonexistent/s.json");
        h.clearLog();
        EXPECT_FALSE(services().loadConfig(p));
        EXPECT_TRUE(h.logContains(c.expected));
        EXPECT_FALSE(h.logContains("secret-unit"));
        EXPECT_FALSE(services().config().has("bannerId"));
    }
}

// A FIFO would block the start for ever, waiting for a writer.
TEST_F(ServicesTest, ASettingsFileThatIsNotARegularFileIsRefusedAtOnce) {
    // The placeholder is written only to get the test's directory created.
    const fs::path fifo = writeFile("placeholder", "").parent_path() / "settings.fifo";
    // A FIFO left by an aborted run would make mkfifo fail.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(services().loadConfig(fifo));
    EXPECT_TRUE(h.logContains("is not a regular file"));
    fs::remove(fifo);
}

TEST_F(ServicesTest, TheVibratorIsReachedThroughTheNativeBridge) {
    eng::NativeBridge& bridge = services().nativeBridge();
    const eng::NativeObject player = bridge.findClass(eng::NativeBridge::kPlayerClass);
    const eng::NativeObject activity = bridge.getStatic(player, "currentActivity");
    const eng::NativeObject vibrator = bridge.callObject(activity, "getSystemService", {std::string("vibrator")});
    ASSERT_TRUE(vibrator);
    EXPECT_TRUE(bridge.callBool(vibrator, "hasVibrator"));

    bridge.call(vibrator, "vibrate", {10000LL});
    EXPECT_TRUE(bridge.isVibrating());
    h.seconds(9.0f);
    EXPECT_TRUE(bridge.isVibrating());
    bridge.call(vibrator, "cancel");
    EXPECT_FALSE(bridge.isVibrating());
    bridge.call(vibrator, "cancel");  // harmless without a vibration

    // The pattern is wait 0, on 100, off 50 milliseconds. The second argument is the index to
    // repeat from, so the 100/50 part goes round far beyond its own length.
    bridge.call(vibrator, "vibrate", {std::vector<long long>{0, 100, 50}, 1});
    h.seconds(60.0f);
    EXPECT_TRUE(bridge.isVibrating()) << "a repeating pattern runs until cancelled";
    EXPECT_EQ(bridge.lastRepeat(), 1);

    h.clearLog();
    // Two entries have the indexes 0 and 1, so repeating from 2 is out of range.
    bridge.call(vibrator, "vibrate", {std::vector<long long>{0, 100}, 2});
    EXPECT_TRUE(h.logContains("bad pattern"));

    // The refused pattern is counted too: one timed call, one repeating, one bad.
    EXPECT_EQ(services().count("Vibrator", "vibrate"), 3);
    EXPECT_EQ(services().recorder().count("Vibrator", "vibrate", "10000"), 1);
    EXPECT_EQ(services().count("Vibrator", "cancel"), 2);

    // The direct call is filed under the same heading as the bridge calls but with another
    // component name.
    services().vibrate();
    EXPECT_EQ(services().recorder().last("Vibrator")->component, "Handheld");
}

TEST_F(ServicesTest, UnknownNativeCallsFailWithALogLineAndANullResult) {
    eng::NativeBridge& bridge = services().nativeBridge();
    EXPECT_FALSE(bridge.findClass("java.lang.Runtime"));
    const eng::NativeObject player = bridge.findClass(eng::NativeBridge::kPlayerClass);
    EXPECT_FALSE(bridge.getStatic(player, "other"));
    EXPECT_FALSE(bridge.callObject(eng::NativeObject{}, "getSystemService", {std::string("vibrator")}));
    EXPECT_FALSE(bridge.callBool(player, "hasVibrator"));
    // One line for each failure above: an unknown class, an unknown static, a null receiver and a
    // method the object does not have. The successful player lookup adds none.
    EXPECT_EQ(h.logCount("Native bridge:"), 4);
}

TEST_F(ServicesTest, OpenURLIsRecordedInOrder) {
    services().openURL("market://details?id=com.example.kitchen");
    services().openURL("https://example.org/privacy");
    EXPECT_EQ(services().openedURLs(),
              (std::vector<std::string>{"market://details?id=com.example.kitchen", "https://example.org/privacy"}));
    EXPECT_EQ(services().recorder().count("Browser", "openURL", "https://example.org/privacy"), 1);
}

TEST_F(ServicesTest, ReadPixelsReturnsTheScreenRectangleClippedToTheScreen) {
    services().setScreenSize(64, 32);
    struct Case {
        int x, y, w, h, channels;
        int width, height;
    };
    // Clipping by example: from x 60 on a 64 wide screen 4 columns remain, and from y 30 of 32, 2
    // rows. Starting at -5 with width 10 leaves columns 0 to 4. A negative width becomes 0 while
    // the height is kept, so there are no pixels.
    const Case cases[] = {
        {0, 0, 64, 32, 3, 64, 32},
        {0, 0, 64, 32, 4, 64, 32},
        {60, 30, 10, 10, 3, 4, 2},
        {-5, 0, 10, 1000, 3, 5, 32},
        {0, 0, -3, 4, 3, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const eng::ScreenImage img = services().readPixels(c.x, c.y, c.w, c.h, c.channels);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(c.width * c.height * c.channels));
    }
}

TEST_F(ServicesTest, TheInjectedLocalClockRunsOnWithRealTime) {
    // Two seconds before midnight, so three seconds later the time is 00:00:01 and the date must
    // move on as well.
    services().setLocalClock(eng::makeLocalDateTime(2024, 3, 1, 23, 59, 58));
    h.seconds(3.0f);
    const eng::ClockTime t = services().localTime();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(services().localNow(), eng::makeLocalDateTime(2024, 3, 2, 0, 0, 1));
}

TEST_F(ServicesTest, AppStateSubscribersHearEachChangeOnTheCallingThread) {
    std::vector<bool> heard;
    std::thread::id thread;
    const int id = services().subscribeAppState([&](bool fg) {
        heard.push_back(fg);
        thread = std::this_thread::get_id();
    });
    // A throwing subscriber must neither stop the others from being told nor keep the state from
    // changing; its error is logged at each change.
    services().subscribeAppState([](bool) { throw eng::ScriptError("bad subscriber"); });
    services().setAppForeground(true);  // no change
    services().setAppForeground(false);
    services().setAppForeground(true);
    services().unsubscribeAppState(id);
    // Only the throwing subscriber is left to hear this one, which makes its third log line.
    services().setAppForeground(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(h.logCount("bad subscriber"), 3);
    EXPECT_FALSE(services().appForeground());
}

}  // namespace
