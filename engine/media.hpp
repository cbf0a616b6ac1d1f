#pragma once
// Headless media: sprite renderers and masks, particle systems, clip players (ClipPlayer),
// state-machine animators (StateAnimator) and audio sources. Nothing is drawn or heard; each
// component keeps its state and records what it was asked in the MediaSystem's recorder.
//
// Authored settings are editor fields (scene files set them, instantiate copies them);
// what happens at run time (playing, time, animator parameters) is not copied: a copy
// starts stopped, like a freshly loaded object.
//
// Components that are not live (switched off, or on an inactive object):
// - SoundSource and ParticleEmitter stop when they go off, and a play while off is recorded
//   but plays nothing.
// - ClipPlayer and StateAnimator keep their clip, state and time while off (the pose holds); a
//   play while off takes effect and the time runs again once they are back on.
#include <map>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/fields.hpp"
#include "engine/handle.hpp"
#include "engine/media_recorder.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"
#include "engine/values.hpp"

namespace eng {

class Engine;

// ---- Sprites ----------------------------------------------------------------------------

enum class MaskMode { None, InsideMask, OutsideMask };
const char* maskModeName(MaskMode m);

// Scene files write the name ("None", "InsideMask", "OutsideMask") or 0, 1, 2.
template <>
struct FieldTraits<MaskMode> {
    static const char* kind() { return "mask interaction"; }
    static void remap(MaskMode&, const RemapTable&) {}
    static void load(MaskMode& out, const nlohmann::json& j, LoadContext& ctx);
};

class SpriteView : public Component {
    ENGINE_COMPONENT(SpriteView)
public:
    const Sprite* sprite = nullptr;
    Color color;  // stored as given (scenes write 255 for full)
    int drawOrder = 0;
    MaskMode maskMode = MaskMode::None;

    // The colour as it is drawn: every channel clamped to [0, 1].
    Color drawnColor() const { return color.clamped(); }

    static void describe(Describe<SpriteView>& d);
};

class MaskView : public Component {
    ENGINE_COMPONENT(MaskView)
public:
    const Sprite* sprite = nullptr;

    static void describe(Describe<MaskView>& d);
};

// ---- Particles --------------------------------------------------------------------------

// Runs in scaled time. A non-looping system stops playing `duration` seconds after its start.
class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter)
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnEnable = false;  // plays each time it goes live

    // Starts the system; a system that is already playing goes on (no restart).
    void play();
    void stop();
    // Emits `count` particles at once; does not start or stop the system.
    void emit(int count);
    bool isPlaying() const;
    int emittedCount() const { return emitted_; }
    // Scaled time of the last start (for whoever draws the system).
    double startTime() const { return startTime_; }

    static void describe(Describe<ParticleEmitter>& d);
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void start();
    bool playing_ = false;
    double startTime_ = 0.0;
    int emitted_ = 0;
};

// ---- Clip animation ----------------------------------------------------------------------

// Base of the components whose time the MediaSystem advances each frame (scaled delta).
class AnimatedComponent : public Component {
public:
    // Position in the current clip in seconds (within one cycle of a looping clip), and the
    // clip (null when none).
    double clipTime() const;
    const MotionClip* currentClip() const { return clip_; }

    // Called by MediaSystem::update for live components that asked for time.
    void advance(double dt);
    bool wantsTime() const { return clip_ && running_; }

    void OnEnabled() override;

protected:
    // Starts `clip` at `time` seconds; events at or after `time` fire as the clip passes them.
    void startClip(const MotionClip* clip, double time);
    void stopClip();
    // False after stopClip and once a non-looping clip has reached its end (the pose holds there).
    bool clipRunning() const { return running_; }
    // Seconds since the clip's start, every cycle counted.
    double rawClipTime() const { return time_; }
    void requestTime();

private:
    friend class MediaSystem;
    // Fires the events with from <= t < to (t <= to when `inclusiveEnd`); false when a
    // handler restarted, stopped or destroyed this component.
    bool fireEvents(double from, double to, bool inclusiveEnd);

    const MotionClip* clip_ = nullptr;
    double time_ = 0.0;
    bool running_ = false;
    unsigned generation_ = 0;
    bool ticking_ = false;  // in the MediaSystem's list
};

// Legacy clip player: a default clip and clips playable by name.
class ClipPlayer : public AnimatedComponent {
    ENGINE_COMPONENT(ClipPlayer)
public:
    const MotionClip* clip = nullptr;         // the default clip
    std::vector<const MotionClip*> clips;     // clips playable by name
    bool playOnEnable = false;                   // plays the default clip each time it goes live

    // Plays the default clip from its start; false (logged) when there is none.
    bool play();
    // Plays the clip of that name from `clips` (or the default clip of that name); false,
    // logged, when there is none.
    bool play(const std::string& name);
    void stop();
    // A clip is running: false after stop and once a non-looping clip has reached its end.
    bool isPlaying() const { return clipRunning(); }
    bool isPlaying(const std::string& name) const;
    const MotionClip* findClip(const std::string& name) const;

