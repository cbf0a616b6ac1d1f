// The step sequencer on small fixture scenes: pointing at steps, the level end and its saved
// progress, the start-up by grade, the scripted tween chain and the scene-level drag.
#include <gtest/gtest.h>

#include <optional>

#include "activities/scene_activity.hpp"
#include "activity_fixture.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;
using game::SceneActivity;

// A sequencer with its next button, arrow, win particles and step objects, over a player and
// its panel.
struct Scene {
    // The harness and the other members are constructed before this body runs, so the scripts are
    // registered after the harness exists and before load() builds anything from them.
    Scene() { activitytest::registerScripts(); }
    test::Harness h;
    SceneActivity* act = nullptr;
    SceneObject* nextBtn = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* particles = nullptr;
    std::vector<SceneObject*> steps;

    // `stepCount` step objects; `more` fills the rest before the scene wakes.
    void load(int stepCount, const std::function<void(eng::Engine&, SceneActivity&)>& more = {}) {
        // The callback passed as `more` runs last in this builder, when the sequencer, its markers
        // and the step objects already exist, so a test can add to or replace what is wired here
        // and the start-up still sees it.
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            act = &e.createObject("Activity").add<SceneActivity>();
            nextBtn = &activitytest::element(e, "Next", nullptr, false);
            arrow = &e.createObject("Arrow");
            // Arrow and particles begin switched off, so finding one active later shows that the
            // sequencer turned it on.
            arrow->setActive(false);
            particles = &e.createObject("Win");
            particles->setActive(false);
            act->nextBtn = nextBtn;
            act->arrow = arrow;
            act->winParticle = particles;
            for (int i = 0; i < stepCount; ++i) {
                steps.push_back(&activitytest::element(e, "Step" + std::to_string(i)));
                // Each step gets its own x (0, 1, 2 at y 1), so the arrow's position tells which
                // step it points at. With one shared position the arrow check would pass for a
                // wrong step too.
                steps.back()->setPosition({static_cast<float>(i), 1.0f, 0.0f});
                act->objs.push_back(steps.back());
            }
            if (more) more(e, *act);
        });
    }

    // The count runs from the start of the harness, so a test that ends the level twice expects 2,
    // not 1.
    int levelFinishPlays() { return h.engine().media().count("levelFinishSrc", "play"); }
};

// Deriving from Scene lets the test bodies use its members directly, and gtest builds a new
// fixture for each test. The table tests below use plain TEST with a local Scene instead, because
// they need a new one for each row.
struct Sequencer : ::testing::Test, Scene {};

TEST_F(Sequencer, EveryStepMovesTheArrowAndOnlyThatStepTakesTaps) {
    load(3);
    // The checks come before the advance, so pass 0 looks at the state the start-up left, and
    // passes 1 and 2 at what one and two advances made of it.
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(arrow->isActiveSelf());
        EXPECT_TRUE(test::Near(arrow->position(), steps[static_cast<std::size_t>(step)]->position())) << step;
        // All three steps are checked on each pass: the ones already passed must have gone deaf
        // again, and the later ones must not take taps early.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(activitytest::takesPointer(*steps[static_cast<std::size_t>(i)]), i == step) << step << " " << i;
        EXPECT_FALSE(nextBtn->isActiveSelf());
        // With steps 0 to 2, the first two calls move on to steps 1 and 2. The third finds no step
        // 3 and ends the level, which the lines after the loop check.
        act->GotoNextstep();
    }
    EXPECT_TRUE(nextBtn->isActiveSelf()) << "the third advance ends the level";
    EXPECT_TRUE(particles->isActiveSelf());
    EXPECT_EQ(levelFinishPlays(), 1);

    act->GotoNextstep();
    EXPECT_EQ(levelFinishPlays(), 2) << "a further advance ends the level again";
}

