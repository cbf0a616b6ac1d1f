// The kitchen repair scene as the game ships it: the file goes through the scene loader and
// the player opens the door, switches the light on and lays the five shape cards with the
// pointer.
#include <gtest/gtest.h>

#include "core/motion.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "shipped_scene.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;

// Plays the shipped kitchen scene with the pointer alone, finding objects by their path in the
// scene and waiting out the moves between steps. The phases depend on each other: door, light,
// cards and tools come in that order, and a step's waits must be over before the next press can
// land. Some waits stop just short of a limit to show that nothing happened early. Renaming an
// object or changing a duration in the scene therefore breaks these tests.
class KitchenRepairScene : public test::ShippedScene {
protected:
    // The two extra scenes are the ones that the Next and Home buttons load.
    void SetUp() override { open("KitchenRepair", {"Level2", "Selection"}); }

    int drawOrder(const std::string& path) { return at(path).get<eng::SpriteView>()->drawOrder; }
    bool switchUsable() { return at("Canvas/SwitchButton").get<eng::Button>()->isInteractable(); }

    // Presses the card, drags it onto its silhouette and lets go.
    void layCard(int i) {
        SceneObject& card = at("Cards/" + std::to_string(i));
        // Copied before the press, so the drag has a fixed goal.
        const glm::vec3 target = at("Silhouettes/" + std::to_string(i)).position();
        test::pressOn(h, card);
        test::dragTo(h, target, 8);
        // Lets the contact be handled while the finger is still down. A match destroys the card,
        // so the card's reference must not be used after the drag.
        test::hold(h, 3);
        test::release(h);
    }

    float slider() { return at("Canvas/statusSlider").get<eng::Slider>()->value(); }

    // Brings the scene to the point where the card hint may start. The first wait covers three
    // moves of about 2 s: doors open, chef in, doors closed; before that the switch ignores taps.
    // The second covers the chef's turn of about 1 s and his walk of about 2 s.
    void openDoorAndSwitchOnTheLight() {
        test::click(h, at("Canvas/DoorButton"));
        h.seconds(6.1f);
        test::click(h, at("Canvas/SwitchButton"));
        h.seconds(3.1f);
    }
};

TEST_F(KitchenRepairScene, DoorChefAndLightLeadToTheCardHint) {
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_FALSE(at("Canvas/statusSlider").isActiveSelf()) << "the bar waits for the first bar step";
    EXPECT_TRUE(at("Cards/0").get<eng::ColliderBox>()->enabled()) << "the first card is offered at the start";
    EXPECT_TRUE(at("Cards/0").get<game::ScaleHelper>()->enabled());
    EXPECT_FALSE(switchUsable());

    // Tapped too early on purpose; the night layer has to stay.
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
    // The chef has arrived but the doors are still open, so the switch must stay locked for one
    // more move.
    EXPECT_FALSE(switchUsable());
    h.seconds(2.0f);
    // The doors have slid back towards each other: the distance between them goes from 2.9 to
    // 0.95.
    EXPECT_TRUE(test::Near(at("Room/LeftDoor").position(), {-2.411f, 0.744f, 0.0f}));
    EXPECT_TRUE(test::Near(at("Room/RightDoor").position(), {-1.461f, 0.744f, 0.0f}));
    // The order also changes when the doors have closed, from 3 while they were open to -1.
    EXPECT_EQ(drawOrder("Room/RightDoor"), -1);
    EXPECT_EQ(drawOrder("Room/Switch"), 16);
    EXPECT_TRUE(switchUsable());
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {-3.5f, -0.5f, 0.0f})) << "the hand points at the switch";

    test::click(h, at("Canvas/SwitchButton"));
    EXPECT_FALSE(at("Room/NightLayer").isActiveSelf());
    EXPECT_EQ(drawOrder("Room/Switch"), 3);
    // The light can be switched on once only, so the routine that follows can't be started twice.
    EXPECT_FALSE(switchUsable());
    EXPECT_FALSE(visibleHand()->isActiveSelf());
    h.seconds(1.05f);
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").localEulerAngles(), {0.0f, 180.0f, 0.0f}));
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").position(), {-5.0f, 0.0f, 0.0f}));
    // He turned to 180 degrees for the walk and has turned back at its end.
    EXPECT_TRUE(test::Near(at("Room/chefParent/Chef").localEulerAngles(), glm::vec3(0.0f)));
    EXPECT_EQ(h.engine().media().count("Chef", "setFlag", "walk=false"), 1);

    // The card hint: from the first card to its silhouette, the hand's tap clip off.
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    // The hand now shows a drag instead of a tap, so its clip must not play during the move.
    EXPECT_FALSE(visibleHand()->get<eng::ClipPlayer>()->enabled());
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 65.0f}));
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand"), eng::TweenKind::MoveTo), 1);
    h.seconds(3.0f);
    // The tolerance is wide because the move may still be running when the position is read.
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), at("Silhouettes/0").position(), 0.25f));
}

