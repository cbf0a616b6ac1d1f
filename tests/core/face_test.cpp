/*
 * Runs the eye and mouth overlay scripts frame by frame in a test engine and checks which sprite
 * is visible at which moment. Helpers build an inactive object with an image, give its script
 * named frames, then activate it. A watcher then advances the engine and turns the visible state
 * into a list of timed changes, which the blink and lip tests compare with expected sequences. The
 * pupil test reads positions after each frame instead. Engine time carries on from one watch to
 * the next within a test, so the order of calls matters.
 */
#include "core/face.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"

namespace {

using eng::SceneObject;

// Stores addresses of sprites held by the engine's assets, not copies. Prefix "lid" with count 3
// gives lid0, lid1, lid2.
game::SpriteList frames(eng::Engine& e, const std::string& prefix, int count) {
    game::SpriteList out;
    for (int i = 0; i < count; ++i) out.push_back(&e.assets().sprite(prefix + std::to_string(i)));
    return out;
}

SceneObject& imageObject(test::Harness& h, const std::string& name) {
    SceneObject& o = h.object(name);
    o.add<eng::UiFrame>();
    o.add<eng::UiImage>();
    return o;
}

// What an overlay shows: the sprite of its image, or "hidden".
std::string shown(const SceneObject& o) {
    // The pointer is used unchecked, so the object must carry a UiImage, as those from imageObject
    // do.
    const auto* img = o.get<eng::UiImage>();
    if (!img->enabled()) return "hidden";
    return img->sprite ? img->sprite->name : "none";
}

// Every change of what the overlay shows, with the time it happened.
struct Change {
    float time;
    std::string what;
    friend bool operator==(const Change&, const Change&) = default;
};

// The state at the call is the baseline and is not recorded, so an empty result means nothing
// changed. Sampling happens after each frame, so a time is that of the frame's end, and two
// changes within one frame count as one.
std::vector<Change> watch(test::Harness& h, const SceneObject& o, float seconds) {
    std::vector<Change> out;
    std::string last = shown(o);
    const float end = h.engine().time() + seconds;
    while (h.engine().time() < end) {
        h.frames(1);
        if (shown(o) != last) {
            last = shown(o);
            out.push_back({h.engine().time(), last});
        }
    }
    return out;
}

// An eyelid or lip overlay with its own image, animated by its script, frame set 0 named
// prefix0 to prefix2.
template <class T>
T& scriptedOverlay(test::Harness& h, const std::string& name, const std::string& prefix) {
    SceneObject& o = imageObject(h, name);
    // The object stays inactive while the script is added and filled in, so the script first
    // becomes active with its flag and frames already set.
    o.setActive(false);
    T& overlay = o.add<T>();
    overlay.isScriptControl = true;
    overlay.sprs0 = frames(h.engine(), prefix, 3);
    o.setActive(true);
    return overlay;
}

game::EyeBlinkControl& blinkingLids(test::Harness& h) {
    return scriptedOverlay<game::EyeBlinkControl>(h, "Lids", "lid");
}

// Sampling once a frame can place a change up to this much off, hence its use as a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

// Each call builds its own harness, so two runs share only the seed. The result holds copied
// strings and stays valid after the harness is gone.
std::vector<Change> blinkTimeline(unsigned seed) {
    eng::EngineConfig config;
    config.seed = seed;
    test::Harness h(config);
    auto& eyes = blinkingLids(h);
    h.frames(1);
    EXPECT_EQ(shown(eyes.object()), "hidden");
    return watch(h, eyes.object(), 7.0f);
}

TEST(EyeBlinkControl, BlinksForMoreThanHalfASecondEveryTwoToThreeSeconds) {
    const std::vector<Change> t = blinkTimeline(7);
    // Change compares its time exactly, so even a one-frame shift between the runs fails here.
    EXPECT_EQ(t, blinkTimeline(7)) << "the same seed gives the same blinks";

    const std::vector<std::string> blink = {"lid0", "lid1", "lid2", "lid1", "lid0", "hidden"};
    // The five gaps between the six changes of one blink, 0.55 s in total. The fully shut lid2
    // stays longest.
    const std::vector<float> steps = {0.1f, 0.1f, 0.2f, 0.1f, 0.05f};
    // Fatal on purpose: the loop below reads indexes 0 to 11.
    ASSERT_GE(t.size(), 2 * blink.size());
    for (std::size_t b = 0; b < 2; ++b) {
        const std::size_t at = b * blink.size();
        for (std::size_t i = 0; i < blink.size(); ++i) EXPECT_EQ(t[at + i].what, blink[i]) << "blink " << b;
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(t[at + i + 1].time - t[at + i].time, steps[i], kFrame + 1e-4f);
        // The first wait is counted from the single frame run before watching began, the second
        // from the "hidden" entry that ended the first blink, index 5.
        const float gapStart = b == 0 ? kFrame : t[at - 1].time;
        EXPECT_GE(t[at].time - gapStart, 2.0f - kFrame);
        EXPECT_LE(t[at].time - gapStart, 3.0f + 2 * kFrame);
    }
}

TEST(EyeBlinkControl, CloseEyeDuringABlinkHoldsTheLidsShutUntilOpenEye) {
    test::Harness h;
    auto& eyes = blinkingLids(h);
    while (shown(eyes.object()) != "lid1") h.frames(1);

    // No frame runs between this call and the next check, so the lids must shut within the call
    // itself.
    eyes.CloseEye();
    EXPECT_EQ(shown(eyes.object()), "lid2");
    EXPECT_TRUE(eyes.isEyeClose);
    // Five seconds outlasts the longest wait of three, so a blink still being timed would show up.
    EXPECT_TRUE(watch(h, eyes.object(), 5.0f).empty()) << "no blink goes on while shut";

    eyes.OpenEye();
    EXPECT_FALSE(eyes.isEyeClose);
    EXPECT_EQ(shown(eyes.object()), "lid1");
    // OpenEye has already put lid1 up, which makes it the baseline, so the first recorded change
    // is lid0. The span covers the rest of the opening plus a full wait.
    const std::vector<Change> t = watch(h, eyes.object(), 3.5f);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0].what, "lid0");
    EXPECT_EQ(t[1].what, "hidden");
    EXPECT_EQ(t[2].what, "lid0") << "blinking resumes";
}

