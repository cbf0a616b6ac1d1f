// The cake-making scene as the game ships it ("Level4n"), played by pointer from the door to
// the end: both batters, the bakes, the cream layers, the third tin and the stove, the toppings,
// the candy and the decoration, then the third cake to its completion. Copies of the same file
// loaded under other names play the branches that the scene's name selects (the three-cake
// road: chocolate, the three fruits, the glass and the fridge).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/cake_making/cake2_drage.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "levels/cake_making/making_manager.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

const std::filesystem::path kScenes = std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes";

class Level4nScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
    }

    void SetUp() override { eng::useSceneFiles(h.engine(), kScenes); }

    // Loads the shipped file, under its own name or under another.
    void load(const std::string& name = "Level4n") {
        if (name != "Level4n") {
            std::string error;
            auto builder = eng::prepareSceneFile(h.engine(), kScenes / "cake_making" / "Level4n.json", error);
            ASSERT_TRUE(builder) << error;
            h.engine().registerScene(name, *builder);
        }
        ASSERT_TRUE(h.engine().loadSceneNow(name)) << h.log().back();
        h.frames(1);
    }

    SceneObject& at(const std::string& path) {
        SceneObject* o = eng::findByPath(h.engine(), path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool offered(const std::string& path) {
        SceneObject& o = at(path);
        return o.get<eng::ColliderBox>()->enabled() && o.get<game::ScaleHelper>()->enabled();
    }
    bool colliderOn(const std::string& path) { return at(path).get<eng::ColliderBox>()->enabled(); }
    bool growing(const std::string& path) { return at(path).get<game::ScaleHelper2>()->enabled(); }
    int played(const char* object) { return h.engine().media().count(object, "play"); }
    game::MakingManager& level() { return *at("Level").get<game::MakingManager>(); }
    float alpha(const std::string& path) { return at(path).get<eng::SpriteView>()->color.a; }

    // Press on the item, carry it onto the target and let go.
    void dropOn(const std::string& item, const std::string& target) {
        test::pressOn(h, at(item));
        test::dragTo(h, at(target).position(), 6);
        test::hold(h, 2);
        test::release(h);
    }

    void openDoor() {
        h.seconds(1.05f);  // the intro clip's event shows the chef and frees the door button
        test::click(h, at("Canvas/DoorButton"));
        h.seconds(8.3f);
    }

    // Pours floor, water and sugar, each offered 5 s after the one before.
    void pourFirstThree() {
        for (const char* item : {"Cake1Tools/floor", "Cake1Tools/waterJug", "Cake1Tools/Sugar"}) {
            ASSERT_TRUE(offered(item)) << item;
            dropOn(item, "MakingBowl");
            h.seconds(5.1f);
        }
    }

    // Lines of the log equal to the text.
    int loggedLines(const std::string& line) {
        const auto lines = h.log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // One batter from the flour to the full bar, each item dropped when it is offered; the
    // first milk of the scene takes the pineapple slices first. Ends with the bowl set aside.
    void batter(bool pineapple) {
        pourFirstThree();
        ASSERT_TRUE(offered("Cake1Tools/milk"));
        dropOn("Cake1Tools/milk", "MakingBowl");
        h.seconds(5.1f);
        if (pineapple) {
            for (int i = 0; i < 4; ++i) dropOn("PineAppleSlices/Slice" + std::to_string(i), "MakingBowl");
            h.seconds(5.1f);
        }
        ASSERT_TRUE(offered("Cake1Tools/egg"));
        dropOn("Cake1Tools/egg", "MakingBowl");
        h.seconds(5.1f);
        whisk("Cake1Tools/Mixture");
        h.seconds(2.1f);
    }

    // The whisk offered, held in the bowl until the bar is full, and let go.
    void whisk(const std::string& item) {
        ASSERT_TRUE(offered(item));
        test::pressOn(h, at(item));
        test::dragTo(h, at("MakingBowl").position(), 6);
        h.seconds(12.0f);
        test::release(h);
    }

    // The tin button, then the batter into the tin when it is offered.
    void fillTin(const std::string& tin) {
        ASSERT_TRUE(at("Canvas/BowlButton").isActiveSelf());
        test::click(h, at("Canvas/BowlButton"));
        h.seconds(1.1f);
        ASSERT_TRUE(offered("MakingBowl/CompleteLayer"));
        dropOn("MakingBowl/CompleteLayer", tin);
    }

    // The filled tin into the open oven, and the bake.
    void bake(const std::string& tin) {
        dropOn(tin, "Kitchen/Oven");
        h.seconds(5.2f);
    }

    // "Level4n" from the door to the first bake taken out, the second batter on offer.
    void playToTheSecondBatter() {
        load();
        openDoor();
        batter(true);
        fillTin("Tins/shapeBowl");
        bake("Tins/shapeBowl");
        test::click(h, at("Canvas/OvenButton"));
        h.seconds(2.6f);
    }

    // The first cake of "Level4n" from the door to its three upper layers offered, unchecked
    // (the play-through tests above check each step).
    void playToTheUpperLayers() {
        playToTheSecondBatter();
        batter(false);
        fillTin("Tins/shapedBowl2");
        bake("Tins/shapedBowl2");
        test::click(h, at("Canvas/OvenButton"));
        h.seconds(1.6f);
        for (const char* layer : {"Tins/shapeBowl/Batter", "Tins/shapedBowl2"}) {
            dropOn("cream", layer);
            h.seconds(3.1f);
        }
        dropOn("Cake1Tools/waterJug", "Kitchen/Stove/shapedBowl3");
        h.seconds(5.1f);
        dropOn("Cake1Tools/Sugar", "Kitchen/Stove/shapedBowl3");
        h.seconds(5.1f);
        dropOn("cream", "Kitchen/Stove/shapedBowl3");
        h.seconds(4.1f);
        test::click(h, at("Canvas/stoveBtn2"));
        h.seconds(5.1f);
        ASSERT_TRUE(offered("Tins/shapeBowl/Cake1"));
    }

    // A tap on the item: press and release where it is.
    void tap(const std::string& item) {
        test::pressOn(h, at(item));
        test::release(h);
    }

    // Each item poured into the bowl when it is offered, 5 s apart.
    void pourEach(std::initializer_list<const char*> items) {
        for (const char* item : items) {
            ASSERT_TRUE(offered(item)) << item;
            dropOn(item, "MakingBowl");
            h.seconds(5.1f);
        }
    }

    // The fruit tapped to the stove, the knife's cut on it, and its slices into the bowl.
    void cutAndUse(const std::string& fruit, const std::string& slices, int count) {
        ASSERT_TRUE(offered(fruit)) << fruit;
        tap(fruit);
        h.seconds(1.05f);
        EXPECT_TRUE(test::Near(at(fruit).position(), at("Kitchen/Stove").position())) << fruit;
        ASSERT_TRUE(offered("Cake3Tools/knife"));
        const int cuts = h.engine().media().count("knife", "play");
        dropOn("Cake3Tools/knife", fruit);
        EXPECT_EQ(h.engine().media().count("knife", "play"), cuts + 1) << "the knife's cut plays";
        EXPECT_FALSE(at(slices).isActiveSelf());
        h.seconds(2.05f);
        EXPECT_TRUE(at(slices).isActiveSelf());
        EXPECT_FALSE(at(fruit).isActiveSelf());
        EXPECT_TRUE(test::Near(at("Level/StarEffect").position(), at("Cake3Tools/mangoSlices").position()));
        h.seconds(1.5f);  // the knife goes home
        for (int i = 0; i < count; ++i) {
            const std::string slice = slices + "/Slice" + std::to_string(i);
            dropOn(slice, "MakingBowl");
            h.frames(1);
            EXPECT_EQ(eng::findByPath(h.engine(), slice), nullptr) << slice;
        }
    }

    // One decoration item of the page open now dropped on the decorated cake: it vanishes there
    // and turns opaque again at home.
    void decorate(const std::string& tab, const std::string& item, const std::string& bin) {
        tap(tab);
        ASSERT_TRUE(at(item).isActiveInTree()) << item;
        const glm::vec3 home = at(item).position();
        dropOn(item, bin);
        EXPECT_FLOAT_EQ(alpha(item), 0.0f);
        h.seconds(glm::length(at(item).position() - home) / game::Cake2Drage::kReturnSpeed + 0.1f);
        EXPECT_FLOAT_EQ(alpha(item), 255.0f);
    }

    test::Harness h;
};

TEST_F(Level4nScene, TheIntroOpensTheDoorsWalksTheChefInAndOffersTheFirstItem) {
    load();
    EXPECT_FALSE(at("Kitchen/ChefRoot/Chef").isActiveSelf());
    EXPECT_FALSE(at("Canvas/statusSlider").isActiveSelf());
    EXPECT_FALSE(at("Canvas/BowlButton").isActiveSelf()) << "the tin button waits for the batter";
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    test::click(h, at("Canvas/DoorButton"));
    EXPECT_TRUE(at("Canvas/DoorButton").isActiveSelf()) << "the door takes no tap before the chef shows";

    h.seconds(1.05f);
    EXPECT_TRUE(at("Kitchen/ChefRoot/Chef").isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {-2.6f, 0.2f, 0.0f}));
    EXPECT_TRUE(at("HelpingHand/Hand").isActiveSelf());

    test::click(h, at("Canvas/DoorButton"));
    EXPECT_FALSE(at("Canvas/DoorButton").isActiveSelf()) << "the pressed button hides itself";
    EXPECT_FALSE(at("HelpingHand/Hand").isActiveSelf());
    h.seconds(2.05f);
    EXPECT_TRUE(test::Near(at("Kitchen/LeftDoor").position(), {-4.5f, 0.75f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Kitchen/RightDoor").position(), {-1.7f, 0.75f, 0.0f}));
    EXPECT_EQ(at("Kitchen/LeftDoor").get<eng::SpriteView>()->drawOrder, 3);
    EXPECT_TRUE(at("Kitchen/ChefRoot/Chef").get<eng::StateAnimator>()->flag("walk"));
    h.seconds(0.5f);
    EXPECT_TRUE(test::Near(at("Kitchen/ChefRoot").localScale(), {0.8f, 0.8f, 1.0f}))
        << "the chef's parent shrinks while it walks, never the chef";
    h.seconds(1.5f);
    EXPECT_TRUE(test::Near(at("Kitchen/ChefRoot/Chef").position(), at("Kitchen/Point1").position(), 0.05f));
    h.seconds(4.05f);  // 8.1 s after the tap
    EXPECT_FALSE(offered("Cake1Tools/floor"));
    h.seconds(0.2f);
    EXPECT_TRUE(offered("Cake1Tools/floor"));
    EXPECT_TRUE(test::Near(at("Kitchen/LeftDoor").position(), {-3.6f, 0.75f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Kitchen/ChefRoot/Chef").localScale(), {-0.18f, 0.18f, 0.18f}));
    EXPECT_TRUE(test::Near(at("Kitchen/ChefRoot").localScale(), glm::vec3(1.0f)));
    EXPECT_FALSE(at("Kitchen/ChefRoot/Chef").get<eng::StateAnimator>()->flag("walk"));
    EXPECT_TRUE(at("Kitchen/ChefRoot/Chef/Arm").get<eng::StateAnimator>()->flag("spoon"));
}

TEST_F(Level4nScene, APourFliesToThePourPointStreamsAndGoesHomeUsedUp) {
    load();
    openDoor();
    SceneObject& floor = at("Cake1Tools/floor");
    const glm::vec3 home = floor.position();
    dropOn("Cake1Tools/floor", "MakingBowl");
    EXPECT_EQ(played("PowderPouring"), 1);
    EXPECT_TRUE(at("Cake1Tools/floor/Stream").isActiveSelf());
    EXPECT_FALSE(colliderOn("Cake1Tools/floor"));
    EXPECT_TRUE(growing("MakingBowl/floorLayer"));
    EXPECT_EQ(level().makingCounterValue(), 1);
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(floor.position(), {-1.65f, -1.4f, 0.0f})) << "the pour's move replaces the level's";
    EXPECT_TRUE(test::Near(floor.localEulerAngles(), {0.0f, 0.0f, 310.0f}));
    test::pressOn(h, floor);
    EXPECT_TRUE(test::Near(floor.position(), {-1.65f, -1.4f, 0.0f})) << "a pouring item takes no press";
    test::release(h);
    h.seconds(3.0f);
    EXPECT_FALSE(at("Cake1Tools/floor/Stream").isActiveSelf());
    EXPECT_TRUE(test::Near(floor.localEulerAngles(), glm::vec3(0.0f)));
    const float away = glm::length(home - floor.position());
    h.seconds(away / game::Cake2Drage::kReturnSpeed + 0.05f);
    EXPECT_TRUE(test::Near(floor.position(), home));
    EXPECT_FALSE(floor.get<game::Cake2Drage>()->isDone);
    h.seconds(0.3f);
    EXPECT_FALSE(colliderOn("Cake1Tools/floor")) << "a poured ingredient is used once";
    EXPECT_TRUE(offered("Cake1Tools/waterJug"));
    EXPECT_EQ(played("ApplySound"), 1);
    EXPECT_EQ(h.engine().media().count("StarEffect", "play"), 1);
    EXPECT_TRUE(test::Near(at("Level/StarEffect").position(), at("MakingBowl").position()));
}

TEST_F(Level4nScene, PlayedThroughFromTheDoorToTheBatterInTheTin) {
    load();
    openDoor();
    pourFirstThree();

    // The first milk of this scene: the pineapple slices come before the next item.
    ASSERT_TRUE(offered("Cake1Tools/milk"));
    dropOn("Cake1Tools/milk", "MakingBowl");
    EXPECT_EQ(played("LiquadPouring"), 2);
    EXPECT_TRUE(at("Cake1Tools/milk/Stream").isActiveSelf());
    h.seconds(4.1f);
    EXPECT_TRUE(test::Near(at("PineAppleSlices").position(), at("Kitchen/Stove").position()));
    h.seconds(1.0f);
    EXPECT_FALSE(offered("Cake1Tools/egg")) << "the slices come first";
    for (int i = 0; i < 4; ++i) {
        const std::string slice = "PineAppleSlices/Slice" + std::to_string(i);
        dropOn(slice, "MakingBowl");
        h.frames(1);
        EXPECT_EQ(eng::findByPath(h.engine(), slice), nullptr) << "a used slice is gone";
    }
    h.seconds(3.1f);
    EXPECT_TRUE(test::Near(at("PineAppleSlices").position(), {0.0f, -9.0f, 0.0f}));
    h.seconds(2.0f);
    ASSERT_TRUE(offered("Cake1Tools/egg"));

    // The egg stays where it cracks, its yolk shown for half a second.
    dropOn("Cake1Tools/egg", "MakingBowl");
    EXPECT_TRUE(growing("MakingBowl/CaramelLayer"));
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Cake1Tools/egg").position(), at("Kitchen/EggPos").position()));
    EXPECT_TRUE(at("Kitchen/EggYolk").isActiveSelf());
    EXPECT_FALSE(colliderOn("Cake1Tools/egg"));
    h.seconds(0.5f);
    EXPECT_FALSE(at("Kitchen/EggYolk").isActiveSelf());
    h.seconds(3.5f);
    ASSERT_TRUE(offered("Cake1Tools/Mixture"));

    // Whisking: one tick on the first contact and one per physics step of contact.
    test::pressOn(h, at("Cake1Tools/Mixture"));
    test::dragTo(h, at("MakingBowl").position(), 6);
    EXPECT_TRUE(at("Canvas/statusSlider").isActiveSelf());
    EXPECT_TRUE(h.engine().media().count("MixingParticles", "play") >= 1);
    h.seconds(5.0f);
    const float halfway = at("Canvas/statusSlider").get<eng::Slider>()->value();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.98f);
    EXPECT_NEAR(alpha("MakingBowl/CompleteLayer"), halfway, 1e-4f) << "the batter fades in with the bar";
    h.seconds(7.0f);
    EXPECT_FALSE(at("Canvas/statusSlider").isActiveSelf()) << "the bar is full";
    EXPECT_FLOAT_EQ(at("Canvas/statusSlider").get<eng::Slider>()->value(), 0.0f);
    EXPECT_FALSE(colliderOn("Cake1Tools/Mixture")) << "the whisk is withdrawn";
    EXPECT_EQ(level().makingCounterValue(), 0);
    EXPECT_TRUE(test::Near(at("MakingBowl/floorLayer").localScale(), glm::vec3(0.0f)));
    EXPECT_EQ(h.engine().media().count("FullScreenEffect", "play"), 1);
    test::release(h);
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("MakingBowl").position(), at("Kitchen/bowlPlacingPoint").position()));
    EXPECT_TRUE(test::Near(at("MakingBowl").localScale(), {0.63f, 0.63f, 1.0f}));
    h.seconds(1.0f);
    EXPECT_TRUE(growing("Tins/shapeBowl")) << "the tin to fill pulses";
    ASSERT_TRUE(at("Canvas/BowlButton").isActiveSelf());

    // The tin button brings the tin to the work spot; a second later the batter is offered.
    test::click(h, at("Canvas/BowlButton"));
    EXPECT_FALSE(at("Canvas/BowlButton").isActiveSelf());
    EXPECT_EQ(level().cakeCounterValue(), 2);
    h.seconds(0.9f);
    EXPECT_FALSE(offered("MakingBowl/CompleteLayer"));
    h.seconds(0.2f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/shappedPoint").position()));
    ASSERT_TRUE(offered("MakingBowl/CompleteLayer"));

    dropOn("MakingBowl/CompleteLayer", "Tins/shapeBowl");
    EXPECT_TRUE(at("Tins/shapeBowl/Batter").isActiveSelf());
    EXPECT_FLOAT_EQ(alpha("MakingBowl/CompleteLayer"), 0.0f);
    EXPECT_FALSE(colliderOn("MakingBowl/CompleteLayer")) << "the used batter fills no other tin";
    auto* tinDrag = at("Tins/shapeBowl").get<game::MakingDrag>();
    EXPECT_FALSE(tinDrag->isStop) << "the tin may now be dragged";
    // The oven opens and the hand points at it, turned.
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), {1.0f, 0.3f, 1.0f}));
    EXPECT_TRUE(test::Near(at("MakingBowl").localScale(), {0.63f, 0.63f, 1.0f}));
    EXPECT_TRUE(at("HelpingHand/Hand").isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), at("Kitchen/OvenDoor").position() + glm::vec3(0, 1, 0)));
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 180.0f}));

    // The tin follows the finger through its MakingDrag alone and goes home when let go.
    const glm::vec3 tinHome = at("Tins/shapeBowl").position();
    test::pressOn(h, at("Tins/shapeBowl"));
    test::dragTo(h, tinHome + glm::vec3(0.0f, 1.0f, 0.0f), 4);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), tinHome + glm::vec3(0.0f, 1.0f, 0.0f), 1e-3f));
    test::release(h);
    h.seconds(0.2f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), tinHome, 1e-3f));
    EXPECT_EQ(at("Tins/shapeBowl").get<eng::SpriteView>()->drawOrder, 3);

    // Into the oven: the tin stays there, locked.
    dropOn("Tins/shapeBowl", "Kitchen/Oven");
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/Oven").position()));
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").localScale(), glm::vec3(0.9f)));
    EXPECT_TRUE(tinDrag->isStop);

    // The bake: door shut, light and sound; 5 s later the oven button and the hand below the door.
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(at("Kitchen/OvenLight").isActiveSelf());
    EXPECT_EQ(played("OvenSond"), 1);
    EXPECT_FALSE(at("HelpingHand/Hand").isActiveSelf());
    EXPECT_FALSE(at("Canvas/OvenButton").isActiveSelf());
    h.seconds(4.2f);
    EXPECT_FALSE(at("Kitchen/OvenLight").isActiveSelf());
    ASSERT_TRUE(at("Canvas/OvenButton").isActiveSelf());
    EXPECT_EQ(level().bakesAtOvenButton(), 1);
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), {1.0f, 0.3f, 1.0f}));
    EXPECT_EQ(h.engine().media().count("OvenSond", "stop"), 1);
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), at("Kitchen/OvenDoor").position() + glm::vec3(0, -0.5f, 0)));
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), glm::vec3(0.0f)));

    // The oven button: the first tin to the stove, the bowl back, the second batter begins.
    test::click(h, at("Canvas/OvenButton"));
    EXPECT_FALSE(at("Canvas/OvenButton").get<eng::Button>()->isInteractable());
    EXPECT_FALSE(at("HelpingHand/Hand").isActiveSelf());
    h.seconds(1.6f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/Stove").position()));
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(offered("Cake1Tools/floor"));
    EXPECT_TRUE(colliderOn("Tins/shapedBowl2"));
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("MakingBowl").position(), at("Kitchen/shappedPoint").position()));
    EXPECT_EQ(level().cakeCounter2Value(), 2);
}

