// Several items per step, dragged with the pointer: DragToolSetup's objects onto their own
// targets with ghosts, and DragToolManager's tool carrying items into the end slots.
#include <gtest/gtest.h>

#include "activities/multi_drag_tools.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using activitytest::dragFromTo;
using eng::SceneObject;

// The object must carry a UiGroup, as the places of Placing do.
float alpha(const SceneObject& o) { return o.get<eng::UiGroup>()->alpha; }

// Three fruits at x -3, -2, -1 (y -2) onto three places at x 1, 2, 3 (y 2).
struct Placing : ::testing::Test {
    static void SetUpTestSuite() { activitytest::registerScripts(); }
    test::Harness h;
    // These point into the scene held by the harness and are unset until load() has run, so each
    // test calls it first.
    game::DragToolSetup* setup = nullptr;
    std::vector<SceneObject*> fruits, places;
    Calls* calls = nullptr;

    // `more` runs after the defaults are set, so a test can override them. Left out, it is an
    // empty function and is skipped.
    void load(const std::function<void(eng::Engine&, game::DragToolSetup&)>& more = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& board = activitytest::element(e, "Board");
            setup = &board.add<game::DragToolSetup>();
            for (int i = 0; i < 3; ++i) {
                const float x = static_cast<float>(i);
                fruits.push_back(&activitytest::draggable(e, "Fruit" + std::to_string(i), &board, &board,
                                                          {.beginWithSelf = true}));
                fruits.back()->setPosition({x - 3.0f, -2.0f, 0.0f});
                places.push_back(&activitytest::element(e, "Place" + std::to_string(i), &board));
                places.back()->setPosition({x + 1.0f, 2.0f, 0.0f});
                // 0.8 differs both from the ghost's 0.3 and from full alpha, so the tests can tell
                // a restored target from one merely reset.
                places.back()->add<eng::UiGroup>().alpha = 0.8f;
                // The two lists are matched by index: the object at i belongs on the target at i.
                setup->dragObjs.push_back(fruits.back());
                setup->endObjs.push_back(places.back());
            }
            SceneObject& in = e.createObject("In");
            SceneObject& out = e.createObject("Out");
            out.setPosition({0.0f, 8.0f, 0.0f});
            // The first pose is where the container leaves to; the fly-out test expects the board
            // at this (0, 8).
            setup->movePoses = {&out, &in};
            setup->defaultStart = true;
            // The places stand 1 apart, so with a reach of 0.5 a drop on the centre of one is out
            // of range of its neighbours.
            setup->hitValue = 0.5f;
            calls = &e.createObject("Recorder").add<Calls>();
            setup->OnComplete.addBinding(&calls->object(), "Hit");
            if (more) more(e, *setup);
        });
    }
    glm::vec3 place(int i) const { return places[static_cast<std::size_t>(i)]->position(); }
};

TEST_F(Placing, TheObjectsAreRenamedByIndexAndTheirTargetsHidden) {
    load();
    // No pointer event has happened yet: with defaultStart set, loading is enough to rename the
    // fruits to "0", "1", "2" and hide the places.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fruits[static_cast<std::size_t>(i)]->name, std::to_string(i));
        EXPECT_FALSE(places[static_cast<std::size_t>(i)]->isActiveSelf());
    }
}

TEST_F(Placing, AMissOrAnotherObjectsTargetLeavesTheGhostAsItWasAndSwitchedOff) {
    load();
    SceneObject& apple = *fruits[0];
    test::pressOn(h, apple);
    // The pointer is still down over place 1, yet it is place 0 that shows, as the ghost belongs
    // to the dragged fruit and not to what lies beneath it.
    test::dragTo(h, place(1), 3);
    EXPECT_TRUE(places[0]->isActiveSelf()) << "its own target shows as a ghost";
    EXPECT_FLOAT_EQ(alpha(*places[0]), 0.3f);
    EXPECT_EQ(apple.siblingIndex(), apple.parent()->childCount() - 1) << "drawn over its siblings";
    test::release(h);
    EXPECT_FALSE(places[0]->isActiveSelf());
    EXPECT_FALSE(places[1]->isActiveSelf()) << "another object's target does not take it";
    // The alpha goes from 0.8 to 0.3 for the ghost and back, so that the target is unchanged for
    // the next try.
    EXPECT_FLOAT_EQ(alpha(*places[0]), 0.8f);
    EXPECT_TRUE(test::Near(apple.position(), {-3.0f, -2.0f, 0.0f}));
    EXPECT_TRUE(apple.isActiveSelf());
    EXPECT_EQ(setup->count, 0);
}

