// Group assembly with the pointer: parts onto the slots of their own group, the one-by-one
// rule, the completion count, and the screws of the second phase.
#include <gtest/gtest.h>

#include "activities/assembly.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using activitytest::dragFromTo;
using eng::SceneObject;

// Group 0: slots at (1, 2) and (1.6, 2); group 1: slots at (3, 2) and (4, 2). Parts along y -2.
template <class T>
struct Assembly {
    // Registration has to come before load, which adds the script components to a scene. Repeating
    // it for each fixture costs nothing, since the work runs once per program.
    Assembly() { activitytest::registerScripts(); }
    test::Harness h;
    T* tool = nullptr;
    SceneObject *ghost = nullptr, *driver = nullptr;
    std::vector<SceneObject*> parts;
    std::vector<SceneObject*> slots0, slots1, anims;
    Calls *assembled = nullptr, *screwed = nullptr;

    // Builds the whole table before the scene wakes. `more` runs last, so a test can replace any
    // setting made here, such as isDefaultStart or the list of screw animations, and the component
    // first sees the changed value.
    void load(const std::vector<std::string>& partNames, const std::function<void(eng::Engine&, T&)>& more = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& table = activitytest::element(e, "Table");
            table.setPosition({0.0f, 4.0f, 0.0f});
            tool = &table.add<T>();
            ghost = &activitytest::element(e, "Ghost", nullptr, false);
            for (std::size_t i = 0; i < partNames.size(); ++i) {
                // A part's name carries its place as slot-group: "1-0" belongs to group 0. All
                // parts send their drags to the table's component and pass themselves along, which
                // is how one handler knows which part is moving.
                parts.push_back(&activitytest::draggable(e, partNames[i], nullptr, &table,
                                                         {.begin = "BeginDragGroup", .drag = "Drag",
                                                          .end = "EndDragGroup", .beginWithSelf = true}));
                parts.back()->setPosition({static_cast<float>(i) - 3.0f, -2.0f, 0.0f});
                parts.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Part" + std::to_string(i));
                tool->dragObjs.push_back(parts.back());
            }
            // Slots start inactive, and inactive means free: a part that fits switches its slot on
            // and itself off. The tests therefore read the filled slots from the active flags.
            const auto slot = [&](std::vector<SceneObject*>& group, float x) {
                group.push_back(&activitytest::element(e, "Slot", nullptr, false));
                group.back()->setPosition({x, 2.0f, 0.0f});
            };
            // Group 0's slots lie 0.6 apart while hitValue is 0.5, so a drop at x 1.3 is 0.3 from
            // both and the tool has to choose. Group 1's slots are far enough from there to stay
            // out of range.
            for (const float x : {1.0f, 1.6f}) slot(slots0, x);
            for (const float x : {3.0f, 4.0f}) slot(slots1, x);
            for (std::size_t i = 0; i < 2; ++i) {
                anims.push_back(&e.createObject("Anim" + std::to_string(i)));
                anims.back()->setActive(false);
            }
            tool->group0EndObjs = {slots0[0], slots0[1]};
            tool->group1EndObjs = {slots1[0], slots1[1]};
            tool->screwAnimObjs = {anims[0], anims[1]};
            // Releasing the driver calls EndDragDriver, which screws group 0. Tests that go on to
            // group 1 change this binding's method to EndDragDriver1 instead of building a second
            // driver.
            driver = &activitytest::draggable(e, "Driver", nullptr, &table,
                                              {.begin = "BeginDragObj", .drag = "DragObj", .end = "EndDragDriver",
                                               .beginWithSelf = true});
            driver->setPosition({-3.0f, 0.5f, 0.0f});
            // At scale zero the driver cannot be seen until EnableScewDriver grows it to full
            // size, so tests run the clock for a second before they drag it.
            driver->setLocalScale(glm::vec3(0.0f));
            tool->screwDriver = driver;
            tool->screwDriverHit = driver;
            tool->runObj = ghost;
            tool->hand = &e.createObject("Hand");
            tool->hitValue = 0.5f;
            tool->isDefaultStart = true;
            assembled = &e.createObject("Assembled").add<Calls>();
            screwed = &e.createObject("Screwed").add<Calls>();
            std::vector<eng::StepEvent>& events = eventsOf(*tool);
            // Entry 0 fires when the parts are assembled and entry 1 when a group is screwed.
            // Separate recorders let a test tell the two phases apart.
            events.resize(2);
            events[0].addBinding(&assembled->object(), "Hit");
            events[1].addBinding(&screwed->object(), "Hit");
            if (more) more(e, *tool);
        });
    }
    // The two components keep their completion events under different names. These overloads hide
    // that difference, so load can serve both.
    static std::vector<eng::StepEvent>& eventsOf(game::DragGroupTool& t) { return t.OnComplete; }
    static std::vector<eng::StepEvent>& eventsOf(game::ScrewSetup& t) { return t.Steps; }
    float alpha(const SceneObject& o) const { return o.get<eng::UiGroup>()->alpha; }
};

