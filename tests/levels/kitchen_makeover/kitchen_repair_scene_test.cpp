// The kitchen repair scene as the game ships it: the file goes through the scene loader and
// the player opens the door, switches the light on and lays the five shape cards with the
// pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_makeover/items_drag.hpp"
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

class KitchenRepairScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenMakeoverScripts();
    }

    void SetUp() override {
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
        // Where the level's buttons lead, as empty stand-ins.
        for (const char* next : {"Level2", "Selection"}) h.engine().registerScene(next, [](eng::Engine&) {});
        ASSERT_TRUE(h.engine().loadSceneNow("KitchenRepair")) << h.log().back();
        h.frames(1);
    }

    SceneObject& at(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* o = h.engine().find(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    SceneObject* visibleHand() { return h.engine().find("HelpingHand")->findChild("Hand"); }
    int played(const char* object) { return h.engine().media().count(object, "play"); }
    int drawOrder(const std::string& path) { return at(path).get<eng::SpriteView>()->drawOrder; }
    bool switchUsable() { return at("Canvas/SwitchButton").get<eng::Button>()->isInteractable(); }

    // Presses the card, drags it onto its silhouette and lets go.
    void layCard(int i) {
        SceneObject& card = at("Cards/" + std::to_string(i));
        const glm::vec3 target = at("Silhouettes/" + std::to_string(i)).position();
        test::pressOn(h, card);
        test::dragTo(h, target, 8);
        test::hold(h, 3);
        test::release(h);
    }

    void openDoorAndSwitchOnTheLight() {
        test::click(h, at("Canvas/DoorButton"));
        h.seconds(6.1f);
        test::click(h, at("Canvas/SwitchButton"));
        h.seconds(3.1f);
    }

    test::Harness h;
};

TEST_F(KitchenRepairScene, DoorChefAndLightLeadToTheCardHint) {
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_FALSE(at("Canvas/statusSlider").isActiveSelf()) << "the bar waits for the first bar step";
    EXPECT_TRUE(at("Cards/0").get<eng::ColliderBox>()->enabled()) << "the first card is offered at the start";
    EXPECT_TRUE(at("Cards/0").get<game::ScaleHelper>()->enabled());
    EXPECT_FALSE(switchUsable());

    test::click(h, at("Canvas/SwitchButton"));
    EXPECT_TRUE(at("Room/NightLayer").isActiveSelf()) << "the switch takes no tap before the chef is in";

    test::click(h, at("Canvas/DoorButton"));
    EXPECT_FALSE(at("Canvas/DoorButton").isActiveSelf()) << "the door button hides itself";
    h.seconds(2.05f);
    EXPECT_TRUE(test::Near(at("Room/LeftDoor").position(), {-3.4f, 0.744f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Room/RightDoor").position(), {-0.5f, 0.744f, 0.0f}));
    EXPECT_EQ(drawOrder("Room/LeftDoor"), 3);
    h.seconds(2.0f);
    // The parent still grows in the frame after the move ends, so the chef is within a hair.
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").position(), {-2.5f, 0.0f, 0.0f}, 0.01f));
    EXPECT_TRUE(test::Near(at("Room/chefParent").localScale(), glm::vec3(1.0f)));
    EXPECT_FALSE(switchUsable());
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("Room/LeftDoor").position(), {-2.411f, 0.744f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Room/RightDoor").position(), {-1.461f, 0.744f, 0.0f}));
    EXPECT_EQ(drawOrder("Room/RightDoor"), -1);
    EXPECT_EQ(drawOrder("Room/Switch"), 16);
    EXPECT_TRUE(switchUsable());
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {-3.5f, -0.5f, 0.0f})) << "the hand points at the switch";

    test::click(h, at("Canvas/SwitchButton"));
    EXPECT_FALSE(at("Room/NightLayer").isActiveSelf());
    EXPECT_EQ(drawOrder("Room/Switch"), 3);
    EXPECT_FALSE(switchUsable());
    EXPECT_FALSE(visibleHand()->isActiveSelf());
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").localEulerAngles(), {0.0f, 180.0f, 0.0f}));
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").position(), {-5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").localEulerAngles(), glm::vec3(0.0f)));
    EXPECT_EQ(h.engine().media().count("Chef", "setFlag", "walk=false"), 1);

    // The card hint: from the first card to its silhouette, the hand's tap clip off.
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_FALSE(visibleHand()->get<eng::ClipPlayer>()->enabled());
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 65.0f}));
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand"), eng::TweenKind::MoveTo), 1);
    h.seconds(3.0f);
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), at("Silhouettes/0").position(), 0.25f));
}

