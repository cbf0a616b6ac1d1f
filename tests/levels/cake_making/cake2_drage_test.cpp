// The cake-making drag item on its own: the way home, the held order, the cream's turn and the
// decoration items that turn opaque again at home.
#include "levels/cake_making/cake2_drage.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::Cake2Drage;

// Presses, drags and releases a lone item in a fresh harness and checks its way home, draw order,
// turn and colour. This initialiser registers the scripts once, before the tests run, and the bool
// exists only to force that call. Each case builds its item with makeItem and lets one frame pass
// before touching it.
const bool kRegistered = [] {
    game::registerCakeMakingScripts();
    return true;
}();

struct Item {
    SceneObject* object;
    Cake2Drage* drag;
};

// The position given here is the home the item must return to. Draw order 7 is a marker: a press
// has to replace it and the release has to bring it back.
Item makeItem(test::Harness& h, const std::string& name, const std::string& tag, glm::vec3 at) {
    SceneObject& o = h.object(name);
    o.tag = tag;
    o.setPosition(at);
    o.add<eng::ColliderBox>();
    o.add<eng::SpriteView>().drawOrder = 7;
    return {&o, &o.add<Cake2Drage>()};
}

TEST(Cake2Drage, AReleaseSendsTheItemHomeAtSevenUnitsASecondLockedOrNot) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        test::Harness h;
        const glm::vec3 home{1.0f, 1.0f, 0.5f};
        Item item = makeItem(h, "spoon", "Untagged", home);
        item.drag->isStop = locked;
        h.frames(1);
        test::pressOn(h, *item.object);
        EXPECT_EQ(item.object->get<eng::SpriteView>()->drawOrder, Cake2Drage::kHeldOrder);
        test::dragTo(h, glm::vec3(-3.0f, 4.0f, 0.0f), 3);
        // A locked item ignores the drag but still flies home on release, so it is moved by hand
        // to give both cases the same trip.
        if (locked) {
            EXPECT_TRUE(test::Near(item.object->position(), home, 1e-3f));
            item.object->setPosition({-3.0f, 4.0f, 0.5f});  // where a step might have put it
        }
        EXPECT_FLOAT_EQ(item.object->position().z, 0.5f);
        test::release(h);
        EXPECT_EQ(item.object->get<eng::SpriteView>()->drawOrder, 7);
        EXPECT_TRUE(item.drag->isDone);
        const glm::vec3 from = item.object->position();
        // The trip is 5 units (4 across, 3 down), about 0.71 s at 7 units a second: 3.5 units are
        // done after this half second and the rest within the next.
        h.seconds(0.5f);
        EXPECT_NEAR(glm::length(item.object->position() - from), 3.5f, 0.15f);
        h.seconds(0.5f);
        EXPECT_TRUE(test::Near(item.object->position(), home));
        EXPECT_FALSE(item.drag->isDone);
    }
}

TEST(Cake2Drage, DecorationItemsTurnOpaqueAtHomeAndTheCreamTurnsOnEveryPress) {
    struct Case {
        const char* name;
        const char* tag;
        float alphaAtHome;
        float turn;
    };
    // The three decoration tags bring the alpha to 255 at home; untagged items keep their 0, and
    // only the cream turns.
    const Case cases[] = {
        {"rose", "GarnishItem", 255.0f, 0.0f},
        {"icing", "pasteItem", 255.0f, 0.0f},
        {"star", "TopItem", 255.0f, 0.0f},
        {"CompleteLayer", "Untagged", 0.0f, 0.0f},
        {"cream", "Untagged", 0.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        Item item = makeItem(h, c.name, c.tag, {0.0f, 0.0f, 0.0f});
        item.object->get<eng::SpriteView>()->color = {1.0f, 0.5f, 0.25f, 0.0f};
        h.frames(1);
        test::pressOn(h, *item.object);
        EXPECT_FLOAT_EQ(item.object->localEulerAngles().z, c.turn);
        test::dragTo(h, glm::vec3(2.0f, 0.0f, 0.0f), 2);
        test::release(h);
        // Two units at 7 a second take about 0.29 s, so the item is home by now.
        h.seconds(0.5f);
        const eng::Color color = item.object->get<eng::SpriteView>()->color;
        EXPECT_FLOAT_EQ(color.a, c.alphaAtHome);
        EXPECT_FLOAT_EQ(color.g, 0.5f) << "red, green and blue are kept";
    }
}

}  // namespace
