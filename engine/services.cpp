/*
 * Answers a game's platform requests without a device: settings, vibration, links, screen reads,
 * clock time and foreground changes. Services owns one Recorder and shares it with the
 * NativeBridge, so bridge calls and direct requests land in one sequence. Bridge use goes in
 * steps: findClass gives the player class, getStatic its activity, callObject the vibrator, and
 * invoke checks each method with its arguments and keeps the vibration window. Durations run on
 * the engine's real time, while the local date comes from the system until setLocalClock replaces
 * it.
 */
#include "engine/services.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/ads.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"

namespace eng {

// ---- Config --------------------------------------------------------------------------------

std::filesystem::path Config::defaultPath() {
    // A variable that is set but empty counts as unset, so the result is never an empty path.
    if (const char* p = std::getenv("KITCHEN_SETTINGS"); p && *p) return p;
    return "settings.json";
}

bool Config::load(const std::filesystem::path& path, std::string& error) {
    constexpr std::uintmax_t kMaxBytes = 1u << 20;  // a few ids and addresses
    std::string text;
    if (const FileRead read = readRegularFile(path, kMaxBytes, text); !read.ok) {
        // loadText() clears the old values itself, but it is not reached when the read fails, so
        // they are dropped here.
        values_.clear();
        error = "cannot read the settings file " + path.string() + ": it " + read.problem;
        return false;
    }
    if (!loadText(text, error)) {
        error = "settings file " + path.string() + ": " + error;
        return false;
    }
    return true;
}

bool Config::loadText(const std::string& json, std::string& error) {
    values_.clear();
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested on the next line.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected one JSON object of settings";
        return false;
    }
    // Entries gather in a local map that is moved into place after the last one passes, so a bad
    // third member leaves no trace of the first two.
    decltype(values_) values;
    for (auto& [key, v] : j.items()) {
        if (v.is_string()) {
            values[key] = v.get<std::string>();
            continue;
        }
        // An empty array passes, since the loop finds nothing to refuse, and getStrings() then
        // returns an empty list. One number among strings refuses the whole document.
        bool strings = v.is_array();
        if (strings)
            for (const auto& e : v) strings = strings && e.is_string();
        if (!strings) {
            error = "setting \"" + key + "\" must be a string or an array of strings";
            return false;
        }
        values[key] = v.get<std::vector<std::string>>();
    }
    values_ = std::move(values);
    return true;
}

std::string Config::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

std::vector<std::string> Config::getStrings(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* s = std::get_if<std::string>(&it->second)) return {*s};
    // The variant has just two alternatives, so once the string is ruled out this get cannot
    // throw.
    return std::get<std::vector<std::string>>(it->second);
}

// ---- Native bridge -------------------------------------------------------------------------------

namespace {
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kVibratorClass = "android.os.Vibrator";

// Flattens the arguments for the recorder and the failure log, with spaces between arguments and
// commas inside a list: the pattern {0, 200} with repeat 1 gives "0,200 1".
std::string describeArgs(const std::vector<NativeArg>& args) {
    std::string out;
    for (const NativeArg& a : args) {
        if (!out.empty()) out += " ";
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) out += v;
                else if constexpr (std::is_same_v<V, bool>) out += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, std::vector<long long>>) {
                    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
                } else out += std::to_string(v);
            },
            a);
    }
    return out;
}

// Widens either integer type, so a caller may pass int or long long. A bool is refused, which
// makes vibrate(true) end as an unknown call.
std::optional<long long> asLong(const NativeArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* l = std::get_if<long long>(&a)) return *l;
    return std::nullopt;
}
}  // namespace

// Both the id and the class name must match, so an object filled in by hand with just one of them
// is None, like the null object a failed lookup returns.
NativeBridge::Kind NativeBridge::kindOf(const NativeObject& o) const {
    if (o.id == PlayerClass && o.className == NativeBridge::kPlayerClass) return PlayerClass;
    if (o.id == Activity && o.className == kActivityClass) return Activity;
    if (o.id == Vibrator && o.className == kVibratorClass) return Vibrator;
    return None;
}

void NativeBridge::fail(const std::string& what) { engine_.log("Native bridge: " + what); }

NativeObject NativeBridge::findClass(const std::string& className) {
    // Recorded before the lookup, so failed requests appear in the sequence too.
    recorder_.record(className, "NativeBridge", "findClass");
    if (className == NativeBridge::kPlayerClass) return {PlayerClass, NativeBridge::kPlayerClass};
    fail("no class \"" + className + "\"");
    return {};
}

