// The small step components on fixture scenes: tap-through frames, the straight move, the
// animation-event relay, the path travel with its markers and line, and the grade variants.
#include <gtest/gtest.h>

#include "activities/step_components.hpp"
#include "activity_fixture.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// Each test builds its scene in the lambda given to loadWithSound, where components get their
// fields and their completion events are bound by method name to a Calls object. The raw pointers
// declared before the load are filled through the lambda's reference captures, so they are null
// until the load has run. After it the tests tap with test::click or move time on with h.seconds,
// then read sprites, positions, recorded calls and media play counts. The scripts are registered
// once for the suite, while each test has a Harness of its own.
struct Steps : ::testing::Test {
    static void SetUpTestSuite() { activitytest::registerScripts(); }
    test::Harness h;
};

TEST_F(Steps, ThreeFramesTakeThreeTapsAndTheThirdEndsTheStepOnce) {
    game::MyClickControl* click = nullptr;
    SceneObject *arrow = nullptr, *done = nullptr;
    Calls* calls = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& cupboard = activitytest::element(e, "Cupboard");
        cupboard.setPosition({1.0f, 0.0f, 0.0f});
        click = &cupboard.add<game::MyClickControl>();
        // The tap reaches the step through this binding, which names the method as a string, so
        // renaming MyClick would break the tap without a compile error.
        cupboard.add<eng::Button>().onClick.addBinding(&cupboard, "MyClick");
        arrow = &e.createObject("Arrow");
        // The arrow and the done object both start inactive, so finding one active later shows
        // that the step switched it on.
        arrow->setActive(false);
        done = &e.createObject("Done");
        done->setActive(false);
        calls = &e.createObject("Target").add<Calls>();
        click->arrow = arrow;
        click->doneBtn = done;
        click->defaultStart = true;
        for (const char* f : {"Ajar", "Open", "Tidy"}) click->sprs.push_back(&e.assets().sprite(f));
        click->OnComplete.addBinding(&calls->object(), "Hit");
    });
    SceneObject& cupboard = click->object();
    EXPECT_TRUE(arrow->isActiveSelf()) << "the arrow is put on the object";
    EXPECT_TRUE(test::Near(arrow->position(), cupboard.position()));
    h.seconds(1.0f);  // the pop-up

    for (const char* frame : {"Ajar", "Open", "Tidy"}) {
        test::click(h, cupboard);
        EXPECT_EQ(cupboard.get<eng::UiImage>()->sprite->name, frame);
    }
    // Comparing the whole list checks the number of calls as well as the name: a second Hit would
    // fail here.
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
    EXPECT_FALSE(arrow->isActiveSelf());
    EXPECT_TRUE(done->isActiveSelf());
    // The counter reads 0 again after the third tap, so it cannot by itself tell a finished step
    // from a fresh one. The extra tap and the direct call below check that the end is remembered.
    EXPECT_EQ(click->count, 0);
    EXPECT_FALSE(activitytest::takesPointer(cupboard));
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 3);

    test::click(h, cupboard);
    click->MyClick();  // even a call that bypasses the switched-off input
    EXPECT_EQ(cupboard.get<eng::UiImage>()->sprite->name, "Tidy");
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 3);
}

TEST_F(Steps, WithoutDefaultStartTheObjectWaitsForStartClickAndShowsWithoutAPop) {
    game::MyClickControl* click = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& o = activitytest::element(e, "Box");
        // A scale other than 1 would expose a pop that grows from zero or settles at a fixed size.
        o.setLocalScale(glm::vec3(1.5f));
        click = &o.add<game::MyClickControl>();
        o.add<eng::Button>().onClick.addBinding(&o, "MyClick");
        click->sprs = {&e.assets().sprite("BoxOpen")};
    });
    SceneObject& box = click->object();
    test::click(h, box);
    // The object was given no sprite, so null here shows that the early tap did not reach the
    // first frame.
    EXPECT_EQ(box.get<eng::UiImage>()->sprite, nullptr);
    click->StartClick();
    // No time has run since StartClick, so an unchanged scale together with no running tween means
    // that no pop was begun.
    EXPECT_TRUE(test::Near(box.localScale(), glm::vec3(1.5f)));
    EXPECT_EQ(h.engine().tweener().count(box), 0);
    test::click(h, box);
    EXPECT_EQ(box.get<eng::UiImage>()->sprite->name, "BoxOpen");
}

