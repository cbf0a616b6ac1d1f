// Headless media components: what they record and the state they keep.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "support/harness.hpp"

namespace {

using eng::SoundSource;
using eng::SceneObject;

// Ends and events are noticed at frame boundaries, so the timing checks below allow one frame of
// slack.
constexpr float kFrame = 1.0f / 60.0f;

class MediaTest : public ::testing::Test {
protected:
    test::Harness h;
    eng::MediaSystem& media() { return h.engine().media(); }
    // Returns a reference into the engine's assets, because the sources keep a pointer to the
    // clip. Asking again for the same name sets its length and loop flag anew, so repeated calls
    // in a test should pass the same values.
    eng::SoundClip& audio(const std::string& name, float length, bool loop = false) {
        auto& c = h.engine().assets().audioClip(name);
        c.length = length;
        c.loop = loop;
        return c;
    }
    eng::MotionClip& anim(const std::string& name, float length, bool loop = false) {
        auto& c = h.engine().assets().animationClip(name);
        c.length = length;
        c.loop = loop;
        return c;
    }
    // Runs frames until `pred` holds (at most 10 s); the time when it first held.
    template <class P>
    float timeWhen(P pred) {
        // 600 frames of 1/60 s make the 10 s limit. The condition is tested before each frame, so
        // one that already holds costs no time.
        for (int i = 0; i < 600; ++i) {
            if (pred()) return h.engine().realTime();
            h.frames(1);
        }
        // Clip times here are positive, so -1 makes the caller's comparison fail when the
        // condition never held.
        return -1.0f;
    }
};

// ---- Audio ------------------------------------------------------------------------------------

TEST_F(MediaTest, PlayStopsBeingPlayingWhenANonLoopingClipEndsInRealTime) {
    struct Case {
        const char* name;
        bool clipLoops;
        bool sourceLoops;
        float timeScale;
        bool playingAfterTwoSeconds;
    };
    const Case cases[] = {
        {"one-shot clip", false, false, 1.0f, false},
        {"time scale does not stretch it", false, false, 0.0f, false},
        {"looping clip", true, false, 1.0f, true},
        {"looping source", false, true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each row, so the 0 of the second row does not carry over into the third.
        h.engine().setTimeScale(c.timeScale);
        // Sources of earlier rows stay in the scene, hence a name of its own for each row.
        auto& src = h.object(std::string("Src-") + c.name).add<SoundSource>();
        src.clip = &audio(std::string("Clip-") + c.name, 1.5f, c.clipLoops);
        src.loop = c.sourceLoops;
        src.play();
        EXPECT_TRUE(src.isPlaying());
        // 1.4 s is just short of the 1.5 s clip. The 0.6 s after it lead to 2.0 s, where a single
        // run is over and a looping one is in its second pass.
        h.seconds(1.4f);
        EXPECT_TRUE(src.isPlaying());
        h.seconds(0.6f);
        EXPECT_EQ(src.isPlaying(), c.playingAfterTwoSeconds);
    }
}

TEST_F(MediaTest, PlayRestartsButLeavesOneShotsWhileStopEndsEverything) {
    auto& src = h.object("Sfx").add<SoundSource>();
    src.clip = &audio("Long", 1.0f);
    src.play();
    src.playOnce(&audio("Shot", 3.0f));
    src.playOnce(&audio("Shot", 3.0f));
    EXPECT_EQ(src.oneShotCount(), 2);  // one-shots overlap

    h.seconds(0.8f);
    src.play();  // restarts: sounds until 1.8 s
    // Now at 1.3 s. The first run would have ended at 1.0 s, so a clip still playing proves the
    // restart.
    h.seconds(0.5f);
    EXPECT_EQ(src.playingClip(), src.clip);
    // Now at 1.9 s, past the restarted run's end at 1.8 s. The one-shots last 3 s from the start
    // and are untouched by the second play.
    h.seconds(0.6f);
    EXPECT_EQ(src.playingClip(), nullptr);
    EXPECT_TRUE(src.isPlaying()) << "the one-shots still sound";
    EXPECT_EQ(src.oneShotCount(), 2);

    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.oneShotCount(), 0);
}

TEST_F(MediaTest, PauseHoldsTheSoundAndPlayResumesIt) {
    auto& src = h.object("Music").add<SoundSource>();
    src.clip = &audio("Tune", 1.0f);
    src.play();
    h.seconds(0.5f);
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    // Longer than the whole clip: if paused time counted, nothing would be left to resume.
    h.seconds(3.0f);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    const float start = h.engine().realTime();
    const float end = timeWhen([&] { return !src.isPlaying(); });
    // Half of the 1 s clip was heard before the pause, so 0.5 s remain. A restart from the
    // beginning would give 1.0 s.
    EXPECT_NEAR(end - start, 0.5f, kFrame + 1e-4f) << "it goes on from where it was paused";
}

TEST_F(MediaTest, ASourceThatIsOffPlaysNothingAndGoingOffSilencesIt) {
    SceneObject& o = h.object("Src");
    auto& src = o.add<SoundSource>();
    src.clip = &audio("Buzz", 5.0f);
    src.play();
    src.playOnce(&audio("Shot", 5.0f));
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying());

