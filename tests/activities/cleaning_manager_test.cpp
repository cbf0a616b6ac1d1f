// The cleaning manager with the pointer: the tidying against 15, the tools in their order
// with their rub rules, and the wall clock.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "activities/cleaning_manager.hpp"
#include "activity_fixture.hpp"
#include "engine/services.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// Two items of one group along y -3 and a shelf at (0, 2) with their looks; ten tools along
// y -4 (every tool number has one); spot sets near (0, 0) filled in by each test; three
// clock hands.
struct Room {
    // Registers the scripts before load can run, as the scene needs the manager and recorder
    // types.
    Room() { activitytest::registerScripts(); }
    test::Harness h;
    game::CleaningManager* manager = nullptr;
    SceneObject *popup = nullptr, *shelf = nullptr, *bar = nullptr;
    SceneObject *seconds = nullptr, *minutes = nullptr, *hours = nullptr;
    // Parallel lists: looks[i] belongs to items[i], and the index in `tools` is the tool number
    // used in the cleaning order.
    std::vector<SceneObject*> items, looks, tools;
    eng::UiText* text = nullptr;
    Calls *tidied = nullptr, *cleaned = nullptr;

    // A spot of a set at `at` with opacity `alpha`.
    static SceneObject& spot(eng::Engine& e, std::vector<eng::Ref<SceneObject>>& set, glm::vec3 at, float alpha) {
        // The spots share one name, so tests tell them apart by the returned reference. The order
        // of the calls fixes their order in the set, which matters where the end check stops part
        // way through or sets are paired by index.
        SceneObject& s = activitytest::element(e, "Spot");
        s.add<eng::UiGroup>().alpha = alpha;
        s.setPosition(at);
        set.emplace_back(&s);
        return s;
    }

    // `tune` runs after the defaults are in place and may be empty, as in the clock test. The
    // manager has its lists and handlers by then, so a test changes only what it is about.
    void load(const std::function<void(eng::Engine&, game::CleaningManager&)>& tune) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& step = e.createObject("Step");
            manager = &step.add<game::CleaningManager>();
            popup = &activitytest::element(e, "Popup");
            shelf = &e.createObject("Shelf");
            shelf->setPosition({0.0f, 2.0f, 0.0f});
            for (int i = 0; i < 2; ++i) {
                items.push_back(&activitytest::draggable(e, "Item", nullptr, &step,
                                                         {.begin = "beginDragItems", .drag = "onDragItems",
                                                          .end = "EndDragItems", .beginWithSelf = true}));
                // The two items stand at x -2 and x 2.
                items.back()->setPosition({static_cast<float>(i) * 4.0f - 2.0f, -3.0f, 0.0f});
                manager->DragObjects.push_back(items.back());
                looks.push_back(&activitytest::element(e, "Look", shelf));
                manager->DragEndObjs.push_back(looks.back());
            }
            // Ten tools cover the digits 0 to 9, so whichever digit an order names has an object
            // behind it.
            for (int i = 0; i < 10; ++i) {
                tools.push_back(&activitytest::draggable(e, "Tool", nullptr, &step,
                                                         {.begin = "BeginClean", .drag = "onDrag", .end = "EndClean",
                                                          .beginWithSelf = true}));
                tools.back()->setPosition({static_cast<float>(i) - 4.5f, -4.0f, 0.0f});
                manager->CleanObjects.push_back(tools.back());
            }
            bar = &e.createObject("Bar");
            seconds = &e.createObject("Seconds");
            minutes = &e.createObject("Minutes");
            hours = &e.createObject("Hours");
            text = &e.createObject("Count").add<eng::UiText>();
            tidied = &e.createObject("Tidied").add<Calls>();
            cleaned = &e.createObject("Cleaned").add<Calls>();
            manager->popup = popup;
            manager->DragHit = {shelf};
            // One group of two items, matched with the single shelf in DragHit.
            manager->dragItemsSeperator = {"2"};
            manager->dragCountText = text;
            manager->handArrow = &e.createObject("Hand");
            manager->loader = &e.createObject("Loader");
            manager->bar = bar;
            manager->secondStick = seconds;
            manager->MinuteStick = minutes;
            manager->HourStick = hours;
            // Two separate recorders keep the end of the tidying apart from the end of the
            // cleaning.
            manager->onCompleteDragItem.addBinding(&tidied->object(), "Hit");
            manager->onCompleteCleaning.addBinding(&cleaned->object(), "Hit");
            if (tune) tune(e, *manager);
        });
    }
    // The cleaning phase at once, with the order given.
    void loadCleaning(const std::string& order, const std::function<void(eng::Engine&, game::CleaningManager&)>& spots) {
        load([&](eng::Engine& e, game::CleaningManager& m) {
            // Skips the tidying, so the manager goes straight to the first tool in `order`, where
            // each character is a tool number. Unlike `tune` in load, `spots` is called unchecked
            // and must be given.
            m.isDragObjAtStart = false;
            m.cleaningOrder = order;
            spots(e, m);
        });
        h.seconds(0.8f);  // the first tool pops in
    }
    // No range check: n must be 0 to 9, and load must have run.
    SceneObject& tool(int n) { return *tools[static_cast<std::size_t>(n)]; }
    // Presses on tool n and rubs over (0, 0) for `events` drag events, without releasing.
    void rub(int n, int events) {
        test::pressOn(h, tool(n));
        // The small move begins the drag before the pointer travels to the spots, so the counted
        // events that follow are all rubs.
        test::dragTo(h, tool(n).position() + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        // Even steps land at x -0.05 and odd ones at +0.05. An odd number of events therefore
        // leaves the pointer at -0.05 and an even number at +0.05, which later position checks
        // rely on.
        for (int i = 0; i < events; ++i) test::dragTo(h, {i % 2 ? 0.05f : -0.05f, 0.0f, 0.0f}, 1);
    }
    // Repeats the placement formula from load; the two must change together.
    glm::vec3 home(int n) const { return {static_cast<float>(n) - 4.5f, -4.0f, 0.0f}; }
};