using Groups = Assembly<game::DragGroupTool>;

TEST(GroupAssembly, APartFitsOnlyAFreeSlotOfItsOwnGroupLowestFirst) {
    Groups a;
    a.load({"0-0", "1-0", "0-1", "5-x"}, [](eng::Engine&, game::DragGroupTool& t) { t.isOnebyone = true; });
    SceneObject &leg0 = *a.parts[0], &leg1 = *a.parts[1], &top = *a.parts[2], &odd = *a.parts[3];
    EXPECT_EQ(a.slots0[1]->name, "1-0") << "the slots are named slot-group";

    struct Drop {
        const char* what;
        SceneObject* part;
        glm::vec3 at;
        int filled0, filled1;  // slots on per group afterwards
    };
    const glm::vec3 between0{1.3f, 2.0f, 0.0f};
    // The drops build on one another: the filled counts are running totals, and the last drop is
    // accepted only because the fourth and fifth filled group 0. Reordering the rows changes what
    // each one proves.
    for (const Drop& d : {Drop{"another group's slot", &leg0, {3.0f, 2.0f, 0.0f}, 0, 0},
                          Drop{"group 1 while group 0 has a free slot", &top, {3.0f, 2.0f, 0.0f}, 0, 0},
                          Drop{"a name without a group", &odd, between0, 0, 0},
                          Drop{"two free slots in range: the lower one", &leg0, between0, 1, 0},
                          Drop{"the filled slot is passed over", &leg1, between0, 2, 0},
                          Drop{"group 1 once group 0 is full", &top, {4.0f, 2.0f, 0.0f}, 2, 1}}) {
        SCOPED_TRACE(d.what);
        dragFromTo(a.h, *d.part, d.at);
        EXPECT_FALSE(a.ghost->isActiveSelf());
        EXPECT_EQ(int(a.slots0[0]->isActiveSelf()) + int(a.slots0[1]->isActiveSelf()), d.filled0);
        EXPECT_EQ(int(a.slots1[0]->isActiveSelf()) + int(a.slots1[1]->isActiveSelf()), d.filled1);
    }
    EXPECT_TRUE(a.slots0[0]->isActiveSelf()) << "leg 0 took the lower slot";
    // The part named "0-1" was dropped at x 4 and filled slot 1 of its group. The number after the
    // dash limits where a part may go, but the slot number before it does not.
    EXPECT_TRUE(a.slots1[1]->isActiveSelf());
    EXPECT_TRUE(odd.isActiveSelf());
    EXPECT_FLOAT_EQ(a.alpha(odd), 1.0f) << "a refused part shows again";
    EXPECT_FALSE(top.isActiveSelf());
    EXPECT_TRUE(a.h.logContains("GId 1"));
    // Three of the six drops were accepted, and only those play the drop sound.
    EXPECT_EQ(a.h.engine().media().count("dropSrc", "play"), 3);
    EXPECT_TRUE(a.assembled->got.empty()) << "group 1 has a free slot left";
}