TEST_F(Level4nScene, PlayedOnFromTheSecondBatterThroughTheCreamAndTheThirdTinToTheUpperLayers) {
    playToTheSecondBatter();

    // The second batter: the same items again, the milk without its detour, the egg (let go
    // after it cracked) free to drag again.
    EXPECT_TRUE(test::Near(at("Cake1Tools/egg").position(), {-5.4f, 2.6f, 0.0f})) << "the egg went home";
    batter(false);
    EXPECT_EQ(played("LiquadPouring"), 4) << "two jugs and two milks";
    EXPECT_TRUE(growing("Tins/shapedBowl2")) << "the second tin pulses";
    fillTin("Tins/shapedBowl2");
    EXPECT_EQ(level().cakeCounterValue(), 3);
    EXPECT_TRUE(at("Tins/shapedBowl2/Batter").isActiveSelf());
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), {1.0f, 0.3f, 1.0f}));
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), at("Kitchen/OvenDoor").position() + glm::vec3(0, 1, 0)));
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 180.0f}));
    bake("Tins/shapedBowl2");
    EXPECT_EQ(level().bakesAtOvenButton(), 2);
    ASSERT_TRUE(at("Canvas/OvenButton").get<eng::Button>()->isInteractable());
    EXPECT_FALSE(at("Canvas/OvenButton2").isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), glm::vec3(0.0f)));

    // The oven button again: the second tin to the work spot and both layers take cream.
    EXPECT_FALSE(offered("cream"));
    test::click(h, at("Canvas/OvenButton"));
    h.seconds(1.6f);
    EXPECT_TRUE(test::Near(at("Tins/shapedBowl2").position(), at("Kitchen/shappedPoint").position()));
    EXPECT_TRUE(test::Near(at("Kitchen/OvenDoor").localScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(colliderOn("Tins/shapeBowl/Batter"));
    ASSERT_TRUE(offered("cream"));

    // Cream on the first layer; a second drop on the creamed layer does nothing.
    dropOn("cream", "Tins/shapeBowl/Batter");
    EXPECT_TRUE(at("cream/Stream").isActiveSelf());
    h.seconds(2.05f);
    EXPECT_FALSE(at("cream/Stream").isActiveSelf());
    EXPECT_TRUE(at("Tins/shapeBowl/Batter/Creamed").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapeBowl/Batter/Top").isActiveSelf());
    EXPECT_EQ(at("Tins/shapeBowl/Batter/Top").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Layer1"));
    EXPECT_EQ(loggedLines("1"), 1);
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("cream").position(), at("Kitchen/CreamPoint").position()));
    dropOn("cream", "Tins/shapeBowl/Batter");
    h.seconds(2.1f);
    EXPECT_EQ(level().creamCounterValue(), 1) << "a layer takes cream once";

    // Cream on the second tin: the tins are set aside and the third tin comes onto the stove.
    dropOn("cream", "Tins/shapedBowl2");
    h.seconds(2.05f);
    EXPECT_EQ(loggedLines("2"), 1);
    EXPECT_TRUE(at("Kitchen/Stove").isActiveSelf());
    EXPECT_FALSE(colliderOn("cream"));
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("Kitchen/Stove/shapedBowl3").position(), at("Kitchen/Stove").position()));
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Tins/shapedBowl2").position() + glm::vec3(-0.7f, -0.7f, 0)));
    EXPECT_FALSE(colliderOn("MakingBowl"));
    ASSERT_TRUE(offered("Cake1Tools/waterJug"));

    // Water into the third tin: the jug pours over it, withdrawn, and goes home upright.
    dropOn("Cake1Tools/waterJug", "Kitchen/Stove/shapedBowl3");
    EXPECT_EQ(played("LiquadPouring"), 5);
    EXPECT_TRUE(growing("Kitchen/Stove/shapedBowl3/water3Layer"));
    EXPECT_FALSE(offered("Cake1Tools/waterJug"));
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Cake1Tools/waterJug").position(), at("Kitchen/Stove/shapedBowl3").position() + glm::vec3(-1, 1, 0)))
        << "held where the step put it";
    h.seconds(4.0f);
    EXPECT_FALSE(colliderOn("Cake1Tools/waterJug"));
    ASSERT_TRUE(offered("Cake1Tools/Sugar"));
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("Cake1Tools/waterJug").position(), {-5.4f, -3.8f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Cake1Tools/waterJug").localEulerAngles(), glm::vec3(0.0f)));

    // Sugar: it keeps its collider; five seconds later the cream is offered for the third tin.
    dropOn("Cake1Tools/Sugar", "Kitchen/Stove/shapedBowl3");
    auto* powder = at("Level/PowderPouring").get<eng::SoundSource>();
    EXPECT_TRUE(powder->isPlaying());
    EXPECT_TRUE(growing("Kitchen/Stove/shapedBowl3/sugar3Layer"));
    EXPECT_TRUE(colliderOn("Cake1Tools/Sugar"));
    EXPECT_FALSE(at("Cake1Tools/Sugar").get<game::ScaleHelper>()->enabled());
    h.seconds(5.1f);
    EXPECT_FALSE(powder->isPlaying());
    ASSERT_TRUE(colliderOn("cream"));

    // One cream drop on the third tin runs both steps: the third layer shows Cake5, and the
    // stove button follows.
    dropOn("cream", "Kitchen/Stove/shapedBowl3");
    EXPECT_FALSE(colliderOn("Kitchen/Stove/shapedBowl3"));
    h.seconds(2.05f);
    EXPECT_EQ(loggedLines("3"), 1);
    EXPECT_EQ(level().creamCounterValue(), 3) << "the drop is counted once";
    EXPECT_TRUE(at("Kitchen/Stove/shapedBowl3/Cake5").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/cake1").isActiveSelf());
    EXPECT_FALSE(at("Canvas/stoveBtn2").isActiveSelf());
    h.seconds(1.0f);
    ASSERT_TRUE(at("Canvas/stoveBtn2").isActiveSelf());
    EXPECT_FALSE(at("cream/Stream").isActiveSelf());
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("cream").position(), at("Kitchen/CreamPoint").position()));
    EXPECT_TRUE(test::Near(at("cream").localEulerAngles(), glm::vec3(0.0f)));

    // The stove button: five seconds of fire, then the three upper layers take the toppings.
    test::click(h, at("Canvas/stoveBtn2"));
    EXPECT_TRUE(at("Kitchen/fire").isActiveSelf());
    h.seconds(5.1f);
    EXPECT_FALSE(at("Kitchen/fire").isActiveSelf());
    EXPECT_TRUE(at("Kitchen/Cake4").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/Stove/shapedBowl3/sugar3Layer").isActiveSelf());
    for (const char* top : {"Tins/shapeBowl/Cake1", "Tins/shapedBowl2", "Kitchen/Stove/shapedBowl3"})
        EXPECT_TRUE(offered(top)) << top;
}

