// The plate-washing and furnishing scene as the game ships it, played with the pointer from the
// sponge to the completion panel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween.hpp"
#include "levels/kitchen_makeover/plate_drage.hpp"
#include "levels/kitchen_makeover/plate_manager.hpp"
#include "shipped_scene.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;

// Each test starts from a fresh load of the scene. The helpers look objects up by scene path at
// the moment of the call, so a path stops working once its object is destroyed or gets another
// parent.
class PlateWashingScene : public test::ShippedScene {
protected:
    void SetUp() override { open("PlateWashing", {}); }

    float alphaOf(const std::string& path) { return at(path).get<eng::SpriteView>()->color.a; }
    bool tapUsable() { return at("PopUp2/PlateWashing/Tap").get<eng::Button>()->isInteractable(); }
    float slider() { return at("statusSlider").get<eng::Slider>()->value(); }

    // Scrubs the plate in the sink until it is clean, then lets the sponge go.
    void scrub() {
        // The sponge's collider going off is the sign that the plate is clean. Without it rubUntil
        // gives up after its default 1200 frames, and the release still follows, so no press is
        // left over for the next step.
        test::pressOn(h, at("PopUp2/PlateWashing/yellosponge"));
        rubUntil(at("PopUp2/PlateWashing/Soap").position(),
                 [&] { return !colliderOn("PopUp2/PlateWashing/yellosponge"); });
        test::release(h);
    }
    // Drags the piece onto the outline of its name and lets go.
    void place(const std::string& piece, const std::string& outline) {
        dragOnto(piece, at(outline).position());
        test::release(h);
    }
    void tap(const std::string& path) {
        test::pressOn(h, at(path));
        test::release(h);
    }
};