TEST_F(KitchenRepairScene, FiveCardsOnTheirSilhouettesBringTheToolGrid) {
    openDoorAndSwitchOnTheLight();
    SceneObject& card1 = at("Cards/1");
    const glm::vec3 home1 = card1.position();

    // Across the Black Strip: back home at once, and the finger does not move it for 0.5 s.
    test::pressOn(h, card1);
    EXPECT_TRUE(at("Silhouettes/1").isActiveSelf()) << "the silhouette shows while its card is held";
    test::dragTo(h, at("Black Strip").position(), 6);
    test::hold(h, 2);
    EXPECT_TRUE(test::Near(card1.position(), home1));
    test::dragTo(h, home1 + glm::vec3(0.0f, 2.0f, 0.0f), 6);
    EXPECT_TRUE(test::Near(card1.position(), home1));
    test::release(h);
    EXPECT_FALSE(at("Silhouettes/1").isActiveSelf()) << "let go elsewhere, the silhouette hides again";
    h.seconds(0.6f);

    layCard(0);
    EXPECT_EQ(h.engine().find("Cards")->findChild("0"), nullptr) << "a laid card is gone";
    EXPECT_EQ(played("ApplySound"), 1);
    EXPECT_EQ(played("StarEffect"), 1);
    EXPECT_TRUE(at("Silhouettes/0").isActiveSelf()) << "a laid silhouette stays shown";
    EXPECT_EQ(at("Silhouettes/0").tag, "slice");
    EXPECT_EQ(at("Silhouettes/0").get<eng::SpriteView>()->color, (eng::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(at("Silhouettes/0").get<eng::ColliderBox>()->enabled());
    EXPECT_FALSE(visibleHand()->isActiveSelf()) << "the first card laid ends the card hint";
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand")), 0);

    for (int i = 1; i <= 3; ++i) layCard(i);
    EXPECT_EQ(played("ApplySound"), 4);
    EXPECT_EQ(played("PartCompletionSound"), 0) << "four cards are not the phase";
    layCard(4);
    EXPECT_EQ(played("PartCompletionSound"), 1);
    EXPECT_EQ(played("FullScreenEffect"), 1);
    EXPECT_EQ(game::Level1Manager::Instance()->CardCounter, 0);

    const glm::vec3 gridAway = at("Grid").position();
    h.seconds(1.9f);
    EXPECT_TRUE(test::Near(at("Grid").position(), gridAway)) << "the grid waits 2 s";
    h.seconds(1.2f);
    EXPECT_TRUE(test::Near(at("Grid").position(), {5.25f, -0.55f, 0.0f}));
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {4.57f, 1.0f, 0.0f}));
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 280.0f}));
}

TEST_F(KitchenRepairScene, TheFirstCardLaidBeforeTheLightIsNotOfferedAgain) {
    layCard(0);
    EXPECT_EQ(played("ApplySound"), 1);
    openDoorAndSwitchOnTheLight();
    EXPECT_FALSE(visibleHand()->isActiveSelf()) << "no hint towards a card that is already laid";
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand")), 0);
    EXPECT_EQ(h.logCount("Level1Manager"), 0);
}

TEST_F(KitchenRepairScene, MenuButtonsLeaveForTheNextLevelTheHubOrTheSameLevel) {
    h.engine().setTimeScale(0.5f);
    test::click(h, at("Canvas/Menu/Home"));
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
    EXPECT_EQ(h.engine().timeScale(), 0.5f) << "Home leaves the time scale alone";

    ASSERT_TRUE(h.engine().loadSceneNow("KitchenRepair"));
    EXPECT_EQ(h.engine().timeScale(), 1.0f) << "the level sets the time scale when it is created";
    h.frames(1);
    EXPECT_NE(game::Level1Manager::Instance(), nullptr);
    const long long loads = h.engine().sceneLoadCount();
    test::click(h, at("Canvas/Menu/Repaly"));
    EXPECT_EQ(h.engine().activeSceneName(), "KitchenRepair");
    EXPECT_EQ(h.engine().sceneLoadCount(), loads + 1);

    h.frames(1);
    h.engine().setTimeScale(1.3f);
    test::click(h, at("Canvas/Menu/Next"));
    EXPECT_EQ(h.engine().activeSceneName(), "Level2");
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_EQ(game::Level1Manager::Instance(), nullptr) << "the level ends with its scene";
}

}  // namespace
