// A scene file that holds every persistent object of the game inside groups of a canvas, each
// next to siblings that must wake: the exit panel and the ad controller (kept by their
// Instance), the audio player and the flower set (kept by their tag), and a dialogue that
// types with sound from the first scene on.
#include <gtest/gtest.h>

#include <string>

#include "engine/media.hpp"
#include "frontend/ad_broker_controller.hpp"
#include "frontend/navigation.hpp"
#include "scene_file_fixture.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

constexpr const char* kScene = "PersistentInGroups";

class PersistentInGroups : public ft::SceneFileTest {
protected:
    void SetUp() override {
        useScenes("tests/frontend/scenes");
        h.engine().registerScene("Elsewhere", [](eng::Engine& e) { e.createObject("Floor"); });
    }

    // Objects of that name that are not on their way out.
    int named(const std::string& name) {
        int n = 0;
        for (const auto& o : h.engine().objects()) n += o->name == name && !o->isDestroying();
        return n;
    }
    int plays(const char* source) { return h.engine().media().count(source, "play"); }
};

TEST_F(PersistentInGroups, PersistentObjectsLeaveTheirGroupsAloneAndEverySiblingWakes) {
    ASSERT_TRUE(h.engine().loadSceneNow(kScene)) << h.log().back();

    // Each persistent object has left its group; the siblings after it woke all the same.
    game::ExitPanel* panel = game::ExitPanel::Instance.get();
    game::AdBrokerController* ads = game::AdBrokerController::Instance.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ads, nullptr) << "the controller after the exit panel was created";
    eng::Ref<SceneObject> audio = eng::findWithTag("Audio"), flowers = eng::findWithTag("Respawn");
    ASSERT_TRUE(audio);
    ASSERT_TRUE(flowers);
    for (SceneObject* o : {&panel->object(), &ads->object(), audio.get(), flowers.get()}) {
        EXPECT_EQ(o->parent(), nullptr) << o->name;
        EXPECT_TRUE(o->isPersistent()) << o->name;
    }
    EXPECT_FALSE(eng::find("Canvas")->isPersistent());
    EXPECT_FALSE(flowers->findChild("Petals")->isActiveSelf()) << "hidden until played";
    for (const char* sibling : {"Banner", "Chime", "Bell"}) {
        ASSERT_NE(eng::find(sibling), nullptr) << sibling;
        EXPECT_EQ(plays(sibling), 1) << sibling << " woke with the scene";
    }

    // The dialogue of the first scene types with its sound every ten frames.
    h.seconds(1.0f);
    const int typed = h.engine().media().count("Special1", "playOnce");
    h.seconds(1.0f);
    EXPECT_NEAR(h.engine().media().count("Special1", "playOnce") - typed, 6, 1);

    // The same scene again: its copies remove themselves, its siblings wake.
    h.engine().loadScene(kScene);
    h.frames(1);
    ASSERT_EQ(h.engine().sceneLoadCount(), 3);  // the harness's own, and these two
    EXPECT_EQ(game::ExitPanel::Instance.get(), panel);
    EXPECT_EQ(game::AdBrokerController::Instance.get(), ads);
    EXPECT_EQ(eng::findWithTag("Audio"), audio.get());
    EXPECT_EQ(eng::findWithTag("Respawn"), flowers.get());
    for (const char* kept : {"ExitPanel", "AdBroker", "Audio", "Flowers"}) EXPECT_EQ(named(kept), 1) << kept;
    for (const char* sibling : {"Banner", "Chime", "Bell"}) EXPECT_EQ(plays(sibling), 2) << sibling;
    EXPECT_EQ(named("Canvas"), 1) << "the first scene's canvas did not survive";

    // The first panel still answers the back key.
    SceneObject& dialog = panel->object().child(0);
    test::pressBackKey(h);
    EXPECT_EQ(dialog.localPosition(), glm::vec3(0.0f));
    test::click(h, *dialog.findChild("No"));
    EXPECT_EQ(dialog.localPosition(), glm::vec3(5000.0f, 0.0f, 0.0f));

    // Another scene: the four survive, no group or canvas comes along.
    h.engine().loadScene("Elsewhere");
    h.frames(1);
    EXPECT_EQ(named("Canvas"), 0);
    for (const char* group : {"Services", "Sounds", "Menu"}) EXPECT_EQ(named(group), 0) << group;
    for (const char* kept : {"ExitPanel", "AdBroker", "Audio", "Flowers"}) EXPECT_EQ(named(kept), 1) << kept;
}

}  // namespace