TEST_F(Steps, MoveGoesStraightBetweenTheMarkersAndEndsThroughInvoke) {
    game::MyMoveControl* move = nullptr;
    Calls* calls = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& tray = e.createObject("Tray");
        // The tray starts hidden, so its being active after StartMove is the work of that call.
        tray.setActive(false);
        move = &tray.add<game::MyMoveControl>();
        SceneObject& from = e.createObject("From");
        from.setPosition({-4.0f, -2.0f, 0.0f});
        SceneObject& to = e.createObject("To");
        to.setPosition({2.0f, -2.0f, 0.0f});
        move->startPos = &from;
        move->endPos = &to;
        move->time = 0.6f;
        calls = &e.createObject("Target").add<Calls>();
        move->OnComplete.addBinding(&calls->object(), "Hit");
    });
    SceneObject& tray = move->object();
    move->StartMove();
    EXPECT_TRUE(tray.isActiveSelf());
    // Checked before time runs: StartMove itself puts the tray on the start marker, without
    // waiting for a frame.
    EXPECT_TRUE(test::Near(tray.position(), {-4.0f, -2.0f, 0.0f}));
    h.seconds(0.3f);
    // Half of the 0.6 s has gone, so x is -4 + 6 * 0.5 = -1. At 10 units a second the tolerance of
    // 0.15 allows for 0.015 s of frame rounding.
    EXPECT_NEAR(tray.position().x, -1.0f, 0.15f) << "linear";
    // This makes 0.65 s in all, just past the 0.6 s move, so both the arrival and the completion
    // event are due.
    h.seconds(0.35f);
    EXPECT_TRUE(test::Near(tray.position(), {2.0f, -2.0f, 0.0f}));
    EXPECT_EQ(h.logCount("Innn"), 1);
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
}

TEST_F(Steps, AnimationEventsRaiseTheFirstNextStepOrPlayAOneShot) {
    game::ObjAnimControl* relay = nullptr;
    Calls* calls = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& o = e.createObject("Intro");
        relay = &o.add<game::ObjAnimControl>();
        calls = &e.createObject("Target").add<Calls>();
        relay->NextStep.resize(2);
        // The bound arguments 0 and 1 are recorded with the call, so "Hit 0" alone shows that the
        // first event was raised and the second was not.
        relay->NextStep[0].addBinding(&calls->object(), "Hit", 0);
        relay->NextStep[1].addBinding(&calls->object(), "Hit", 1);
        eng::MotionClip& clip = e.assets().animationClip("IntroClip");
        clip.length = 1.0f;
        eng::AnimationEvent next, sound;
        // The events lie at 0.5 s and 0.7 s of a 1 s clip that starts by itself, so the single
        // second run below passes both of them once.
        next.time = 0.5f;
        next.method = "GotoNextStep";
        sound.time = 0.7f;
        sound.method = "PlaySound";
        sound.intArg = 1;
        sound.hasIntArg = true;
        clip.events = {next, sound};
        auto& player = o.add<eng::ClipPlayer>();
        player.clip = &clip;
        player.playOnEnable = true;
    });
    h.seconds(1.0f);
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit 0"});
    EXPECT_EQ(h.engine().media().count("specialSrc1", "playOnce", "Shot1"), 1);
}

// Four markers one unit apart on a path of 2 s: marker k goes at 0.1 + (k + 1) * 0.5 s.
TEST_F(Steps, PathTravelHidesTheMarkersAtEvenIntervalsAndEndsOnce) {
    game::PathAnimControl* path = nullptr;
    std::vector<SceneObject*> marks;
    SceneObject* line = nullptr;
    Calls* calls = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& scissors = e.createObject("Scissors");
        path = &scissors.add<game::PathAnimControl>();
        for (int k = 0; k < 4; ++k) {
            marks.push_back(&e.createObject("Mark" + std::to_string(k)));
            marks.back()->setPosition({static_cast<float>(k + 1), 0.0f, 0.0f});
            // Each marker has its own angle, 10, 20, 30 and 40 degrees, so the traveller's angle
            // tells which marker it has turned to.
            marks.back()->setEulerAngles({0.0f, 0.0f, 10.0f * static_cast<float>(k + 1)});
            path->poses.push_back(marks.back());
        }
        line = &activitytest::element(e, "Line", nullptr, false);
        calls = &e.createObject("Target").add<Calls>();
        path->line = line;
        path->isScissor = true;
        path->isDefaultStart = true;
        // Despite its name this is the length of the travel in seconds: 2 s shared among four
        // markers gives the timeTravel of 0.5 checked below.
        path->animSpeed = 2.0f;
        path->soundId = 1;
        path->lineStartFill = 0.2f;
        path->lineEndFill = 1.0f;
        path->Oncomplete.addBinding(&calls->object(), "Hit");
    });
    SceneObject& scissors = path->object();
    EXPECT_TRUE(h.logContains("StartAnim"));
    // Gives one digit for each marker in path order, 1 while it is active, so "0111" means that
    // just the first has gone.
    auto on = [&] {
        std::string s;
        for (SceneObject* m : marks) s += m->isActiveSelf() ? '1' : '0';
        return s;
    };
    // The markers are due at 0.6, 1.1, 1.6 and 2.1 s. The checks come at 0.55, 0.65, 1.05, 1.15,
    // 1.65 and 2.05 s, close to those times, so a marker that goes a tenth of a second early or
    // late is noticed.
    h.seconds(0.55f);
    EXPECT_EQ(on(), "1111");
    EXPECT_TRUE(line->isActiveSelf());
    EXPECT_FLOAT_EQ(path->timeTravel, 0.5f);
    // The travel begins after 0.1 s, so 0.45 s of its 2 s have gone, and the fill is 0.2 + 0.8 *
    // 0.225 = 0.38. The 0.8 is the span from lineStartFill to lineEndFill.
    EXPECT_NEAR(line->get<eng::UiImage>()->fill(), 0.2f + 0.8f * 0.45f / 2.0f, 0.02f);
    EXPECT_NEAR(scissors.eulerAngles().z, 10.0f, 0.01f) << "turned to the next marker";
    h.seconds(0.1f);
    EXPECT_EQ(on(), "0111");
    h.seconds(0.4f);
    EXPECT_EQ(on(), "0111");
    h.seconds(0.1f);
    EXPECT_EQ(on(), "0011");
    h.seconds(0.5f);
    EXPECT_EQ(on(), "0001");
    EXPECT_TRUE(calls->got.empty());
    h.seconds(0.4f);  // 2.05 s: the path is over before the last marker is due
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
    EXPECT_FALSE(scissors.isActiveSelf());
    EXPECT_EQ(path->pathCount, 0);
    EXPECT_FLOAT_EQ(line->get<eng::UiImage>()->fill(), 1.0f);
    // Runs on to 2.55 s, well past the 2.1 s at which the fourth marker would have gone.
    h.seconds(0.5f);
    EXPECT_EQ(on(), "0001") << "the pending marker was cancelled";
    EXPECT_EQ(calls->got, std::vector<std::string>{"Hit"});
    // Three plays and three log lines match the three markers that went; the cancelled fourth adds
    // neither.
    EXPECT_EQ(h.engine().media().count("particleSrc1", "play"), 3);
    EXPECT_EQ(h.logCount("Path Count "), 3);
}

