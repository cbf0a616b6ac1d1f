/*
 * Tracks what media components are doing by time arithmetic: which clip runs, how far it has got,
 * whether a sound is still going. Commands such as play and stop are recorded with the MediaSystem
 * first and then change the component's own state. Animated components ask the system for time,
 * and its update advances them by the engine's delta, sending the clip events passed on the way.
 * Particles and sounds are not ticked; they store a start time and compare it with the engine's
 * clock when asked, particles with timePrecise and sounds with realTimePrecise.
 */
#include "engine/media.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace eng {

namespace {
// A frame that spans more cycles of a looping clip than this skips the events of the rest.
constexpr int kMaxCyclesPerFrame = 64;

// Returns a reference, so a null clip needs a string that outlives the call.
const std::string& nameOf(const MotionClip* clip) {
    static const std::string none;
    return clip ? clip->name : none;
}
const std::string& nameOf(const SoundClip* clip) {
    static const std::string none;
    return clip ? clip->name : none;
}

// The argument an animation event passes: its string, else its float, else its int.
Value eventArgument(const AnimationEvent& e) {
    if (e.hasStringArg) return e.stringArg;
    if (e.hasFloatArg) return e.floatArg;
    if (e.hasIntArg) return e.intArg;
    return {};
}
}  // namespace

// ---- Sprites ------------------------------------------------------------------------------

const char* maskModeName(MaskMode m) {
    switch (m) {
        case MaskMode::None: return "None";
        case MaskMode::InsideMask: return "InsideMask";
        case MaskMode::OutsideMask: return "OutsideMask";
    }
    return "None";
}

void FieldTraits<MaskMode>::load(MaskMode& out, const nlohmann::json& j, LoadContext& ctx) {
    // The order gives the JSON numbers 0, 1 and 2 their meaning, and the bound of 3 below is the
    // length of this array.
    static constexpr MaskMode all[] = {MaskMode::None, MaskMode::InsideMask,
                                              MaskMode::OutsideMask};
    if (j.is_number_integer()) {
        const auto v = detail::int32Of(j);
        if (v && *v >= 0 && *v < 3) {
            out = all[*v];
            return;
        }
    } else if (j.is_string()) {
        for (MaskMode m : all)
            if (j.get<std::string>() == maskModeName(m)) {
                out = m;
                return;
            }
    }
    ctx.error("expected a mask interaction: \"None\", \"InsideMask\" or \"OutsideMask\" (or 0, 1, 2)");
}

void SpriteView::describe(Describe<SpriteView>& d) {
    d.field("sprite", &SpriteView::sprite)
        .field("color", &SpriteView::color)
        .field("drawOrder", &SpriteView::drawOrder)
        .field("maskMode", &SpriteView::maskMode);
}

void MaskView::describe(Describe<MaskView>& d) { d.field("sprite", &MaskView::sprite); }

// ---- Particles ------------------------------------------------------------------------------

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
    d.field("duration", &ParticleEmitter::duration)
        .field("loop", &ParticleEmitter::loop)
        .field("playOnEnable", &ParticleEmitter::playOnEnable);
}

// The request is recorded even when nothing starts. An emitter still playing keeps its start time,
// while one that has run out starts afresh.
void ParticleEmitter::play() {
    engine().media().record(*this, "play");
    if (isLive() && !isPlaying()) start();
}

void ParticleEmitter::start() {
    playing_ = true;
    startTime_ = engine().timePrecise();
}

void ParticleEmitter::stop() {
    engine().media().record(*this, "stop");
    playing_ = false;
}

void ParticleEmitter::emit(int count) {
    engine().media().record(*this, "emit", std::to_string(count));
    // Zero and negative counts are recorded but add nothing.
    if (count > 0) emitted_ += count;
}

// playing_ stays true after a run has ended, so ask this method and not the flag. Without loop, a
// start at 10 with duration 5 plays until just before 15.
bool ParticleEmitter::isPlaying() const {
    return playing_ && (loop || engine().timePrecise() < startTime_ + static_cast<double>(duration));
}

void ParticleEmitter::OnEnabled() {
    if (playOnEnable) play();
}

// Clears the flag without going through stop, so disabling leaves no "stop" in the record.
void ParticleEmitter::OnDisabled() { playing_ = false; }

// ---- Clip time and events ---------------------------------------------------------------------

void AnimatedComponent::startClip(const MotionClip* clip, double time) {
    clip_ = clip;
    // With 0.0 as the first argument, std::max turns a NaN into 0 as well as a negative time.
    time_ = std::max(0.0, time);
    running_ = clip != nullptr;
    // Changes on each start and stop, which is how fireEvents notices that a handler has switched
    // or stopped the clip.
    ++generation_;
    requestTime();
}