NativeObject NativeBridge::getStatic(const NativeObject& cls, const std::string& field) {
    recorder_.record(cls.className, "NativeBridge", "getStatic", field);
    if (kindOf(cls) == PlayerClass && field == "currentActivity") return {Activity, kActivityClass};
    fail("no static field \"" + field + "\" on \"" + cls.className + "\"");
    return {};
}

NativeObject NativeBridge::callObject(const NativeObject& target, const std::string& method,
                                      const std::vector<NativeArg>& args) {
    NativeObject result;
    invoke(target, method, args, &result);
    return result;
}

void NativeBridge::call(const NativeObject& target, const std::string& method, const std::vector<NativeArg>& args) {
    invoke(target, method, args, nullptr);
}

bool NativeBridge::callBool(const NativeObject& target, const std::string& method,
                            const std::vector<NativeArg>& args) {
    // A failed call reads as false. Every call that invoke() accepts yields true, so false here
    // means the call was not understood.
    return invoke(target, method, args, nullptr).value_or(false);
}

// Shared by the three call forms. Returns nullopt after logging a failure, and true for an
// accepted call. Only getSystemService fills `result`, so callObject() with another method gives a
// null object.
std::optional<bool> NativeBridge::invoke(const NativeObject& target, const std::string& method,
                                         const std::vector<NativeArg>& args, NativeObject* result) {
    const Kind kind = kindOf(target);
    const std::string who = kind == Vibrator ? "Vibrator" : target.className;
    recorder_.record(who, "NativeBridge", method, describeArgs(args));
    const double now = engine_.realTimePrecise();
    if (kind == Activity && method == "getSystemService" && args.size() == 1) {
        if (auto* s = std::get_if<std::string>(&args[0]); s && *s == "vibrator") {
            if (result) *result = {Vibrator, kVibratorClass};
            return true;
        }
    }
    if (kind == Vibrator) {
        if (method == "vibrate" && args.empty()) return true;  // no duration: nothing to run
        if (method == "vibrate" && args.size() == 1) {
            if (auto ms = asLong(args[0])) {
                pattern_ = {*ms};
                repeat_ = -1;
                vibrateStart_ = now;
                // A negative duration ends at once: 500 gives now + 0.5, and -20 gives now.
                // pattern_ still keeps the number as asked.
                vibrateEnd_ = now + static_cast<double>(std::max(0LL, *ms)) / 1000.0;
                return true;
            }
        }
        if (method == "vibrate" && args.size() == 2) {
            const auto* pattern = std::get_if<std::vector<long long>>(&args[0]);
            const auto repeat = asLong(args[1]);
            if (pattern && repeat) {
                const bool negative = std::any_of(pattern->begin(), pattern->end(), [](long long v) { return v < 0; });
                // The repeat index must point into the pattern, or be -1 for a single run. Two
                // entries allow -1, 0 and 1; an empty pattern allows only -1.
                if (negative || *repeat >= static_cast<long long>(pattern->size()) || *repeat < -1) {
                    fail("vibrate: bad pattern or repeat index");
                    return std::nullopt;
                }
                pattern_ = *pattern;
                repeat_ = static_cast<int>(*repeat);
                vibrateStart_ = now;
                long long total = 0;
                // Each entry counts for at most 86400000 ms, one day, which keeps huge entries
                // from overflowing the sum. {100, 200, 50} adds up to 350, so the window closes at
                // now + 0.35.
                for (long long v : *pattern) total += std::min(v, 86400000LL);
                vibrateEnd_ = repeat_ >= 0 ? std::numeric_limits<double>::infinity()
                                           : now + static_cast<double>(total) / 1000.0;
                return true;
            }
        }
        if (method == "cancel" && args.empty()) {
            // An end before the start closes the window; the last pattern and repeat stay
            // readable.
            vibrateEnd_ = -1.0;
            return true;
        }
        if (method == "hasVibrator" && args.empty()) return true;
    }
    fail("no method \"" + method + "\" taking (" + describeArgs(args) + ") on \"" + target.className + "\"");
    return std::nullopt;
}

bool NativeBridge::isVibrating() const {
    const double now = engine_.realTimePrecise();
    return now >= vibrateStart_ && now < vibrateEnd_;
}

// ---- Local clock -----------------------------------------------------------------------------

LocalDateTime makeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const local_days d{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                      std::chrono::day{static_cast<unsigned>(day)}}};
    // Plain addition, so large parts carry over: hour 24 on 1 May gives midnight of 2 May.
    return d + hours{hour} + minutes{minute} + seconds{second};
}

