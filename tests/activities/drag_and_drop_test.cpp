// The drag-and-drop managers and the carry-tool drop with the pointer, and the group naming
// they share.
#include <gtest/gtest.h>

#include <functional>

#include "activities/drag_and_drop.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// An item's name holds its group and then its index over the whole list. The index does not
// restart with a group, so the third item, the first of group 1, is DragObjects-1-2. A target is
// named by its group number alone.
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

// Three items along y -3 and two targets at (-1.5, 2) and (1.5, 2) with a look per item; the
// first target slides between poses at x -6 and x -1.5.
struct Drops {
    // Runs before a test can call load, so the manager and recorder types are known when the scene
    // is built.
    Drops() { activitytest::registerScripts(); }
    test::Harness h;
    game::DragAndDropManager* manager = nullptr;
    SceneObject *step = nullptr, *outPose = nullptr, *inPose = nullptr;
    // Parallel by index: looks[i] is shown when items[i] is placed. Targets are matched to groups,
    // not to single items.
    std::vector<SceneObject*> items, targets, looks;
    eng::UiText* text = nullptr;
    Calls* calls = nullptr;

    // `counts` gives the number of items in each group, `tune` adjusts the manager after the
    // defaults, and `bound` false leaves onCompleteDrag without a listener, a case the manager
    // treats differently at the end.
    void load(std::vector<std::string> counts, const std::function<void(game::DragAndDropManager&)>& tune = {},
              bool bound = true) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            step = &e.createObject("Step");
            manager = &step->add<game::DragAndDropManager>();
            for (int i = 0; i < 3; ++i) {
                items.push_back(&activitytest::draggable(e, "Item", nullptr, step,
                                                         {.begin = "beginDragItems", .drag = "onDragItems",
                                                          .end = "EndDragItems", .beginWithSelf = true}));
                items.back()->setPosition({static_cast<float>(i) * 3.0f - 3.0f, -3.0f, 0.0f});
                manager->DragObjects.push_back(items.back());
                looks.push_back(&activitytest::element(e, "Look"));
                manager->DragEndObjects.push_back(looks.back());
            }
            for (int i = 0; i < 2; ++i) {
                targets.push_back(&e.createObject("Target"));
                targets.back()->setPosition({static_cast<float>(i) * 3.0f - 1.5f, 2.0f, 0.0f});
                manager->DragHit.push_back(targets.back());
            }
            outPose = &e.createObject("Out");
            outPose->setPosition({-6.0f, 2.0f, 0.0f});
            inPose = &e.createObject("In");
            inPose->setPosition({-1.5f, 2.0f, 0.0f});
            // The order matters: the slide-out pose comes first and the resting pose second.
            manager->dustbinMovePoses = {outPose, inPose};
            text = &e.createObject("Count").add<eng::UiText>();
            calls = &e.createObject("Recorder").add<Calls>();
            // Moves the list out of the parameter, so `counts` is empty from here on.
            manager->ItemSeparator = std::move(counts);
            manager->dragCountText = text;
            manager->HandArrow = &e.createObject("Hand");
            if (bound) manager->onCompleteDrag.addBinding(&calls->object(), "Hit");
            if (tune) tune(*manager);
        });
        // The manager names items and targets in a delayed set-up. Tests must wait for it, because
        // drops are matched to targets through those names.
        EXPECT_EQ(items[0]->name, "Item") << "not named before the set-up";
        h.seconds(1.1f);
    }
    void drop(int item, glm::vec3 at) { activitytest::dragFromTo(h, *items[static_cast<std::size_t>(item)], at); }
    // Repeats the item placement from load, giving x -3, 0 and 3; change both together.
    glm::vec3 home(int item) const { return {static_cast<float>(item) * 3.0f - 3.0f, -3.0f, 0.0f}; }
};

