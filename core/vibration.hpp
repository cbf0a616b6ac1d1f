#pragma once
// The device vibrator, reached through the platform's native-call bridge. The handles into
// the bridge are looked up once, on first use, and kept for the rest of the process. The
// service reads no setting: callers decide by their own flags whether to vibrate.
#include <vector>

namespace game {

class Vibration {
public:
    Vibration() = delete;

    static void Vibrate(long long milliseconds);
    // `pattern` in milliseconds (off, on, off, ...); `repeat` is the index to loop from, -1 for once.
    static void Vibrate(const std::vector<long long>& pattern, int repeat);
    static void Vibrate();
    static void Cancel();
    static bool HasVibrator();
    static bool isAndroid();
};

}  // namespace game