TEST_F(PlateWashingScene, FromTheSpongeToTheFurnishedRoom) {
    // The tap takes no press before a plate is clean.
    test::click(h, at("PopUp2/PlateWashing/Tap"));
    tap("spong");
    EXPECT_TRUE(at("PopUp2/PlateWashing").isActiveSelf());
    EXPECT_EQ(played("popUpSound"), 1);
    EXPECT_TRUE(test::Near(at("spong").localScale(), glm::vec3(0.353f)));
    EXPECT_FALSE(tapUsable());
    test::click(h, at("PopUp2/PlateWashing/Tap"));
    EXPECT_FALSE(at("PopUp2/PlateWashing/Water").isActiveSelf()) << "nothing to rinse yet";
    h.seconds(3.1f);
    EXPECT_TRUE(test::Near(at("PopUp2").position(), {0.0f, -0.6f, 0.0f}));
    EXPECT_TRUE(test::Near(at("PopUp2/PlateWashing/DirtPlate1").position(), {0.078f, -1.0f, 0.0f}));

    // Three plates, each scrubbed and rinsed.
    const char* dirty[] = {"DirtPlate1", "DirtPlate2", "DirtPlate3"};
    // Each round goes the same way: a clean plate opens the tap and the running water closes it.
    // After the first two rinses the tap is usable again and the next plate moves to the first
    // one's place.
    for (int plate = 0; plate < 3; ++plate) {
        SCOPED_TRACE(dirty[plate]);
        scrub();
        EXPECT_EQ(slider(), 0.0f);
        if (plate == 0) {
            EXPECT_NEAR(alphaOf("PopUp2/PlateWashing/Soap"), 0.84f, 0.01f) << "459 ticks raise the foam to 0.84";
        }
        EXPECT_EQ(at(std::string("PopUp2/PlateWashing/") + dirty[plate]).get<eng::SpriteView>()->sprite,
                  h.engine().assets().findSprite("CleanPlate"));
        ASSERT_TRUE(visibleHand()->isActiveSelf());
        EXPECT_TRUE(test::Near(at("HelpingHand").position(), {-0.62f, 0.0f, 0.0f})) << "the hand points at the tap";
        EXPECT_TRUE(tapUsable());
        // After the third plate the sponge is not freed at once as it is after the first two, so
        // this round waits a second longer.
        h.seconds(plate == 2 ? 1.1f : 0.1f);
        EXPECT_TRUE(colliderOn("PopUp2/PlateWashing/yellosponge")) << "the sponge is free again";

        test::click(h, at("PopUp2/PlateWashing/Tap"));
        EXPECT_TRUE(at("PopUp2/PlateWashing/Water").isActiveSelf());
        EXPECT_FALSE(tapUsable());
        EXPECT_EQ(played("WaterSound"), plate + 1);
        h.seconds(3.1f);
        // The third rinse is left out because it does not stop after 3 s: it plays out while the
        // panel is put away, which the checks after the loop cover.
        if (plate < 2) {
            EXPECT_FALSE(at("PopUp2/PlateWashing/Water").isActiveSelf());
            EXPECT_TRUE(tapUsable());
            h.seconds(1.0f);
            EXPECT_TRUE(test::Near(at(std::string("PopUp2/PlateWashing/") + dirty[plate + 1]).position(),
                                   at("PopUp2/PlateWashing/DirtPlate1").position()));
        }
    }
    EXPECT_TRUE(colliderOn("PuzzleButton")) << "the puzzle item is touchable from the end of the washing";
    EXPECT_TRUE(h.engine().find("WaterSound")->get<eng::SoundSource>()->isPlaying()) << "the last rinse runs on";
    h.seconds(3.6f);
    EXPECT_FALSE(at("PopUp2/PlateWashing").isActiveSelf());
    EXPECT_TRUE(test::Near(at("PopUp3").position(), {0.078f, -0.53f, 0.0f}));
    EXPECT_LT(alphaOf("PopUp2/PlateWashing/Soap"), 0.1f);

    // The plates on their shelf.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "Plate" + std::to_string(i);
        place("PopUp3/PlacingPlate2/Plates/" + n, "PopUp3/PlacingPlate2/Outlines/" + n);
        EXPECT_FALSE(exists("PopUp3/PlacingPlate2/Plates/" + n));
        EXPECT_EQ(alphaOf("PopUp3/PlacingPlate2/Outlines/" + n), 255.0f);
    }
    EXPECT_EQ(played("PartSound"), 2);
    h.seconds(3.1f);
    EXPECT_FALSE(at("PopUp3/PlacingPlate2").isActiveSelf());
    EXPECT_TRUE(at("PuzzleButton").get<game::ScaleHelper>()->enabled()) << "the puzzle is offered";

    // The puzzle: one part across the Black Strip, then all nine.
    tap("PuzzleButton");
    EXPECT_TRUE(at("PopUp4/Parts").isActiveSelf());
    EXPECT_TRUE(at("partGrid").isActiveSelf());
    h.seconds(2.9f);
    EXPECT_FALSE(colliderOn("partGrid/Slot0/P0")) << "the parts wait 3 s";
    h.seconds(0.2f);
    EXPECT_TRUE(colliderOn("partGrid/Slot0/P0"));
    // Held over the strip, the part leaves its slot and becomes a child of bgCanvas, so its path
    // changes from partGrid/Slot0/P0 to bgCanvas/P0.
    dragOnto("partGrid/Slot0/P0", at("Black Strip").position());
    SceneObject& strayed = at("bgCanvas/P0");
    EXPECT_EQ(strayed.position(), at("bgCanvas").position()) << "a UI part held over the strip waits on the canvas";
    test::release(h);
    h.seconds(1.0f);
    for (int i = 0; i < 9; ++i) {
        const std::string part = i == 0 ? "partGrid/Slot0/P0" : "partGrid/Slot" + std::to_string(i) + "/P" + std::to_string(i);
        // After the release P0 may be back in its slot or still on the canvas, so whichever path
        // exists is used; the other eight parts were not moved and are in their slots.
        const std::string where = exists(part) ? part : "bgCanvas/P0";
        place(where, "PopUp4/Parts/P" + std::to_string(i));
    }
    EXPECT_EQ(played("PartSound"), 3);
    EXPECT_FALSE(at("partGrid").isActiveSelf());
    EXPECT_TRUE(at("CabinButton").get<eng::Button>()->isInteractable());
    EXPECT_TRUE(at("Room/BrokenBabin").get<game::ScaleHelper>()->enabled());
    h.seconds(3.1f);
    EXPECT_TRUE(test::Near(at("PopUp4").position(), {0.078f, -7.0f, 0.0f}));
    EXPECT_TRUE(test::Near(at("HelpingHand").position(), {-4.0f, -1.0f, 0.0f}));

    // The cabinet: six placements, the side laid twice and the shelf twice; four nails.
    test::click(h, at("CabinButton"));
    EXPECT_FALSE(at("CabinButton").get<eng::Button>()->isInteractable());
    h.seconds(1.1f);
    const std::string pieces = "PopUp5/CabinPartsParent/Pieces/", outlines = "PopUp5/CabinPartsParent/Outlines/";
    // Side and Shelf can come twice because they stay after being laid, while H and door are
    // removed. The collider is checked before each drag, since a piece can be taken only once it
    // has been offered.
    for (const char* n : {"Side", "H", "Shelf", "door", "Side", "Shelf"}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(colliderOn(pieces + n)) << "offered";
        place(pieces + n, outlines + n);
        h.seconds(0.6f);
    }
    EXPECT_FALSE(exists(pieces + "H"));
    EXPECT_FALSE(exists(pieces + "door"));
    EXPECT_TRUE(exists(pieces + "Side")) << "other parts stay and may be laid again";
    EXPECT_TRUE(at("PopUp5/CabinPartsParent/NailSpot0/Nail").isActiveSelf()) << "the door shows the nails";

    // The hammer is picked up once and stays held through all four nails, so each later drag
    // starts from the nail before. The release comes after the panel has closed under the pointer.
    test::pressOn(h, at("PopUp5/CabinPartsParent/Hammer"));
    EXPECT_TRUE(test::Near(at("PopUp5/CabinPartsParent/Hammer").localScale(), {0.7f, 0.7f, 1.0f}));
    for (int i = 0; i < 4; ++i) {
        test::dragTo(h, at("PopUp5/CabinPartsParent/NailSpot" + std::to_string(i) + "/Nail").position(), 6);
        test::hold(h, 3);
    }
    EXPECT_FALSE(at("PopUp5/CabinPartsParent").isActiveSelf()) << "four nails finish the cabinet";
    EXPECT_TRUE(at("DecoObjs/Plant").isActiveSelf());
    EXPECT_FALSE(at("grid2").isActiveSelf());
    test::release(h);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("selectionGrid").position(), {5.25f, -0.55f, 0.0f}));

    // The room: a floor, a wall and a table.
    const long long panelBefore = played("completionSound");
    // Furnishing repeats one pattern: choosing a slot brings its grid to x 5.25, a picture there
    // changes the room, and gridButton leads back to the selection. The table is the third kind,
    // so picking it opens the panel at once and its grid moves off to x 8.94.
    tap("selectionGrid/FloorSlot/floor");
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("floorGrid").position(), {5.25f, -0.55f, 0.0f}));
    test::click(h, at("floorGrid/FloorB"));
    EXPECT_EQ(at("Room/Floor").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("FloorB"));
    tap("floorGrid/gridButton");
    h.seconds(1.1f);
    tap("selectionGrid/WallSlot/wall");
    h.seconds(1.1f);
    test::click(h, at("wallGrid/WallA"));
    tap("wallGrid/gridButton");
    h.seconds(1.1f);
    tap("selectionGrid/TableSlot/table");
    h.seconds(1.1f);
    EXPECT_FALSE(at("CompletePanel").isActiveSelf());
    test::click(h, at("TableGrid/TableA"));
    EXPECT_TRUE(at("CompletePanel").isActiveSelf());
    EXPECT_EQ(played("completionSound"), panelBefore + 1);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("TableGrid").position(), {8.94f, -0.55f, 0.0f}));
    EXPECT_EQ(h.logCount("PlateManager"), 0) << h.log().front();
}

