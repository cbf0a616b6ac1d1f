// The persistent audio player and flower set: the copy a later scene brings removes itself, and
// neither the copy nor the first one takes the objects around it across a load.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/audio_manager.hpp"
#include "core/input_behaviours.hpp"
#include "engine/engine.hpp"
#include "support/harness.hpp"

namespace {

using eng::SceneObject;

// One persistent object to test: `what` labels a failure, `tag` is how the object is looked up,
// and `add` puts the script on it.
struct PersistentKind {
    const char* what;
    const char* tag;
    std::function<void(SceneObject&)> add;
};

// Leaves out objects already marked for destruction, which can still be in the engine's list.
int named(test::Harness& h, const std::string& name) {
    int n = 0;
    for (const auto& o : h.engine().objects()) n += o->name == name && !o->isDestroying();
    return n;
}

TEST(PersistentCopies, ACopyInsideAGroupGoesAloneAndTheFirstLeavesItsGroup) {
    const PersistentKind kinds[] = {
        {"audio player", "Audio", [](SceneObject& o) { o.add<game::AudioManager>(); }},
        {"flower set", "Respawn", [](SceneObject& o) { o.add<game::FlowerParticle>(); }},
    };
    for (const PersistentKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // A new engine for each kind keeps the persistent object of one round out of the next.
        test::Harness h;
        // A canvas whose group holds the persistent object between two siblings.
        auto scene = [&kind](eng::Engine& e) {
            SceneObject& group = e.createObject("Group", &e.createObject("Canvas"));
            e.createObject("Before", &group);
            // Placed between two siblings on purpose: a copy that removes itself while the scene
            // wakes up must not cause "After" to be passed over.
            SceneObject& o = e.createObject("Persistent", &group);
            o.tag = kind.tag;
            kind.add(o);
            e.createObject("After", &group);
        };
        h.loadScene("First", scene);
        // The reference turns empty once its object is destroyed, which the check after the third
        // load relies on.
        eng::Ref<SceneObject> first = eng::findWithTag(kind.tag);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->parent(), nullptr) << "it leaves its group as it is kept";
        EXPECT_FALSE(eng::find("Canvas")->isPersistent());

        h.loadScene("Second", scene);
        h.frames(1);
        EXPECT_EQ(eng::countWithTag(kind.tag), 1);
        // A count of 1 would also fit if the new copy had replaced the old one, so the identity is
        // compared as well.
        EXPECT_EQ(eng::findWithTag(kind.tag), first.get());
        EXPECT_EQ(named(h, "Persistent"), 1) << "the later copy removed itself";
        EXPECT_EQ(named(h, "After"), 1) << "and its sibling woke";
        EXPECT_TRUE(eng::find("After"));

        // This scene brings no group of its own, so a "Canvas" or "Group" found now could only
        // have been carried over.
        h.loadScene("Third", [](eng::Engine& e) { e.createObject("Empty"); });
        h.frames(1);
        EXPECT_TRUE(first);
        EXPECT_EQ(named(h, "Canvas"), 0) << "no group survived with a copy";
        EXPECT_EQ(named(h, "Group"), 0);
    }
}

}  // namespace