TEST_F(Placing, TheContainerFliesOutAfterTheLastTargetAndOnlyThenTheStepEnds) {
    load([](eng::Engine&, game::DragToolSetup& s) { s.isLastMove = true; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(calls->got.empty());
        dragFromTo(h, *fruits[static_cast<std::size_t>(i)], place(i));
        EXPECT_FALSE(fruits[static_cast<std::size_t>(i)]->isActiveSelf());
        EXPECT_TRUE(places[static_cast<std::size_t>(i)]->isActiveSelf());
        EXPECT_FLOAT_EQ(alpha(*places[static_cast<std::size_t>(i)]), 0.8f) << "the round trip is exact";
    }
    // The third reveal has sounded while the completion is still open: with isLastMove it waits
    // for the board to arrive, somewhere between 0.5 and 1.05 s after the last drop.
    EXPECT_EQ(h.engine().media().count("revealSrc", "play"), 3);
    EXPECT_TRUE(calls->got.empty());
    h.seconds(0.5f);
    EXPECT_TRUE(calls->got.empty());
    h.seconds(0.55f);
    EXPECT_EQ(calls->got.size(), 1u);
    EXPECT_TRUE(test::Near(setup->object().position(), {0.0f, 8.0f, 0.0f}));
}

TEST_F(Placing, WithoutTheFlyOutTheStepEndsBeforeTheLastReveal) {
    load();
    // The recorder stores this text at the moment it is called, so it captures how many reveals
    // had sounded when the step ended. "reveals 2" after three hits means that OnComplete runs
    // before the third sound.
    calls->snapshot = [&] { return "reveals " + std::to_string(h.engine().media().count("revealSrc", "play")); };
    for (int i = 0; i < 3; ++i) dragFromTo(h, *fruits[static_cast<std::size_t>(i)], place(i));
    EXPECT_EQ(calls->got, std::vector<std::string>{"reveals 2"});
}

// A spoon at (0, -3) with its carry point; items at x -3 .. 0 (y 0); slots at x 1 .. 3 (y 3);
// the drop point at (3, -3).
struct Carrying : ::testing::Test {
    static void SetUpTestSuite() { activitytest::registerScripts(); }
    test::Harness h;
    // Filled by load(), like the pointers below, and valid as long as the harness keeps that
    // scene.
    game::DragToolManager* manager = nullptr;
    SceneObject *spoon = nullptr, *carry = nullptr, *dropPos = nullptr, *hand = nullptr;
    std::vector<SceneObject*> items, slots;
    eng::UiText* text = nullptr;
    Calls* calls = nullptr;

    // Items and slots are counted apart so that a test can offer more items than there are slots.
    // Without the panel the same objects are built in a scene that has no sound settings.
    void load(int itemCount, int slotCount, const std::function<void(game::DragToolManager&)>& more = {},
              bool withPanel = true) {
        const auto build = [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& panel = e.createObject("Panel");
            manager = &panel.add<game::DragToolManager>();
            // The pointer events reach the manager by these method names, the same methods one
            // test below calls directly.
            spoon = &activitytest::draggable(e, "Spoon", &panel, &panel,
                                             {.begin = "ToolBeginDrag", .drag = "ToolDrag", .end = "ToolEndDrag"});
            spoon->setPosition({0.0f, -3.0f, 0.0f});
            // The spoon starts hidden; showing it is the manager's work, at the load with
            // isDefaultStart or through StartDragTool.
            spoon->setActive(false);
            carry = &activitytest::element(e, "Carry", spoon, false);
            for (int i = 0; i < itemCount; ++i) {
                items.push_back(&activitytest::element(e, "Item" + std::to_string(i), &panel));
                items.back()->setPosition({static_cast<float>(i) - 3.0f, 0.0f, 0.0f});
                // Each item gets a sprite name of its own, so a slot's sprite tells which item
                // landed there.
                items.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Fruit" + std::to_string(i));
                manager->items.push_back(items.back());
            }
            for (int i = 0; i < slotCount; ++i) {
                slots.push_back(&activitytest::element(e, "Slot" + std::to_string(i), &panel, false));
                slots.back()->setPosition({static_cast<float>(i) + 1.0f, 3.0f, 0.0f});
                manager->endItems.push_back(slots.back());
            }
            dropPos = &e.createObject("DropPos");
            dropPos->setPosition({3.0f, -3.0f, 0.0f});
            hand = &e.createObject("Hand");
            text = &e.createObject("Count").add<eng::UiText>();
            calls = &e.createObject("Recorder").add<Calls>();
            manager->toolObj = spoon;
            manager->toolHitObj = carry;
            manager->dropPos = dropPos;
            manager->hand = hand;
            manager->countTxt = text;
            // Items lie 1 apart, so a pick reach of 0.4 takes the item under the spoon and not the
            // one beside it.
            manager->pickHitValue = 0.4f;
            manager->dropHitHitValue = 0.6f;
            manager->isDefaultStart = true;
            manager->OnComplete.addBinding(&calls->object(), "Hit");
            if (more) more(*manager);
        };
        if (withPanel)
            activitytest::loadWithSound(h, build);
        else
            h.loadScene("Silent", build);
    }
    // Drags the spoon over an item, then to `to`, and releases.
    void carryTo(int item, glm::vec3 to) {
        test::pressOn(h, *spoon);
        // The item is picked during the drag and dropped on the release, so one press does both.
        // If the spoon already carries something, passing over an item changes nothing.
        test::dragTo(h, items[static_cast<std::size_t>(item)]->position(), 3);
        test::dragTo(h, to, 3);
        test::release(h);
    }
};

TEST_F(Carrying, FourItemsIntoThreeSlotsCountOverTheItemsAndEndAfterTheThird) {
    load(4, 3);
    // The total is the number of items, 4, while the step ends when the 3 slots are full. That is
    // why the counter finishes at "3/4" and one item is left over.
    EXPECT_EQ(text->text, "0/4");
    EXPECT_TRUE(h.logContains("pp"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(calls->got.empty());
        carryTo(i, dropPos->position());
        EXPECT_FALSE(items[static_cast<std::size_t>(i)]->isActiveSelf());
        EXPECT_TRUE(slots[static_cast<std::size_t>(i)]->isActiveSelf()) << "the slots fill in order";
        EXPECT_EQ(slots[static_cast<std::size_t>(i)]->get<eng::UiImage>()->sprite->name, "Fruit" + std::to_string(i));
    }
    EXPECT_EQ(calls->got.size(), 1u);
    EXPECT_EQ(text->text, "3/4") << "the counter keeps the final count";
    // The step index is back at 0 after the end although the text still shows the final count.
    EXPECT_EQ(manager->curStep, 0);
    EXPECT_FALSE(spoon->isActiveSelf());
    EXPECT_TRUE(h.logContains("Success"));
    EXPECT_EQ(h.engine().media().count("revealSrc", "play"), 3);
    EXPECT_EQ(h.engine().media().count("dropSrc", "play"), 3) << "one per pick";
}

TEST_F(Carrying, AMissedDropKeepsTheItemOnTheSpoonWhereTheItemLay) {
    load(2, 2);
    // (0, 2) is far from the drop point at (3, -3), so the release misses. The spoon then lies at
    // item 1's place, (-2, 0), and not at its start.
    carryTo(1, {0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(manager->isCatched);
    EXPECT_TRUE(carry->isActiveSelf());
    EXPECT_TRUE(test::Near(spoon->position(), items[1]->position())) << "put where the item lay";
    EXPECT_TRUE(hand->isActiveSelf()) << "the hint to the drop point runs on after the first pick";
    // Passing over the other item while carrying picks nothing.
    test::pressOn(h, *spoon);
    test::dragTo(h, items[0]->position(), 3);
    EXPECT_TRUE(items[0]->isActiveSelf());
    test::dragTo(h, dropPos->position(), 3);
    test::release(h);
    // Slots fill by the order of the drops and not by item index: item 1 is dropped first and
    // lands in slot 0.
    EXPECT_EQ(slots[0]->get<eng::UiImage>()->sprite->name, "Fruit1");
    EXPECT_EQ(text->text, "1/2");
    EXPECT_TRUE(test::Near(spoon->position(), {0.0f, -3.0f, 0.0f})) << "back at its start";
    EXPECT_FALSE(carry->isActiveSelf());
    // A picked item is never picked again.
    test::pressOn(h, *spoon);
    // Item 1 is hidden but still has its position, so the spoon does come within reach of it;
    // being picked once must rule it out.
    test::dragTo(h, items[1]->position(), 3);
    EXPECT_FALSE(manager->isCatched);
    test::release(h);
}

TEST_F(Carrying, IndividualModeDropsIntoTheLowestFreeSlotInRange) {
    load(3, 3, [](game::DragToolManager& m) {
        m.isIndividualEndHitMode = true;
        m.dropHitHitValue = 1.2f;
    });
    // Slots stand at x 1, 2 and 3. From x 2.5 they are 1.5, 0.5 and 0.5 away, so a reach of 1.2
    // takes in slots 1 and 2 but not slot 0. The first drop takes slot 1, the second slot 2, and
    // the third finds neither free.
    const glm::vec3 between1and2{2.5f, 3.0f, 0.0f};
    carryTo(0, between1and2);
    EXPECT_FALSE(slots[0]->isActiveSelf());
    EXPECT_TRUE(slots[1]->isActiveSelf());
    carryTo(1, between1and2);
    EXPECT_TRUE(slots[2]->isActiveSelf()) << "slot 1 is taken";
    carryTo(2, between1and2);
    EXPECT_FALSE(slots[0]->isActiveSelf()) << "both slots in range are taken: a miss";
    EXPECT_TRUE(manager->isCatched);
    // The spoon still carries item 2 after the miss. Slot 1 is 1.0 away and in range too, but it
    // is taken, so the item goes into slot 0 and fills the last slot.
    carryTo(2, slots[0]->position());
    EXPECT_EQ(calls->got.size(), 1u);
}

TEST_F(Carrying, PointerEventsBeforeTheToolIsShownAreIgnored) {
    load(1, 1, [](game::DragToolManager& m) { m.isDefaultStart = false; });
    // The three handlers are called directly because a hidden spoon cannot be pressed with the
    // pointer.
    manager->ToolBeginDrag();
    manager->ToolDrag();
    manager->ToolEndDrag();
    EXPECT_FALSE(spoon->isActiveSelf());
    manager->StartDragTool();
    EXPECT_EQ(text->text, "0/1");
    manager->ToolEndDrag();  // an end-drag without its begin-drag
    EXPECT_TRUE(test::Near(spoon->position(), {0.0f, -3.0f, 0.0f}));
    // A full carry after the stray events shows that they left no state behind that blocks the
    // step.
    carryTo(0, dropPos->position());
    EXPECT_EQ(calls->got.size(), 1u);
}

TEST_F(Carrying, WithoutASettingsPanelTheStepStillEnds) {
    load(1, 1, {}, false);
    carryTo(0, dropPos->position());
    EXPECT_TRUE(slots[0]->isActiveSelf());
    EXPECT_EQ(calls->got.size(), 1u);
    // The one reveal is logged as skipped, and the step still goes on to its end.
    EXPECT_EQ(h.logCount("Sound RevealSnd skipped: no settings panel in the scene"), 1);
}

}  // namespace