void AnimatedComponent::stopClip() {
    running_ = false;
    time_ = 0.0;
    ++generation_;
}

// Asked on both start and enable: a clip started while the component is not live gets its ticks
// once OnEnabled asks again.
void AnimatedComponent::requestTime() {
    if (isLive() && !isDestroying() && wantsTime()) engine().media().wantTime(*this);
}

void AnimatedComponent::OnEnabled() { requestTime(); }

// The position within the clip, whereas time_ runs on across loops. With length 2 and time_ at 5,
// a looping clip gives 1 and any other gives 2.
double AnimatedComponent::clipTime() const {
    if (!clip_ || clip_->length <= 0.0f) return 0.0;
    const double len = clip_->length;
    if (!clip_->loop) return std::min(time_, len);
    return std::fmod(time_, len);
}

// Sends the events from `from` up to but not including `to`, unless inclusiveEnd is set, so an
// event on the border of two frames fires once, in the later one. False means a handler destroyed
// the component or started or stopped a clip, and the caller must not go on with the old one.
bool AnimatedComponent::fireEvents(double from, double to, bool inclusiveEnd) {
    const MotionClip* clip = clip_;
    if (clip->events.empty()) return true;
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : clip->events) {
        const double t = e.time;
        if (t >= from && (t < to || (inclusiveEnd && t <= to))) due.push_back(&e);
    }
    // Stable, so events with equal times keep the order the clip lists them in.
    std::stable_sort(due.begin(), due.end(),
                     [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
    const Ref<Component> self(this);
    const unsigned generation = generation_;
    for (const AnimationEvent* e : due) {
        send(object(), e->method, eventArgument(*e));
        // self comes first because the other two tests read members of this object. The events
        // left in due are dropped.
        if (!self || isDestroying() || generation_ != generation) return false;
    }
    return true;
}

// Each branch sets time_ and running_ before it sends events, so a clip that a handler starts or
// stops is not overwritten afterwards.
void AnimatedComponent::advance(double dt) {
    // Written as !(dt >= 0.0) so that a NaN is turned away too; dt < 0.0 would let it through.
    if (!clip_ || !running_ || !(dt >= 0.0)) return;
    const MotionClip& clip = *clip_;
    const double len = clip.length;
    const double from = time_;
    const double to = time_ + dt;
    if (len <= 0.0) {
        // Nothing to run through: its events fire once and it ends.
        running_ = false;
        time_ = 0.0;
        fireEvents(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), true);
        return;
    }
    if (!clip.loop) {
        if (to >= len) {
            // The clock stops exactly at the length, and the end is inclusive because no later
            // frame would send an event placed there.
            time_ = len;
            running_ = false;
            fireEvents(from, len, true);
        } else {
            time_ = to;
            fireEvents(from, to, false);
        }
        return;
    }
    time_ = to;
    // Splits the step at each wrap. With length 2, from 1.5 and to 4.5, the segments are 1.5 to 2,
    // 0 to 2 and 0 to 0.5. time_ has already taken the whole step, so reaching the cycle limit
    // costs events but no time.
    double cycleStart = std::floor(from / len) * len;
    double segFrom = from - cycleStart;
    for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
        const double segTo = to - cycleStart;
        // Landing exactly on a cycle's end counts as a wrap: events at the end fire now, and those
        // at time 0 wait for the next frame.
        if (segTo < len) {
            fireEvents(segFrom, segTo, false);
            return;
        }
        // An event at the clip's end fires as the clip wraps.
        if (!fireEvents(segFrom, len, true)) return;
        cycleStart += len;
        segFrom = 0.0;
    }
}

// ---- ClipPlayer ------------------------------------------------------------------------------

void ClipPlayer::describe(Describe<ClipPlayer>& d) {
    d.field("clip", &ClipPlayer::clip).field("clips", &ClipPlayer::clips).field("playOnEnable", &ClipPlayer::playOnEnable);
}

// The list is searched before the default clip, so its entry wins when names are equal. Null
// entries are skipped.
const MotionClip* ClipPlayer::findClip(const std::string& name) const {
    for (const MotionClip* c : clips)
        if (c && c->name == name) return c;
    if (clip && clip->name == name) return clip;
    return nullptr;
}

// Starts again from 0 even if the same clip is running. With no default clip, whatever is running
// carries on.
bool ClipPlayer::play() {
    engine().media().record(*this, "play", nameOf(clip));
    if (!clip) {
        engine().log("Animation on \"" + object().name + "\": no default clip to play");
        return false;
    }
    startClip(clip, 0.0);
    return true;
}