TEST_F(Level4nScene, TheSecondCakesChocolateAndStoveLeadToItsBatter) {
    load("Level2");
    // The second cake's flour and whisk, offered by hand as the first cake's end would.
    at("Tins/shapeBowl/Batter").setActive(true);
    at("Cake2Tools").setActive(true);
    at("Cake2Tools/floor2").get<eng::ColliderBox>()->setEnabled(true);
    dropOn("Cake2Tools/floor2", "MakingBowl");
    h.seconds(5.1f);
    whisk("Cake2Tools/Mixture2");
    EXPECT_FALSE(colliderOn("Cake2Tools/Mixture2")) << "the whisk is withdrawn";
    h.seconds(3.1f);
    EXPECT_TRUE(test::Near(at("MakingBowl").position(), at("Kitchen/bowlPlacingPoint").position()));
    EXPECT_TRUE(at("Kitchen/Stove").isActiveSelf());
    ASSERT_TRUE(at("Canvas/BowlButton2").isActiveSelf());

    test::click(h, at("Canvas/BowlButton2"));
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/Stove").position()));
    ASSERT_TRUE(offered("chocolate"));

    // The chocolate on the tin's layer, delivered with both objects; it stays where the step moves it.
    dropOn("chocolate", "Tins/shapeBowl");
    EXPECT_TRUE(at("chocolate/Stream").isActiveSelf());
    EXPECT_FALSE(colliderOn("Tins/shapeBowl"));
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("chocolate").position(), at("Tins/shapeBowl").position() + glm::vec3(0, 1.8f, 0)));
    h.seconds(1.0f);
    EXPECT_FALSE(at("Tins/shapeBowl/Batter").isActiveSelf()) << "the chocolate covers the layer";
    EXPECT_FALSE(at("Tins/shapeBowl/Batter/Creamed").isActiveSelf()) << "no creamed child";
    EXPECT_FALSE(at("chocolate/Stream").isActiveSelf());
    EXPECT_TRUE(growing("Tins/shapeBowl"));
    ASSERT_TRUE(at("Canvas/stoveButton").isActiveSelf());
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("chocolate").position(), at("Kitchen/chocolatePoint").position()));

    // The stove: two seconds of fire, the tin back at the work spot, the batter offered.
    test::click(h, at("Canvas/stoveButton"));
    EXPECT_TRUE(at("Kitchen/fire").isActiveSelf());
    h.seconds(2.05f);
    EXPECT_FALSE(at("Kitchen/fire").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapeBowl").get<game::MakingDrag>()->isStop);
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/shappedPoint").position()));
    EXPECT_TRUE(offered("MakingBowl/CompleteLayer"));
}