TEST(DragAndDrop, SetsUpAfterASecondAndPlacesOnlyOnTheOwnGroupsTarget) {
    Drops d;
    // Item 0 alone forms group 0, and items 1 and 2 form group 1.
    d.load({"1", "2"});
    EXPECT_EQ(d.items[1]->name, "DragObjects-1-1");
    EXPECT_EQ(d.targets[1]->name, "1");
    EXPECT_FALSE(d.looks[0]->isActiveSelf());
    EXPECT_TRUE(activitytest::takesPointer(*d.items[0]));

    // The reach is strictly less than 3, so a drop at exactly 3 is refused and the item goes home.
    d.drop(2, d.targets[1]->position() + glm::vec3(0.0f, -3.0f, 0.0f));  // exactly 3 away
    EXPECT_TRUE(d.items[2]->isActiveSelf());
    EXPECT_TRUE(test::Near(d.items[2]->position(), d.home(2)));
    EXPECT_EQ(d.text->text, "");
    // The targets are 3 apart, so item 0's own target is just out of reach here and the only one
    // in range belongs to the other group.
    d.drop(0, d.targets[1]->position());  // another group's target only
    EXPECT_TRUE(d.items[0]->isActiveSelf());
    // Within 3 of both: the other group's target, first in order, is passed over.
    d.drop(1, {0.0f, 2.0f, 0.0f});
    EXPECT_FALSE(d.items[1]->isActiveSelf());
    EXPECT_TRUE(d.looks[1]->isActiveSelf());
    // The total is the number of items over both groups, not the size of the item's own group.
    EXPECT_EQ(d.text->text, "1/3");
    d.drop(0, d.targets[0]->position());
    d.drop(2, d.targets[1]->position());
    EXPECT_EQ(d.text->text, "3/3");
    // Completion is reported once, after the last of the three items, whatever order they were
    // placed in.
    EXPECT_EQ(d.calls->got.size(), 1u);
    EXPECT_EQ(d.h.logCount("DRAG AND DROP FINISHED"), 1);
    EXPECT_FALSE(activitytest::takesPointer(*d.step)) << "the manager's input is off";
}

TEST(DragAndDrop, OneByOneRefusesAnItemBeforeTheOneBeforeItAndTheEndSlidesTheTargetOut) {
    Drops d;
    // One group of three, so the items share the first target and their order is the only thing
    // that can refuse a drop.
    d.load({"3"}, [](game::DragAndDropManager& m) {
        m.Isonebyone = true;
        m.isEndMove = true;
    });
    // Item 2 lands right on its target, so only the missing items 0 and 1 can be the reason it is
    // sent back.
    d.drop(2, d.targets[0]->position());
    EXPECT_TRUE(d.items[2]->isActiveSelf());
    EXPECT_TRUE(test::Near(d.items[2]->position(), d.home(2)));
    EXPECT_FALSE(d.looks[2]->isActiveSelf());
    EXPECT_EQ(d.text->text, "");
    for (int i = 0; i < 3; ++i) d.drop(i, d.targets[0]->position());
    EXPECT_EQ(d.text->text, "3/3");
    EXPECT_EQ(d.calls->got.size(), 1u);
    // The slide takes a second; the extra 0.05 s lets it finish.
    d.h.seconds(1.05f);
    EXPECT_TRUE(test::Near(d.targets[0]->position(), d.outPose->position())) << "slid out";
}

TEST(DragAndDrop, FreezeModeIgnoresEveryDragAfterTheFirstPlacedItem) {
    Drops d;
    // The first placement sets isFreeze, and from then on the drag handlers do nothing, so item 1
    // stays home and the count stops at 1/3.
    d.load({"3"}, [](game::DragAndDropManager& m) { m.isFreezeMode = true; });
    d.drop(0, d.targets[0]->position());
    EXPECT_TRUE(d.manager->isFreeze);
    d.drop(1, d.targets[0]->position());
    EXPECT_TRUE(d.items[1]->isActiveSelf());
    EXPECT_TRUE(test::Near(d.items[1]->position(), d.home(1))) << "it did not even move";
    EXPECT_EQ(d.text->text, "1/3");
}