    src.play();
    EXPECT_FALSE(src.isPlaying());
    // The first play and the one made while off both count. The one-shot is recorded under another
    // action and does not add to the number.
    EXPECT_EQ(media().count("Src", "play"), 2) << "the request is still recorded";

    // Set while the object is off, so the activation below makes the third play request itself,
    // and the clip's name is recorded with it.
    src.playOnEnable = true;
    o.setActive(true);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(media().count("Src", "play", "Buzz"), 3);
}

TEST_F(MediaTest, MuteAndVolumeReachOneShots) {
    auto& src = h.object("Sfx").add<SoundSource>();
    src.playOnce(&audio("Pop", 1.0f));
    EXPECT_TRUE(src.isAudible());
    // Muting changes what is heard, not what is playing: the one-shot runs on silently. Volume 0
    // below has the same effect on audibility.
    src.mute = true;
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FALSE(src.isAudible());
    src.mute = false;
    src.volume = 0.0f;
    EXPECT_FALSE(src.isAudible());
}

TEST_F(MediaTest, TheRecorderKeepsEveryRequestInOrderAndEchoesItToTheSink) {
    std::vector<std::string> echoed;
    // The sink receives each event as it is recorded, so the echo can be compared line by line
    // with the stored list.
    media().setSink([&](const eng::MediaEvent& e) { echoed.push_back(e.text()); });
    auto& src = h.object("CompletionSound").add<SoundSource>();
    src.clip = &audio("Done", 1.0f);
    auto& fx = h.object("explosion").add<eng::ParticleEmitter>();
    src.play();
    fx.play();
    fx.emit(12);
    // A null clip is recorded too, just without an argument. In the text form the quoted part is
    // then left out.
    src.playOnce(nullptr);
    src.stop();

    const std::vector<std::string> expected = {
        "CompletionSound SoundSource play \"Done\"", "explosion ParticleEmitter play",
        "explosion ParticleEmitter emit \"12\"",     "CompletionSound SoundSource playOnce",
        "CompletionSound SoundSource stop",
    };
    EXPECT_EQ(echoed, expected);
    ASSERT_EQ(media().events().size(), expected.size());
    EXPECT_EQ(media().count("CompletionSound", "play"), 1);
    EXPECT_EQ(media().count("explosion", "emit", "12"), 1);
    EXPECT_EQ(media().recorder().last("CompletionSound")->action, "stop");
}

TEST_F(MediaTest, ASmallRecorderKeepsTheNewestRecordsAndStillEchoesEvery) {
    eng::Recorder& rec = media().recorder();
    int echoed = 0;
    rec.setSink([&](const eng::MediaEvent&) { ++echoed; });
    for (int i = 0; i < 5; ++i) rec.record("Oven", "SoundSource", "play", std::to_string(i));
    // Records 0 to 4 shrink to 2, 3 and 4. The stop after it pushes out 2, leaving 3 at the front.
    // The sink has heard five plays and one stop by then, whatever the capacity.
    rec.setCapacity(3);  // shrinking drops the oldest at once
    ASSERT_EQ(rec.events().size(), 3u);
    EXPECT_EQ(rec.events().front().argument, "2");
    rec.record("Oven", "SoundSource", "stop");
    ASSERT_EQ(rec.events().size(), 3u);
    EXPECT_EQ(rec.events().front().argument, "3");
    EXPECT_EQ(rec.last("Oven")->action, "stop");
    EXPECT_EQ(echoed, 6);
}

// ---- Particles -------------------------------------------------------------------------------