TEST_F(Sequencer, WithoutStepsNoArrowShowsAndTheFirstAdvanceEndsTheLevel) {
    // An empty step list is past its end from the start, so a single advance does here what the
    // third one does with three steps.
    load(0);
    EXPECT_FALSE(arrow->isActiveSelf());
    act->GotoNextstep();
    EXPECT_TRUE(nextBtn->isActiveSelf());
    EXPECT_TRUE(particles->isActiveSelf());
}

// The level end of a final level saves the grade's progress; strings absent from the store
// are written as nullopt.
struct LevelEndCase {
    const char* what;
    // Empty means that no "Grade" key is written at all, which is a different case from a stored 0
    // even though both rows expect the same result.
    std::optional<int> grade;
    bool finalLevel;
    std::optional<std::string> levelFinBefore, levelBefore;
    std::optional<std::string> levelFinAfter, levelAfter;
};

// A saved grade sets the character at its own index in "levelFin" and the one at the next index in
// "level". For grade 2, "1100" becomes "1110" (index 2) and "1110" becomes "1111" (index 3).
TEST(SequencerLevelEnd, SavesTheGradeOfAFinalLevel) {
    // The later rows cover the edges. Grade 3 has no index 4 to unlock, so "levelFin" is saved
    // while "level" stays absent and isn't created with a default. Grade 4 lies past four
    // characters, so neither string changes. With "11", grade 2 has no index 2 to set, and "level"
    // stays "1110" although its index 3 exists: a grade that can't be marked finished unlocks
    // nothing.
    const std::vector<LevelEndCase> cases = {
        {"first run, grade 0", 0, true, {}, {}, "1000", "1100"},
        {"nothing stored reads grade 0", {}, true, {}, {}, "1000", "1100"},
        {"grade 2", 2, true, "1100", "1110", "1110", "1111"},
        {"grade 3 unlocks nothing", 3, true, "1110", {}, "1111", {}},
        {"not a final level", 1, false, "1000", "1100", "1000", "1100"},
        {"grade 4 is outside both strings", 4, true, "0000", "1000", "0000", "1000"},
        {"a short finished string", 2, true, "11", "1110", "11", "1111"},
    };
    for (const LevelEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Scene for each row starts with an empty store and zero counts. The grade 3 row
        // depends on that: it expects no "level" key, though the row before it wrote one.
        Scene sc;
        eng::PrefsStore& prefs = sc.h.engine().prefs();
        // The store has to be filled before load(), because the start-up already reads the grade.
        if (c.grade) prefs.SetInt("Grade", *c.grade);
        if (c.levelFinBefore) prefs.SetString("levelFin", *c.levelFinBefore);
        if (c.levelBefore) prefs.SetString("level", *c.levelBefore);
        // One step is enough: the single advance below goes past it and ends the level.
        sc.load(1, [&](eng::Engine&, SceneActivity& a) { a.isFinalLevel = c.finalLevel; });
        sc.act->GotoNextstep();

        EXPECT_TRUE(sc.particles->isActiveSelf());
        EXPECT_TRUE(sc.nextBtn->isActiveSelf()) << "a grade that cannot be saved still ends the level";
        EXPECT_EQ(sc.levelFinishPlays(), 1);
        // GetString with a default can't tell a missing key from an empty string, so HasKey is
        // asked first and a missing key becomes nullopt. This is how the grade 3 row can demand
        // that nothing was written.
        auto stored = [&](const char* key) -> std::optional<std::string> {
            if (!prefs.HasKey(key)) return std::nullopt;
            return prefs.GetString(key, "");
        };
        EXPECT_EQ(stored("levelFin"), c.levelFinAfter);
        EXPECT_EQ(stored("level"), c.levelAfter);
    }
}

