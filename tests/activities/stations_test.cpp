// Stove and mixer stations with the pointer: the drop onto the station, the armed and deaf
// button, the runs and the events they fire, the tremble of the pot.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/stations.hpp"
#include "activity_fixture.hpp"
#include "engine/prefs.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// The pot at (-4, -2) onto the stove at (2, 0); the button at (3, -3); the pot's ghost.
template <class T>
struct StationRig {
    StationRig() { activitytest::registerScripts(); }
    test::Harness h;
    // T is game::DragControl or game::StoveSetup. The rig sets the same field names on both, so
    // one wiring serves either type.
    T* station = nullptr;
    SceneObject *pot = nullptr, *stove = nullptr, *btn = nullptr, *ghost = nullptr, *fry = nullptr, *bar = nullptr,
                *arrow = nullptr, *shaker = nullptr;
    Calls* calls = nullptr;

    void load(const std::string& itemName = "Pot", int steps = 3, const std::function<void(eng::Engine&, T&)>& more = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& panel = e.createObject("Station");
            station = &panel.add<T>();
            // The handler names are shared except for the release, which is "EndDragCap" on
            // DragControl and "EndDrag" on StoveSetup. The item's name is a parameter because
            // "Plate" is treated differently during the drag.
            pot = &activitytest::draggable(e, itemName, nullptr, &panel,
                                           {.begin = "BeginDragRunObj", .drag = "DragRunObj",
                                            .end = std::is_same_v<T, game::DragControl> ? "EndDragCap" : "EndDrag",
                                            .beginWithSelf = true});
            pot->setPosition({-4.0f, -2.0f, 0.0f});
            pot->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "PotSprite");
            stove = &activitytest::element(e, "Stove", nullptr, false);
            stove->setPosition({2.0f, 0.0f, 0.0f});
            btn = &activitytest::element(e, "Button");
            btn->setPosition({3.0f, -3.0f, 0.0f});
            btn->add<eng::UiGroup>();
            // The button calls the station by method name. The mixer test later replaces this name
            // to send the same button to another method.
            btn->add<eng::Button>().onClick.addBinding(&panel, "StoveControl");
            ghost = &activitytest::element(e, "Ghost", nullptr, false);
            fry = &e.createObject("Fry");
            fry->setActive(false);
            bar = &e.createObject("Bar");
            arrow = &e.createObject("Arrow");
            arrow->setActive(false);
            shaker = &e.createObject("Shaker");
            // The shaker rests at y 1, and the tests measure the tremble as the distance from that
            // height.
            shaker->setPosition({2.0f, 1.0f, 0.0f});
            calls = &e.createObject("Recorder").add<Calls>();
            station->dragObj = pot;
            station->targetObj = stove;
            station->runObj = ghost;
            station->btn = btn;
            station->fryP = fry;
            station->bar = bar;
            station->arrow = arrow;
            station->mixerP = shaker;
            station->hand = &e.createObject("Hand");
            station->loader = &e.createObject("Loader");
            // Index 0 is the look of the switched-off button and index 1 that of the running one.
            station->btnsprs = {&e.assets().sprite("Off"), &e.assets().sprite("On")};
            station->Steps.resize(static_cast<std::size_t>(steps));
            // Step i records "Hit i", so the recorder shows which step a run fired and in what
            // order.
            for (int i = 0; i < steps; ++i) station->Steps[static_cast<std::size_t>(i)].addBinding(&calls->object(), "Hit", i);
            if (more) more(e, *station);
        });
        // Dragging is enabled after the scene has loaded, and a second passes before the test goes
        // on, so the first press finds the station at rest.
        station->EnableDragObj();
        h.seconds(1.0f);
    }
    void dropAt(glm::vec3 at) {
        // The press goes to wherever the pot is now, so a test can drop it again after a refused
        // drop.
        test::pressOn(h, *pot);
        test::dragTo(h, at, 3);
        test::release(h);
    }
    bool takes(const SceneObject& o) const { return activitytest::takesPointer(o); }
};