// Covers the strip, one laid card in detail, and then the count up to five that ends the phase.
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
    // The finger is still down and moves 2 units above the card's home, well inside the strip's
    // half second.
    test::dragTo(h, home1 + glm::vec3(0.0f, 2.0f, 0.0f), 6);
    EXPECT_TRUE(test::Near(card1.position(), home1));
    test::release(h);
    EXPECT_FALSE(at("Silhouettes/1").isActiveSelf()) << "let go elsewhere, the silhouette hides again";
    // Waits out the strip's hold; otherwise card 1 would not follow the finger when it is laid
    // below.
    h.seconds(0.6f);

    layCard(0);
    EXPECT_FALSE(exists("Cards/0")) << "a laid card is gone";
    EXPECT_EQ(played("ApplySound"), 1);
    EXPECT_EQ(played("StarEffect"), 1);
    EXPECT_TRUE(at("Silhouettes/0").isActiveSelf()) << "a laid silhouette stays shown";
    EXPECT_EQ(at("Silhouettes/0").tag, "slice");
    EXPECT_EQ(at("Silhouettes/0").get<eng::SpriteView>()->color, (eng::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(at("Silhouettes/0").get<eng::ColliderBox>()->enabled());
    EXPECT_FALSE(visibleHand()->isActiveSelf()) << "the first card laid ends the card hint";
    // The hand's move must end together with the hint, or the hidden hand would go on travelling.
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand")), 0);

    // Cards 1 to 3 make four with card 0, one short of the phase.
    for (int i = 1; i <= 3; ++i) layCard(i);
    EXPECT_EQ(played("ApplySound"), 4);
    EXPECT_EQ(played("PartCompletionSound"), 0) << "four cards are not the phase";
    layCard(4);
    EXPECT_EQ(played("PartCompletionSound"), 1);
    EXPECT_EQ(played("FullScreenEffect"), 1);
    // Back to 0 for the next phase, because the fridge slices are counted in the same field.
    EXPECT_EQ(game::Level1Manager::Instance()->CardCounter, 0);

    const glm::vec3 gridAway = at("Grid").position();
    h.seconds(1.9f);
    EXPECT_TRUE(test::Near(at("Grid").position(), gridAway)) << "the grid waits 2 s";
    // 3.1 s after the last card: the 2 s wait and then the slide of about 1 s.
    h.seconds(1.2f);
    EXPECT_TRUE(test::Near(at("Grid").position(), {5.25f, -0.55f, 0.0f}));
    ASSERT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {4.57f, 1.0f, 0.0f}));
    EXPECT_TRUE(test::Near(at("HelpingHand").eulerAngles(), {0.0f, 0.0f, 280.0f}));
}