TEST(SequencerStartUp, PicksThePopupAndBackgroundByGradeWithTheirOwnDefaults) {
    struct Case {
        std::optional<int> grade;
        int popup;       // -1: none shown
        int background;  // -1: left as it was
    };
    // Without a stored grade the two choices fall back differently, to pop-up 3 and background 0.
    // Grade 1 picks index 1 in both lists, and grade 5 is past the end of both.
    for (const Case& c : {Case{{}, 3, 0}, Case{1, 1, 1}, Case{5, -1, -1}}) {
        SCOPED_TRACE(c.grade ? std::to_string(*c.grade) : "none stored");
        Scene sc;
        if (c.grade) sc.h.engine().prefs().SetInt("Grade", *c.grade);
        std::vector<SceneObject*> popups;
        SceneObject* bg = nullptr;
        sc.load(1, [&](eng::Engine& e, SceneActivity& a) {
            // Four of each give indexes 0 to 3, so the pop-up default 3 is the last valid one and
            // grade 5 is out of range.
            for (int i = 0; i < 4; ++i) {
                popups.push_back(&e.createObject("Popup" + std::to_string(i)));
                a.popups.push_back(popups.back());
                a.bgSprs.push_back(&e.assets().sprite("Bg" + std::to_string(i)));
            }
            // The background starts inactive and without a sprite. A grade out of range must leave
            // both as they are, while a valid one must set the sprite and switch the object on.
            bg = &activitytest::element(e, "Background", nullptr, false);
            a.bg = bg;
        });
        // With popup at -1 no index matches, so this expects all four to be off.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(popups[static_cast<std::size_t>(i)]->isActiveSelf(), i == c.popup) << i;
        const eng::Sprite* shown = bg->get<eng::UiImage>()->sprite;
        if (c.background < 0) {
            EXPECT_EQ(shown, nullptr);
            EXPECT_FALSE(bg->isActiveSelf());
            EXPECT_TRUE(sc.h.logContains("no start-up pop-up for grade 5"));
            EXPECT_TRUE(sc.h.logContains("no background for grade 5"));
        } else {
            // This is an ASSERT because the next line dereferences the sprite. A failure leaves
            // the whole test, so the remaining cases don't run.
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->name, "Bg" + std::to_string(c.background));
            EXPECT_TRUE(bg->isActiveSelf());
        }
        EXPECT_TRUE(sc.arrow->isActiveSelf()) << "the rest of the start-up happens";
    }
}

TEST_F(Sequencer, ShowPopupOpensTheCurrentStepsPopupAndMakesEveryStepDeaf) {
    std::vector<SceneObject*> popups;
    load(2, [&](eng::Engine& e, SceneActivity& a) {
        // Two pop-ups put the start-up default, index 3, out of range, so the start-up opens
        // neither and an open one must come from ShowPopup.
        for (int i = 0; i < 2; ++i) {
            popups.push_back(&e.createObject("Popup" + std::to_string(i)));
            a.popups.push_back(popups.back());
        }
    });
    // Moving to step 1 first shows that ShowPopup follows the current step; at step 0 a fixed
    // index 0 would pass as well.
    act->GotoNextstep();
    act->ShowPopup();
    EXPECT_FALSE(popups[0]->isActiveSelf());
    EXPECT_TRUE(popups[1]->isActiveSelf());
    EXPECT_FALSE(arrow->isActiveSelf());
    EXPECT_FALSE(activitytest::takesPointer(*steps[1]));
    EXPECT_EQ(h.engine().media().count("btnClickSrc", "play"), 1);
}

TEST_F(Sequencer, AnEntryThatCallsGotoActivityRunsTheNextEntryAndTheListEndsQuietly) {
    Calls* calls = nullptr;
    load(0, [&](eng::Engine& e, SceneActivity& a) {
        SceneObject& target = e.createObject("Target");
        calls = &target.add<Calls>();
        a.activities.resize(3);
        a.activities[0].addBinding(&target, "Hit", 0);
        // The second binding calls back into the sequencer while entry 0 is still running. The
        // counter must therefore have moved on before an entry is invoked, or entry 0 would start
        // itself again without end.
        a.activities[0].addBinding(&a.object(), "GotoActivity");
        a.activities[1].addBinding(&target, "Hit", 1);
        a.activities[2].addBinding(&target, "Hit", 2);
    });
    // One call gives two hits: entry 0 records "Hit 0" and then calls GotoActivity, which runs
    // entry 1 and leaves the counter at 2.
    act->GotoActivity();
    EXPECT_EQ(calls->got, (std::vector<std::string>{"Hit 0", "Hit 1"}));
    act->GotoActivity();
    // The call before this one ran entry 2 and brought the counter to 3. This one finds no entry
    // 3, so it logs, records nothing and leaves the counter at 3.
    act->GotoActivity();
    EXPECT_EQ(calls->got, (std::vector<std::string>{"Hit 0", "Hit 1", "Hit 2"}));
    EXPECT_EQ(act->activityCount, 3);
    EXPECT_TRUE(h.logContains("no activity 3 to run"));
}