TEST(Station, OnlyADropStrictlyWithinFourUnitsLandsAndArmsTheButton) {
    StationRig<game::DragControl> r;
    r.load();
    r.dropAt({-2.0f, 0.0f, 0.0f});  // exactly 4.0 from the stove
    EXPECT_TRUE(r.pot->isActiveSelf());
    EXPECT_FLOAT_EQ(r.pot->get<eng::UiGroup>()->alpha, 1.0f);
    EXPECT_FALSE(r.ghost->isActiveSelf());
    EXPECT_FALSE(r.stove->isActiveSelf());
    EXPECT_FALSE(r.arrow->isActiveSelf());
    // From x -1.99 the stove at x 2 is 3.99 away, just inside the limit that the drop at exactly
    // 4.0 missed.
    r.dropAt({-1.99f, 0.0f, 0.0f});
    EXPECT_FALSE(r.pot->isActiveSelf());
    EXPECT_TRUE(r.stove->isActiveSelf());
    EXPECT_TRUE(r.arrow->isActiveSelf());
    EXPECT_TRUE(r.takes(*r.btn));
    // The count covers both drops, so the refused one made no drop sound.
    EXPECT_EQ(r.h.engine().media().count("dropSrc", "play"), 1);
}

TEST(Station, APlateStaysInViewWhileItsGhostKeepsItsLook) {
    StationRig<game::DragControl> r;
    r.load("Plate");
    // This look differs from the pot's "PotSprite", so copying the dragged object's sprite onto
    // the ghost would show up below.
    r.ghost->get<eng::UiImage>()->sprite = activitytest::unitSprite(r.h.engine(), "GhostLook");
    // The gesture is written out instead of using dropAt(), because the pot and the ghost have to
    // be checked while the pointer is still down.
    test::pressOn(r.h, *r.pot);
    test::dragTo(r.h, {0.0f, 0.0f, 0.0f}, 3);
    EXPECT_FLOAT_EQ(r.pot->get<eng::UiGroup>()->alpha, 1.0f);
    EXPECT_EQ(r.ghost->get<eng::UiImage>()->sprite->name, "GhostLook");
    // The release at (0, 0) is 2 units from the stove, so a plate lands just as a pot does.
    test::release(r.h);
    EXPECT_FALSE(r.pot->isActiveSelf());
    EXPECT_TRUE(r.stove->isActiveSelf());
}

TEST(Station, EachStoveRunFiresTheNextStepAndTheButtonIsDeafWhileItRuns) {
    StationRig<game::DragControl> r;
    r.load();
    r.dropAt(r.stove->position());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // One run takes two clicks: this one switches the stove on and starts the bar, and the one
        // after the bar is full switches it off and fires the step.
        test::click(r.h, *r.btn);
        EXPECT_TRUE(r.station->isStoveOn);
        EXPECT_TRUE(r.fry->isActiveSelf());
        EXPECT_EQ(r.btn->get<eng::UiImage>()->sprite->name, "On");
        // If this click got through, it would switch the stove off again and fire the step early,
        // so the state must still be on afterwards.
        test::click(r.h, *r.btn);  // deaf: nothing happens
        EXPECT_TRUE(r.station->isStoveOn);
        r.h.seconds(2.5f);
        // The bar grows over about 5 s, so its x scale is near 0.5 at 2.5 s. The further 2.55 s
        // take it just past full, and that re-arms the button.
        EXPECT_NEAR(r.bar->localScale().x, 0.5f, 0.03f);
        // The tremble stays within 0.07 of the resting height; the extra 0.0001 allows for float
        // rounding.
        EXPECT_LE(std::abs(r.shaker->position().y - 1.0f), 0.0701f);
        r.h.seconds(2.55f);
        EXPECT_TRUE(test::Near(r.bar->localScale(), glm::vec3(1.0f)));
        EXPECT_TRUE(r.arrow->isActiveSelf()) << "re-armed when the bar is full";
        test::click(r.h, *r.btn);
        // The height is taken at the moment of switching off, wherever the tremble happens to be.
        // Three frames later it must be the same, so the movement has stopped and isn't reset to
        // 1.
        const float left = r.shaker->position().y;
        EXPECT_LE(std::abs(left - 1.0f), 0.0701f);
        EXPECT_FALSE(r.station->isStoveOn);
        EXPECT_FALSE(r.fry->isActiveSelf());
        EXPECT_EQ(r.btn->get<eng::UiImage>()->sprite->name, "Off");
        EXPECT_FALSE(r.takes(*r.btn));
        r.h.frames(3);
        EXPECT_FLOAT_EQ(r.shaker->position().y, left) << "the pot is not put back";
        EXPECT_EQ(r.calls->got.back(), "Hit " + std::to_string(run));
        // After a switch-off the button is deaf, so EnableStove arms it again in place of a new
        // drop. It is left out after run 2, the last of the three steps.
        if (run < 2) r.station->EnableStove();  // the next landing
    }
    EXPECT_EQ(r.calls->got, (std::vector<std::string>{"Hit 0", "Hit 1", "Hit 2"}));
    EXPECT_EQ(r.h.engine().media().count("particleSrc1", "play"), 0) << "the fixture's player has no clip 4";
    // The missing clip is reported once in each of the three runs and doesn't keep the run from
    // finishing.
    EXPECT_EQ(r.h.logCount("Sound PlayParticleSnd(4) skipped: the audio player has no clip 4"), 3);
}