TEST_F(PlateWashingScene, APlateIsCleanAtTheFourHundredFiftyNinthTick) {
    game::PlateManager& level = *game::PlateManager::Instance();
    SceneObject& soap = at("PopUp2/PlateWashing/Soap");
    for (int i = 0; i < 458; ++i) level.plateCollider(soap);
    EXPECT_FALSE(at("PopUp2/PlateWashing/yellosponge").get<game::PlateDrage>()->isDone);
    EXPECT_GT(slider(), 0.98f);
    level.plateCollider(soap);
    // Clean: the sponge is sent home, and for the first plates freed again at once.
    EXPECT_TRUE(at("PopUp2/PlateWashing/yellosponge").get<game::PlateDrage>()->isDone);
    EXPECT_FALSE(at("PopUp2/PlateWashing/yellosponge").get<game::PlateDrage>()->isStop);
    EXPECT_FALSE(colliderOn("PopUp2/PlateWashing/Soap"));
    // Each tick closes 0.4 % of the gap to full alpha: 0.004 after one, 0.007984 after two and
    // about 0.841 after 459.
    EXPECT_NEAR(alphaOf("PopUp2/PlateWashing/Soap"), 1.0f - std::pow(0.996f, 459.0f), 1e-3f);
    EXPECT_EQ(slider(), 0.0f);
}

