#pragma once
// A shipped scene of the kitchen makeover levels, loaded from its file and played with the
// pointer, with lookups by scene path that see hidden objects too.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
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
    eng::SceneObject* lookUp(const std::string& path) {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (const auto& o : h.engine().objects()) {
            if (o->parent() || o->name != rootName || o->isDestroying()) continue;
            eng::SceneObject* found = slash == std::string::npos ? o.get() : o->findChild(path.substr(slash + 1));
            return found && !found->isDestroying() ? found : nullptr;
        }
        return nullptr;
    }
    eng::SceneObject& at(const std::string& path) {
        eng::SceneObject* o = lookUp(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool exists(const std::string& path) { return lookUp(path) != nullptr; }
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
        test::dragTo(h, where, 8);
        for (int i = 0; i < limit && !done(); ++i) test::hold(h);
    }
    // With a tool held: rubs the piece until it is gone.
    void rubAway(const std::string& piece) {
        rubUntil(at(piece).position(), [&] { return !exists(piece); });
        EXPECT_FALSE(exists(piece)) << piece << " is still there";
    }

    Harness h;
};

}  // namespace test