TEST_F(MediaTest, ParticlePlayWhilePlayingDoesNotRestart) {
    auto& fx = h.object("Stars").add<eng::ParticleEmitter>();
    fx.duration = 1.0f;
    fx.play();
    h.seconds(0.6f);
    fx.play();
    EXPECT_EQ(media().count("Stars", "play"), 2);
    // Now at 1.1 s. A restart at 0.6 s would have kept the effect playing until 1.6 s. The second
    // request is recorded even though it changed nothing.
    h.seconds(0.5f);
    EXPECT_FALSE(fx.isPlaying()) << "the second Play did not restart the 1 s run";

    fx.play();  // over: plays again
    EXPECT_TRUE(fx.isPlaying());
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());

    fx.loop = true;
    fx.play();
    // Three times the 1 s duration, so just the loop flag can keep it playing.
    h.seconds(3.0f);
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(MediaTest, ParticleEmitDoesNotStartAndPlayOnEnablePlaysEachTime) {
    SceneObject& o = h.object("Burst");
    // Switched off before the emitter is added, so setting the flag cannot start anything and the
    // loop below controls each activation.
    o.setActive(false);
    auto& fx = o.add<eng::ParticleEmitter>();
    fx.playOnEnable = true;
    // Emitting raises the counter even on an inactive object but does not begin a run, and it is
    // not counted as a play.
    fx.emit(5);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.emittedCount(), 5);
    for (int i = 0; i < 2; ++i) {
        o.setActive(true);
        EXPECT_TRUE(fx.isPlaying());
        o.setActive(false);
        EXPECT_FALSE(fx.isPlaying());
    }
    EXPECT_EQ(media().count("Burst", "play"), 2);
}

// ---- StateAnimator ---------------------------------------------------------------------------------

