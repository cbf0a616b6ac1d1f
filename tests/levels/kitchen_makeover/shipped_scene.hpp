#pragma once
// A shipped scene of the kitchen makeover levels, loaded from its file and played with the
// pointer, with lookups by scene path that see hidden objects too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"
#include "support/scene_player.hpp"

namespace test {

class ShippedScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenMakeoverScripts();
    }

    // Loads `scene` from the scene files; `standIns` are the scenes it leads to, left empty.
    void open(const char* scene, std::initializer_list<const char*> standIns) {
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
        for (const char* next : standIns) h.engine().registerScene(next, [](eng::Engine&) {});
        ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
        h.frames(1);
    }

    // The object at a scene path, shown or hidden; null when there is none (any more).
    eng::SceneObject* lookUp(const std::string& path) { return player.lookUp(path); }
    eng::SceneObject& at(const std::string& path) { return player.at(path); }
    bool exists(const std::string& path) { return player.exists(path); }
    eng::SceneObject* visibleHand() { return at("HelpingHand").findChild("Hand"); }
    int played(const char* object) { return h.engine().media().count(object, "play"); }
    bool colliderOn(const std::string& path) { return at(path).get<eng::ColliderBox>()->enabled(); }

    // Presses the item, drags it onto the point and keeps it there for a few frames.
    void dragOnto(const std::string& item, glm::vec3 where, int holdFrames = 3) {
        test::pressOn(h, at(item));
        test::dragTo(h, where, 8);
        test::hold(h, holdFrames);
    }
    // With a tool held: drags it onto the piece and keeps it there until `done` or for at most
    // `limit` frames.
    template <class Done>
    void rubUntil(glm::vec3 where, Done done, int limit = 1200) {
        player.holdOnUntil(where, done, limit);
    }
    // With a tool held: rubs the piece until it is gone.
    void rubAway(const std::string& piece) { EXPECT_TRUE(player.rubAway(piece)) << piece << " is still there"; }

    Harness h;
    ScenePlayer player{h};
};

}  // namespace test