// Plays all phases in one run, since each opens the next. PartCompletionSound serves as the phase
// counter: the expected number rises by one at the end of a phase, so a phase that ends twice or
// not at all shows up at the next check.
TEST_F(KitchenRepairScene, TheWholeRepairFromTheBinToTheDecoration) {
    openDoorAndSwitchOnTheLight();
    for (int i = 0; i < 5; ++i) layCard(i);
    // The tool grid has to come to rest before the bin in it can be pressed.
    h.seconds(3.1f);
    // Starts at 1 because the five cards have already ended one phase.
    int completions = 1;

    // The dustbin and the rubbish.
    test::pressOn(h, at("Grid/BinHolder/Bin"));
    test::release(h);
    EXPECT_TRUE(at("Floor/DustBin").isActiveSelf());
    EXPECT_FALSE(colliderOn("Grid/BinHolder/Bin"));
    // The nine pieces go in one after another; the lock on a binned piece keeps it from being
    // picked up and counted again.
    for (int i = 0; i < 9; ++i) {
        const std::string rubbish = "Floor/Rubbish" + std::to_string(i);
        EXPECT_TRUE(colliderOn(rubbish));
        dragOnto(rubbish, at("Floor/DustBin").position());
        test::release(h);
        EXPECT_FALSE(colliderOn(rubbish)) << "a binned item is locked at once";
    }
    EXPECT_FALSE(at("Floor/DustBin/BinLid").isActiveSelf());
    // Five laid cards and nine binned pieces share the sound, so 14 plays are expected.
    EXPECT_EQ(played("ApplySound"), 5 + 9);
    h.seconds(0.75f);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_TRUE(at("Canvas/statusSlider").isActiveSelf());
    EXPECT_TRUE(at("Floor/Dust0").isActiveSelf());
    EXPECT_TRUE(at("Floor/DustBin/InnerBinItem").isActiveSelf());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(colliderOn("Floor/Dust" + std::to_string(i)));
    EXPECT_TRUE(colliderOn("Grid/BrushHolder/CleanBrush"));
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {4.75f, 0.21f, 0.0f}));
    h.seconds(2.0f);
    EXPECT_FALSE(at("Floor/DustBin").isActiveSelf()) << "the dustbin leaves 2 s after it is full";
    EXPECT_FALSE(exists("Floor/Rubbish8"));

    // Dust, water and cloth.
    test::pressOn(h, at("Grid/BrushHolder/CleanBrush"));
    EXPECT_TRUE(at("Grid/BrushHolder/CleanBrush/Working").isActiveSelf());
    for (int i = 0; i < 8; ++i) {
        rubAway("Floor/Dust" + std::to_string(i));
        // With eight patches a removal adds 1 / 8, so the bar reads 0.375 after the third. The
        // eighth ends the phase and sets the bar back to 0, so it is left out here and checked
        // after the release.
        if (i < 7) {
            EXPECT_FLOAT_EQ(slider(), 0.125f * static_cast<float>(i + 1)) << "the bar jumps at each removal";
        }
    }
    test::release(h);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_EQ(slider(), 0.0f);
    EXPECT_TRUE(colliderOn("Grid/WiperHolder/wiper"));
    EXPECT_TRUE(at("Grid/WiperHolder").get<game::ScaleHelper>()->enabled()) << "the holder pulses, not the wiper";
    EXPECT_FALSE(colliderOn("Grid/BrushHolder/CleanBrush"));
    // Gives the brush time to glide back to its holder.
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("Grid/BrushHolder/CleanBrush").position(), at("Grid/BrushHolder").position()));

    test::pressOn(h, at("Grid/WiperHolder/wiper"));
    for (int i = 0; i < 3; ++i) rubAway("Floor/Water" + std::to_string(i));
    test::release(h);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_TRUE(colliderOn("Grid/ClothHolder/DustingCloth"));
    h.seconds(2.0f);

    test::pressOn(h, at("Grid/ClothHolder/DustingCloth"));
    // The cloth is drawn at double size while it is held.
    EXPECT_EQ(at("Grid/ClothHolder/DustingCloth").localScale(), glm::vec3(2.0f));
    for (int i = 0; i < 3; ++i) rubAway("Floor/ClothDust" + std::to_string(i));
    test::release(h);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_TRUE(at("FridgePopUp").isActiveSelf());
    h.seconds(2.0f);

    // The fridge slices.
    for (int i = 5; i < 10; ++i) {
        const std::string n = std::to_string(i);
        test::pressOn(h, at("FridgePopUp/Slices/" + n));
        test::dragTo(h, at("FridgePopUp/Places/" + n).position(), 8);
        test::hold(h, 3);
        test::release(h);
        EXPECT_FALSE(exists("FridgePopUp/Slices/" + n));
    }
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_FALSE(at("Grid").isActiveSelf()) << "the decoration replaces the tool grid";
    EXPECT_TRUE(at("buttonGrid").isActiveSelf());
    h.seconds(3.1f);
    EXPECT_FALSE(at("FridgePopUp").isActiveSelf());
    EXPECT_TRUE(test::Near(at("buttonGrid").position(), at("gridPos").position()));
    // The first decoration grid stands ready beside the button grid, while the second is parked 20
    // units to the right.
    EXPECT_TRUE(test::Near(at("DecoGrid0").position(), at("gridPos").position() + glm::vec3(-1.3f, 0.0f, 0.0f)));
    EXPECT_TRUE(test::Near(at("DecoGrid1").position(), at("gridPos").position() + glm::vec3(20.0f, 0.0f, 0.0f)));

    // The cement.
    test::pressOn(h, at("buttonGrid/Kandi"));
    test::release(h);
    EXPECT_TRUE(at("CementWorking").isActiveSelf());
    EXPECT_EQ(played("PopUpSound"), 1);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("CementWorking/PopUp").position(), {0.0f, -0.6f, 0.0f}));
    // Read only after the pop-up has stopped moving; an earlier position would send the drags
    // beside the bowl.
    const glm::vec3 bowl = at("CementWorking/PopUp/Bowl").position();
    dragOnto("CementWorking/PopUp/BagHolder/CementBack (1)", bowl);
    test::release(h);
    dragOnto("CementWorking/PopUp/JugHolder/waterJug", bowl);
    test::release(h);
    EXPECT_EQ(h.engine().media().count("BagHolder", "play", "CementBag"), 1);
    EXPECT_EQ(h.engine().media().count("JugHolder", "play", "waterJug"), 1);
    // Stops short of 6 s by more than the other waits, because the frames spent on letting go of
    // the jug count too.
    h.seconds(5.7f);
    EXPECT_FALSE(colliderOn("CementWorking/PopUp/kandi"));
    h.seconds(0.4f);
    EXPECT_TRUE(colliderOn("CementWorking/PopUp/kandi")) << "the mixing tool 6 s after the jug";
    // Now about 7.1 s after the jug, and the bag was poured before it, so both the cement and the
    // water must show.
    h.seconds(1.0f);
    EXPECT_TRUE(at("CementWorking/PopUp/Bowl/BowlCement").isActiveSelf());
    EXPECT_TRUE(at("CementWorking/PopUp/Bowl/JugWater").isActiveSelf());

    dragOnto("CementWorking/PopUp/kandi", bowl, 1);
    EXPECT_EQ(h.engine().media().count("MixParticle", "play"), 1);
    EXPECT_TRUE(h.engine().find("mixingSound")->get<eng::SoundSource>()->isPlaying());
    // Keeps the tool in the bowl until the mixture is done. The limit of 300 frames ends the loop
    // if that never happens, and the next check then fails instead of the test hanging.
    for (int i = 0; i < 300 && !at("CementWorking/PopUp/Bowl/finalCement").isActiveSelf(); ++i) test::hold(h);
    EXPECT_TRUE(at("CementWorking/PopUp/Bowl/finalCement").isActiveSelf());
    EXPECT_GE(slider(), 0.98f);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    // The tool is still in the bowl after the end of the phase, and 30 more frames must not end it
    // a second time.
    test::hold(h, 30);
    EXPECT_EQ(played("PartCompletionSound"), completions) << "stirring on changes nothing";
    test::release(h);
    h.seconds(5.1f);
    EXPECT_FALSE(at("CementWorking").isActiveSelf());
    EXPECT_TRUE(at("wallCement").isActiveSelf());
    EXPECT_EQ(slider(), 0.0f);
    h.seconds(2.0f);
    // The hint swings between the cement tool and its bowl.
    const float handX = at("HelpingHand").position().x;
    EXPECT_TRUE(visibleHand()->isActiveSelf());
    EXPECT_GT(handX, at("wallCement/Bowl2").position().x);
    EXPECT_LT(handX, at("wallCement/kandi2").position().x);
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand"), eng::TweenKind::MoveTo), 1);

    // The wall crack and the colour crack.
    dragOnto("wallCement/kandi2", at("wallCement/Bowl2").position());
    EXPECT_FALSE(at("wallCement/Bowl2").isActiveSelf()) << "the tool takes the cement";
    EXPECT_GT(at("wallCement/kandi2").get<eng::SpriteView>()->color.a, 1.0f);
    EXPECT_TRUE(colliderOn("Wall/crack"));
    rubAway("Wall/crack");
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    // The tool's whole group is hidden while the finger still holds the tool, so the release below
    // has to cope with an item that is no longer shown.
    EXPECT_FALSE(at("wallCement").isActiveSelf());
    EXPECT_GT(at("Wall/coloredCrack").get<eng::SpriteView>()->color.a, 0.7f);
    test::release(h);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Grid2").position(), {5.25f, -0.55f, 0.0f}));

    test::pressOn(h, at("Grid2/BrushHolder/Brush"));
    rubAway("Wall/coloredCrack");
    // A lower bound, as the sound may start more than once during the painting.
    EXPECT_GE(played("BrushSound"), 1);
    test::release(h);
    // A few frames pass for the sound to be stopped after the release.
    h.frames(3);
    EXPECT_FALSE(h.engine().find("BrushSound")->get<eng::SoundSource>()->isPlaying())
        << "the brush sound ends with the painting";
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    EXPECT_TRUE(colliderOn("Grid2/binnn"));

    // The plates.
    for (int i = 0; i < 5; ++i) {
        dragOnto("Floor/Plate" + std::to_string(i), at("Grid2/binnn").position());
        test::release(h);
    }
    h.seconds(1.3f);
    EXPECT_EQ(played("PartCompletionSound"), ++completions);
    // The bin has moved far below the scene and the basket takes over.
    EXPECT_TRUE(test::Near(at("Grid2/binnn").position(), {0.0f, -20.0f, 0.0f}));
    EXPECT_TRUE(at("Room/Basket").isActiveSelf());
    EXPECT_TRUE(test::Near(at("Room/Basket").localPosition(), {-1.28f, -2.5f, 0.0f}));

    // The decorations.
    test::click(h, at("buttonGrid/1"));
    // Long enough for the two grids to change places: the chosen one comes to the spot 1.3 to the
    // left, and the other goes 5 to the right.
    h.seconds(0.5f);
    EXPECT_TRUE(test::Near(at("DecoGrid1").position(), at("gridPos").position() + glm::vec3(-1.3f, 0.0f, 0.0f)));
    EXPECT_TRUE(test::Near(at("DecoGrid0").position(), at("gridPos").position() + glm::vec3(5.0f, 0.0f, 0.0f)));
    test::click(h, at("DecoGrid1/Item0"));
    test::click(h, at("DecoGrid1/Item2"));
    EXPECT_TRUE(at("Decorations/deco4").isActiveSelf());
    // One decoration holds its picture in a UI image, the other in a sprite view, and both kinds
    // must take the new sprite.
    EXPECT_EQ(at("Decorations/deco4").get<eng::UiImage>()->sprite, h.engine().assets().findSprite("Rug"));
    EXPECT_EQ(at("Decorations/deco3").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Poster"));
    // The two picks add one play each to the count of the finished phases.
    EXPECT_EQ(played("PartCompletionSound"), completions + 2);

    test::click(h, at("Canvas/Menu/Next"));
    EXPECT_EQ(h.engine().activeSceneName(), "Level2");
}