// ---- Services --------------------------------------------------------------------------------

Services::Services(Engine& engine)
    : engine_(engine), bridge_(engine, recorder_), ads_(std::make_unique<AdService>(engine, *this)) {}

// The ad service was built with a reference to this object, so it goes first, while the recorder,
// config and bridge still exist.
Services::~Services() { ads_.reset(); }

void Services::beginFrame() { ads_->beginFrame(); }

bool Services::loadConfig(const std::filesystem::path& path) {
    std::string error;
    if (config_.load(path, error)) return true;
    engine_.log("Settings: " + error);
    return false;
}

void Services::vibrate() {
    // Uses the same object and action names as a vibrate call through the bridge, but leaves the
    // bridge's vibration window alone.
    recorder_.record("Vibrator", "Handheld", "vibrate");
    lastVibrate_ = engine_.realTimePrecise();
}

void Services::openURL(const std::string& url) {
    recorder_.record("Browser", "Application", "openURL", url);
    urls_.push_back(url);
}

void Services::setScreenSize(int width, int height) {
    // Never negative, because readPixels() uses these as upper bounds for std::clamp, which needs
    // them at or above 0.
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
}

ScreenImage Services::readPixels(int x, int y, int width, int height, int channels) {
    recorder_.record("Screen", "Screen", "readPixels",
                     std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
    ScreenImage img;
    img.channels = channels == 4 ? 4 : 3;
    const long long x0 = std::clamp<long long>(x, 0, screenWidth_);
    const long long y0 = std::clamp<long long>(y, 0, screenHeight_);
    // The edges are summed in long long, so a large x plus width cannot overflow. On a screen 1080
    // wide, x = -10 with width 50 gives edges 0 and 40, hence 40 columns; a rectangle wholly
    // outside gives an empty image.
    const long long x1 = std::clamp<long long>(static_cast<long long>(x) + std::max(0, width), 0, screenWidth_);
    const long long y1 = std::clamp<long long>(static_cast<long long>(y) + std::max(0, height), 0, screenHeight_);
    img.width = static_cast<int>(x1 - x0);
    img.height = static_cast<int>(y1 - y0);
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) *
                          static_cast<std::size_t>(img.channels),
                      0);
    // The fill left alpha at 0 as well; every fourth byte is raised to make the pixels opaque.
    if (img.channels == 4)
        for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

LocalDateTime Services::localNow() const {
    using namespace std::chrono;
    if (fakeClock_) {
        // Never runs back behind the time that was set; whole seconds only, so 2.9 s passed adds
        // 2.
        const double passed = std::max(0.0, engine_.realTimePrecise() - fakeClock_->realAtSet);
        return fakeClock_->at + seconds{static_cast<long long>(std::floor(passed))};
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return makeLocalDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             std::min(tm.tm_sec, 59));
}

ClockTime Services::localTime() const {
    using namespace std::chrono;
    const LocalDateTime now = localNow();
    // Subtracting the start of the day leaves the time since midnight. floor rounds down before
    // 1970 too, so the difference is never negative.
    const hh_mm_ss<seconds> hms{now - floor<days>(now)};
    return {static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

void Services::setLocalClock(LocalDateTime at) { fakeClock_ = FakeClock{at, engine_.realTimePrecise()}; }

void Services::setAppForeground(bool foreground) {
    // Setting the same state again neither records nor notifies.
    if (foreground == foreground_) return;
    foreground_ = foreground;
    recorder_.record("App", "Application", foreground ? "foreground" : "background");
    // A subscriber may subscribe or unsubscribe others: call those present at the start that are still there.
    std::vector<int> ids;
    for (auto& [id, fn] : appStateSubscribers_) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(appStateSubscribers_.begin(), appStateSubscribers_.end(),
                               [id](const auto& s) { return s.first == id; });
        if (it == appStateSubscribers_.end()) continue;
        // Copied, because the subscriber may unsubscribe itself and so destroy the stored function
        // while it runs.
        const auto fn = it->second;
        engine_.guard(nullptr, "app state change", [&] { fn(foreground); });
    }
}

int Services::subscribeAppState(std::function<void(bool foreground)> fn) {
    // Ids count up and are not handed out again, so an id collected by setAppForeground() cannot
    // come to mean a later subscriber.
    const int id = nextSubscription_++;
    appStateSubscribers_.emplace_back(id, std::move(fn));
    return id;
}

void Services::unsubscribeAppState(int id) {
    std::erase_if(appStateSubscribers_, [id](const auto& s) { return s.first == id; });
}

}  // namespace eng
