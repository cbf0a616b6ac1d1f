// The four drag-tool steps on fixture scenes, dragged with the pointer: the hit test, the
// order of what success does, the fly-in and fly-out, the success animations and the release.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "activities/drag_tools.hpp"
#include "activity_fixture.hpp"
#include "engine/tween.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// Tool and target lie 4 apart while load() sets a hit radius of 1, so a tool resting at its place
// is well out of reach and a hit has to come from a drag.
const glm::vec3 kToolAt{-2.0f, 0.0f, 0.0f};
const glm::vec3 kTargetAt{2.0f, 0.0f, 0.0f};

const auto dragTool = activitytest::dragFromTo;

struct Rig {
    // Runs after the harness member is built and before a test can call load(), whose scene uses
    // the registered scripts.
    Rig() { activitytest::registerScripts(); }
    test::Harness h;
    // These pointers stay null until load() has built the scene, so read them after that call.
    SceneObject* tool = nullptr;
    SceneObject* target = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* home = nullptr;  // the tool's parent
    Calls* calls = nullptr;

    // A tool of type T under "Home" at kToolAt, its target at kTargetAt, a hand, a fly-out
    // marker and a call recorder on OnComplete; `more` sets the rest before the scene wakes.
    template <class T>
    T& load(const std::function<void(eng::Engine&, T&)>& more = {}) {
        // Filled inside the builder callback and dereferenced after it, so loadWithSound has to
        // run the callback before it returns.
        T* made = nullptr;
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            home = &e.createObject("Home");
            // With a sibling on each side the tool has index 1, so a return to the front or the
            // back of the parent's list shows up in the sibling check.
            e.createObject("Before", home);
            tool = &activitytest::draggable(e, "Tool", home);
            e.createObject("After", home);
            tool->setPosition(kToolAt);
            made = &tool->add<T>();
            target = &activitytest::element(e, "Target");
            target->setPosition(kTargetAt);
            hand = &e.createObject("Hand");
            // The same marker serves both flights: with the fly-in the parent starts here, and
            // with the fly-out the tool or its parent ends here, at y 6.
            SceneObject& out = e.createObject("Out");
            out.setPosition({0.0f, 6.0f, 0.0f});
            calls = &e.createObject("Recorder").add<Calls>();
            // Off from the start, so that finding it on later proves that the success switched it
            // on.
            target->setActive(false);
            made->hitValue = 1.0f;
            // The tool types name their target field differently. The branch is picked at compile
            // time, so a type needs just the fields of its own branch.
            if constexpr (std::is_base_of_v<game::TargetDragTool, T>) {
                made->defaultStart = true;
                made->endObj = target;
            } else {
                made->endHit = target;
            }
            // The endHit branch leaves defaultStart alone, so the mix tool, which has both fields,
            // gets it here.
            if constexpr (std::is_same_v<T, game::MixToolControl>) made->defaultStart = true;
            made->hand = hand;
            made->startPos = &out;
            // Each completion adds one entry to calls->got. With a snapshot function set, the
            // entry is the text it returns at that moment, which lets a test check what was
            // already done when the step ended.
            made->OnComplete.addBinding(&calls->object(), "Hit");
            // Runs last so that a test can override the defaults above.
            if (more) more(e, *made);
        });
        return *made;
    }
};

struct DragTools : ::testing::Test, Rig {};

// Builds a whole new scene for each call, because a successful drop uses the tool up and would
// spoil the next case.
template <class T>
bool releasedAtHits(glm::vec3 at) {
    Rig r;
    r.load<T>();
    // Gives the entrance pop-up time to finish, so the tool is ready to be dragged.
    r.h.seconds(1.0f);
    dragTool(r.h, *r.tool, at);
    // The animated tool without fade time reports its success one frame after the drop, so reading
    // the recorder at once would miss it.
    r.h.frames(2);
    return !r.calls->got.empty();
}

