// The cake-making contact relay on its own: its pair step read from the scene file, and an item
// held for a while and then let go.
#include "levels/cake_making/making_contact.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "levels/cake_making/cake2_drage.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

const bool kRegistered = [] {
    eng::registerEngineComponents();
    game::registerCakeMakingScripts();
    return true;
}();

std::string relayScene(const std::string& pairStep) {
    return R"({"objects": [{"name": "choc", "components": [
        {"type": "MakingContact", "fields": {"otherName": "tin", "pairStep": ")" +
           pairStep + R"("}}]}]})";
}

TEST(MakingContact, ThePairStepIsReadByNameAndAnUnknownOneRefusesTheFile) {
    test::Harness h;
    std::string error;
    EXPECT_TRUE(eng::prepareSceneText(h.engine(), relayScene("Cake1Collide2"), "ok", error)) << error;
    EXPECT_TRUE(eng::prepareSceneText(h.engine(), relayScene(""), "none", error)) << error;
    EXPECT_FALSE(eng::prepareSceneText(h.engine(), relayScene("Cake1Collide"), "bad", error));
    EXPECT_NE(error.find("choc: MakingContact.pairStep"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Cake1Collide\" is not a pair step"), std::string::npos) << error;
}

TEST(MakingContact, AHeldItemStaysForItsTimeThenGoesHomeUprightFreeToDragAgain) {
    test::Harness h;
    const glm::vec3 home{-3.0f, 0.0f, 0.0f};
    SceneObject& item = h.object("egg");
    item.setPosition(home);
    item.add<eng::ColliderBox>();
    item.add<eng::SpriteView>();
    item.add<game::Cake2Drage>();
    auto& relay = item.add<game::MakingContact>();
    relay.otherName = "bowl";
    relay.holdItem = true;
    relay.holdSeconds = 2.0f;
    SceneObject& bowl = h.object("bowl");
    bowl.setPosition({3.0f, 0.0f, 0.0f});
    bowl.add<eng::ColliderBox>();
    SceneObject& marker = h.object("cracked");
    marker.setActive(false);
    relay.onContact.addBinding(&marker, "setActive", true);
    h.frames(1);

    test::pressOn(h, item);
    test::dragTo(h, bowl.position(), 4);
    test::hold(h, 2);
    item.setLocalEulerAngles({0.0f, 0.0f, -50.0f});  // as a step that tilts the item
    test::release(h);
    EXPECT_TRUE(marker.isActiveSelf());
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(item.position(), bowl.position())) << "held where it was let go";
    test::pressOn(h, item);
    test::dragTo(h, bowl.position() + glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_TRUE(test::Near(item.position(), bowl.position())) << "a held item does not follow the finger";
    test::release(h);

    // Let go after its time: home upright at the item's own speed, and free to drag again.
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(item.localEulerAngles(), glm::vec3(0.0f)));
    h.seconds(6.0f / game::Cake2Drage::kReturnSpeed + 0.1f);
    EXPECT_TRUE(test::Near(item.position(), home));

    // Free again: the next contact fires the step again and holds it again.
    marker.setActive(false);
    test::pressOn(h, item);
    test::dragTo(h, bowl.position(), 4);
    test::hold(h, 2);
    test::release(h);
    EXPECT_TRUE(marker.isActiveSelf());
    h.seconds(1.5f);
    EXPECT_TRUE(test::Near(item.position(), bowl.position()));
}

}  // namespace