TEST_F(MediaTest, ADisabledAnimatorHoldsItsPose) {
    SceneObject& o = h.object("Chef");
    // The states are assigned while the object is off, so going active enters the first one and
    // its name can be checked with no frame run.
    o.setActive(false);
    auto& an = o.add<eng::StateAnimator>();
    an.states = {&anim("Idle", 1.0f, true), &anim("Walk", 2.0f)};
    o.setActive(true);
    EXPECT_EQ(an.currentStateName(), "Idle") << "the first state is the entry state";

    an.play("Walk");
    // 0.5 s of the 2 s clip is a quarter of it.
    h.seconds(0.5f);
    const float pose = an.normalizedTime();
    EXPECT_NEAR(pose, 0.25f, 0.01f);
    an.setEnabled(false);
    // This second must not count. After 0.5 s more, 1.0 s of 2 s has been played, which is 0.5;
    // counting the pause would give 1.0.
    h.seconds(1.0f);
    EXPECT_FLOAT_EQ(an.normalizedTime(), pose);
    an.setEnabled(true);
    h.seconds(0.5f);
    EXPECT_NEAR(an.normalizedTime(), 0.5f, 0.01f);

    // Starts at 0.9 of the clip, which is 1.8 s. One second later the end is well past, and the
    // time stays at exactly 1 instead of wrapping or growing.
    an.play("Walk", 0, 0.9f);
    h.seconds(1.0f);
    EXPECT_EQ(an.currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(an.normalizedTime(), 1.0f) << "a state that does not loop holds its end";
}

TEST_F(MediaTest, AnimatorParametersAndUnknownStates) {
    auto& an = h.object("Panel").add<eng::StateAnimator>();
    an.states = {&anim("SettingsAnimIn", 1.0f)};
    an.setFlag("isEnd", true);
    an.setTrigger("In");
    // An unknown name is logged and leaves the current state as it was. The flag and the trigger
    // set before it also outlast the frame.
    an.play("Missing");
    h.frames(1);
    EXPECT_TRUE(an.flag("isEnd"));
    EXPECT_FALSE(an.flag("walk"));
    EXPECT_TRUE(an.isTriggerSet("In"));
    EXPECT_EQ(an.currentStateName(), "SettingsAnimIn");
    EXPECT_TRUE(h.logContains("no state named \"Missing\""));
    EXPECT_EQ(media().count("Panel", "setFlag", "isEnd=true"), 1);
    EXPECT_EQ(media().count("Panel", "setTrigger", "In"), 1);
}

// ---- ClipPlayer events --------------------------------------------------------------------------

class Listener : public eng::SceneScript {
    ENGINE_COMPONENT(Listener)
public:
    std::vector<std::string> calls;
    std::vector<float> times;
    bool stopOnHit = false;

    // Stops the player from inside its own event, while the player is still working through the
    // events due in that frame.
    void Hit(int n) {
        note("Hit " + std::to_string(n));
        if (stopOnHit) object().get<eng::ClipPlayer>()->stop();
    }
    void Say(const std::string& s) { note("Say " + s); }
    void Done() { note("Done"); }
    // Written down before the destruction is asked for, while the object is surely still there.
    void Leave() {
        note("Leave");
        eng::destroy(object());
    }
    // Binds each handler to the string that clip events carry. An event whose name is not bound
    // here reaches no method.
    static void describe(eng::Describe<Listener>& d) {
        d.method("Hit", &Listener::Hit).method("Say", &Listener::Say).method("Done", &Listener::Done);
        d.method("Leave", &Listener::Leave);
    }

private:
    // Both lists grow together, so the same index gives a call and its time.
    void note(std::string s) {
        calls.push_back(std::move(s));
        times.push_back(eng::clock::time());
    }
};

eng::AnimationEvent event(float time, const std::string& method) {
    eng::AnimationEvent e;
    e.time = time;
    e.method = method;
    return e;
}
// The flag marks that an argument is present, so a 0 can be told from none.
eng::AnimationEvent intEvent(float time, const std::string& method, int arg) {
    eng::AnimationEvent e = event(time, method);
    e.intArg = arg;
    e.hasIntArg = true;
    return e;
}

TEST_F(MediaTest, AnimationEventsCallMethodsByNameAsTheClipPassesThem) {
    auto& clip = anim("Pour", 1.0f);
    // Listed out of time order on purpose: the calls are expected by time, 0.25, 0.5 and 1.0. The
    // unknown method at 0.5 is passed over without holding up the other event of that moment.
    clip.events = {event(1.0f, "Done"), intEvent(0.25f, "Hit", 3), event(0.5f, "Missing")};
    // Here the last event is the one named "Missing". It must be filled in before another is
    // appended.
    clip.events.back().stringArg = "x";
    clip.events.back().hasStringArg = true;
    auto say = event(0.5f, "Say");
    say.stringArg = "hi";
    say.hasStringArg = true;
    clip.events.push_back(say);

    SceneObject& o = h.object("Bowl");
    auto& listener = o.add<Listener>();
    auto& player = o.add<eng::ClipPlayer>();
    player.clip = &clip;
    player.play();
    h.seconds(2.0f);

    const std::vector<std::string> expected = {"Hit 3", "Say hi", "Done"};
    EXPECT_EQ(listener.calls, expected);
    ASSERT_EQ(listener.times.size(), 3u);
    const float at[] = {0.25f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // A call may not come before its time and must come within one frame after it; 1e-4
        // absorbs rounding. The event at 1.0 sits on the clip's very end and still has to fire.
        EXPECT_GE(listener.times[i] + 1e-4f, at[i]);
        EXPECT_LT(listener.times[i], at[i] + kFrame + 1e-4f);
    }
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaTest, LoopingClipsFireEveryCycleAndAHandlerMayStopOrDestroy) {
    auto& loop = anim("Stir", 0.5f, true);
    loop.events = {intEvent(0.0f, "Hit", 1), event(0.5f, "Done")};
    SceneObject& o = h.object("Whisk");
    auto& listener = o.add<Listener>();
    auto& player = o.add<eng::ClipPlayer>();
    player.clips = {&loop};
    ASSERT_TRUE(player.play("Stir"));
    h.seconds(1.2f);
    // Cycles start at 0, 0.5 and 1.0; each end fires "Done" as the clip wraps.
    const std::vector<std::string> cycles = {"Hit 1", "Done", "Hit 1", "Done", "Hit 1"};
    EXPECT_EQ(listener.calls, cycles);

    listener.calls.clear();
    listener.stopOnHit = true;
    auto& once = anim("Chop", 1.0f);
    once.events = {intEvent(0.1f, "Hit", 2), event(0.1f, "Done")};  // the same moment, Hit first
    player.clips.push_back(&once);
    player.play("Chop");
    h.seconds(1.0f);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"Hit 2"}) << "events after a Stop do not fire";

    auto& bye = anim("Bye", 1.0f);
    bye.events = {event(0.1f, "Leave"), event(0.1f, "Done")};
    player.clips.push_back(&bye);
    listener.calls.clear();
    listener.stopOnHit = false;
    player.play("Bye");
    h.seconds(0.5f);
    // The handler destroyed the object that owns the listener and the player, so neither reference
    // may be used from here on.
    EXPECT_EQ(h.engine().find("Whisk"), nullptr);
}