TEST_F(Level4nScene, PlayedToTheEndToppingsCandyDecorationThenTheThirdCakeToGameComplete) {
    playToTheUpperLayers();
    EXPECT_EQ(level().creamCounterValue(), 3);

    // Layer toppings: each shows its child of the layer and counts with the cream layers.
    EXPECT_FALSE(offered("Candy"));
    dropOn("Toppings/CloudTopping/cloud", "Tins/shapeBowl/Cake1");
    EXPECT_TRUE(at("Tins/shapeBowl/Cake1/Cloud").isActiveSelf());
    EXPECT_FALSE(at("Toppings/CloudTopping").isActiveSelf());
    EXPECT_TRUE(test::Near(at("Toppings/CloudTopping").position(), {-4.667f, -1.35f, 0.0f}));
    EXPECT_TRUE(offered("Candy")) << "the count is past 2";
    dropOn("Toppings/BirdTopping/bird", "Tins/shapeBowl/Cake1");
    EXPECT_TRUE(at("Tins/shapeBowl/Cake1/Bird").isActiveSelf());
    EXPECT_EQ(level().creamCounterValue(), 5);

    // The candy on the cake opens the decoration panel.
    const int effects = played("FullScreenEffect");
    dropOn("Candy", "Kitchen/Cake4");
    EXPECT_FALSE(at("Candy").isActiveSelf());
    EXPECT_TRUE(at("Kitchen/Cake4/Candy").isActiveSelf());
    EXPECT_EQ(played("FullScreenEffect"), effects + 1);
    EXPECT_FALSE(at("MakingBowl").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapedBowl2").isActiveSelf());
    EXPECT_TRUE(at("Decoration").isActiveSelf());
    EXPECT_TRUE(at("Canvas/TickButton").isActiveSelf()) << "the tick is there as soon as the panel opens";

    // One item of each category: its slot shows the picture its name picks.
    decorate("Decoration/GarnishSelection", "Decoration/GarnishPage/1", "Kitchen/Cake4");
    EXPECT_EQ(at("Kitchen/Cake4/Garnish").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Garnish1"));
    decorate("Decoration/PastingSelection", "Decoration/PastePage/2", "Kitchen/Cake4");
    EXPECT_FALSE(at("Decoration/GarnishPage").isActiveSelf()) << "one page at a time";
    EXPECT_EQ(at("Kitchen/Cake4/Paste").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Paste2"));
    EXPECT_EQ(at("Kitchen/Cake4/Paste/PasteTop").get<eng::SpriteView>()->sprite,
              h.engine().assets().findSprite("PasteTop2"));
    decorate("Decoration/topSelection", "Decoration/TopPage/0", "Kitchen/Cake4");
    EXPECT_TRUE(at("Kitchen/Cake4/Top").isActiveSelf());
    EXPECT_EQ(level().decoCounterValue(), 3);

    // The tick: a second later the table is cleared and the third cake's first item offered.
    test::click(h, at("Canvas/TickButton"));
    EXPECT_FALSE(at("Canvas/TickButton").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/Stove").isActiveSelf());
    h.seconds(0.9f);
    EXPECT_TRUE(at("Decoration").isActiveSelf());
    h.seconds(0.2f);
    EXPECT_FALSE(at("Decoration").isActiveSelf());
    EXPECT_TRUE(at("MakingBowl").isActiveSelf());
    EXPECT_TRUE(colliderOn("MakingBowl"));
    EXPECT_FALSE(at("Kitchen/Cake4").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapeBowl/Cake1").isActiveSelf());
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/shappedStartPos").position()));
    EXPECT_EQ(level().decoCounterValue(), 0);
    EXPECT_TRUE(at("Cake3Tools").isActiveSelf());
    h.seconds(1.0f);

    // The third cake: its ingredients, the mango (in this scene the only fruit), the whisk.
    pourEach({"Cake3Tools/floor3", "Cake3Tools/waterJug3", "Cake3Tools/Sugar3", "Cake3Tools/egg3"});
    cutAndUse("Cake3Tools/mango", "Cake3Tools/mangoSlices", 4);
    EXPECT_FALSE(offered("Cake3Tools/apple")) << "the other fruits are skipped here";
    whisk("Cake3Tools/Mixture3");
    h.seconds(2.1f);

    // The tin, the third bake (at the second oven button) and the cream on the tin itself.
    fillTin("Tins/shapeBowl");
    bake("Tins/shapeBowl");
    ASSERT_TRUE(at("Canvas/OvenButton2").isActiveSelf());
    EXPECT_FALSE(at("Canvas/OvenButton").get<eng::Button>()->isInteractable());
    test::click(h, at("Canvas/OvenButton2"));
    h.seconds(1.6f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/shappedPoint").position()));
    ASSERT_TRUE(offered("cream"));
    dropOn("cream", "Tins/shapeBowl");
    h.seconds(2.05f);
    EXPECT_EQ(loggedLines("6"), 1);
    EXPECT_EQ(level().creamCounterValue(), 0) << "past four the count starts again";
    EXPECT_TRUE(at("Kitchen/Cake22").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapeBowl/Batter").isActiveSelf());
    ASSERT_TRUE(offered("Tins/shapeBowl/Cake1"));

    // Three toppings open the panel again; one item, and the tick ends the level.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(at("Decoration").isActiveSelf());
        dropOn("Cake3Tools/Toppings3/Cherry" + std::to_string(i), "Tins/shapeBowl/Cake1");
    }
    EXPECT_TRUE(at("Tins/shapeBowl/Cake1/Cherry").isActiveSelf());
    EXPECT_TRUE(at("Decoration").isActiveSelf());
    EXPECT_TRUE(at("Canvas/TickButton").isActiveSelf());
    decorate("Decoration/GarnishSelection", "Decoration/GarnishPage/2", "Kitchen/Cake22");
    EXPECT_TRUE(at("Kitchen/Cake22/Garnish").isActiveSelf());
    EXPECT_FALSE(at("Canvas/GameComplete").isActiveSelf());
    test::click(h, at("Canvas/TickButton"));
    h.seconds(1.1f);
    EXPECT_TRUE(at("Canvas/GameComplete").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/Cake22").isActiveSelf());
    EXPECT_FALSE(at("Canvas/completePanel").isActiveSelf());
    EXPECT_EQ(level().cakesFinished(), 2);

    test::click(h, at("Canvas/GameComplete/Next"));
    h.frames(2);
    EXPECT_EQ(h.engine().activeSceneName(), "Level4n");
    EXPECT_FALSE(at("Canvas/GameComplete").isActiveSelf()) << "the level starts afresh";
    EXPECT_TRUE(at("Canvas/DoorButton").isActiveSelf());
}

TEST_F(Level4nScene, TheThreeCakeCopysLastCakeThreeFruitsGlassAndFridgeToTheCompletePanel) {
    load("Level2");
    // Two cakes finished by their ticks (shown by hand): the third cake's first item is offered.
    for (int cake = 0; cake < 2; ++cake) {
        at("Canvas/TickButton").setActive(true);
        test::click(h, at("Canvas/TickButton"));
        h.seconds(1.1f);
    }
    EXPECT_TRUE(at("Fridge").isActiveSelf());
    EXPECT_FALSE(at("Cake2Tools").isActiveSelf());
    pourEach({"Cake3Tools/floor3", "Cake3Tools/waterJug3", "Cake3Tools/Sugar3", "Cake3Tools/egg3"});
    cutAndUse("Cake3Tools/mango", "Cake3Tools/mangoSlices", 4);
    cutAndUse("Cake3Tools/apple", "Cake3Tools/appleSlices", 4);
    cutAndUse("Cake3Tools/banana", "Cake3Tools/BananaSlices", 8);
    whisk("Cake3Tools/Mixture3");
    h.seconds(3.1f);
    EXPECT_TRUE(test::Near(at("Kitchen/Glass").position(), at("Kitchen/Stove").position() + glm::vec3(0, 1, 0)));
    ASSERT_TRUE(colliderOn("Kitchen/Glass"));

    // A press on the glass opens the fridge; the glass dropped in it stays behind the shut door.
    SceneObject& door = at("Fridge/FridgeDoor");
    test::pressOn(h, at("Kitchen/Glass"));
    EXPECT_TRUE(test::Near(door.localScale(), {0.4f, 1.0f, 1.0f}));
    EXPECT_TRUE(growing("Kitchen/Glass"));
    test::dragTo(h, at("Fridge/FridgePlace").position(), 6);
    test::hold(h, 2);
    test::release(h);
    EXPECT_TRUE(test::Near(door.localScale(), glm::vec3(1.0f)));
    EXPECT_EQ(door.get<eng::SpriteView>()->drawOrder, 45);
    EXPECT_TRUE(test::Near(at("Kitchen/Glass").localScale(), glm::vec3(1.0f)));
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Kitchen/Glass").position(), at("Fridge/FridgePlace").position()));
    EXPECT_TRUE(test::Near(at("MakingBowl").position(), at("Kitchen/bowlPlacingPoint").position()));
    h.seconds(3.8f);
    EXPECT_FALSE(at("Canvas/FridgeButton").isActiveSelf());
    EXPECT_TRUE(test::Near(door.localScale(), glm::vec3(1.0f)));
    h.seconds(0.2f);
    EXPECT_TRUE(test::Near(door.localScale(), {0.4f, 1.0f, 1.0f}));
    ASSERT_TRUE(at("Canvas/FridgeButton").isActiveSelf());

    // The fridge button takes the glass out; three seconds later the panel opens.
    test::click(h, at("Canvas/FridgeButton"));
    EXPECT_FALSE(at("Canvas/FridgeButton").isActiveSelf());
    EXPECT_EQ(door.get<eng::SpriteView>()->drawOrder, 2);
    EXPECT_TRUE(test::Near(door.localScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(test::Near(at("Kitchen/Glass").localScale(), {1.9f, 1.9f, 1.0f}));
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Kitchen/Glass").position(), at("Kitchen/Stove").position() + glm::vec3(0, 1, 0)));
    h.seconds(1.8f);
    EXPECT_FALSE(at("Decoration").isActiveSelf());
    h.seconds(0.2f);
    EXPECT_TRUE(at("Decoration").isActiveSelf());
    EXPECT_FALSE(at("Fridge").isActiveSelf());
    ASSERT_TRUE(at("Canvas/TickButton").isActiveSelf());
    test::click(h, at("Canvas/TickButton"));
    EXPECT_TRUE(at("Canvas/completePanel").isActiveSelf()) << "the third cake finished";
    EXPECT_EQ(level().cakesFinished(), 3);
}

TEST_F(Level4nScene, ACategoryCountsOnceAndAnItemThatNamesNoPictureChangesNothing) {
    load("Level2");
    SceneObject& bin = at("Kitchen/Cake4");
    std::map<std::string, SceneObject*> first;
    for (const char* page : {"GarnishPage", "PastePage", "TopPage"})
        first[page] = &at(std::string("Decoration/") + page + "/0");
    auto item = [&](const char* page, const char* name) -> SceneObject& {
        SceneObject& o = *first[page];
        o.name = name;  // renamed by hand: the scene's items are named "0" upward
        return o;
    };
    struct Step {
        const char* page;
        const char* name;
        int counted;
        bool logged;
    };
    const Step steps[] = {
        {"GarnishPage", "2", 1, false}, {"GarnishPage", "1", 1, false},  // the second garnish replaces the first
        {"PastePage", "x1", 1, true},   {"PastePage", "3", 1, true},     // not a number; past the list
        {"PastePage", "-1", 1, true},   {"PastePage", "0", 2, false},
        {"TopPage", "1", 3, false},     {"TopPage", "2", 3, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.page) + " " + s.name);
        h.clearLog();
        SceneObject& o = item(s.page, s.name);
        if (std::string(s.page) == "GarnishPage") level().changeGarlish(&o, &bin);
        else if (std::string(s.page) == "PastePage") level().changePaste(&o, &bin);
        else level().changeTop(&o, &bin);
        EXPECT_EQ(level().decoCounterValue(), s.counted);
        EXPECT_EQ(h.logContains("names no picture"), s.logged);
    }
    EXPECT_EQ(at("Kitchen/Cake4/Garnish").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Garnish1"));
    EXPECT_EQ(at("Kitchen/Cake4/Paste").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Paste0"));
    EXPECT_TRUE(at("Canvas/TickButton").isActiveSelf()) << "three categories show the tick";
}

TEST_F(Level4nScene, MissingPartsAreSkippedAndTheCountingGoesOn) {
    load();
    SceneObject& bare = h.object("bare");  // no children at all
    SceneObject& garnish = at("Decoration/GarnishPage/1");
    level().changeGarlish(&garnish, &bare);
    EXPECT_EQ(level().decoCounterValue(), 1);
    EXPECT_TRUE(h.logContains("has no decoration slot 2"));
    SceneObject& paste = at("Decoration/PastePage/1");
    at("Kitchen/Cake4/Paste/PasteTop").setParent(&bare);  // a paste slot without its first child
    level().changePaste(&paste, &at("Kitchen/Cake4"));
    EXPECT_EQ(level().decoCounterValue(), 2);
    EXPECT_EQ(at("Kitchen/Cake4/Paste").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Paste1"));
    EXPECT_TRUE(h.logContains("takes no inner picture"));
    level().CandyLayer(&bare);
    EXPECT_TRUE(at("Decoration").isActiveSelf());
    at("Decoration").setActive(false);
    // A cake with one child takes the first of three toppings; the third still opens the panel.
    SceneObject& small = h.object("small");
    h.object("only", &small).setActive(false);
    for (int i = 0; i < 3; ++i) level().Cake1Layer13(&small);
    EXPECT_TRUE(small.child(0).isActiveSelf());
    EXPECT_EQ(h.logCount("has no child"), 2);
    EXPECT_TRUE(at("Decoration").isActiveSelf());
}

TEST_F(Level4nScene, EachTickClosesItsCakeByCountAndScene) {
    struct Case {
        const char* scene;
        int ticks;
        bool gameComplete, completePanel, thirdTools, secondTools;
    };
    const Case cases[] = {
        {"Level4n", 1, false, false, true, false}, {"Level4n", 2, true, false, true, false},
        {"Level4n", 3, true, true, true, false},   {"Level2", 1, false, false, false, true},
        {"Level2", 2, false, false, true, false},  {"Level2", 3, false, true, true, false},
        {"Other", 4, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " x" + std::to_string(c.ticks));
        load(c.scene);
        for (int i = 0; i < c.ticks; ++i) {
            level().decoDone();
            h.seconds(1.1f);
        }
        EXPECT_EQ(level().cakesFinished(), c.ticks);
        EXPECT_EQ(at("Canvas/GameComplete").isActiveSelf(), c.gameComplete);
        EXPECT_EQ(at("Canvas/completePanel").isActiveSelf(), c.completePanel);
        EXPECT_EQ(at("Cake3Tools").isActiveSelf(), c.thirdTools);
        EXPECT_EQ(at("Cake2Tools").isActiveSelf(), c.secondTools);
        EXPECT_EQ(offered("Cake3Tools/floor3"), c.thirdTools);
    }
}

TEST_F(Level4nScene, SlicesOfEveryFruitShareOneCountWithThePineapple) {
    struct Case {
        const char* scene;
        const char* next;  // offered after the fourth mango slice
    };
    for (const Case& c : {Case{"Level4n", "Cake3Tools/Mixture3"}, Case{"Level2", "Cake3Tools/apple"}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        at("Cake3Tools/mangoSlices").setActive(true);
        at("Cake3Tools/BananaSlices").setActive(true);
        // Three pineapple slices, then mango slices: the fourth slice of any fruit ends the count.
        for (int i = 0; i < 3; ++i) level().PineAppleSliceTouch(&at("PineAppleSlices/Slice" + std::to_string(i)));
        level().mangoSliceTouch(&at("Cake3Tools/mangoSlices/Slice0"));
        EXPECT_EQ(level().sliceCounterValue(), 0);
        EXPECT_TRUE(offered(c.next));
        for (int i = 1; i < 4; ++i) level().mangoSliceTouch(&at("Cake3Tools/mangoSlices/Slice" + std::to_string(i)));
        EXPECT_EQ(level().sliceCounterValue(), 3);
        for (int i = 0; i < 5; ++i) level().BananaSliceTouch(&at("Cake3Tools/BananaSlices/Slice" + std::to_string(i)));
        EXPECT_EQ(level().sliceCounterValue(), 0) << "the eighth slice";
        EXPECT_TRUE(offered("Cake3Tools/Mixture3"));
        h.frames(1);
        EXPECT_EQ(eng::findByPath(h.engine(), "Cake3Tools/BananaSlices/Slice4"), nullptr) << "used slices are gone";
    }
}

TEST_F(Level4nScene, TheSceneNameSelectsTheBranches) {
    struct Case {
        const char* scene;
        bool firstItemAtStart;
        bool milkDetour;
        bool thirdCakeSetsBowlAside;  // else the glass comes next to the stove
    };
    const Case cases[] = {
        {"Level4n", false, true, true},
        {"Level2", true, false, false},
        {"Level4", false, false, false},
        {"Level4N", false, false, false},  // the kitchen cake level's scene, another name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        h.clearLog();
        load(c.scene);
        EXPECT_EQ(offered("Cake1Tools/floor"), c.firstItemAtStart);
        if (!c.firstItemAtStart) openDoor();
        pourFirstThree();
        dropOn("Cake1Tools/milk", "MakingBowl");
        h.seconds(5.1f);
        EXPECT_EQ(offered("Cake1Tools/egg"), !c.milkDetour);
        EXPECT_EQ(test::Near(at("PineAppleSlices").position(), at("Kitchen/Stove").position()), c.milkDetour);

        // The third cake's whisk, put within reach by hand: its bar ends in the scene's branch.
        at("Cake3Tools").setActive(true);
        at("Cake3Tools/Mixture3").get<eng::ColliderBox>()->setEnabled(true);
        const glm::vec3 glassAt = at("Kitchen/Glass").position();
        test::pressOn(h, at("Cake3Tools/Mixture3"));
        test::dragTo(h, at("MakingBowl").position(), 6);
        h.seconds(11.5f);
        test::release(h);
        h.seconds(3.1f);
        EXPECT_EQ(test::Near(at("MakingBowl").position(), at("Kitchen/bowlPlacingPoint").position()),
                  c.thirdCakeSetsBowlAside);
        EXPECT_EQ(test::Near(at("Kitchen/Glass").position(), at("Kitchen/Stove").position() + glm::vec3(0, 1, 0)),
                  !c.thirdCakeSetsBowlAside);
        if (c.thirdCakeSetsBowlAside) {
            EXPECT_TRUE(test::Near(at("Kitchen/Glass").position(), glassAt));
        }
    }
}

TEST_F(Level4nScene, TwoDropsWithinFiveSecondsOfferTheItemTwoPlacesOnTwice) {
    load("Level2");
    dropOn("Cake1Tools/floor", "MakingBowl");
    // The jug put within reach by hand before its turn.
    at("Cake1Tools/waterJug").get<eng::ColliderBox>()->setEnabled(true);
    h.seconds(1.0f);
    dropOn("Cake1Tools/waterJug", "MakingBowl");
    EXPECT_EQ(level().makingCounterValue(), 2);
    EXPECT_TRUE(growing("MakingBowl/waterLayer"));
    h.seconds(3.9f);
    EXPECT_TRUE(offered("Cake1Tools/Sugar")) << "the first wait reads the counter after it";
    EXPECT_EQ(played("ApplySound"), 1);
    h.seconds(1.2f);
    EXPECT_EQ(played("ApplySound"), 2);
    EXPECT_TRUE(offered("Cake1Tools/Sugar"));
    EXPECT_FALSE(offered("Cake1Tools/milk"));
}

TEST_F(Level4nScene, TheBarIsDoneOnThe557thTick) {
    load("Level2");
    for (int i = 0; i < 556; ++i) level().MixingCollide();
    EXPECT_LT(level().fillValueNow(), game::MakingManager::kBarDone);
    EXPECT_TRUE(at("Canvas/statusSlider").isActiveSelf());
    level().MixingCollide();
    EXPECT_FALSE(at("Canvas/statusSlider").isActiveSelf());
    EXPECT_EQ(level().fillValueNow(), 0.0f);
    EXPECT_EQ(h.engine().media().count("MixingSound", "stop"), 1);
}

TEST_F(Level4nScene, TheFirstTwoBakesEndAtTheOvenButtonLaterOnesAtTheSecond) {
    load("Level2");
    for (int bake = 1; bake <= 3; ++bake) {
        SCOPED_TRACE(bake);
        level().Oven2();
        h.seconds(5.1f);
        EXPECT_EQ(level().bakesAtOvenButton(), std::min(bake, 2));
        EXPECT_EQ(at("Canvas/OvenButton").get<eng::Button>()->isInteractable(), bake < 3);
        EXPECT_EQ(at("Canvas/OvenButton2").isActiveSelf(), bake == 3);
    }
    EXPECT_TRUE(at("Canvas/OvenButton2").get<eng::Button>()->isInteractable());
}

TEST_F(Level4nScene, CreamLayersShowTheCakesByCountAndScene) {
    struct Case {
        const char* scene;
        int layers;
        bool cake1, cake22, cake5;
    };
    const Case cases[] = {
        {"Level2", 2, true, false, false},  {"Level4", 2, true, false, false},
        {"Level4n", 2, false, false, false}, {"Other", 2, true, false, false},
        {"Level2", 3, true, false, false},  {"Level4", 3, true, false, false},
        {"Level4n", 3, false, false, true},  {"Other", 3, true, false, false},
        {"Level2", 4, false, true, false},  {"Level4n", 4, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " x" + std::to_string(c.layers));
        h.clearLog();
        load(c.scene);
        SceneObject& layer = at("Tins/shapeBowl/Batter");
        for (int i = 0; i < c.layers; ++i) level().stopCream4(&layer);
        EXPECT_EQ(at("Kitchen/cake1").isActiveSelf(), c.cake1);
        EXPECT_EQ(at("Kitchen/Cake22").isActiveSelf(), c.cake22);
        EXPECT_EQ(at("Kitchen/Stove/shapedBowl3/Cake5").isActiveSelf(), c.cake5);
        EXPECT_EQ(level().creamCounterValue(), c.layers >= 4 ? 0 : c.layers);
        EXPECT_TRUE(h.logContains(std::to_string(c.layers)));
        EXPECT_TRUE(at("Tins/shapeBowl/Batter/Creamed").isActiveSelf());
        EXPECT_FALSE(at("Tins/shapeBowl/Batter/Top").isActiveSelf());
    }
}

TEST_F(Level4nScene, TheStoveButtonsBurnTheFireTwoAndFiveSeconds) {
    load("Level2");
    // The second cake's tin button, shown by hand: the first tin goes on the stove.
    at("Canvas/BowlButton2").setActive(true);
    test::click(h, at("Canvas/BowlButton2"));
    EXPECT_FALSE(at("Canvas/BowlButton2").isActiveSelf());
    EXPECT_TRUE(at("Kitchen/WaterLayer2").isActiveSelf());
    EXPECT_TRUE(offered("chocolate"));
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/Stove").position()));

    at("Canvas/stoveButton").setActive(true);
    test::click(h, at("Canvas/stoveButton"));
    EXPECT_TRUE(at("Kitchen/fire").isActiveSelf());
    h.seconds(1.9f);
    EXPECT_TRUE(at("Kitchen/fire").isActiveSelf());
    h.seconds(0.2f);
    EXPECT_FALSE(at("Kitchen/fire").isActiveSelf());
    EXPECT_FALSE(at("Tins/shapeBowl").get<game::MakingDrag>()->isStop) << "the tin may be dragged again";
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Tins/shapeBowl").position(), at("Kitchen/shappedPoint").position()));
    EXPECT_TRUE(offered("MakingBowl/CompleteLayer"));

    at("Canvas/stoveBtn2").setActive(true);
    test::click(h, at("Canvas/stoveBtn2"));
    EXPECT_FALSE(at("Canvas/stoveBtn2").isActiveSelf());
    h.seconds(4.9f);
    EXPECT_TRUE(at("Kitchen/fire").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/Cake4").isActiveSelf());
    h.seconds(0.2f);
    EXPECT_FALSE(at("Kitchen/fire").isActiveSelf());
    EXPECT_TRUE(at("Kitchen/Cake4").isActiveSelf());
    EXPECT_TRUE(at("Kitchen/Stove/shapedBowl3/Cake3Layer").isActiveSelf());
    EXPECT_FALSE(at("Kitchen/Stove/shapedBowl3/water3Layer").isActiveSelf());
    for (const char* top : {"Tins/shapeBowl/Cake1", "Tins/shapedBowl2", "Kitchen/Stove/shapedBowl3"}) {
        EXPECT_TRUE(colliderOn(top)) << top;
        auto* pulse = at(top).get<game::ScaleHelper>();
        ASSERT_NE(pulse, nullptr) << top;
        EXPECT_TRUE(pulse->enabled()) << top;
    }
}

TEST_F(Level4nScene, TheMenuButtonsLoadTheirScenes) {
    struct Case {
        const char* from;
        const char* button;
        const char* to;
    };
    const Case cases[] = {
        {"Level4n", "Canvas/Menu/Home", "Selection"},
        {"Level4n", "Canvas/Menu/Next", "Level4n"},
        {"Level2", "Canvas/Menu/Next", "Level4n"},
        {"Level2", "Canvas/Menu/Repaly", "Level2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.button);
        load(c.from);
        const glm::vec3 glassAt = at("Kitchen/Glass").position();
        at("Kitchen/Glass").setPosition({0.0f, 9.0f, 0.0f});  // moved, so that a reload shows
        test::click(h, at(c.button));
        h.frames(2);
        EXPECT_EQ(h.engine().activeSceneName(), c.to);
        if (std::string(c.to) != "Selection") {
            EXPECT_TRUE(test::Near(at("Kitchen/Glass").position(), glassAt));
        }
    }
}

}  // namespace
