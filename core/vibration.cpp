#include "core/vibration.hpp"

#include "engine/engine.hpp"
#include "engine/services.hpp"

namespace game {

namespace {

struct Handles {
    eng::NativeObject playerClass;
    eng::NativeObject currentActivity;
    eng::NativeObject vibrator;
};

eng::NativeBridge& bridge() { return eng::Engine::current().services().nativeBridge(); }

// Looked up once, on first use; a platform without the player class or a vibrator leaves
// null handles, and the service then has nothing to call.
const Handles& handles() {
    static const Handles h = [] {
        Handles out;
        eng::NativeBridge& b = bridge();
        out.playerClass = b.findClass(eng::NativeBridge::kPlayerClass);
        if (out.playerClass) out.currentActivity = b.getStatic(out.playerClass, "currentActivity");
        if (out.currentActivity)
            out.vibrator = b.callObject(out.currentActivity, "getSystemService", {std::string("vibrator")});
        return out;
    }();
    return h;
}

void callVibrator(const char* method, const std::vector<eng::NativeArg>& args = {}) {
    if (const eng::NativeObject& v = handles().vibrator) bridge().call(v, method, args);
}

}  // namespace

void Vibration::Vibrate(long long milliseconds) { callVibrator("vibrate", {milliseconds}); }

void Vibration::Vibrate(const std::vector<long long>& pattern, int repeat) {
    callVibrator("vibrate", {pattern, repeat});
}

// The device decides what a request without a duration does.
void Vibration::Vibrate() { callVibrator("vibrate"); }

void Vibration::Cancel() { callVibrator("cancel"); }

// Answered truthfully rather than always yes: a vibrator the bridge could not reach, or a
// device that says it has none, reads as false.
bool Vibration::HasVibrator() {
    const eng::NativeObject& v = handles().vibrator;
    return v && bridge().callBool(v, "hasVibrator");
}

// True where the bridge reached the Android player class.
bool Vibration::isAndroid() { return static_cast<bool>(handles().playerClass); }

}  // namespace game