bool ClipPlayer::play(const std::string& name) {
    engine().media().record(*this, "play", name);
    const MotionClip* c = findClip(name);
    if (!c) {
        engine().log("Animation on \"" + object().name + "\": no clip named \"" + name + "\"");
        return false;
    }
    startClip(c, 0.0);
    return true;
}

void ClipPlayer::stop() {
    engine().media().record(*this, "stop");
    stopClip();
}

bool ClipPlayer::isPlaying(const std::string& name) const { return isPlaying() && nameOf(currentClip()) == name; }

void ClipPlayer::OnEnabled() {
    // Asks for ticks for a clip that was already running; with playOnEnable set, the default clip
    // then starts over.
    AnimatedComponent::OnEnabled();
    if (playOnEnable) play();
}

// ---- StateAnimator -------------------------------------------------------------------------------

void StateAnimator::describe(Describe<StateAnimator>& d) { d.field("states", &StateAnimator::states); }

const MotionClip* StateAnimator::findState(const std::string& name) const {
    for (const MotionClip* s : states)
        if (s && s->name == name) return s;
    return nullptr;
}

// layer appears only in the record, as in "Run layer 1". normalizedTime is a fraction of the
// state's length: 0.5 in a state of length 4 starts at 2, and a negative or non-finite one starts
// at 0. An unknown state is logged and leaves the current one running.
void StateAnimator::play(const std::string& state, int layer, float normalizedTime) {
    std::string arg = state;
    if (layer > 0) arg += " layer " + std::to_string(layer);
    engine().media().record(*this, "play", std::move(arg));
    const MotionClip* s = findState(state);
    if (!s) {
        engine().log("StateAnimator on \"" + object().name + "\": no state named \"" + state + "\"");
        return;
    }
    // Keeps enterEntryState from replacing this state when play comes before OnEnabled or OnStart.
    entered_ = true;
    const double t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    startClip(s, t * static_cast<double>(s->length));
}

void StateAnimator::setTrigger(const std::string& name) {
    engine().media().record(*this, "setTrigger", name);
    triggers_[name] = true;
}

void StateAnimator::resetTrigger(const std::string& name) {
    engine().media().record(*this, "resetTrigger", name);
    // Erased rather than set to false, because isTriggerSet tests only whether the name is
    // present.
    triggers_.erase(name);
}

bool StateAnimator::isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

void StateAnimator::setFlag(const std::string& name, bool value) {
    engine().media().record(*this, "setFlag", name + (value ? "=true" : "=false"));
    bools_[name] = value;
}

// A flag that was never set reads as false, and asking adds no entry.
bool StateAnimator::flag(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const std::string& StateAnimator::currentStateName() const { return nameOf(currentClip()); }

float StateAnimator::normalizedTime() const {
    const MotionClip* c = currentClip();
    if (!c || c->length <= 0.0f) return 0.0f;
    // Divides the raw clip time, so the result can pass 1: a raw time of 5 over a length of 2
    // gives 2.5.
    return static_cast<float>(rawClipTime() / static_cast<double>(c->length));
}

// Starts the first state once, whichever of OnEnabled and OnStart gets here first. With no states
// or a null first one, entered_ stays false and a later call can try again.
void StateAnimator::enterEntryState() {
    if (!entered_ && !states.empty() && states.front()) {
        entered_ = true;
        startClip(states.front(), 0.0);
    }
}

void StateAnimator::OnEnabled() {
    enterEntryState();
    AnimatedComponent::OnEnabled();
}

void StateAnimator::OnStart() { enterEntryState(); }

// ---- Audio ---------------------------------------------------------------------------------

void SoundSource::describe(Describe<SoundSource>& d) {
    d.field("clip", &SoundSource::clip)
        .field("loop", &SoundSource::loop)
        .field("volume", &SoundSource::volume)
        .field("mute", &SoundSource::mute)
        .field("playOnEnable", &SoundSource::playOnEnable);
}

// While paused the clock stands still at pausedAt_, so no voice runs out.
double SoundSource::now() const { return paused_ ? pausedAt_ : engine().realTimePrecise(); }

bool SoundSource::sounding(const Voice& v, double at) const {
    return v.clip && (v.loops || at < v.start + static_cast<double>(v.clip->length));
}

void SoundSource::startMain() {
    mainOn_ = clip != nullptr;
    // Looping is fixed when the voice starts; changing loop afterwards does not affect a voice
    // already sounding.
    main_ = Voice{clip, engine().realTimePrecise(), loop || (clip && clip->loop), 1.0f};
}

void SoundSource::silence() {
    mainOn_ = false;
    main_ = Voice{};
    shots_.clear();
    paused_ = false;
}

// Ends a pause by moving each start forward by its length: paused at 10 and resumed at 14, a voice
// started at 8 now counts from 12 and is still 2 in. The main voice carries on only if it was
// sounding and clip is unchanged; otherwise it starts over while the shots continue.
void SoundSource::play() {
    engine().media().record(*this, "play", nameOf(clip));
    if (!isLive()) return;
    if (paused_) {
        const double shift = engine().realTimePrecise() - pausedAt_;
        // Worked out before the shift, since it compares the old start with pausedAt_.
        const bool resumeMain = mainOn_ && main_.clip == clip && sounding(main_, pausedAt_);
        main_.start += shift;
        for (Voice& v : shots_) v.start += shift;
        paused_ = false;
        if (resumeMain) return;
    }
    startMain();
}

void SoundSource::playOnce(const SoundClip* shot, float volumeScale) {
    engine().media().record(*this, "playOnce", nameOf(shot));
    if (!isLive() || !shot) return;
    const double t = now();
    // Finished shots are cleared out here, so the list does not grow with each call. A shot added
    // during a pause starts at pausedAt_ and begins to run when play shifts it.
    std::erase_if(shots_, [&](const Voice& v) { return !sounding(v, t); });
    shots_.push_back(Voice{shot, t, false, volumeScale});
}

void SoundSource::stop() {
    engine().media().record(*this, "stop");
    silence();
}

void SoundSource::pause() {
    engine().media().record(*this, "pause");
    // A second pause must not move pausedAt_, or the time between the two would count as played.
    if (paused_) return;
    pausedAt_ = engine().realTimePrecise();
    paused_ = true;
}

bool SoundSource::isPlaying() const {
    // A paused source is not playing, though playingClip and soundingVoices still report the
    // voices it holds.
    if (paused_) return false;
    const double t = now();
    if (mainOn_ && sounding(main_, t)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Voice& v) { return sounding(v, t); });
}