TEST(DragAndDrop, WithoutABoundHandlerTheEndOnlyLogs) {
    Drops d;
    // isEndMove is on, yet the target stays put: with no handler bound, the end skips both the
    // slide and the switching off of the manager's input.
    d.load({"3"}, [](game::DragAndDropManager& m) { m.isEndMove = true; }, false);
    for (int i = 0; i < 3; ++i) d.drop(i, d.targets[0]->position());
    EXPECT_TRUE(d.h.logContains("DRAG AND DROP FINISHED"));
    d.h.seconds(1.05f);
    EXPECT_TRUE(test::Near(d.targets[0]->position(), {-1.5f, 2.0f, 0.0f})) << "the target stays";
    // No UiGroup has been added to the step, so nothing blocks its input.
    EXPECT_EQ(d.step->get<eng::UiGroup>(), nullptr) << "input untouched";
}

// A bin at (2, 0) with its lid, poses at x 8 (out) and 2 (in), three rubbish items under
// "Rubbish" along y -3 and their looks under "Looks"; items pass under "Dragging" while held.
struct Bin {
    // Makes the script types known before load builds the scene.
    Bin() { activitytest::registerScripts(); }
    test::Harness h;
    game::DustbinCleanup* manager = nullptr;
    SceneObject *step = nullptr, *bin = nullptr, *lid = nullptr, *rubbish = nullptr, *outPose = nullptr;
    std::vector<SceneObject*> items, looks;
    eng::UiText* text = nullptr;