TEST(GroupAssembly, EndObjectsCountInTheTotalSoPartDropsAloneNeverComplete) {
    Groups a;
    a.load({"0-0", "1-0", "0-1", "1-1"}, [](eng::Engine& e, game::DragGroupTool& t) {
        // One end object raises the total to 1 + 2 + 2 = 5, while four parts can bring the count
        // only to 4. The completion event therefore stays silent even with every slot filled.
        t.endObjs = {&activitytest::element(e, "Frame")};
    });
    dragFromTo(a.h, *a.parts[0], a.slots0[0]->position());
    dragFromTo(a.h, *a.parts[1], a.slots0[1]->position());
    dragFromTo(a.h, *a.parts[2], a.slots1[0]->position());
    dragFromTo(a.h, *a.parts[3], a.slots1[1]->position());
    EXPECT_EQ(a.tool->count, 4);
    EXPECT_TRUE(a.assembled->got.empty());
    EXPECT_EQ(a.h.logCount("5"), 4) << "the line shows the end objects and groups 0 to 3";
}

TEST(GroupAssembly, ScrewsShareTheCountOfBothGroups) {
    Groups a;
    a.load({"0-0", "1-0", "0-1", "1-1"});
    for (int i = 0; i < 4; ++i)
        dragFromTo(a.h, *a.parts[static_cast<std::size_t>(i)], (i < 2 ? a.slots0 : a.slots1)[static_cast<std::size_t>(i % 2)]->position());
    ASSERT_EQ(a.assembled->got.size(), 1u);
    // Completion sets the count back to zero, and the screws then reuse the same counter. A count
    // left at 4 would already be past the two screws that group 0 needs.
    EXPECT_EQ(a.tool->count, 0);
    EXPECT_TRUE(a.h.logContains("Finnn"));

    a.tool->EnableScewDriver();
    a.h.seconds(1.0f);
    EXPECT_TRUE(test::Near(a.driver->localScale(), glm::vec3(1.0f)));
    // Slot 1 is screwed first, so its animation must be chosen by slot and not by the order of
    // screwing. The driver hides at once and goes back to its starting place while hidden.
    dragFromTo(a.h, *a.driver, a.slots0[1]->position());
    EXPECT_FALSE(a.driver->isActiveSelf());
    EXPECT_TRUE(a.anims[1]->isActiveSelf());
    EXPECT_TRUE(test::Near(a.driver->position(), {-3.0f, 0.5f, 0.0f}));
    // The two checks bracket the two-second animation: at 1.9 s the driver is still away, and at
    // 2.05 s it is back.
    a.h.seconds(1.9f);
    EXPECT_FALSE(a.driver->isActiveSelf());
    a.h.seconds(0.15f);
    EXPECT_TRUE(a.driver->isActiveSelf()) << "back after the 2-s animation";
    EXPECT_FALSE(a.anims[1]->isActiveSelf());
    // This miss must leave the count at 1. The next drop, on slot 0, then makes it 2, which is
    // what fires the screwed event exactly once.
    dragFromTo(a.h, *a.driver, a.slots0[1]->position());
    EXPECT_TRUE(a.driver->isActiveSelf()) << "a screwed slot is passed over: a miss";
    dragFromTo(a.h, *a.driver, a.slots0[0]->position());
    a.h.seconds(2.05f);
    EXPECT_EQ(a.screwed->got.size(), 1u);

    // Group 1 with the same count: 3 is already past its two slots after one screw.
    a.driver->setActive(true);
    // The first group's end leaves the count at 2 rather than resetting it. One screw in group 1
    // makes it 3, which passes that group's limit of two, so the event fires again with one slot
    // still unscrewed.
    a.driver->get<eng::PointerEvents>()->endDrag.bindings()[0].method = "EndDragDriver1";
    dragFromTo(a.h, *a.driver, a.slots1[0]->position());
    a.h.seconds(2.05f);
    EXPECT_EQ(a.screwed->got.size(), 2u);
    EXPECT_EQ(a.tool->count, 3);
}