// With the target at x 2 and radius 1, a release at x 1.01 is 0.99 away and hits, while x 1.0 is
// exactly 1 away and misses. The comparison is a strict less-than for all four tools.
TEST(DragToolRelease, HitsStrictlyInsideTheRadiusInXAndYOnly) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool hit;
    };
    // The tool sits on the pointer at the camera's depth + 100, far from the target's z.
    for (const Case& c : {Case{"just inside", {1.01f, 0.0f, 0.0f}, true}, Case{"exactly at the radius", {1.0f, 0.0f, 0.0f}, false},
                          Case{"same x-y, another z", kTargetAt, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(releasedAtHits<game::DragToolControl>(c.at), c.hit) << "DragToolControl";
        EXPECT_EQ(releasedAtHits<game::DragToolSingleSetup>(c.at), c.hit) << "DragToolSingleSetup";
        EXPECT_EQ(releasedAtHits<game::DragToolControlWAnim>(c.at), c.hit) << "DragToolControlWAnim";
        EXPECT_EQ(releasedAtHits<game::MixToolControl>(c.at), c.hit) << "MixToolControl";
    }
}

TEST_F(DragTools, ASuccessShowsTheTargetEndsTheStepAndThenReveals) {
    auto& t = load<game::DragToolControl>();
    // Evaluated while OnComplete is being called, so the text freezes the order: tool off and
    // target on come before it, the reveal sound after it.
    calls->snapshot = [&] {
        return std::string(tool->isActiveSelf() ? "tool on" : "tool off") + (target->isActiveSelf() ? ", target on" : "") +
               ", reveals " + std::to_string(h.engine().media().count("revealSrc", "play"));
    };
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(tool->localScale(), glm::vec3(1.0f))) << "popped up to its own scale";
    // Off centre by 0.5 and 0.3, a distance of about 0.58, so the hit needs the radius and not an
    // exact match.
    dragTool(h, *tool, {1.5f, 0.3f, 0.0f});
    EXPECT_EQ(calls->got, std::vector<std::string>{"tool off, target on, reveals 0"});
    EXPECT_EQ(h.engine().media().count("revealSrc", "play"), 1);
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 1);
    EXPECT_FALSE(hand->isActiveSelf());
    EXPECT_FALSE(activitytest::takesPointer(*tool));
    // The tool keeps the distance measured at the release, here about 0.58.
    EXPECT_LT(t.dist, 1.0f);
}

// A plain success plays one drop and one reveal sound. With isDrop the second drop sound takes the
// place of the reveal.
TEST_F(DragTools, WithIsDropTheDropSoundPlaysTwiceAndNothingIsRevealed) {
    load<game::DragToolControl>([](eng::Engine&, game::DragToolControl& t) { t.isDrop = true; });
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 2);
    EXPECT_EQ(h.engine().media().count("revealSrc", "play"), 0);
}

// The parent makes the flight and carries the tool along. It is still under way at 0.5 s and has
// landed by 1.05 s, and drags are accepted from then on.
TEST_F(DragTools, TheFlyInIsTheOnlyEntranceAndOnlyThenTheToolTakesDrags) {
    auto& t = load<game::DragToolControl>([](eng::Engine&, game::DragToolControl& c) { c.isFirstMove = true; });
    EXPECT_TRUE(test::Near(home->position(), {0.0f, 6.0f, 0.0f})) << "the parent starts at the fly-in marker";
    h.seconds(0.5f);
    EXPECT_FALSE(t.isDragStart);
    h.seconds(0.55f);
    EXPECT_TRUE(test::Near(home->position(), glm::vec3(0.0f)));
    EXPECT_TRUE(t.isDragStart);
    // No tween on the tool itself means that its scale was not animated on top of the parent's
    // flight.
    EXPECT_EQ(h.engine().tweener().count(*tool), 0) << "no pop-up";
    EXPECT_TRUE(test::Near(tool->localScale(), glm::vec3(1.0f)));
}

// While the popup is up the tool ignores the pointer, and its drag handlers do nothing even when
// called directly.
TEST_F(DragTools, APopupIsShownInsteadOfTheToolUntilItCallsShowTool) {
    SceneObject* popup = nullptr;
    auto& t = load<game::DragToolControl>([&](eng::Engine& e, game::DragToolControl& c) {
        popup = &e.createObject("Popup");
        // Switched off here so that the check after loading proves the tool itself opened it.
        popup->setActive(false);
        c.myPopup = popup;
    });
    EXPECT_TRUE(popup->isActiveSelf());
    EXPECT_FALSE(t.isDragStart);
    EXPECT_FALSE(activitytest::takesPointer(*tool));
    // Called without the pointer on purpose: the handlers themselves have to refuse, not just the
    // pointer test in front of them.
    t.onDrag();
    t.EndDrag();
    EXPECT_TRUE(test::Near(tool->position(), kToolAt));
    EXPECT_TRUE(calls->got.empty());
    // The test makes the call that the popup would make, and from here the tool behaves as if it
    // had started normally.
    t.ShowTool();
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_EQ(calls->got.size(), 1u);
}