TEST(EyeBlinkControl, SwitchingOffMidBlinkHidesAndRestartsTheWait) {
    test::Harness h;
    auto& eyes = blinkingLids(h);
    while (shown(eyes.object()) != "lid2") h.frames(1);

    eyes.setEnabled(false);
    EXPECT_EQ(shown(eyes.object()), "hidden");
    eyes.setEnabled(true);
    const float on = h.engine().time();
    const std::vector<Change> t = watch(h, eyes.object(), 3.5f);
    ASSERT_FALSE(t.empty());
    // A blink resumed from lid2 would show lid1 first, so lid0 after at least two seconds proves a
    // fresh start.
    EXPECT_EQ(t[0].what, "lid0");
    EXPECT_GE(t[0].time - on, 2.0f);
}

TEST(EyeBlinkControl, StoredGradePicksFramesPlaceAndBody) {
    test::Harness h;
    // Stored before the script becomes active, so the grade is there when the script picks its
    // set.
    eng::prefs().SetInt("Grade", 2);
    SceneObject& body = imageObject(h, "Body");
    std::vector<eng::Ref<SceneObject>> places;
    for (int i = 0; i < 5; ++i) {
        SceneObject& p = h.object("Place" + std::to_string(i));
        // Place i sits at x = i with scale 1 + i, so grade 2 must give x = 2 and scale 3, and no
        // other place matches.
        p.setPosition({static_cast<float>(i), 1.0f, 0.0f});
        p.setLocalScale(glm::vec3(1.0f + static_cast<float>(i)));
        places.emplace_back(&p);
    }
    SceneObject& lids = imageObject(h, "Lids");
    lids.setActive(false);
    auto& eyes = lids.add<game::EyeBlinkControl>();
    eyes.isEyeChange = true;
    eyes.isBodyChange = true;
    eyes.body = &body;
    eyes.myPos = places;
    eyes.sprs0 = frames(h.engine(), "a", 3);
    eyes.sprs2 = frames(h.engine(), "c", 3);
    eyes.bodySprs = frames(h.engine(), "body", 5);
    lids.setActive(true);
    h.frames(1);

    EXPECT_EQ(eyes.myId, 2);
    EXPECT_EQ(lids.position(), glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(lids.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(body.get<eng::UiImage>()->sprite->name, "body2");
    eyes.CloseEye();
    // The letter tells the frame set and the digit the frame: sprs2 was chosen, and its last frame
    // is the closed eye. Using sprs0 would give "a2".
    EXPECT_EQ(shown(lids), "c2");
}

// ---- Pupils --------------------------------------------------------------------------------------

TEST(EyeMovement, FollowsTheFingerInsideItsBoxAndGoesHomeAfter) {
    test::Harness h;
    SceneObject& pupil = h.object("Pupil");
    // Set before the script is added, so (1, 2) is the home that the box is centred on.
    pupil.setLocalPosition({1.0f, 2.0f, 0.0f});
    pupil.add<game::EyeMovement>();
    eng::Input& input = h.engine().input();
    input.setPointer(input.screenSize(), true);  // top right, far from the eye

    float farthest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        const glm::vec3 p = pupil.localPosition();
        // Checked after each frame, so a brief overshoot fails too, not just a wrong resting
        // place.
        ASSERT_LE(std::abs(p.x - 1.0f), 0.1f + 1e-6f);
        ASSERT_LE(std::abs(p.y - 2.0f), 0.1f + 1e-6f);
        farthest = std::max(farthest, p.y - 2.0f);
    }
    // The bounds above would also hold for a pupil that never moved; this proves it reaches the
    // upper edge.
    EXPECT_NEAR(farthest, 0.1f, 1e-6f);

    // The pointer stays where it was and only the press ends, so the release alone must send the
    // pupil home.
    input.setPointer(input.screenSize(), false);
    h.seconds(0.6f);
    EXPECT_NEAR(pupil.localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(pupil.localPosition().y, 2.0f, 1e-5f);
}

// ---- Lips ----------------------------------------------------------------------------------------

game::LipControl& lips(test::Harness& h) {
    auto& lip = scriptedOverlay<game::LipControl>(h, "Mouth", "m");
    h.frames(1);
    return lip;
}

TEST(LipControl, CyclesSyllablesAndStopsOnTheRestFrame) {
    test::Harness h;
    auto& lip = lips(h);
    EXPECT_TRUE(h.logContains("LipStart"));

    lip.StartAnim();
    const std::vector<Change> t = watch(h, lip.object(), 1.2f);
    std::vector<std::string> seen;
    for (const Change& c : t) seen.push_back(c.what);
    // The cycle is m0, m1, m2, m1, so nine entries are two full cycles and the start of a third.
    const std::vector<std::string> expected = {"m0", "m1", "m2", "m1", "m0", "m1", "m2", "m1", "m0"};
    // Fatal because resize would pad a shorter list with empty strings. Longer lists are cut, as
    // the number of changes in 1.2 s is not under test.
    ASSERT_GE(seen.size(), expected.size());
    seen.resize(expected.size());
    EXPECT_EQ(seen, expected);

    while (shown(lip.object()) != "m2") h.frames(1);
    // Stopping from m2 makes the return to m0 visible; stopping while m0 was up would prove
    // nothing.
    lip.StopAnimation();
    EXPECT_EQ(shown(lip.object()), "m0");
    EXPECT_TRUE(watch(h, lip.object(), 1.0f).empty());
}

}  // namespace
