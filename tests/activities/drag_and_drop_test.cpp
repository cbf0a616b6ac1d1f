// The carry-tool drop with the pointer, and the group naming the drag-and-drop steps share.
#include <gtest/gtest.h>

#include "activities/drag_and_drop.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

TEST(DragGroups, CountsTwoAndThreeOverFiveItems) {
    activitytest::registerScripts();
    test::Harness h;
    std::vector<eng::Ref<SceneObject>> items, targets;
    for (int i = 0; i < 5; ++i) items.emplace_back(&h.object("Item"));
    for (int i = 0; i < 2; ++i) targets.emplace_back(&h.object("Target"));
    game::nameDragGroups(items, targets, {"2", "3"}, 2);
    const std::vector<std::string> expected = {"DragObjects-0-0", "DragObjects-0-1", "DragObjects-1-2",
                                               "DragObjects-1-3", "DragObjects-1-4"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(items[i]->name, expected[i]);
    EXPECT_EQ(targets[1]->name, "1");
}

// A scoop at (-3, -3) with its carried image; three sweets along y 0; a jar at (3, 2) with
// two placed looks.
struct Scoop {
    Scoop() { activitytest::registerScripts(); }
    test::Harness h;
    game::DragAndDropWithToolManager* manager = nullptr;
    SceneObject *tool = nullptr, *carried = nullptr, *jar = nullptr;
    std::vector<SceneObject*> sweets, looks;
    eng::UiText* text = nullptr;
    Calls* calls = nullptr;

    void load() {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& step = e.createObject("Step");
            manager = &step.add<game::DragAndDropWithToolManager>();
            tool = &activitytest::draggable(e, "Scoop", nullptr, &step,
                                            {.begin = "beginDragTool", .drag = "onDragTool", .end = "EndDragTool",
                                             .beginWithSelf = true});
            tool->setPosition({-3.0f, -3.0f, 0.0f});
            carried = &activitytest::element(e, "Carried", tool, false);
            for (int i = 0; i < 3; ++i) {
                sweets.push_back(&activitytest::element(e, "Sweet"));
                sweets.back()->setPosition({static_cast<float>(i) * 1.5f - 2.0f, 0.0f, 0.0f});
                sweets.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Sweet" + std::to_string(i));
                manager->DragObjects.push_back(sweets.back());
            }
            jar = &e.createObject("Jar");
            jar->setPosition({3.0f, 2.0f, 0.0f});
            for (int i = 0; i < 2; ++i) {
                looks.push_back(&activitytest::element(e, "Look", jar));
                manager->DragEndObjects.push_back(looks.back());
            }
            text = &e.createObject("Count").add<eng::UiText>();
            calls = &e.createObject("Recorder").add<Calls>();
            manager->DragTool = tool;
            manager->hitObjOnTool = carried;
            manager->DragHit = {jar};
            manager->ItemSeparator = {"3"};
            manager->countTxt = text;
            manager->HandArrow = &e.createObject("Hand");
            manager->onCompleteDrag.addBinding(&calls->object(), "Hit");
        });
    }
    void carry(int sweet, glm::vec3 to) {
        test::pressOn(h, *tool);
        test::dragTo(h, sweets[static_cast<std::size_t>(sweet)]->position(), 3);
        test::dragTo(h, to, 3);
        test::release(h);
    }
};

TEST(CarryTool, ReleasesWithNothingOrTooFarOnlyReturnTheTool) {
    Scoop s;
    s.load();
    EXPECT_EQ(s.sweets[0]->name, "DragObjects-0-0");
    EXPECT_FALSE(s.looks[0]->isActiveSelf());
    test::pressOn(s.h, *s.tool);
    test::dragTo(s.h, {3.0f, -3.0f, 0.0f}, 3);  // round the sweets
    test::dragTo(s.h, s.jar->position(), 3);
    test::release(s.h);
    EXPECT_TRUE(test::Near(s.tool->position(), {-3.0f, -3.0f, 0.0f}));
    EXPECT_FALSE(s.looks[0]->isActiveSelf()) << "nothing was carried";
    s.carry(0, s.jar->position() + glm::vec3(0.0f, -2.0f, 0.0f));  // exactly 2 away
    EXPECT_TRUE(s.manager->isCatched) << "still carrying";
    EXPECT_TRUE(s.carried->isActiveSelf());
    EXPECT_TRUE(test::Near(s.tool->position(), {-3.0f, -3.0f, 0.0f}));
    EXPECT_FALSE(s.looks[0]->isActiveSelf());
    // A second sweet is not picked while carrying.
    s.carry(1, s.jar->position());
    EXPECT_TRUE(s.sweets[1]->isActiveSelf());
    EXPECT_EQ(s.looks[0]->get<eng::UiImage>()->sprite->name, "Sweet0");
    EXPECT_EQ(s.text->text, "1/3");
}

TEST(CarryTool, TheStepEndsAfterAsManyDeliveriesAsLooksWithItemsLeft) {
    Scoop s;
    s.load();
    s.carry(0, s.jar->position());
    s.carry(2, s.jar->position());
    EXPECT_EQ(s.calls->got.size(), 1u);
    EXPECT_TRUE(s.sweets[1]->isActiveSelf()) << "an item is left";
    EXPECT_EQ(s.text->text, "2/3");
    EXPECT_FALSE(s.tool->isActiveSelf());
    EXPECT_TRUE(s.h.logContains("DRAG AND DROP FINISHED"));
    s.h.seconds(0.55f);
    EXPECT_TRUE(test::Near(s.jar->localScale(), glm::vec3(0.0f))) << "the jar shrank in 0.5 s";
}

}  // namespace