float alpha(const eng::Ref<SceneObject>& o) { return o->get<eng::UiGroup>()->alpha; }

TEST(CleaningManager, TidyingCountsAgainstFifteenAndThenOffersTheFirstTool) {
    Room r;
    r.load([](eng::Engine&, game::CleaningManager& m) { m.cleaningOrder = "1"; });
    EXPECT_FALSE(r.tool(1).isActiveSelf());
    EXPECT_TRUE(r.h.logContains("Cleaning Object Panel not set"));
    EXPECT_TRUE(r.h.logContains("DRAG AND DROP STARTED"));
    // The shelf is at (0, 2), so this drop at (0, 0) is exactly 2 away. It is refused, which makes
    // the reach strictly less than 2, and the item returns to its start without the count being
    // written.
    activitytest::dragFromTo(r.h, *r.items[0], r.shelf->position() + glm::vec3(0.0f, -2.0f, 0.0f));  // exactly 2
    EXPECT_TRUE(r.items[0]->isActiveSelf());
    EXPECT_TRUE(test::Near(r.items[0]->position(), {-2.0f, -3.0f, 0.0f}));
    EXPECT_EQ(r.text->text, "");
    activitytest::dragFromTo(r.h, *r.items[0], r.shelf->position());
    // The total shown is a fixed 15, although the room holds only two items.
    EXPECT_EQ(r.text->text, "1/15");
    EXPECT_TRUE(r.looks[0]->isActiveSelf());
    EXPECT_FALSE(r.tool(1).isActiveSelf());
    // Off centre by 0.5 and 1, about 1.12 in all, and so within reach.
    activitytest::dragFromTo(r.h, *r.items[1], r.shelf->position() + glm::vec3(0.5f, -1.0f, 0.0f));
    EXPECT_EQ(r.text->text, "2/15");
    // The tidying ends when both items are placed, not when the displayed count reaches 15.
    EXPECT_EQ(r.tidied->got.size(), 1u);
    EXPECT_TRUE(r.h.logContains("DRAG AND DROP FINISHED"));
    EXPECT_TRUE(r.h.logContains("CLEANING PROCESS STARTED"));
    EXPECT_TRUE(r.tool(1).isActiveSelf()) << "the first tool of the order is offered";
    EXPECT_EQ(r.tool(1).name, "1");
    r.h.seconds(2.1f);
    EXPECT_TRUE(test::Near(r.popup->localScale(), glm::vec3(0.0f))) << "the tidying pop-up went";
}