TEST_F(Sequencer, WithFunTweensRunTheNextEntryWhenTheyComplete) {
    SceneObject* item = nullptr;
    Calls* calls = nullptr;
    load(0, [&](eng::Engine& e, SceneActivity& a) {
        item = &e.createObject("Item");
        item->setPosition({1.0f, 1.0f, 0.0f});
        SceneObject& from = e.createObject("From");
        from.setPosition({-4.0f, 1.0f, 0.0f});
        a.startPos = &from;
        a.moveTime = 0.5f;
        calls = &e.createObject("Target").add<Calls>();
        a.activities.resize(2);
        // The item travels with the binding as its argument, so entry 0 moves the same object that
        // the first tween brought in.
        a.activities[0].addBinding(&a.object(), "MoveToObjWithFun", eng::Ref<SceneObject>(item));
        a.activities[1].addBinding(&calls->object(), "Hit");
    });
    // The chain is: jump to the start marker at x -4, fly to the item's own place at x 1 in 0.5 s,
    // run entry 0, fly back in another 0.5 s, run entry 1.
    act->MoveObjWithFun(item);
    EXPECT_TRUE(test::Near(item->position(), {-4.0f, 1.0f, 0.0f})) << "it flies in from the start marker";
    h.seconds(0.5f);
    // The wider tolerance allows for the frame on which the first flight ends and the way back
    // begins.
    EXPECT_TRUE(test::Near(item->position(), {1.0f, 1.0f, 0.0f}, 0.02f));
    EXPECT_TRUE(calls->got.empty()) << "entry 0 sends it back out";
    // The extra 0.05 s beyond moveTime leaves room for frame steps, so that the second tween has
    // completed and run entry 1.
    h.seconds(0.55f);
    EXPECT_TRUE(test::Near(item->position(), {-4.0f, 1.0f, 0.0f}));
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
}

TEST_F(Sequencer, ShowAfterHidePopsToTheScaleAtTheCallWhichIsThenZero) {
    SceneObject* title = nullptr;
    load(0, [&](eng::Engine& e, SceneActivity&) {
        title = &e.createObject("Title");
        title->setLocalScale(glm::vec3(2.0f));
    });
    act->HideObj(title);
    h.seconds(1.1f);
    EXPECT_TRUE(title->isActiveSelf()) << "hidden means scale 0, not switched off";
    EXPECT_TRUE(test::Near(title->localScale(), glm::vec3(0.0f)));
    // ShowObj takes the scale it finds as the size to grow to. After HideObj that is 0, so the
    // title stays at 0 even when the tween is over.
    act->ShowObj(title);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(title->localScale(), glm::vec3(0.0f)));

    title->setActive(false);
    // Giving the title its size back before the call makes 2 the target, and the tween ends there.
    // The scale of 2 also differs from the usual 1, so a pop to a fixed unit scale would fail.
    title->setLocalScale(glm::vec3(2.0f));
    act->ShowObj(title);
    EXPECT_TRUE(title->isActiveSelf());
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(title->localScale(), glm::vec3(2.0f)));
}