TEST_F(DragTools, TheLastMoveFliesTheToolOutFromItsParentAndOnlyThenEndsTheStep) {
    load<game::DragToolControl>([](eng::Engine&, game::DragToolControl& t) {
        t.isLastHide = true;
        t.isLastMove = true;
    });
    // The fly-out needs the tool visible, so "tool off" in the snapshot shows that it was hidden
    // again before the step ended.
    calls->snapshot = [&] { return std::string(tool->isActiveSelf() ? "tool on" : "tool off"); };
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_TRUE(tool->isActiveSelf()) << "it shows again for the fly-out";
    EXPECT_TRUE(calls->got.empty());
    h.seconds(0.5f);
    EXPECT_TRUE(calls->got.empty());
    h.seconds(0.55f);
    EXPECT_EQ(calls->got, std::vector<std::string>{"tool off"});
    // Here the tool itself travels to the marker, unlike the single-setup tool, whose parent makes
    // the flight.
    EXPECT_TRUE(test::Near(tool->position(), {0.0f, 6.0f, 0.0f}));
}

// Without a fly-out the tool is switched off before OnComplete. With one the order is reversed:
// the parent flies out, OnComplete is called, and then the tool is switched off.
TEST_F(DragTools, SingleSetupEndsAfterSwitchingTheToolOffOrFliesItsParentOutFirst) {
    for (const bool lastMove : {false, true}) {
        SCOPED_TRACE(lastMove ? "isLastMove" : "no fly-out");
        // Each round builds its own rig, since the first success leaves a scene that cannot be
        // dragged again.
        Rig r;
        r.load<game::DragToolSingleSetup>([&](eng::Engine&, game::DragToolSingleSetup& t) {
            t.isLastMove = lastMove;
            t.isLastHide = true;
            t.object().setEulerAngles({0.0f, 0.0f, 30.0f});
        });
        r.calls->snapshot = [&] {
            // Rounded to a whole number so that a tiny float error at the end of the flight does
            // not change the text.
            return std::string(r.tool->isActiveSelf() ? "tool on" : "tool off") + ", home at y " +
                   std::to_string(static_cast<int>(std::lround(r.home->position().y)));
        };
        r.h.seconds(1.0f);
        dragTool(r.h, *r.tool, kTargetAt);
        EXPECT_NEAR(r.tool->eulerAngles().z, 30.0f, 0.01f) << "it rests at its own angle";
        if (!lastMove) {
            EXPECT_EQ(r.calls->got, std::vector<std::string>{"tool off, home at y 0"});
            continue;
        }
        EXPECT_TRUE(r.calls->got.empty());
        // The object has to stay active during the flight, so taking no pointer is what stops a
        // second drag.
        EXPECT_FALSE(activitytest::takesPointer(*r.tool)) << "made invisible and deaf";
        r.h.seconds(1.05f);
        EXPECT_EQ(r.calls->got, std::vector<std::string>{"tool on, home at y 6"});
        EXPECT_FALSE(r.tool->isActiveSelf()) << "switched off after OnComplete";
    }
}

TEST_F(DragTools, AMissShowsTheToolsOwnSpriteAgainUnderItsOwnParentAtItsPlace) {
    SceneObject* lift = nullptr;
    load<game::DragToolControl>([&](eng::Engine& e, game::DragToolControl& t) {
        lift = &e.createObject("Lift");
        // An offset parent makes a reparenting that shifts the tool visible in the position check
        // after the miss.
        lift->setPosition({0.5f, 0.5f, 0.0f});
        t.dragParent = lift;
        t.dragSpr = activitytest::unitSprite(e, "ToolHeld");
        t.startRotateZ = 20.0f;
        t.object().get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "ToolResting");
    });
    h.seconds(1.0f);
    test::pressOn(h, *tool);
    // About 2.8 from the target, a clear miss.
    test::dragTo(h, {0.0f, -2.0f, 0.0f}, 3);
    EXPECT_EQ(tool->parent(), lift);
    EXPECT_EQ(tool->get<eng::UiImage>()->sprite->name, "ToolHeld");
    EXPECT_NEAR(tool->eulerAngles().z, 20.0f, 0.01f);
    test::release(h);
    EXPECT_EQ(tool->get<eng::UiImage>()->sprite->name, "ToolResting");
    EXPECT_EQ(tool->parent(), home);
    // Back between "Before" and "After", so the order among the siblings is restored along with
    // the parent.
    EXPECT_EQ(tool->siblingIndex(), 1);
    EXPECT_TRUE(test::Near(tool->position(), kToolAt));
    EXPECT_NEAR(tool->eulerAngles().z, 0.0f, 0.01f);
    EXPECT_TRUE(calls->got.empty());
    EXPECT_TRUE(activitytest::takesPointer(*tool)) << "ready again";
}