TEST(CleaningManager, TheClockShowsTheLocalTimeWithHoursOfADay) {
    Room r;
    r.load({});
    // Set half-way between two readings, which come every second from the start.
    r.h.seconds(0.5f);
    // Setting the clock between readings puts the next one at 45.5 s and the one after at 46.5 s,
    // each half a second from a change of second, so small timing differences can't alter the
    // result.
    r.h.engine().services().setLocalClock(eng::makeLocalDateTime(2026, 3, 1, 15, 30, 45));
    r.h.seconds(0.6f);
    // Compares orientations, not raw angles. A quaternion and its negative are the same turn,
    // hence the abs, and -450 degrees matches -90. The limit allows about half a degree, far less
    // than the 6 degrees of one second.
    const auto turnedTo = [](const SceneObject& hand, float z) {
        const glm::quat want = glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, z)));
        return std::abs(glm::dot(hand.rotation(), want)) > 0.99999f;
    };
    // A second and a minute are 6 degrees each and an hour is 30: 45 gives 270, 30 gives 180 and
    // 15 gives 450, all turning clockwise as negative angles.
    EXPECT_TRUE(turnedTo(*r.seconds, -270.0f));
    EXPECT_TRUE(turnedTo(*r.minutes, -180.0f));
    EXPECT_TRUE(turnedTo(*r.hours, -450.0f)) << "15 h, not advanced by the minutes";
    r.h.seconds(1.0f);
    EXPECT_TRUE(turnedTo(*r.seconds, -276.0f)) << "a second later";
}

TEST(CleaningManager, TheSprayFillsItsSpotsInFiveHitsAndTheToolGoesBackAndOff) {
    Room r;
    std::vector<SceneObject*> wet;
    r.loadCleaning("1", [&](eng::Engine& e, game::CleaningManager& m) {
        wet.push_back(&Room::spot(e, m.sprayWater, {-0.3f, 0.0f, 0.0f}, 0.0f));
        wet.push_back(&Room::spot(e, m.sprayWater, {0.3f, 0.0f, 0.0f}, 0.0f));
    });
    // Each hit adds 0.2 to both spots, so four give 0.8. The bar shows the mean over the set: 1.6
    // of 2.
    r.rub(1, 4);
    EXPECT_NEAR(alpha(wet[0]), 0.8f, 1e-5f);
    EXPECT_NEAR(r.bar->localScale().x, 0.8f, 1e-5f);
    EXPECT_TRUE(r.cleaned->got.empty());
    test::dragTo(r.h, {0.0f, 0.0f, 0.0f}, 1);  // the fifth hit
    EXPECT_EQ(r.cleaned->got.size(), 1u);
    // The tool is off and back home while the pointer is still down; the release comes only at the
    // end of the test.
    EXPECT_FALSE(r.tool(1).isActiveSelf());
    EXPECT_TRUE(test::Near(r.tool(1).position(), r.home(1)));
    EXPECT_FLOAT_EQ(r.bar->localScale().x, 0.01f);
    EXPECT_TRUE(r.h.logContains("CLEANING LEVEL FINSIHED"));
    test::release(r.h);
}

// The end check fires once per drag event: the spot after the one that finished stays as it
// was, and the handler runs once.
TEST(CleaningManager, TheEndCheckStopsTheDragEventThatFiredIt) {
    Room r;
    std::vector<SceneObject*> wet;
    r.loadCleaning("1", [&](eng::Engine& e, game::CleaningManager& m) {
        // One hit of 0.2 fills the first spot and lifts the sum from 2.76 to 2.96 of 3, enough to
        // end. The third spot is in reach too, and would have changed had the event gone on.
        wet.push_back(&Room::spot(e, m.sprayWater, {-0.3f, 0.0f, 0.0f}, 0.8f));
        wet.push_back(&Room::spot(e, m.sprayWater, {0.0f, 0.3f, 0.0f}, 1.0f));
        wet.push_back(&Room::spot(e, m.sprayWater, {0.3f, 0.0f, 0.0f}, 0.96f));
    });
    r.rub(1, 1);
    EXPECT_EQ(r.cleaned->got.size(), 1u);
    EXPECT_FLOAT_EQ(alpha(wet[2]), 0.96f);
    test::release(r.h);
}