TEST_F(MediaTest, AClipPlayerHoldsWhileOffAndPlaysByNameOnlyClipsItHas) {
    SceneObject& o = h.object("Hand");
    auto& player = o.add<eng::ClipPlayer>();
    player.clip = &anim("Point", 1.0f);
    EXPECT_FALSE(player.play("Wave"));
    EXPECT_TRUE(h.logContains("no clip named \"Wave\""));
    player.play();
    h.seconds(0.5f);
    player.setEnabled(false);
    const double held = player.clipTime();
    h.seconds(2.0f);
    EXPECT_DOUBLE_EQ(player.clipTime(), held);
    // Disabling freezes the time but does not end the clip. Enabled again, it has 0.5 s left,
    // which the last second covers.
    EXPECT_TRUE(player.isPlaying("Point"));
    player.setEnabled(true);
    h.seconds(1.0f);
    EXPECT_FALSE(player.isPlaying());
}

// ---- Fields ------------------------------------------------------------------------------

TEST_F(MediaTest, InstantiateCopiesSettingsButNotPlayback) {
    SceneObject& o = h.object("Template");
    auto& src = o.add<SoundSource>();
    src.clip = &audio("Crunch", 2.0f);
    src.volume = 0.25f;
    src.loop = true;
    // Started before the copy is made, so a silent copy shows that playback is left out.
    src.play();
    auto& r = o.add<eng::SpriteView>();
    // Values outside 0 to 1 are kept and copied as they are. They are clamped just for drawing:
    // 255 becomes 1, -1 becomes 0 and 0.5 stays.
    r.color = {255.0f, -1.0f, 0.5f, 255.0f};
    r.drawOrder = 7;
    r.maskMode = eng::MaskMode::OutsideMask;

    SceneObject& copy = eng::instantiate(o, {1.0f, 0.0f, 0.0f});
    auto* src2 = copy.get<SoundSource>();
    auto* r2 = copy.get<eng::SpriteView>();
    ASSERT_TRUE(src2 && r2);
    EXPECT_EQ(src2->clip, src.clip);
    EXPECT_FLOAT_EQ(src2->volume, 0.25f);
    EXPECT_TRUE(src2->loop);
    EXPECT_FALSE(src2->isPlaying());
    EXPECT_EQ(r2->color, r.color);
    EXPECT_EQ(r2->drawnColor(), (eng::Color{1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(r2->drawOrder, 7);
    EXPECT_EQ(r2->maskMode, eng::MaskMode::OutsideMask);
}

// Finds no object or asset and collects the messages, so a row can check whether loading reported
// a problem.
struct ErrorContext : eng::LoadContext {
    std::vector<std::string> errors;
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    const eng::Sprite* sprite(const std::string&) override { return nullptr; }
    const eng::SoundClip* audioClip(const std::string&) override { return nullptr; }
    const eng::MotionClip* animationClip(const std::string&) override { return nullptr; }
    void error(const std::string& m) override { errors.push_back(m); }
};

TEST_F(MediaTest, MaskInteractionReadsFromSceneDataByNameOrNumber) {
    struct Case {
        const char* json;
        eng::MaskMode expected;
        bool error;
    };
    const Case cases[] = {
        {R"("InsideMask")", eng::MaskMode::InsideMask, false},
        {"2", eng::MaskMode::OutsideMask, false},
        {R"("None")", eng::MaskMode::None, false},
        {R"("visibleinside")", eng::MaskMode::OutsideMask, true},
        {"3", eng::MaskMode::OutsideMask, true},
    };
    auto& r = h.object("Deco").add<eng::SpriteView>();
    const eng::FieldInfo* field = eng::SpriteView::staticType().field("maskMode");
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Reset for each row, so the two failing rows can show that bad input leaves the old value
        // in place.
        r.maskMode = eng::MaskMode::OutsideMask;
        ErrorContext ctx;
        field->load(r, nlohmann::json::parse(c.json), ctx);
        EXPECT_EQ(r.maskMode, c.expected);
        EXPECT_EQ(!ctx.errors.empty(), c.error);
    }
}

}  // namespace
