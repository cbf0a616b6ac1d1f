// The simple drag manager with the pointer: group targets (also in "Can" mode), food into the
// mouth, drops on the model and a really moved object.
#include <gtest/gtest.h>

#include <functional>

#include "activities/simple_drag.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using activitytest::DragNames;
using eng::SceneObject;

// Items on a tray along y -3; two group-0 targets at (2, 3) and (2.6, 3); a mouth at (-3, 3)
// with its food; a model at (0, 6) with one target of its own.
struct Tray {
    Tray() { activitytest::registerScripts(); }
    test::Harness h;
    game::SimpleDragManager* manager = nullptr;
    SceneObject *step = nullptr, *copy = nullptr, *mouth = nullptr, *food = nullptr, *model = nullptr;
    std::vector<SceneObject*> items, targets;
    Calls* calls = nullptr;

    // `items`: name and the end handler each item's release calls.
    void load(const std::vector<std::pair<std::string, const char*>>& named,
              const std::function<void(eng::Engine&, game::SimpleDragManager&)>& tune = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            step = &e.createObject("Step");
            manager = &step->add<game::SimpleDragManager>();
            copy = &activitytest::element(e, "Copy", nullptr, false);
            // The copy is what moves with the pointer during a drag, so its group is set not to
            // take the pointer itself.
            copy->add<eng::UiGroup>().takesPointer = false;
            SceneObject& tray = e.createObject("Tray");
            for (const auto& [name, end] : named) {
                // The item's name and end handler choose its begin and drag handlers: a dash as in
                // "0-0" makes it a group item, "EndDragModelObj" makes the object itself move
                // instead of the copy, and the rest use the plain pair.
                const bool group = name.find('-') != std::string::npos, moved = std::string(end) == "EndDragModelObj";
                items.push_back(&activitytest::draggable(
                    e, name, &tray, step,
                    DragNames{.begin = moved ? "BeginDragObj" : group ? "BeginDragGroup" : "BeginDrag",
                              .drag = moved ? "DragObj" : "Drag", .end = end, .beginWithSelf = true}));
                // The size is read after the item was added, so the first item lies at x -2.5, the
                // second at -1 and the third at 0.5.
                items.back()->setPosition({static_cast<float>(items.size()) * 1.5f - 4.0f, -3.0f, 0.0f});
                // The sprite carries the item's name, so a test can read from a target or from the
                // food which item arrived there.
                items.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Item" + name);
            }
            for (int i = 0; i < 2; ++i) {
                targets.push_back(&activitytest::element(e, "Target", nullptr, false));
                // The targets are 0.6 apart with a reach of 1, so their areas overlap and one drop
                // can be within reach of both.
                targets.back()->setPosition({2.0f + 0.6f * static_cast<float>(i), 3.0f, 0.0f});
                manager->group0EndObjs.emplace_back(targets.back());
            }
            mouth = &e.createObject("Mouth");
            mouth->setPosition({-3.0f, 3.0f, 0.0f});
            food = &activitytest::element(e, "Bite", nullptr, false);
            model = &e.createObject("Model");
            model->setPosition({0.0f, 6.0f, 0.0f});
            calls = &e.createObject("Recorder").add<Calls>();
            manager->runObj = copy;
            manager->dragObjsParent = &tray;
            manager->mouth = mouth;
            manager->animFood = food;
            manager->model = model;
            manager->hand = &e.createObject("Hand");
            manager->hitValue = 1.0f;
            manager->isDefaultStart = true;
            // Each "Hit" in the recorder stands for one firing of OnComplete, so the tests count
            // completions by the length of `got`.
            manager->OnComplete.addBinding(&calls->object(), "Hit");
            // `tune` runs after all the wiring, so a test can still change the mode or the target
            // lists before the manager starts.
            if (tune) tune(e, *manager);
        });
    }
    // This is the whole gesture from press to release, so the begin, drag and end handlers have
    // run when it returns.
    void drop(int item, glm::vec3 at) { activitytest::dragFromTo(h, *items[static_cast<std::size_t>(item)], at); }
    float alpha(int item) const { return items[static_cast<std::size_t>(item)]->get<eng::UiGroup>()->alpha; }
};

TEST(SimpleDrag, InCanModeOneItemFillsItsGroupsTargetsInOrderAndTheStepEnds) {
    Tray t;
    t.load({{"0-0", "EndDragGroup"}}, [](eng::Engine&, game::SimpleDragManager& m) { m.levelMode = "Can"; });
    // Both targets were created with the name "Target", so "1-0" was given by the manager: the
    // index in the list first, then the group.
    EXPECT_EQ(t.targets[1]->name, "1-0");
    // The point (2, 2) is 1.0 below target 0 and about 1.17 from target 1. Nothing is filled, so
    // the distance has to be strictly less than hitValue.
    t.drop(0, t.targets[0]->position() + glm::vec3(0.0f, -1.0f, 0.0f));  // exactly the reach
    EXPECT_FALSE(t.targets[0]->isActiveSelf());
    // At (2.5, 3) the drop is 0.5 from target 0 and 0.1 from target 1. Both are in reach, so the
    // list order decides and not the distance.
    const glm::vec3 between = t.targets[1]->position() + glm::vec3(-0.1f, 0.0f, 0.0f);  // nearer to target 1
    t.drop(0, between);
    EXPECT_TRUE(t.targets[0]->isActiveSelf()) << "the first free target in order";
    EXPECT_FALSE(t.targets[1]->isActiveSelf());
    EXPECT_EQ(t.targets[0]->get<eng::UiImage>()->sprite->name, "Item0-0");
    EXPECT_TRUE(t.items[0]->isActiveSelf());
    EXPECT_FLOAT_EQ(t.alpha(0), 1.0f) << "the can stays on its tray";
    EXPECT_TRUE(t.calls->got.empty());
    // The same point again: target 0 is taken now, so the drop goes to target 1. That is the
    // second of two placements, which ends the step.
    t.drop(0, between);
    EXPECT_TRUE(t.targets[1]->isActiveSelf()) << "the filled one is skipped";
    EXPECT_EQ(t.calls->got.size(), 1u);
    EXPECT_TRUE(t.h.logContains("Finnn"));
    EXPECT_FLOAT_EQ(t.step->get<eng::UiGroup>()->alpha, 0.0f) << "hidden";
}