TEST(CleaningManager, ToolZeroCleansNothingOnceTheShowerHasBegun) {
    Room r;
    // Tool 0 stands twice in the order, so finishing it once offers it again with showerMode at 1.
    // The first spot holds just 0.004, which a single hit clears.
    std::vector<SceneObject*> dust;
    r.loadCleaning("00", [&](eng::Engine& e, game::CleaningManager& m) {
        dust.push_back(&Room::spot(e, m.dust1, {0.0f, 0.0f, 0.0f}, 0.004f));
        dust.push_back(&Room::spot(e, m.dust1, {0.0f, 0.3f, 0.0f}, 0.0f));
        m.CleanParticle = {&e.createObject("Dust").add<eng::ParticleEmitter>()};
    });
    r.rub(0, 1);
    test::release(r.h);
    EXPECT_EQ(r.manager->showerMode, 1);
    ASSERT_TRUE(r.tool(0).isActiveSelf()) << "offered again";
    // Gives the second round something to clean; its staying at 0.5 shows that the tool moves
    // without working.
    dust[1]->get<eng::UiGroup>()->alpha = 0.5f;
    r.h.seconds(0.8f);
    r.rub(0, 3);
    // Three events end on an even step, hence -0.05.
    EXPECT_NEAR(r.tool(0).position().x, -0.05f, 1e-4f) << "it follows the pointer";
    EXPECT_FLOAT_EQ(alpha(dust[1]), 0.5f);
    test::release(r.h);
    EXPECT_TRUE(r.cleaned->got.empty());
}

// Tool 3 in an order of one digit, without particle systems: the flags cover its number and
// the missing particles are skipped. Tool 2 with a shorter mud set cleans its partner only.
TEST(CleaningManager, ToolsBeyondTheOrdersLengthAndWithoutParticlesOrPartnersStillClean) {
    Room r;
    std::vector<SceneObject*> floor;
    r.loadCleaning("3", [&](eng::Engine& e, game::CleaningManager& m) {
        // Placed 2.5 above the rubbing point, so ending in one event also shows that this tool
        // reaches at least that far.
        floor.push_back(&Room::spot(e, m.floorWater, {0.0f, 2.5f, 0.0f}, 0.004f));
    });
    r.rub(3, 1);
    EXPECT_EQ(r.cleaned->got.size(), 1u);
    test::release(r.h);

    Room mud;
    std::vector<SceneObject*> spray;
    SceneObject* partner = nullptr;
    mud.loadCleaning("2", [&](eng::Engine& e, game::CleaningManager& m) {
        // Two water spots face one mud spot, so the second has no partner at its index. At 0.004
        // each, one hit clears them.
        spray.push_back(&Room::spot(e, m.sprayWater, {-0.3f, 0.0f, 0.0f}, 0.004f));
        spray.push_back(&Room::spot(e, m.sprayWater, {0.3f, 0.0f, 0.0f}, 0.004f));
        partner = &Room::spot(e, m.dirtyMud, {0.0f, 3.0f, 0.0f}, 0.5f);
    });
    mud.rub(2, 1);
    EXPECT_EQ(mud.cleaned->got.size(), 1u);
    // Lowered once by 0.005, although two water spots were hit.
    EXPECT_FLOAT_EQ(partner->get<eng::UiGroup>()->alpha, 0.495f);
    test::release(mud.h);
}

TEST(CleaningManager, ToolsFourFiveAndSevenNeverFinish) {
    for (const char* order : {"4", "5", "7"}) {
        Room r;
        r.loadCleaning(order, [&](eng::Engine& e, game::CleaningManager& m) {
            // Gives each of these four sets a half-opaque spot right under the rubbing point, so
            // the lack of an end isn't for want of something in reach.
            for (auto* set : {&m.dust1, &m.sprayWater, &m.floorWater, &m.dummy}) Room::spot(e, *set, {}, 0.5f);
        });
        const int n = order[0] - '0';
        r.rub(n, 20);
        // Twenty events end on an odd step, hence +0.05: the tool follows the pointer even though
        // the step does not finish.
        EXPECT_NEAR(r.tool(n).position().x, 0.05f, 1e-4f) << order;
        test::release(r.h);
        EXPECT_TRUE(r.tool(n).isActiveSelf()) << order;
        EXPECT_TRUE(test::Near(r.tool(n).position(), r.home(n))) << order;
        EXPECT_TRUE(r.cleaned->got.empty()) << order;
    }
}

}  // namespace