// A release that no drag came before must neither reparent the tool nor test for a hit, even once
// ShowTool has made it available.
TEST_F(DragTools, AnEndDragWithoutItsBeginDragIsIgnored) {
    auto& t = load<game::DragToolControl>([&](eng::Engine& e, game::DragToolControl& c) {
        c.dragParent = &e.createObject("Lift");
        c.defaultStart = false;
    });
    t.ShowTool();
    t.EndDrag();
    EXPECT_EQ(tool->parent(), home);
    EXPECT_TRUE(test::Near(tool->position(), kToolAt));
    EXPECT_TRUE(calls->got.empty());
}

TEST_F(DragTools, WithoutFadeTimeTheDropSoundPlaysAndTheStepEndsAFrameLater) {
    SceneObject* anim = nullptr;
    load<game::DragToolControlWAnim>([&](eng::Engine& e, game::DragToolControlWAnim& t) {
        anim = &e.createObject("Steam");
        t.animObjs = {anim};
        // With a fade time, index 1 plays particleSrc1. Without one the index is not used and the
        // drop sound plays instead.
        t.soundIndex = 1;
    });
    EXPECT_FALSE(anim->isActiveSelf());
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_TRUE(anim->isActiveSelf());
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 1);
    EXPECT_EQ(h.engine().media().count("particleSrc1", "play"), 0);
    EXPECT_TRUE(calls->got.empty());
    // The animation objects are on for just this one frame, and OnComplete comes together with
    // switching them off.
    h.frames(1);
    EXPECT_EQ(calls->got.size(), 1u);
    EXPECT_FALSE(anim->isActiveSelf());
    EXPECT_TRUE(test::Near(tool->position(), kToolAt)) << "back at its place after a success too";
}

// With a fade time the tool is hidden while the animation runs. When it ends, the tool returns
// with the final sprite but takes no more drags.
TEST_F(DragTools, TheFinalSpriteShowsTheToolAgainAtItsPlaceStillDeaf) {
    load<game::DragToolControlWAnim>([&](eng::Engine& e, game::DragToolControlWAnim& t) {
        t.animObjs = {&e.createObject("Steam")};
        t.fadeTime = 1.0f;
        t.soundIndex = 1;
        t.finalSpr = activitytest::unitSprite(e, "ToolDone");
    });
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_EQ(h.engine().media().count("particleSrc1", "play"), 1);
    EXPECT_FALSE(tool->isActiveSelf());
    h.seconds(1.05f);
    EXPECT_TRUE(tool->isActiveSelf());
    EXPECT_EQ(tool->get<eng::UiImage>()->sprite->name, "ToolDone");
    EXPECT_TRUE(test::Near(tool->position(), kToolAt));
    EXPECT_FALSE(activitytest::takesPointer(*tool));
    EXPECT_EQ(calls->got.size(), 1u);
}

TEST_F(DragTools, MixingDrainsOnlyTheFirstFiveAndSoundTwoIsTheDropSound) {
    std::vector<SceneObject*> milk;
    SceneObject* batter = nullptr;
    load<game::MixToolControl>([&](eng::Engine& e, game::MixToolControl& t) {
        t.animObjs = {&e.createObject("Splash")};
        batter = &activitytest::element(e, "Batter");
        t.fadeObjs = {batter};
        t.endHit = target;
        // Six objects, one more than the tool drains, so the last one shows where the limit lies.
        for (int i = 0; i < 6; ++i) {
            milk.push_back(&activitytest::element(e, "Milk" + std::to_string(i)));
            t.animFadeObjs.push_back(milk.back());
        }
        t.isFillFadeForAnimObj = true;
        t.isScaleFadeForFadeObj = true;
        t.fadeTime = 1.0f;
        t.soundIndex = 2;
    });
    EXPECT_FALSE(batter->isActiveSelf());
    h.seconds(1.0f);
    dragTool(h, *tool, kTargetAt);
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 1);
    EXPECT_EQ(h.engine().media().count("particleSrc1", "play"), 0);
    // Half of the fade time: the milk has drained from 1 to about 0.5 while the batter has grown
    // from 0 to about 0.5. The tolerance absorbs the frame steps.
    h.seconds(0.5f);
    EXPECT_NEAR(milk[0]->get<eng::UiImage>()->fill(), 0.5f, 0.05f);
    EXPECT_NEAR(batter->localScale().x, 0.5f, 0.05f);
    h.seconds(0.55f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(milk[static_cast<std::size_t>(i)]->get<eng::UiImage>()->fill(), 0.0f) << i;
    // The sixth is left full and visible, neither drained nor switched off.
    EXPECT_FLOAT_EQ(milk[5]->get<eng::UiImage>()->fill(), 1.0f);
    EXPECT_TRUE(milk[5]->isActiveSelf());
    EXPECT_TRUE(test::Near(batter->localScale(), glm::vec3(1.0f)));
    EXPECT_EQ(calls->got.size(), 1u);
}

}  // namespace