    void load(std::vector<std::string> counts) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            step = &e.createObject("Cleanup");
            manager = &step->add<game::DustbinCleanup>();
            // Bin, lid and the two poses are not assigned to a field of the manager, so it has to
            // find them through the hierarchy under the step. Keep their names, parents and order
            // as they are here.
            bin = &activitytest::element(e, "Dustbin", step);
            bin->setPosition({2.0f, 0.0f, 0.0f});
            lid = &activitytest::element(e, "Lid", bin);
            outPose = &e.createObject("DustBinOutPos", step);
            outPose->setPosition({8.0f, 0.0f, 0.0f});
            e.createObject("DustBinInPos", step).setPosition({2.0f, 0.0f, 0.0f});
            rubbish = &e.createObject("Rubbish");
            SceneObject& lookParent = e.createObject("Looks");
            for (int i = 0; i < 3; ++i) {
                // The items are children of "Rubbish" in index order, so a returned item can be
                // checked for its parent and for its place among its siblings.
                items.push_back(&activitytest::draggable(e, "Item", rubbish, step,
                                                         {.begin = "beginDragItems", .drag = "onDragItems",
                                                          .end = "EndDragItems", .beginWithSelf = true}));
                // Places the items at x -4, -2 and 0, each more than 3 from the bin at (2, 0), so
                // a press alone does not bring one into reach.
                items.back()->setPosition({static_cast<float>(i) * 2.0f - 4.0f, -3.0f, 0.0f});
                looks.push_back(&activitytest::element(e, "Look", &lookParent));
            }
            text = &e.createObject("Count").add<eng::UiText>();
            manager->DragObjectParent = rubbish;
            manager->DragEndObjectParent = &lookParent;
            manager->OuterParent = &e.createObject("Dragging");
            manager->ItemSeparator = std::move(counts);
            manager->dragCountText = text;
            manager->HandArrow = &e.createObject("Hand");
            // Turns on the moving lid, the slide out at the end and the switching off of the step,
            // so the tests of this rig see them together.
            manager->CanLidAnimMode = true;
            manager->isEndMove = true;
            manager->isSelfOff = true;
        });
    }
    // Euler angles may come back as 0 to 360. Folding the upper half down makes a lid at 320 read
    // as -40, and one a hair below zero read as nearly 0 instead of nearly 360.
    float lidAngle() const {  // -180..180
        const float z = lid->eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST(Dustbin, TheLidOpensWhileAnItemHoversNearTheBinAndAMissGlidesBackUnderItsParent) {
    Bin b;
    // Two groups but only one bin: items 0 and 1 belong to bin "0", and item 2's group has no
    // target.
    b.load({"2", "1"});  // the third item has no bin
    EXPECT_EQ(b.text->text, "0 / 3") << "written at the start too";
    EXPECT_EQ(b.bin->name, "0");
    test::pressOn(b.h, *b.items[1]);
    // 2.9 from the bin is near enough to open the lid while the item is still held.
    test::dragTo(b.h, b.bin->position() + glm::vec3(0.0f, -2.9f, 0.0f), 3);
    EXPECT_EQ(b.items[1]->parent()->name, "Dragging");
    b.h.seconds(1.05f);
    EXPECT_NEAR(b.lidAngle(), -40.0f, 0.01f);
    // About 6.7 from the bin, so the lid closes again during the same drag, before any release.
    test::dragTo(b.h, {-4.0f, 3.0f, 0.0f}, 3);
    b.h.seconds(1.05f);
    EXPECT_NEAR(b.lidAngle(), 0.0f, 0.01f) << "closed away from the bin";
    test::release(b.h);
    // Parent and sibling place are restored at the release, while the position takes another 0.3
    // s. That is why the next position check expects the item not to be home yet.
    EXPECT_EQ(b.items[1]->parent(), b.rubbish);
    EXPECT_EQ(b.items[1]->siblingIndex(), 1);
    EXPECT_FALSE(test::Near(b.items[1]->position(), {-2.0f, -3.0f, 0.0f}));
    b.h.seconds(0.35f);
    EXPECT_TRUE(test::Near(b.items[1]->position(), {-2.0f, -3.0f, 0.0f})) << "glided back in 0.3 s";

    // The item of the group without a bin, released on the bin: the lid stays open.
    test::pressOn(b.h, *b.items[2]);
    // The lid reacts to nearness alone and opens even for an item that the bin does not accept.
    test::dragTo(b.h, b.bin->position(), 3);
    test::release(b.h);
    b.h.seconds(1.05f);
    EXPECT_TRUE(b.items[2]->isActiveSelf());
    EXPECT_NEAR(b.lidAngle(), -40.0f, 0.01f);
    // An accepted drop closes the lid, including one left open by the refused item before it.
    activitytest::dragFromTo(b.h, *b.items[0], b.bin->position());
    b.h.seconds(1.05f);
    EXPECT_NEAR(b.lidAngle(), 0.0f, 0.01f) << "closed by the drop";
    EXPECT_FALSE(b.items[0]->isActiveSelf());
    EXPECT_TRUE(b.looks[0]->isActiveSelf());
    EXPECT_EQ(b.text->text, "1 / 3");
}

TEST(Dustbin, WithoutGroupCountsAllItemsGoInAndTheBinSlidesOutAndSwitchesOffWithoutAHandler) {
    Bin b;
    // With no counts given there is no split into groups, so the one bin takes all three items.
    b.load({});
    for (int i = 0; i < 3; ++i) activitytest::dragFromTo(b.h, *b.items[static_cast<std::size_t>(i)], b.bin->position());
    EXPECT_EQ(b.text->text, "3 / 3");
    EXPECT_EQ(b.h.logCount("DRAG AND DROP FINISHED"), 1);
    EXPECT_TRUE(b.step->isActiveSelf());
    // No handler is bound here, and the end still slides the bin out, unlike DragAndDropManager,
    // whose target stays put without one. The step goes off only after the slide, so it is still
    // active just before this wait.
    b.h.seconds(1.05f);
    EXPECT_TRUE(test::Near(b.bin->position(), b.outPose->position()));
    EXPECT_FALSE(b.step->isActiveSelf()) << "switched off at the end of the slide";
}

// A scoop at (-3, -3) with its carried image; three sweets along y 0; a jar at (3, 2) with
// two placed looks.
struct Scoop {
    // Registers the scripts ahead of load, which adds the manager and the recorder to the scene.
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
                // The sweets stand at x -2, -0.5 and 1 on y 0, clear of the tool's start and of
                // the jar.
                sweets.back()->setPosition({static_cast<float>(i) * 1.5f - 2.0f, 0.0f, 0.0f});
                // Each sweet has a sprite with its own name, so the sprite found on a look tells
                // which sweet was delivered.
                sweets.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Sweet" + std::to_string(i));
                manager->DragObjects.push_back(sweets.back());
            }
            jar = &e.createObject("Jar");
            jar->setPosition({3.0f, 2.0f, 0.0f});
            // Only two looks for three sweets, so the number of deliveries that ends the step
            // differs from the number of items.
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
    // One full trip: press the tool at its resting place, pass over the sweet to pick it up, go on
    // to `to` and release. The sweet is picked by passing over it, without a release in between.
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
    // Goes along y -3 and then straight up at x 3, staying at least 2 from the nearest sweet, so
    // the tool reaches the jar empty.
    test::dragTo(s.h, {3.0f, -3.0f, 0.0f}, 3);  // round the sweets
    test::dragTo(s.h, s.jar->position(), 3);
    test::release(s.h);
    EXPECT_TRUE(test::Near(s.tool->position(), {-3.0f, -3.0f, 0.0f}));
    EXPECT_FALSE(s.looks[0]->isActiveSelf()) << "nothing was carried";
    // The jar's reach is strictly less than 2. A refused release sends the tool home but does not
    // drop the load, so the next trip starts with Sweet0 still on it.
    s.carry(0, s.jar->position() + glm::vec3(0.0f, -2.0f, 0.0f));  // exactly 2 away
    EXPECT_TRUE(s.manager->isCatched) << "still carrying";
    EXPECT_TRUE(s.carried->isActiveSelf());
    EXPECT_TRUE(test::Near(s.tool->position(), {-3.0f, -3.0f, 0.0f}));
    EXPECT_FALSE(s.looks[0]->isActiveSelf());
    // A second sweet is not picked while carrying.
    s.carry(1, s.jar->position());
    EXPECT_TRUE(s.sweets[1]->isActiveSelf());
    EXPECT_EQ(s.looks[0]->get<eng::UiImage>()->sprite->name, "Sweet0");
    // The total counts the sweets, not the looks, so it reads 3 even though two deliveries end the
    // step.
    EXPECT_EQ(s.text->text, "1/3");
}

TEST(CarryTool, TheStepEndsAfterAsManyDeliveriesAsLooksWithItemsLeft) {
    Scoop s;
    s.load();
    // Deliveries fill the looks in turn, whichever sweets are brought. Sweets 0 and 2 fill both
    // looks, and the step ends at 2/3 with sweet 1 untouched.
    s.carry(0, s.jar->position());
    s.carry(2, s.jar->position());
    EXPECT_EQ(s.calls->got.size(), 1u);
    EXPECT_TRUE(s.sweets[1]->isActiveSelf()) << "an item is left";
    EXPECT_EQ(s.text->text, "2/3");
    EXPECT_FALSE(s.tool->isActiveSelf());
    EXPECT_TRUE(s.h.logContains("DRAG AND DROP FINISHED"));
    // The jar shrinks over half a second after the end; 0.05 s more lets it reach zero.
    s.h.seconds(0.55f);
    EXPECT_TRUE(test::Near(s.jar->localScale(), glm::vec3(0.0f))) << "the jar shrank in 0.5 s";
}

}  // namespace