// The first card can be moved from the start, so the player may lay it before the door is opened.
// The card is then destroyed, and the hint that starts after the light must notice this instead of
// using it.
TEST_F(KitchenRepairScene, TheFirstCardLaidBeforeTheLightIsNotOfferedAgain) {
    layCard(0);
    EXPECT_EQ(played("ApplySound"), 1);
    openDoorAndSwitchOnTheLight();
    EXPECT_FALSE(visibleHand()->isActiveSelf()) << "no hint towards a card that is already laid";
    EXPECT_EQ(h.engine().tweener().count(at("HelpingHand")), 0);
    EXPECT_EQ(h.logCount("Level1Manager"), 0);
}

// Checks where the buttons lead and what happens to the time scale, which belongs to the engine
// and so outlives a scene.
TEST_F(KitchenRepairScene, MenuButtonsLeaveForTheNextLevelTheHubOrTheSameLevel) {
    // A value other than 1 shows whether a button or the level resets it.
    h.engine().setTimeScale(0.5f);
    test::click(h, at("Canvas/Menu/Home"));
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
    EXPECT_EQ(h.engine().timeScale(), 0.5f) << "Home leaves the time scale alone";

    ASSERT_TRUE(h.engine().loadSceneNow("KitchenRepair"));
    EXPECT_EQ(h.engine().timeScale(), 1.0f) << "the level sets the time scale when it is created";
    h.frames(1);
    EXPECT_NE(game::Level1Manager::Instance(), nullptr);
    // A reload keeps the scene's name, so only the load count can prove that it happened.
    const long long loads = h.engine().sceneLoadCount();
    test::click(h, at("Canvas/Menu/Repaly"));
    EXPECT_EQ(h.engine().activeSceneName(), "KitchenRepair");
    EXPECT_EQ(h.engine().sceneLoadCount(), loads + 1);

    h.frames(1);
    // Next has to bring the scale back to 1, where Home kept the changed value.
    h.engine().setTimeScale(1.3f);
    test::click(h, at("Canvas/Menu/Next"));
    EXPECT_EQ(h.engine().activeSceneName(), "Level2");
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_EQ(game::Level1Manager::Instance(), nullptr) << "the level ends with its scene";
}

}  // namespace
