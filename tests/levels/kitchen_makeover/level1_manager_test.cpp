// The kitchen repair level's fridge slices and its checks on authored data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "repair_fixture.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;
using test::RepairFixture;

// GoogleTest builds a new object of this class for each test, so the RepairFixture constructor
// gives each one its own harness and scene, and level is never null here because withLevel keeps
// its default.
class Level1ManagerTest : public ::testing::Test, public RepairFixture {
protected:
    static void SetUpTestSuite() { registerScripts(); }
};

TEST_F(Level1ManagerTest, TheFifthSliceSendsTheFridgeAwayAndHidesItAfterThreeSeconds) {
    SceneObject& fridge = h.object("FridgePopUp");
    auto& bob = fridge.add<game::MoveHelperGen>();
    bob.FinalScale = {0.0f, 0.3f, 0.0f};
    bob.loopType = eng::LoopType::pingPong;
    fridge.setActive(false);
    level->fridgePop = &fridge;
    std::vector<SceneObject*> slices;
    // The numbers 5 to 9 give x = -4, -2, 0, 2 and 4, with a slice at y -3 and the target of the
    // same name at y 3. Raising a slice by 6 therefore puts it exactly on its own target, two
    // units from the centre of the next one.
    for (int i = 5; i < 10; ++i) {
        const float x = static_cast<float>(i - 7) * 2.0f;
        slices.push_back(&item(std::to_string(i), "slice1", {x, -3.0f, 0.0f}, &fridge));
        target(std::to_string(i), "slice2", {x, 3.0f, 0.0f}).setParent(&fridge);
    }
    h.frames(1);
    level->startFridgeWorking();
    EXPECT_TRUE(fridge.isActiveSelf());
    EXPECT_TRUE(level->isFridge);
    h.frames(1);

    // The slices go up one after another, with a settle after each so that the contact is
    // delivered before the next one moves. Only the fifth, at i == 4, may play the completion
    // sound.
    for (int i = 0; i < 5; ++i) {
        slices[static_cast<std::size_t>(i)]->setPosition(slices[static_cast<std::size_t>(i)]->position() +
                                                         glm::vec3(0.0f, 6.0f, 0.0f));
        settle();
        EXPECT_EQ(h.engine().media().count("PartCompletionSound", "play"), i == 4 ? 1 : 0);
    }
    EXPECT_EQ(level->CardCounter, 0);
    EXPECT_FALSE(bob.enabled());
    // The height is read after the fifth settle, when the departure may already have begun, so the
    // 20 units below are measured from here. The checks at 2.9 s and 3.1 s then enclose the moment
    // of hiding.
    const float startY = fridge.position().y;
    h.seconds(2.9f);
    ASSERT_TRUE(fridge.isActiveSelf());
    EXPECT_LT(fridge.position().y, startY - 20.0f) << "on its way down";
    h.seconds(0.2f);
    EXPECT_FALSE(fridge.isActiveSelf()) << "hidden before the ping-pong brings it back";
}

// ---- Wipe steps ------------------------------------------------------------------------------------

struct WipeCase {
    const char* member;
    void (game::Level1Manager::*handler)(SceneObject&);
    int contactsPerPiece;
    float firstTarget;
    std::vector<float> jumps;  // the slider after each removal but the last
};

class WipeSteps : public ::testing::TestWithParam<WipeCase>, public RepairFixture {
protected:
    static void SetUpTestSuite() { registerScripts(); }
};