TEST_F(PlateWashingScene, ExtraCabinetPlacementsNeitherOfferGonePartsNorFinishTwice) {
    game::PlateManager& level = *game::PlateManager::Instance();
    SceneObject& outline = at("PopUp5/CabinPartsParent/Outlines/Side");
    SceneObject& side = at("PopUp5/CabinPartsParent/Pieces/Side");
    // H is taken away first, and a frame passes so that it is gone when the placements begin.
    // Clearing the log afterwards leaves only what they write.
    eng::destroy(at("PopUp5/CabinPartsParent/Pieces/H"));
    h.frames(1);
    h.clearLog();
    // Twelve placements are twice the six of the full playthrough, so the later ones arrive after
    // the work is done.
    for (int i = 0; i < 12; ++i) level.CabinPartCollider(outline, side);
    EXPECT_EQ(h.engine().media().count("FullScreenEffect", "play"), 1) << "the cabinet parts are done once";
    EXPECT_TRUE(h.log().empty()) << h.log().front();
    EXPECT_TRUE(colliderOn("PopUp5/CabinPartsParent/Pieces/door"));
}

TEST_F(PlateWashingScene, TwoPicturesOfOneNameLeaveTheLaterOneAndCountOnce) {
    game::PlateManager& level = *game::PlateManager::Instance();
    eng::Sprite twin;
    twin.name = "FloorA";
    // The twin is appended last, behind the scene's own FloorA, so the room's floor has to end up
    // with the twin's address and not with the sprite that came first.
    level.floorSprtes.push_back(&twin);
    h.engine().ui().setSelected(&at("floorGrid/FloorA"));
    level.DecorationCollider();
    EXPECT_EQ(at("Room/Floor").get<eng::SpriteView>()->sprite, &twin);
    // The second floor choice plays the sound again but adds no new kind: three calls give three
    // Applysound plays, yet only two of the three kinds the panel needs.
    level.DecorationCollider();
    h.engine().ui().setSelected(&at("wallGrid/WallB"));
    level.DecorationCollider2();
    EXPECT_FALSE(at("CompletePanel").isActiveSelf()) << "two kinds so far";
    EXPECT_EQ(played("Applysound"), 3);
    h.engine().ui().setSelected(&at("TableGrid/TableB"));
    level.DecorationCollider3();
    EXPECT_TRUE(at("CompletePanel").isActiveSelf());
}

TEST_F(PlateWashingScene, TheLevelLeavesTheTimeScaleAsItFindsIt) {
    h.engine().setTimeScale(1.3f);
    // SetUp loaded the scene before the scale was changed, so it is loaded again for the level to
    // start under 1.3.
    ASSERT_TRUE(h.engine().loadSceneNow("PlateWashing"));
    h.frames(1);
    tap("spong");
    // At scale 1.3 one second of game time takes 1 / 1.3, about 0.77 s, and 0.05 s is added as a
    // margin. Had the level set the scale back to 1, the panel would still be on its way.
    h.seconds(1.0f / 1.3f + 0.05f);
    EXPECT_EQ(h.engine().timeScale(), 1.3f);
    EXPECT_TRUE(test::Near(at("PopUp2").position(), {0.0f, -0.6f, 0.0f})) << "the panel's second passes sooner";
}

}  // namespace