const SoundClip* SoundSource::playingClip() const {
    return mainOn_ && sounding(main_, now()) ? main_.clip : nullptr;
}

int SoundSource::oneShotCount() const {
    const double t = now();
    return static_cast<int>(std::count_if(shots_.begin(), shots_.end(), [&](const Voice& v) { return sounding(v, t); }));
}

std::vector<SoundSource::SoundingVoice> SoundSource::soundingVoices() const {
    std::vector<SoundingVoice> out;
    const double t = now();
    if (mainOn_ && sounding(main_, t)) out.push_back({main_.clip, main_.start, main_.loops, false, 1.0f});
    for (const Voice& v : shots_)
        if (sounding(v, t)) out.push_back({v.clip, v.start, false, true, v.volumeScale});
    return out;
}

void SoundSource::OnEnabled() {
    if (playOnEnable) play();
}

void SoundSource::OnDisabled() { silence(); }

// ---- The subsystem ----------------------------------------------------------------------------

void registerMediaComponents() {
    registerComponent<SpriteView>();
    registerComponent<MaskView>();
    registerComponent<ParticleEmitter>();
    registerComponent<ClipPlayer>();
    registerComponent<StateAnimator>();
    registerComponent<SoundSource>();
}

MediaSystem::MediaSystem(Engine& engine) : engine_(engine) {}

MediaSystem::~MediaSystem() = default;

void MediaSystem::record(const Component& who, std::string action, std::string argument) {
    recorder_.record(who.object().name, who.type().name, std::move(action), std::move(argument));
}

// The flag marks membership of the list, so repeated requests add a component once; listed twice,
// it would advance twice a frame.
void MediaSystem::wantTime(AnimatedComponent& c) {
    if (c.ticking_) return;
    c.ticking_ = true;
    ticking_.push_back(&c);
}

void MediaSystem::update() {
    if (ticking_.empty()) return;
    const double dt = engine_.delta();
    auto needsTime = [](const AnimatedComponent& c) { return c.isLive() && !c.isDestroying() && c.wantsTime(); };
    // Components that start during the pass wait for the next frame.
    const std::size_t n = ticking_.size();
    // Goes by index because a handler may start another clip, and the append in wantTime can
    // reallocate the list.
    for (std::size_t i = 0; i < n; ++i) {
        AnimatedComponent* c = ticking_[i].get();
        if (c && needsTime(*c)) engine_.guard(c, "animation", [&] { c->advance(dt); });
    }
    // Removal waits until the pass is over so the indices hold. Clearing ticking_ lets a dropped
    // component join again later.
    std::erase_if(ticking_, [&](const Ref<AnimatedComponent>& r) {
        AnimatedComponent* c = r.get();
        if (c && needsTime(*c)) return false;
        if (c) c->ticking_ = false;
        return true;
    });
}

}  // namespace eng