TEST(SimpleDrag, AFirstGroupDragOutsideZeroToNineIsRefused) {
    Tray t;
    t.load({{"0-12", "EndDragGroup"}});
    // The drop lies exactly on target 0, so distance can't be why nothing is placed; the 12 in the
    // name is what stops it.
    t.drop(0, t.targets[0]->position());
    EXPECT_FALSE(t.targets[0]->isActiveSelf());
    EXPECT_TRUE(t.items[0]->isActiveSelf());
    EXPECT_FLOAT_EQ(t.alpha(0), 1.0f);
    EXPECT_FALSE(t.copy->isActiveSelf());
}

TEST(SimpleDrag, OneBiteAtATimeEachEndingWithTheEvent) {
    Tray t;
    t.load({{"0", "EndDragFeed"}, {"0", "EndDragFeed"}, {"1", "EndDragFeed"}});
    // Item "1" is tried first, while the mouth is still free, so its refusal comes from its name
    // and not from a bite in progress.
    t.drop(2, t.mouth->position());
    EXPECT_TRUE(t.items[2]->isActiveSelf()) << "not the food the mouth takes";
    t.drop(0, t.mouth->position());
    EXPECT_FALSE(t.items[0]->isActiveSelf());
    EXPECT_TRUE(t.food->isActiveSelf());
    EXPECT_EQ(t.food->get<eng::UiImage>()->sprite->name, "Item0");
    // One second into the bite, which lasts about five, the mouth is still busy for the next drop.
    t.h.seconds(1.0f);
    t.drop(1, t.mouth->position());
    EXPECT_TRUE(t.items[1]->isActiveSelf()) << "refused while eating";
    EXPECT_FLOAT_EQ(t.alpha(1), 1.0f);
    // With the second already waited this makes 5.05 s, just past the end of the bite: the food is
    // gone and the event has fired once.
    t.h.seconds(4.05f);
    EXPECT_FALSE(t.food->isActiveSelf());
    EXPECT_EQ(t.calls->got.size(), 1u);
    // The same item is accepted now, so the earlier refusal didn't use it up; a second full bite
    // then fires the second event.
    t.drop(1, t.mouth->position());
    EXPECT_FALSE(t.items[1]->isActiveSelf());
    t.h.seconds(5.05f);
    EXPECT_EQ(t.calls->got.size(), 2u);
}

// Model and feed drops count towards the targets too: the step ends once the count has
// reached them, not only when it equals them.
TEST(SimpleDrag, CountsFromOtherDropsEndTheStepAtTheNextPlacement) {
    Tray t;
    SceneObject* onModel = nullptr;
    t.load({{"0", "EndDragModel"}, {"0", "EndDragFeed"}, {"0-0", "EndDragGroup"}},
           [&](eng::Engine& e, game::SimpleDragManager& m) {
               // One group target remains. The model and the mouth bring the count to 2 before the
               // group item is dropped, already past 1, so a check for equality would never match.
               m.group0EndObjs.pop_back();
               onModel = &activitytest::element(e, "OnModel", nullptr, false);
               m.endObjs = {onModel};
           });
    t.drop(0, t.model->position());
    EXPECT_TRUE(onModel->isActiveSelf());
    // The test doesn't wait for this bite to end, so its own event, about 5 s later, is still to
    // come. The single "Hit" at the end therefore belongs to the group placement.
    t.drop(1, t.mouth->position());
    EXPECT_EQ(t.manager->count, 2);
    EXPECT_TRUE(t.calls->got.empty()) << "neither ends the step";
    t.drop(2, t.targets[0]->position());
    EXPECT_TRUE(t.h.logContains("Finnn"));
    EXPECT_EQ(t.calls->got.size(), 1u);
}

TEST(SimpleDrag, AMovedObjectEndsTheStepOnlyAtItsFirstArrival) {
    Tray t;
    t.load({{"Doll", "EndDragModelObj"}});
    // Copied before the first drag, since the object itself is moved and its position no longer
    // tells where it started.
    const glm::vec3 home = t.items[0]->position();
    // 1.5 below the model is outside the reach of 1, so the object returns to its place and the
    // step goes on.
    t.drop(0, t.model->position() + glm::vec3(0.0f, -1.5f, 0.0f));
    EXPECT_TRUE(test::Near(t.items[0]->position(), home));
    // 0.3 to the side is within reach. The object is then set onto the model's x, which the narrow
    // 1e-4 tolerance tells apart from simply staying where it was dropped.
    t.drop(0, t.model->position() + glm::vec3(0.3f, 0.0f, 0.0f));
    EXPECT_NEAR(t.items[0]->position().x, t.model->position().x, 1e-4f) << "put on the model";
    EXPECT_EQ(t.calls->got.size(), 1u);
    // Another arrival within reach after the step has ended: the recorder must stay at one event.
    t.drop(0, t.model->position() + glm::vec3(0.3f, 0.0f, 0.0f));
    EXPECT_EQ(t.calls->got.size(), 1u) << "still draggable, but the step ended once";
}

}  // namespace