    static void describe(Describe<ClipPlayer>& d);
    void OnEnabled() override;
};

// State-machine animator. Each state is a clip (state name = clip name, with its length,
// loop flag and events); the first state is the entry state, entered when the animator
// first goes live (or, when its states are set after that, when it starts). There are no
// authored transitions: states change through play.
// One layer: the layer argument is recorded, and every layer addresses that one.
class StateAnimator : public AnimatedComponent {
    ENGINE_COMPONENT(StateAnimator)
public:
    std::vector<const MotionClip*> states;

    // Enters `state` at `normalizedTime` (0 = its start, 1 = its end), also when it is the
    // current state. An unknown state is logged and changes nothing.
    void play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void setFlag(const std::string& name, bool value);
    bool flag(const std::string& name) const;  // false when never set

    // The current state's name, empty before the first state is entered.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return currentStateName() == name; }
    // Time in the current state over its length (grows past 1 on a looping state).
    float normalizedTime() const;
    bool hasState(const std::string& name) const { return findState(name) != nullptr; }

    static void describe(Describe<StateAnimator>& d);
    void OnEnabled() override;
    void OnStart() override;

private:
    void enterEntryState();
    const MotionClip* findState(const std::string& name) const;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    bool entered_ = false;
};

// ---- Audio ----------------------------------------------------------------------------

// Plays in real time (unaffected by the time scale). "Playing" is computed from the real
// clock: a sound that does not loop stops playing when its clip's length has passed.
class SoundSource : public Component {
    ENGINE_COMPONENT(SoundSource)
public:
    const SoundClip* clip = nullptr;  // what play plays; changing it leaves a sound already playing alone
    bool loop = false;                // play loops when this or the clip's own loop flag is set
    float volume = 1.0f;              // applies to one-shots too
    bool mute = false;                // applies to one-shots too
    bool playOnEnable = false;        // plays `clip` each time it goes live

    // Plays `clip` from its start, cutting off what play started before (one-shots go on).
    // On a paused source it resumes instead.
    void play();
    // Plays `shot` once, overlapping whatever the source plays; never loops.
    void playOnce(const SoundClip* shot, float volumeScale = 1.0f);
    // Stops everything, one-shots included.
    void stop();
    // Holds everything where it is until play.
    void pause();

    // Something on this source is sounding: its play sound or a one-shot, not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playing and neither muted nor at volume 0.
    bool isAudible() const { return isPlaying() && !mute && volume > 0.0f; }
    // The clip of the current play sound (null when none), and how many one-shots still sound.
    const SoundClip* playingClip() const;
    int oneShotCount() const;

    // What sounds now, for whoever makes it heard: the play sound first, then the one-shots.
    // A voice keeps its start time for as long as it sounds, so it names one playing.
    struct SoundingVoice {
        const SoundClip* clip = nullptr;
        double start = 0.0;        // on the real clock, shifted by the time spent paused
        bool loops = false;
        bool oneShot = false;
        float volumeScale = 1.0f;  // of a one-shot; the source's volume and mute come on top
    };
    std::vector<SoundingVoice> soundingVoices() const;

    static void describe(Describe<SoundSource>& d);
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double start = 0.0;  // on the real clock; shifted by the time spent paused
        bool loops = false;
        float volumeScale = 1.0f;
    };
    double now() const;
    bool sounding(const Voice& v, double at) const;
    void startMain();
    void silence();
    Voice main_;
    bool mainOn_ = false;
    std::vector<Voice> shots_;
    bool paused_ = false;
    double pausedAt_ = 0.0;
};

// ---- The subsystem ---------------------------------------------------------------------------

// Registers every media component by name for scene files.
void registerMediaComponents();

class MediaSystem {
public:
    explicit MediaSystem(Engine& engine);
    ~MediaSystem();
    MediaSystem(const MediaSystem&) = delete;
    MediaSystem& operator=(const MediaSystem&) = delete;

    // Once per frame after the tweens: advances clip players and animators by the scaled
    // frame delta and fires the animation events their clips pass.
    void update();

    // ---- Recorder
    Recorder& recorder() { return recorder_; }
    const Recorder& recorder() const { return recorder_; }
    void record(const Component& who, std::string action, std::string argument = {});
    const std::deque<MediaEvent>& events() const { return recorder_.events(); }
    int count(std::string_view object, std::string_view action) const { return recorder_.count(object, action); }
    int count(std::string_view object, std::string_view action, std::string_view argument) const {
        return recorder_.count(object, action, argument);
    }
    void clear() { recorder_.clear(); }
    void setSink(std::function<void(const MediaEvent&)> sink) { recorder_.setSink(std::move(sink)); }

    // ---- Internal: used by the animated components
    void wantTime(AnimatedComponent& c);
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    Recorder recorder_;
    std::vector<Ref<AnimatedComponent>> ticking_;
};

}  // namespace eng