TEST(Station, ASwitchOffWithNoStepLeftStillSwitchesOff) {
    StationRig<game::DragControl> r;
    r.load("Pot", 0);
    r.dropAt(r.stove->position());
    test::click(r.h, *r.btn);
    // The bar has to fill first, or the button would still be deaf and the second click would do
    // nothing.
    r.h.seconds(5.05f);
    test::click(r.h, *r.btn);
    EXPECT_TRUE(r.h.logContains("Station: no step 0 to run"));
    EXPECT_FALSE(r.station->isStoveOn);
    EXPECT_FALSE(r.fry->isActiveSelf());
    // The counter moves on even though there was no step 0 to fire.
    EXPECT_EQ(r.station->count, 1);
}

TEST(Station, TheMixerOfStoveSetupFiresTheSameStepEachTimeAndFadesItsContents) {
    StationRig<game::StoveSetup> r;
    std::vector<SceneObject*> items;
    r.load("Bowl", 2, [&](eng::Engine& e, game::StoveSetup& s) {
        for (int i = 0; i < 2; ++i) {
            // Content 0 starts visible and content 1 inactive, so the run has one to fade out and
            // one to switch on and fade in.
            items.push_back(&activitytest::element(e, "Content" + std::to_string(i), nullptr, i == 0));
            s.mixerItems.push_back(items.back());
        }
        // A mixer has no frying effect here, so the run must work with this reference empty.
        s.fryP = nullptr;
        s.soundIndex = 1;
    });
    // The binding is changed after the scene has loaded, and the next click uses the new name.
    r.btn->get<eng::Button>()->onClick.bindings()[0].method = "MixerControl";
    r.dropAt(r.stove->position());
    for (int run = 0; run < 2; ++run) {
        test::click(r.h, *r.btn);
        EXPECT_TRUE(items[1]->isActiveSelf());
        // On the second run this shows that the fade starts over: the first run left content 1 at
        // alpha 1, and the click puts it back to 0.
        EXPECT_FLOAT_EQ(items[1]->get<eng::UiImage>()->renderAlpha, 0.0f);
        r.h.seconds(5.05f);
        EXPECT_NEAR(items[0]->get<eng::UiImage>()->renderAlpha, 0.0f, 0.02f);
        EXPECT_NEAR(items[1]->get<eng::UiImage>()->renderAlpha, 1.0f, 0.02f);
        test::click(r.h, *r.btn);
        // Arms the button for the next run. The mixer doesn't move on to another step, so both
        // runs record "Hit 0" although two steps exist.
        r.station->EnableStove();
    }
    EXPECT_EQ(r.calls->got, (std::vector<std::string>{"Hit 0", "Hit 0"}));
    EXPECT_EQ(r.h.engine().media().count("particleSrc1", "play"), 2) << "sound 1 starts it; the player has no 5";
}

TEST(Station, AHouseAdPanelIsMovedAsideAndHidden) {
    StationRig<game::StoveSetup> r;
    r.load("Pot", 1, [](eng::Engine& e, game::StoveSetup&) {
        // The panel is just created under this name and never assigned to hAd, so the station has
        // to find it by itself when it starts.
        SceneObject& ad = e.createObject("housead300x250");
        ad.add<eng::UiFrame>();
    });
    SceneObject* ad = r.station->hAd.get();
    // An ASSERT, because the lines below dereference the pointer and would crash if the panel had
    // not been found.
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->isActiveSelf());
    EXPECT_TRUE(test::Near(ad->localPosition(), {-370.0f, -180.0f, 0.0f}));
}

}  // namespace