// With SliderSpeed 0 the bar stands still between removals and only jumps at each of them.
TEST_P(WipeSteps, PiecesGoAfterAFixedNumberOfContactsAndTheBarJumps) {
    const WipeCase& c = GetParam();
    level->SliderSpeed = 0.0f;
    // The bar's next stop is set by hand, since a case runs one member alone. In a full run the
    // dust leaves 0.334 here for the water, which a later test checks.
    level->BarFinalVaue = c.firstTarget;
    // The last removal has no entry in jumps because it empties the bar instead, so seven dust
    // jumps mean eight pieces.
    const std::size_t pieces = c.jumps.size() + 1;
    for (std::size_t p = 0; p < pieces; ++p) {
        SceneObject& piece = h.object(std::string(c.member) + std::to_string(p));
        eng::SpriteView& sprite = piece.add<eng::SpriteView>();
        sprite.color = {0.3f, 0.4f, 0.5f, 1.0f};
        int contacts = 0;
        // The cap of 1000 ends the loop when a handler never destroys the piece; that count then
        // fails the comparison with contactsPerPiece instead of hanging the run.
        while (!piece.isDestroying() && contacts < 1000) {
            (level->*c.handler)(piece);
            ++contacts;
            // Before the first piece goes there is no jump to compare with. The contact that
            // destroys a piece is left out as well, because by then the bar has moved on: for
            // dust1 it stands at 0.125 until the 77th contact puts it at 0.25.
            if (p > 0 && !piece.isDestroying()) {
                ASSERT_FLOAT_EQ(level->statusSlider->value(), c.jumps[p - 1]) << "still between removals";
            }
        }
        EXPECT_EQ(contacts, c.contactsPerPiece) << "piece " << p;
        EXPECT_EQ(sprite.color.r, 0.3f) << "only the alpha fades";
        if (p + 1 < pieces) {
            EXPECT_FLOAT_EQ(level->statusSlider->value(), c.jumps[p]);
        }
        h.frames(1);
    }
    EXPECT_EQ(level->statusSlider->value(), 0.0f) << "the member's end empties the bar";
    EXPECT_EQ(h.engine().media().count("PartCompletionSound", "play"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Members, WipeSteps,
    ::testing::Values(WipeCase{"dust", &game::Level1Manager::DustCollider, 77, 0.125f,
                               {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}},
                      WipeCase{"water", &game::Level1Manager::waterCollider, 92, 0.334f, {0.334f, 0.668f}},
                      WipeCase{"cloth", &game::Level1Manager::ClothCollider, 131, 0.334f, {0.334f, 0.668f}}),
    [](const ::testing::TestParamInfo<WipeCase>& p) { return std::string(p.param.member); });

// Dust, water and cloth run in a row on one level, so each starts from the state the one before
// left. No frame passes, so what is checked is done within the handler calls themselves.
TEST_F(Level1ManagerTest, TheBarNeverPassesOneAndEachMemberOffersTheNext) {
    level->SliderSpeed = 0.5f;
    level->Dusts.push_back(placeholders["Grid"]);
    SceneObject& fridge = h.object("fridge");
    fridge.setActive(false);
    level->fridgePop = &fridge;
    // Unlike in WipeSteps, SliderSpeed is not 0, so the bar can move between removals, and both
    // its value and its target are held to the limit after each contact. The loop has no cap and
    // ends only when the handler destroys the piece.
    auto wipeAll = [&](void (game::Level1Manager::*handler)(SceneObject&), int pieces) {
        for (int p = 0; p < pieces; ++p) {
            SceneObject& piece = h.object("piece");
            piece.add<eng::SpriteView>();
            while (!piece.isDestroying()) {
                (level->*handler)(piece);
                EXPECT_LE(level->fillValue, 1.0f);
                EXPECT_LE(level->BarFinalVaue, 1.0f);
            }
        }
    };
    SceneObject& wiperHolder = h.object("WiperHolder");
    // The pulse and the wiper's collider start switched off, so finding them on after the last
    // dust piece shows that DustCollider enabled them.
    wiperHolder.add<game::ScaleHelper>().setEnabled(false);
    level->Tools[2]->setParent(&wiperHolder);
    level->Tools[2]->get<eng::ColliderBox>()->setEnabled(false);
    wipeAll(&game::Level1Manager::DustCollider, 8);
    EXPECT_TRUE(level->Tools[2]->get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(wiperHolder.get<game::ScaleHelper>()->enabled()) << "the wiper's holder pulses";
    EXPECT_TRUE(drag(*level->Tools[1]).isStop && drag(*level->Tools[1]).isDone) << "the brush is stopped";
    EXPECT_FALSE(level->Tools[1]->get<eng::ColliderBox>()->enabled());
    EXPECT_EQ(level->BarFinalVaue, 0.334f);

    wipeAll(&game::Level1Manager::waterCollider, 3);
    EXPECT_TRUE(level->Tools[3]->get<eng::ColliderBox>()->enabled());
    wipeAll(&game::Level1Manager::ClothCollider, 3);
    EXPECT_EQ(level->BarFinalVaue, 1.0f) << "0.334 three times is capped at 1";
    EXPECT_EQ(level->fillValue, 0.0f);
    EXPECT_TRUE(fridge.isActiveSelf());
    EXPECT_TRUE(level->isFridge);
}

// ---- Bins -------------------------------------------------------------------------------------------

TEST_F(Level1ManagerTest, TwoQuickDropsRiseFallAndCountOnceEach) {
    SceneObject& bin = target("DustBin", "Bin", {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) h.object("part" + std::to_string(i), &bin);
    SceneObject& a = item("Rubbish0", "BinItem", {-3.0f, 0.0f, 0.0f});
    SceneObject& b = item("Rubbish1", "BinItem", {3.0f, 0.0f, 0.0f});
    h.frames(1);
    a.setPosition({-0.3f, 0.0f, 0.0f});
    settle();
    b.setPosition({0.3f, 0.0f, 0.0f});
    settle();
    EXPECT_FALSE(bin.child(2).isActiveSelf()) << "each drop hides the bin's third part";
    EXPECT_FALSE(drag(a).enabled());
    EXPECT_FALSE(a.get<eng::ColliderBox>()->enabled());
    // The clock runs from just after the second drop, at 0.45, 0.75, 1.25 and 1.75 s, and the
    // first item is three frames ahead. The lift also brings x from -0.3 to the bin's centre.
    h.seconds(0.45f);
    EXPECT_TRUE(test::Near(a.position(), {0.0f, 1.0f, 0.0f})) << "lifted over the bin";
    EXPECT_EQ(level->BinCounter, 0);
    h.seconds(0.3f);
    EXPECT_EQ(level->BinCounter, 2) << "counted at 0.7 s";
    EXPECT_EQ(a.get<eng::SpriteView>()->drawOrder, 4);
    h.seconds(0.5f);
    EXPECT_TRUE(test::Near(a.position(), {0.0f, 0.0f, 0.0f}));
    h.seconds(0.5f);
    EXPECT_EQ(h.engine().find("Rubbish0"), nullptr) << "gone at 1.7 s";
    EXPECT_EQ(level->BinCounter, 2);
    EXPECT_EQ(h.engine().media().count("ApplySound", "play"), 2);
}

// ---- Cement --------------------------------------------------------------------------------------------

TEST_F(Level1ManagerTest, LastingContactAtTheMarkCompletesTheMixOnce) {
    level->SliderSpeed = 0.05f;
    SceneObject& stir = *level->CementKandi;
    stir.add<game::ItemsDrag>();
    stir.get<eng::ColliderBox>()->setEnabled(true);
    level->wallCement->setActive(false);
    level->finalCement->setActive(false);
    target("Bowl", "Bowl", {0.0f, 0.0f, 0.0f});
    settle();  // no "MixParticle" in this scene: the mix goes on without it
    EXPECT_TRUE(level->mixingSound->isPlaying());
    h.seconds(3.0f);
    EXPECT_GE(level->fillValue, 0.98f);
    EXPECT_TRUE(level->finalCement->isActiveSelf());
    EXPECT_EQ(h.engine().media().count("PartCompletionSound", "play"), 1);
    EXPECT_FALSE(level->mixingSound->isPlaying());
    h.seconds(4.0f);
    EXPECT_TRUE(level->wallCement->isActiveSelf());
    EXPECT_EQ(level->fillValue, 0.0f);
    // Three more seconds give a repeated completion time to show: both play counts have to stay at
    // 1 and no routine may be left running.
    h.seconds(3.0f);
    EXPECT_EQ(h.engine().media().count("PartCompletionSound", "play"), 1);
    EXPECT_EQ(h.engine().media().count("FullScreenEffect", "play"), 1);
    EXPECT_EQ(level->runningRoutineCount(), 0);
    // GoogleTest evaluates the streamed message only when the check fails, and then the log holds
    // at least one line, so front() is valid.
    EXPECT_EQ(h.logCount("Level1Manager"), 0) << h.log().front();
}

// ---- Cracks --------------------------------------------------------------------------------------------

TEST_F(Level1ManagerTest, TheWallCrackIsFilledAtTheFourHundredFiftyNinthContact) {
    SceneObject& crack = target("crack", "WallCrack", far(30));
    crack.add<eng::SpriteView>();
    SceneObject& tool = item("kandi2", "Untagged", far(31));
    tool.get<eng::SpriteView>()->color.a = 255.0f;
    h.frames(1);
    for (int i = 0; i < 458; ++i) level->WallCrack(crack, tool);
    EXPECT_LT(level->fillValue, 0.99f);
    EXPECT_FALSE(crack.isDestroying());
    level->WallCrack(crack, tool);
    EXPECT_TRUE(crack.isDestroying());
    // Each contact multiplies the alpha by 0.993, so 459 of them take it from 255 to about 10.1.
    EXPECT_NEAR(tool.get<eng::SpriteView>()->color.a, 255.0f * std::pow(0.993f, 459.0f), 0.05f)
        << "the tool keeps its faded colour";
    EXPECT_TRUE(drag(tool).isStop && drag(tool).isDone);
    EXPECT_FALSE(tool.get<eng::ColliderBox>()->enabled());
    EXPECT_FALSE(level->Grid->isActiveSelf());
    EXPECT_FALSE(level->wallCement->isActiveSelf());
    EXPECT_TRUE(level->Tools[5]->get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(level->Tools2[0]->get<eng::ColliderBox>()->enabled());
    EXPECT_GT(level->coloredCrack->get<eng::SpriteView>()->color.a, 0.7f);
    EXPECT_EQ(level->fillValue, 0.0f);
}

TEST_F(Level1ManagerTest, PaintingTheColourCrackPlaysTheBrushAndOffersThePlateBin) {
    SceneObject& brush = *level->Tools[5];
    level->coloredCrack->get<eng::SpriteView>()->color.a = 1.0f;
    SceneObject& plateBin = *level->Tools2[1];
    plateBin.get<eng::ColliderBox>()->setEnabled(false);
    plateBin.add<game::ScaleHelper>().setEnabled(false);
    h.frames(1);
    for (int i = 0; i < 459; ++i) level->ColorCrack(*level->coloredCrack, brush);
    EXPECT_TRUE(level->coloredCrack->isDestroying());
    // BrushSound has a looping clip, so it plays on until something stops it; the ColorCrack
    // overload without arguments does that below.
    EXPECT_TRUE(level->BrushSound->isPlaying()) << "the end of the painting leaves the sound to the brush's exit";
    EXPECT_TRUE(plateBin.get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(plateBin.get<game::ScaleHelper>()->enabled());
    EXPECT_FALSE(level->Tools2[0]->get<eng::ColliderBox>()->enabled());
    level->ColorCrack();
    EXPECT_FALSE(level->BrushSound->isPlaying());
}

// ---- Decoration ----------------------------------------------------------------------------------------

TEST_F(Level1ManagerTest, ADecorationButtonWithoutAGridIndexIsLoggedAndMovesNothing) {
    level->gridPos->setPosition({0.0f, 0.0f, 0.0f});
    SceneObject& grid = h.object("DecoGrid0");
    level->decGrids.push_back(&grid);
    // "Rug" is no number, and "7" lies beyond the single grid in decGrids, so the names cover a
    // failed conversion and an index out of range.
    for (const char* name : {"Rug", "7"}) {
        SceneObject& button = h.object(name);
        h.engine().ui().setSelected(&button);
        h.clearLog();
        eng::send(level->object(), "ShowDeco");
        EXPECT_EQ(h.logCount("in ShowDeco"), 1) << name;
        h.frames(30);
        EXPECT_EQ(grid.position(), glm::vec3(0.0f));
    }
    h.engine().ui().setSelected(nullptr);
    eng::send(level->object(), "changeDeco1");
    EXPECT_EQ(h.logCount("no button is selected"), 1);
}

TEST_F(Level1ManagerTest, TheDustHandHintsCanBeStartedByName) {
    level->StartRoutine("HandDustAnimation");
    // The level moves the HelpingHand root, while its child Hand is what gets shown and hidden, so
    // position and visibility are read from different objects.
    h.seconds(1.05f);
    EXPECT_TRUE(visibleHand().isActiveSelf());
    EXPECT_TRUE(test::Near(h.engine().find("HelpingHand")->position(), {3.25f, 0.25f, 0.0f}));
    h.seconds(6.0f);
    EXPECT_FALSE(visibleHand().isActiveSelf());
}

TEST_F(Level1ManagerTest, ACardPhaseWithoutCardsIsLoggedNotACrash) {
    SceneObject& o = h.object("Other level");
    o.add<game::Level1Manager>();
    h.frames(1);
    // Here a failure can come with an empty log, so the message checks for that before it reads
    // back().
    EXPECT_EQ(h.logCount("Level1Manager on \"Other level\" in "), 1) << (h.log().empty() ? "" : h.log().back());
}

}  // namespace
