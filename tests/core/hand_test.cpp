/*
 * Checks the pointing hand, and what happens to scene singletons once their scene has been
 * replaced. The fixture loads a scene with a root that carries the Hand script and a child that is
 * the visible part, so tests can tell hiding the sprite from moving the root. The last test loads
 * two scenes in a row and confirms that instances from the first read as empty and throw when
 * used, while the engine keeps running.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "core/hand.hpp"
#include "core/settings_manager.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/tween.hpp"
#include "support/harness.hpp"

namespace {

using game::Hand;

// Also used for Euler angles, with no wrap-around: 359.9999 and 0 count as different.
void expectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct HandFixture : ::testing::Test {
    // Declared first so that it is destroyed last, after the references into its scene.
    test::Harness h;
    eng::Ref<Hand> hand;
    eng::Ref<eng::SceneObject> root, visible;
    void SetUp() override {
        h.loadScene("Level1", [&](eng::Engine& e) {
            root = &e.createObject("HandRoot");
            // Differs from the place the first test expects, so that test passes only if Hand
            // moves the root itself.
            root->setPosition({3.0f, 2.0f, 0.0f});  // wherever the scene put it
            visible = &e.createObject("HandSprite", root);
            hand = &root->add<Hand>();
        });
    }
};

TEST_F(HandFixture, StartsHiddenAtItsFixedPlace) {
    EXPECT_EQ(Hand::Instance, hand);
    EXPECT_FALSE(visible->isActiveSelf());
    expectNear(root->position(), {-1.5f, 0.0f, 0.0f}, "start position");
}

TEST_F(HandFixture, PointingShowsTheHandAndHidingKeepsWhereItPoints) {
    hand->Rotation({0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(visible->isActiveSelf()) << "turning a hidden hand shows it";
    // Hidden again so that Reposition, too, starts from a hidden hand.
    hand->HideHand();
    hand->Reposition({1.0f, -0.5f, 0.0f});
    EXPECT_TRUE(visible->isActiveSelf()) << "moving a hidden hand shows it";
    hand->HideHand();
    EXPECT_FALSE(visible->isActiveSelf());
    hand->ShowHand();
    expectNear(root->position(), {1.0f, -0.5f, 0.0f}, "position after hide and show");
    expectNear(root->eulerAngles(), {0.0f, 0.0f, 30.0f}, "rotation after hide and show");
}

TEST_F(HandFixture, RepositionLeavesATweenOnTheRootRunning) {
    // The target and the move's path both stay clear of (4, 4, 0), so a root found exactly there
    // would mean the tween had stopped.
    h.engine().tweener().moveTo(*root, {.position = glm::vec3(0, 2, 0), .time = 0.5f,
                                        .easeType = eng::Ease::linear, .loopType = eng::LoopType::pingPong});
    h.frames(5);
    hand->Reposition({4.0f, 4.0f, 0.0f});
    h.frames(1);
    EXPECT_EQ(h.engine().tweener().count(*root, eng::TweenKind::MoveTo), 1);
    EXPECT_NE(root->position(), glm::vec3(4.0f, 4.0f, 0.0f)) << "the ping-pong move goes on moving it";
}

// A later scene without a hand, a bank or a panel: the statics left from the first scene
// read as gone, and a script that uses them has its callback ended, not the game.
struct UsesStaleHand : eng::SceneScript {
    ENGINE_COMPONENT(UsesStaleHand)
public:
    bool reached = false;
    void OnStart() override {
        // The stale reference throws here, so the next line is not reached and the flag stays
        // false.
        Hand::Instance->ShowHand();
        reached = true;
    }
};

TEST(SceneSingletons, StaleInstancesFromAnEarlierSceneReadAsGone) {
    test::Harness h;
    h.loadScene("Level2", [](eng::Engine& e) {
        eng::SceneObject& handRoot = e.createObject("Hand");
        e.createObject("HandSprite", &handRoot);
        handRoot.add<Hand>();
        e.createObject("SoundManager").add<game::SoundManager23>();
        e.createObject("SettingPanel").add<game::SettingsManager>();
    });
    // Without these, the checks after the second load would pass even if the instances had never
    // been set.
    ASSERT_TRUE(Hand::Instance);
    ASSERT_TRUE(game::SoundManager23::Instance);
    ASSERT_TRUE(game::SettingsManager::Instance);

    eng::Ref<UsesStaleHand> user;
    h.loadScene("Level3", [&](eng::Engine& e) { user = &e.createObject("Level").add<UsesStaleHand>(); });
    EXPECT_FALSE(Hand::Instance);
    EXPECT_FALSE(game::SoundManager23::Instance);
    EXPECT_FALSE(game::SettingsManager::Instance);
    // Instance is empty by now, so following it raises the error before CompletionSound is looked
    // at.
    EXPECT_THROW(game::SoundManager23::Instance->CompletionSound->play(), eng::ScriptError);
    EXPECT_FALSE(user->reached);
    // The log names the callback that was cut short, and the script object itself survives the
    // error.
    EXPECT_TRUE(h.logContains("OnStart"));
    h.frames(2);  // the game goes on
    EXPECT_TRUE(user);
}

}  // namespace