TEST_F(Steps, GradeControlWithOnlyObjsShowsTheGradesOneAndTouchesNothingElse) {
    // The grade is stored before the scene loads, so it is already there when the control starts.
    h.engine().prefs().SetInt("Grade", 2);
    game::GradeControl* grade = nullptr;
    std::vector<SceneObject*> variants;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& kid = activitytest::element(e, "Kid");
        kid.setPosition({1.0f, 2.0f, 0.0f});
        kid.get<eng::UiImage>()->sprite = &e.assets().sprite("KidDefault");
        grade = &kid.add<game::GradeControl>();
        // The variants are children of the kid, so the kid itself has to stay active for the
        // chosen one to be seen.
        for (int i = 0; i < 4; ++i) {
            variants.push_back(&e.createObject("Variant" + std::to_string(i), &kid));
            grade->objs.push_back(variants.back());
        }
    });
    SceneObject& kid = grade->object();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(variants[static_cast<std::size_t>(i)]->isActiveSelf(), i == 2) << i;
    EXPECT_EQ(grade->grade, 2);
    // The control's lists of sprites, places, visibility, input and colours are empty here. Grade
    // 2 must therefore not index into them, and what the object had before has to survive.
    EXPECT_EQ(kid.get<eng::UiImage>()->sprite->name, "KidDefault");
    EXPECT_TRUE(test::Near(kid.position(), {1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(kid.isActiveSelf());
    EXPECT_EQ(kid.get<eng::UiGroup>(), nullptr);
    EXPECT_EQ(kid.get<eng::UiImage>()->color, eng::Color{});
}

TEST_F(Steps, GradeControlAppliesEverySettingOfTheStoredGrade) {
    h.engine().prefs().SetInt("Grade", 1);
    game::GradeControl* grade = nullptr;
    activitytest::loadWithSound(h, [&](eng::Engine& e) {
        SceneObject& kid = activitytest::element(e, "Kid");
        grade = &kid.add<game::GradeControl>();
        SceneObject& spot = e.createObject("Spot1");
        spot.setPosition({-3.0f, 1.0f, 0.0f});
        // Entry 1 is the one for the stored grade. Entry 0 holds null or the opposite value in
        // every list, so a control that picked the wrong entry would fail the checks.
        grade->mySprs = {nullptr, &e.assets().sprite("Kid1")};
        grade->myPoses = {nullptr, &spot};
        grade->isVisible = {false, true};
        grade->isEnable = {true, false};
        grade->myClrs = {eng::Color{}, eng::Color{1.0f, 0.0f, 0.0f, 1.0f}};
    });
    SceneObject& kid = grade->object();
    EXPECT_EQ(kid.get<eng::UiImage>()->sprite->name, "Kid1");
    EXPECT_TRUE(test::Near(kid.position(), {-3.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(kid.isActiveSelf());
    // Visible and enabled are separate settings: with true and false for this grade the kid is
    // shown but takes no taps.
    EXPECT_FALSE(activitytest::takesPointer(kid));
    EXPECT_EQ(kid.get<eng::UiImage>()->color, (eng::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

}  // namespace