TEST_F(Sequencer, TheDoorsOpenAndLoadTheHomeAboutASecondLater) {
    SceneObject* doors[2] = {};
    load(0, [&](eng::Engine& e, SceneActivity& a) {
        for (int i = 0; i < 2; ++i) {
            doors[i] = &activitytest::element(e, "Door" + std::to_string(i));
            doors[i]->get<eng::UiImage>()->setFill(0.0f);
            a.Doors.push_back(doors[i]);
        }
    });
    // The target scene must be registered before the doors finish opening. Its builder is empty
    // because the test looks at nothing but the active scene's name.
    h.engine().registerScene("HomeTitle", [](eng::Engine&) {});
    act->opendoor();
    EXPECT_EQ(h.engine().media().count("specialSrc1", "playOnce", "Shot1"), 1);
    h.seconds(0.5f);
    // Starting from 0, the fill is about a half after half a second, which puts the full opening
    // at about one second. The fills are read while "Fixture" is still the active scene.
    for (SceneObject* d : doors) EXPECT_NEAR(d->get<eng::UiImage>()->fill(), 0.5f, 0.03f);
    EXPECT_EQ(h.engine().activeSceneName(), "Fixture");
    h.seconds(0.55f);
    EXPECT_EQ(h.engine().activeSceneName(), "HomeTitle");
}

TEST_F(Sequencer, SceneLevelDragLiftsTheObjectAndPutsItBackWhereItWas) {
    SceneObject *cup = nullptr, *shelf = nullptr, *lift = nullptr, *hand = nullptr;
    load(0, [&](eng::Engine& e, SceneActivity& a) {
        e.createObject("Main Camera").add<eng::Camera>();
        shelf = &e.createObject("Shelf");
        e.createObject("Plate", shelf);
        // The cup is the middle child, index 1 between plate and bowl. Putting it back by
        // appending would give index 2 and fail the sibling check.
        cup = &e.createObject("Cup", shelf);
        e.createObject("Bowl", shelf);
        cup->setPosition({-2.0f, 0.0f, 0.0f});
        cup->setEulerAngles({0.0f, 0.0f, 30.0f});
        lift = &e.createObject("Lift");
        hand = &e.createObject("Hand");
        SceneObject& sink = e.createObject("Sink");
        sink.setPosition({2.0f, 0.0f, 0.0f});
        a.dragParent = lift;
        a.hand = hand;
        a.dragEndObj = &sink;
        a.hitValue = 0.5f;
    });
    // The short drop comes first because the hit leaves the cup inactive. The second pass also
    // starts from whatever the first put back, and the drop sound count carries over, hence 0 and
    // then 1.
    for (const bool intoTheSink : {false, true}) {
        SCOPED_TRACE(intoTheSink ? "dropped on the target" : "dropped short");
        // The cup has no pointer handlers here, so the test calls BeginDrag, onDrag and EndDrag
        // itself; the pointer helpers just supply the position that the drag follows.
        act->BeginDrag(cup);
        EXPECT_FALSE(hand->isActiveSelf());
        EXPECT_EQ(cup->parent(), lift);
        EXPECT_TRUE(test::Near(cup->eulerAngles(), glm::vec3(0.0f)));
        test::pressAt(h, {-2.0f, 0.0f, 0.0f});
        // With the target at x 2 and a reach of 0.5, x 1.8 is 0.2 away and hits, while x 0 is 2
        // away and misses.
        test::dragTo(h, {intoTheSink ? 1.8f : 0.0f, 0.0f, 0.0f});
        act->onDrag();
        act->EndDrag();
        EXPECT_EQ(cup->isActiveSelf(), !intoTheSink);
        EXPECT_EQ(h.engine().media().count("dropSrc", "play"), intoTheSink ? 1 : 0);
        // Parent, order and position are restored in both cases, even when the hit has hidden the
        // cup.
        EXPECT_EQ(cup->parent(), shelf);
        EXPECT_EQ(cup->siblingIndex(), 1);
        EXPECT_TRUE(test::Near(cup->position(), {-2.0f, 0.0f, 0.0f}));
        test::release(h);
    }
}

}  // namespace
