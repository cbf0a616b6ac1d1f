#pragma once
// Platform services, headless: configuration, the native-call bridge with the device
// vibrator, the browser, the screen and its capture, the device's local clock, the app's
// foreground/background state and the ad SDK stand-in (engine/ads.hpp). What they are asked
// is recorded (Services::recorder()) in order, like the media components.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/media_recorder.hpp"

namespace eng {

class Engine;
class AdService;

// ---- Configuration ------------------------------------------------------------------------

// Key/value settings of the game (link addresses, ad unit ids, test device ids) read from a
// JSON file: one object whose members are strings or arrays of strings. Values never go to
// the log.
class Config {
public:
    // $KITCHEN_SETTINGS when set, else "settings.json" in the working directory.
    static std::filesystem::path defaultPath();

    // Replaces every value with the file's. On a problem (missing, unreadable, not JSON,
    // another shape) keeps nothing, sets `error` (naming the file and the key) and returns false.
    bool load(const std::filesystem::path& path, std::string& error);
    bool loadText(const std::string& json, std::string& error);

    bool has(const std::string& key) const { return values_.count(key) > 0; }
    // A key that is absent or holds a list reads as the default.
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // A single string reads as a list of one; absent reads as empty.
    std::vector<std::string> getStrings(const std::string& key) const;

    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void set(const std::string& key, std::vector<std::string> values) { values_[key] = std::move(values); }
    void clear() { values_.clear(); }

private:
    std::map<std::string, std::variant<std::string, std::vector<std::string>>> values_;
};

// ---- Native-call bridge -------------------------------------------------------------------

// An object on the other side of the bridge (a class or an instance); null when a lookup failed.
struct NativeObject {
    int id = 0;
    std::string className;
    explicit operator bool() const { return id != 0; }
};

using NativeArg = std::variant<int, long long, bool, std::string, std::vector<long long>>;

// A headless device behind the bridge: the engine's player class (kPlayerClass) with its
// static field "currentActivity", the activity's
// "getSystemService" and, under "vibrator", the vibrator service with "vibrate(long ms)",
// "vibrate(long[] pattern, int repeat)", "vibrate()" (no duration: recorded, nothing runs),
// "cancel()" and "hasVibrator()". Anything else fails: one log line, a null result.
class NativeBridge {
public:
    // The Android class through which the game reaches its running activity.
    static constexpr const char* kPlayerClass = "com.kitchen.engine.Player";
    explicit NativeBridge(Engine& engine, Recorder& recorder) : engine_(engine), recorder_(recorder) {}

    NativeObject findClass(const std::string& className);
    NativeObject getStatic(const NativeObject& cls, const std::string& field);
    NativeObject callObject(const NativeObject& target, const std::string& method,
                            const std::vector<NativeArg>& args = {});
    void call(const NativeObject& target, const std::string& method, const std::vector<NativeArg>& args = {});
    bool callBool(const NativeObject& target, const std::string& method, const std::vector<NativeArg>& args = {});

    // The device vibrator's state, in real time.
    bool isVibrating() const;
    // The last duration or pattern asked, in milliseconds; repeat >= 0 loops from that index.
    const std::vector<long long>& lastPattern() const { return pattern_; }
    int lastRepeat() const { return repeat_; }

private:
    enum Kind { None, PlayerClass, Activity, Vibrator };
    Kind kindOf(const NativeObject& o) const;
    std::optional<bool> invoke(const NativeObject& target, const std::string& method,
                               const std::vector<NativeArg>& args, NativeObject* result);
    void fail(const std::string& what);

    Engine& engine_;
    Recorder& recorder_;
    std::vector<long long> pattern_;
    int repeat_ = -1;
    double vibrateStart_ = 0.0;
    double vibrateEnd_ = -1.0;  // < start: not vibrating; +inf: a repeating pattern
};

// ---- Screen ----------------------------------------------------------------------------

// Pixels read back from the screen, row by row from the bottom, `channels` bytes per pixel.
struct ScreenImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> pixels;
};

// ---- Local clock -----------------------------------------------------------------------------

using LocalDateTime = std::chrono::local_seconds;
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// A local date and time from its parts (for tests and configuration).
LocalDateTime makeLocalDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// ---- Services --------------------------------------------------------------------------

class Services {
public:
    explicit Services(Engine& engine);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // At the start of each frame: hands the ad SDK's due answers to their callbacks and drains
    // its main-thread dispatcher.
    void beginFrame();

    // ---- Configuration
    Config& config() { return config_; }
    // Loads the settings file; a problem is logged (without values) and leaves the config empty.
    bool loadConfig(const std::filesystem::path& path);

    // ---- Vibration
    NativeBridge& nativeBridge() { return bridge_; }
    // The engine's plain short vibration.
    void vibrate();
    // Real time of the last plain vibration; negative when there was none.
    double lastVibrateTime() const { return lastVibrate_; }

    // ---- Browser and store app
    void openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return urls_; }

    // ---- Screen
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    // Reads the rectangle (x, y, width, height) of the screen, clipped to it; headless, every
    // pixel is the clear colour (black, opaque). `channels` is 3 (RGB) or 4 (RGBA).
    ScreenImage readPixels(int x, int y, int width, int height, int channels = 3);

    // ---- Local clock
    // The device's local date and time; after setLocalClock, the set time plus the real
    // time passed since.
    LocalDateTime localNow() const;
    ClockTime localTime() const;
    void setLocalClock(LocalDateTime at);
    void useDeviceClock() { fakeClock_.reset(); }

    // ---- App foreground / background
    bool appForeground() const { return foreground_; }
    // Tells the subscribers (on the calling thread, the main one) when the state changes.
    void setAppForeground(bool foreground);
    int subscribeAppState(std::function<void(bool foreground)> fn);
    void unsubscribeAppState(int id);

    // ---- Ads
    AdService& ads() { return *ads_; }

    // ---- Recorder
    Recorder& recorder() { return recorder_; }
    int count(std::string_view object, std::string_view action) const { return recorder_.count(object, action); }
    void setSink(std::function<void(const MediaEvent&)> sink) { recorder_.setSink(std::move(sink)); }

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    Recorder recorder_;
    Config config_;
    NativeBridge bridge_;
    std::vector<std::string> urls_;
    double lastVibrate_ = -1.0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    struct FakeClock {
        LocalDateTime at;
        double realAtSet;
    };
    std::optional<FakeClock> fakeClock_;
    bool foreground_ = true;
    int nextSubscription_ = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> appStateSubscribers_;
    std::unique_ptr<AdService> ads_;
};

}  // namespace eng