TEST(GroupAssembly, AMissingScrewAnimationKeepsTheTwoSecondRhythm) {
    Groups a;
    // Only slot 0 keeps an animation. Dropping on slot 1 then takes the path without one, which
    // logs the gap and still returns the driver after two seconds, so the player is not left
    // without a tool.
    a.load({"0-0", "1-0", "0-1", "1-1"}, [](eng::Engine&, game::DragGroupTool& t) { t.screwAnimObjs.resize(1); });
    for (int i = 0; i < 4; ++i)
        dragFromTo(a.h, *a.parts[static_cast<std::size_t>(i)], (i < 2 ? a.slots0 : a.slots1)[static_cast<std::size_t>(i % 2)]->position());
    a.tool->EnableScewDriver();
    a.h.seconds(1.0f);
    dragFromTo(a.h, *a.driver, a.slots0[1]->position());
    EXPECT_TRUE(a.h.logContains("No screw animation for slot 1"));
    a.h.seconds(2.05f);
    EXPECT_TRUE(a.driver->isActiveSelf());
}

TEST(GroupAssembly, ScrewSetupHidesSlotsAndPartsUntilStartAndScrewsWithTheScrewSound) {
    Assembly<game::ScrewSetup> a;
    a.load({"0-0", "1-0", "0-1", "1-1"}, [](eng::Engine&, game::ScrewSetup& t) { t.isDefaultStart = false; });
    game::AudioManager& player = *game::SettingsManager::Instance->audioMngr;
    // The player exists only once the scene is loaded, so its clips are filled in here. Growing
    // the list to 11 entries gives indexes up to 10 a clip and leaves entries that were already
    // there untouched.
    player.particleClips.resize(11, &a.h.engine().assets().audioClip("Screw"));
    // The fixture creates the parts active, so it is the component that hid them during loading.
    // StartDrag brings them back, and before that the pointer has nothing to pick up.
    for (SceneObject* p : a.parts) EXPECT_FALSE(p->isActiveSelf());
    EXPECT_FALSE(a.slots0[0]->isActiveSelf());
    a.tool->StartDrag();
    for (SceneObject* p : a.parts) EXPECT_TRUE(p->isActiveSelf());
    for (int i = 0; i < 4; ++i)
        dragFromTo(a.h, *a.parts[static_cast<std::size_t>(i)], (i < 2 ? a.slots0 : a.slots1)[static_cast<std::size_t>(i % 2)]->position());
    ASSERT_EQ(a.assembled->got.size(), 1u);
    a.tool->EnableScewDriver();
    a.h.seconds(1.0f);
    // Assembling the parts has already played drop sounds. Clearing the record makes the counts
    // below cover this one screw alone.
    a.h.engine().media().clear();
    dragFromTo(a.h, *a.driver, a.slots0[0]->position());
    EXPECT_EQ(a.h.engine().media().count("dropSrc", "play"), 1);
    EXPECT_EQ(a.h.engine().media().count("particleSrc1", "play"), 1);
    a.h.seconds(2.05f);
    a.h.engine().media().clear();
    a.driver->get<eng::PointerEvents>()->endDrag.bindings()[0].method = "EndDragDriver1";
    dragFromTo(a.h, *a.driver, a.slots1[0]->position());
    EXPECT_EQ(a.h.engine().media().count("dropSrc", "play"), 0) << "group 1 screws without the drop sound";
    EXPECT_EQ(a.h.engine().media().count("particleSrc1", "play"), 1);
}

}  // namespace
