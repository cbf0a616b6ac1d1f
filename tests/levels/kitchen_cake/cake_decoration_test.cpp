// The shaped cake, the decoration screen, the cone and the eating on kitchens built in code:
// the "Level6N" passes of the placement, the confirm, the choice highlight, piping a category
// again, and the guards on what the scene or the player may hand the level.
#include <gtest/gtest.h>

#include "kitchen_fixture.hpp"
#include "levels/kitchen_cake/step_families.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Drives hand-built kitchens from the drop of the shaped cake to the last bite. A test first calls
// shapedCake() for the placement or screen() for the decorating and eating; both go through the
// fixture's build(), which fills the level's fields in a callback, so lvl is ready for use after
// that call. Input then comes as pointer presses or as direct handler calls, and h.seconds() lets
// the timed routines run. Waits are set just before or just after the moment a step is due, so
// they pin its timing as well as its result. Outcomes are read from object state, play counts,
// coins and the log.
class CakeDecoration : public kt::Kitchen {
protected:
    // The shaped cake on its way to the doll cake, with the outline and its child 0.
    void shapedCake(const std::string& scene) {
        // The tool starts three units to the right of the doll cake, so a press on it does not
        // already touch the target. The outline sits exactly on the doll cake.
        build(scene, [](eng::Engine& e, game::level1& l) {
            l.dollCake = &target(e, "dollCake", {-1.0f, -3.0f, 0.0f});
            l.shapeC = &tool(e, "shapeC", {2.0f, -3.0f, 0.0f});
            SceneObject& outline = e.createObject("shapeCShadow");
            outline.setPosition({-1.0f, -3.0f, 0.0f});
            // The half alpha is a marker: the drop drives the colour up to 255, and the Level6N
            // test checks that 0.5 is still there afterwards.
            outline.add<eng::SpriteView>().color = eng::Color{0.2f, 0.2f, 0.2f, 0.5f};
            outline.add<game::ScaleHelper2>().setEnabled(false);
            SceneObject& inner = e.createObject("inner", &outline);
            inner.add<eng::SpriteView>();
            // Child 0 starts hidden so that a test can tell the first pass, which leaves it alone,
            // from a later drop, which shows it.
            inner.setActive(false);
            outline.setActive(false);
            l.shapeCShadow = &outline;
            l.dragSound = &kt::sound(e, "dragSound", &l.object());
            l.tray2 = &target(e, "tray2");
            l.stand = &e.createObject("stand");
            // The stand and the decoration background start hidden; either one turning active is
            // the sign that the decoration screen has followed the drop.
            l.stand->setActive(false);
            l.bgDeco = &e.createObject("bgDeco");
            l.bgDeco->setActive(false);
        });
        // Offering comes after build() because it needs the finished level. A second drop has to
        // offer the tool again in the same way.
        game::kitchen::offerTool(*lvl, *lvl->shapeC);
    }

    // One complete drag. The shaped cake must be active, offered and away from the doll cake. The
    // outline is checked between press and move, and the hold lets the contact register before the
    // finger is lifted.
    void dropShapedCake() {
        test::pressOn(h, *lvl->shapeC);
        EXPECT_TRUE(lvl->shapeCShadow->isActiveSelf()) << "the outline shows while it is held";
        test::dragTo(h, *lvl->dollCake, 3);
        test::hold(h, 2);
        test::release(h);
    }

    // The decoration screen: category panel, two grid panels (cones of category 0, pieces), the
    // cone with its tip, decoration 1 with two spots, one piece slot, the cake to eat.
    void screen() {
        build("level1", [](eng::Engine& e, game::level1& l) {
            // The canvas is reached through the capture button, so the fixture must have placed
            // that button before this callback runs.
            SceneObject& canvas = *l.captureBtn->parent();
            auto button = [&](const std::string& name, SceneObject& parent) -> SceneObject& {
                SceneObject& b = e.createObject(name, &parent);
                b.add<eng::UiFrame>();
                return b;
            };
            l.gridBtns = &button("gridBtns", canvas);
            l.gridPos1 = &e.createObject("gridPos1", &canvas);
            l.gridPos2 = &e.createObject("gridPos2", &canvas);
            l.gridPos2->setPosition({0.0f, 2.0f, 0.0f});
            SceneObject& cones = button("cones", canvas);
            // The names are the data here: the handlers take the index from the pressed button's
            // name, while choice() goes by sibling position. Both count from 0 and must agree.
            for (int i = 0; i < 3; ++i) button(std::to_string(i), cones);
            l.decGrids = {&cones, &button("pieces", canvas)};
            l.tickBtnDec = &button("tickBtnDec", canvas);
            l.tickBtnDec->setActive(false);
            l.cone = &tool(e, "cone", {0.0f, 10.0f, 0.0f});
            SceneObject& tip = l.cone->child(0);
            // The cone already has a child 0 from tool(), and that child serves as the tip. Its
            // collider starts disabled.
            tip.add<eng::ColliderBox>().setEnabled(false);
            l.dec1 = &layer(e, "dec1");
            l.dec2 = &layer(e, "dec2");
            l.dec2->setActive(false);
            l.dec3 = &layer(e, "dec3");
            // Two spots make the shortest case of the n - 1 rule: 2 - 1 = 1, so a single touched
            // spot finishes a category.
            l.maskDec1 = spots(e, "a", 2);
            l.maskdec2 = spots(e, "b", 2);
            l.maskdec3 = spots(e, "c", 2);
            l.shadowDec = {&layer(e, "outline1"), &layer(e, "outline2"), &layer(e, "outline3")};
            l.decback = {&layer(e, "back1"), &layer(e, "back2"), &layer(e, "back3")};
            // The order matches the button names: "0" gives Rose, "1" Star and "2" Heart.
            for (const char* s : {"Rose", "Star", "Heart"}) l.decSprites1.push_back(&e.assets().sprite(s));
            l.dec4 = &layer(e, "dec4");
            // The view starts disabled so that a rejected piece index can be seen to change
            // nothing, and an accepted one to switch it on.
            l.dec4->get<eng::SpriteView>()->setEnabled(false);
            l.decSprites4 = {&e.assets().sprite("Cherry")};
            l.dollCake = &target(e, "dollCake");
            SceneObject& cake = e.createObject("cakeEat");
            cake.tag = "dummy";
            cake.add<eng::ColliderBox>().setEnabled(false);
            cake.add<game::level1DragTool>().isStop = true;
            // Three pieces mean three bites, and bite k hides child k. The level-up waits for the
            // last one.
            for (int i = 0; i < 3; ++i) e.createObject("piece" + std::to_string(i), &cake);
            cake.setActive(false);
            l.cakeEat = &cake;
            l.texteat = &e.createObject("texteat");
            l.texteat->setActive(false);
            l.eatParticle = &kt::particles(e, "eatParticle", &l.object());
            l.eatSound = &kt::sound(e, "eatSound", &l.object());
            l.decApplySound = &kt::sound(e, "decApplySound", &l.object());
            l.congratzSound = &kt::sound(e, "congratzSound", &l.object());
            l.levelUpSound = &kt::sound(e, "levelUpSound", &l.object());
            l.explosion1 = &kt::particles(e, "explosion1", &l.object());
            l.levelUp = &e.createObject("levelUp");
            l.levelUp->setActive(false);
        });
    }

    // Presses a UI button as the UI layer does: it is the selected object, then the handler runs.
    void press(SceneObject& button, void (game::level1::*handler)()) {
        // The handlers take no argument and learn their button from the UI selection, so it has to
        // be set before the call.
        h.engine().ui().setSelected(&button);
        (lvl->*handler)();
    }
    SceneObject& choice(int i) { return lvl->decGrids[0]->child(i); }
    // Precondition: the object has a SpriteView with a sprite already assigned.
    const std::string& spriteName(const SceneObject& o) { return o.get<eng::SpriteView>()->sprite->name; }
};

// In "Level6N" the first drop runs two passes of about 1.5 s, giving two plays of each effect. A
// later drop joins at the second pass, so the drag sound ends at 2 + 1 = 3 plays and not at 4.
TEST_F(CakeDecoration, Level6NFirstDropShowsTheOutlineTwiceAndALaterDropOnce) {
    shapedCake("Level6N");
    dropShapedCake();
    // The tag and the stop flag are read before any time passes: they belong to the drop itself
    // and not to the routine it starts.
    EXPECT_EQ(lvl->shapeCShadow->tag, "Player");
    EXPECT_TRUE(lvl->shapeC->get<game::level1DragTool>()->isStop);
    h.seconds(1.55f);
    EXPECT_FALSE(lvl->shapeC->isActiveSelf());
    EXPECT_EQ(alpha(*lvl->shapeCShadow), 0.5f) << "white, its own alpha kept";
    // White is 255 per channel in these colours and not 1, so the outline goes from 0.2 to 255.
    EXPECT_EQ(lvl->shapeCShadow->get<eng::SpriteView>()->color.r, 255.0f);
    EXPECT_EQ(h.engine().media().count("dragSound", "play"), 1);
    h.seconds(1.5f);
    EXPECT_EQ(h.engine().media().count("dragSound", "play"), 2);
    EXPECT_EQ(h.engine().media().count("explosion", "play"), 2);
    EXPECT_FALSE(lvl->shapeCShadow->child(0).isActiveSelf()) << "the first pass leaves child 0";
    // By now 5.05 s have passed since the drop. Elsewhere the stand is up after 2.05 s, so a
    // follow-up would have shown.
    h.seconds(2.0f);
    EXPECT_FALSE(lvl->stand->isActiveSelf()) << "nothing follows in \"Level6N\"";
    EXPECT_FALSE(lvl->bgDeco->isActiveSelf());

    // A later drop runs only the second half, and its end shows child 0 in white.
    lvl->shapeC->setActive(true);
    // The first drop hid the shaped cake and stopped it, so it must be activated, offered and
    // moved back before it can be dragged again.
    game::kitchen::offerTool(*lvl, *lvl->shapeC);
    lvl->shapeC->setPosition({2.0f, -3.0f, 0.0f});
    dropShapedCake();
    h.seconds(1.55f);
    EXPECT_EQ(h.engine().media().count("dragSound", "play"), 3);
    EXPECT_TRUE(lvl->shapeCShadow->child(0).isActiveSelf());
    EXPECT_EQ(lvl->shapeCShadow->child(0).get<eng::SpriteView>()->color, (eng::Color{255.0f, 255.0f, 255.0f, 255.0f}));
    // The extra wait would reveal a second pass; the count has to stay at 3.
    h.seconds(2.0f);
    EXPECT_EQ(h.engine().media().count("dragSound", "play"), 3);
}

// Outside "Level6N" the drop has one pass and then leads on: the stand appears between 1.45 s and
// 2.05 s, and the background by 2.65 s.
TEST_F(CakeDecoration, ElsewhereTheDropBringsTheDecorationScreen) {
    shapedCake("level1");
    dropShapedCake();
    h.seconds(1.45f);
    EXPECT_FALSE(lvl->stand->isActiveSelf());
    h.seconds(0.6f);
    EXPECT_TRUE(lvl->stand->isActiveSelf()) << "0.5 s after the burst";
    h.seconds(0.6f);
    EXPECT_TRUE(lvl->bgDeco->isActiveSelf());
    EXPECT_EQ(h.engine().media().count("dragSound", "play"), 1);
    // The doll cake was built at (-1, -3), so this also shows that it was moved for the
    // decorating.
    EXPECT_TRUE(test::Near(lvl->dollCake->localPosition(), {0.19f, -2.84f, 0.0f}));
}

TEST_F(CakeDecoration, ConfirmingWithoutDecorationServesTheCakeOnce) {
    screen();
    // Two confirms in the same instant: the second must not start another serving, which the
    // single burst and completion sound below confirm.
    lvl->tickPress1();
    lvl->tickPress1();
    h.seconds(0.95f);
    EXPECT_TRUE(lvl->cakeEat->isActiveSelf());
    EXPECT_TRUE(boxOn(*lvl->cakeEat));
    EXPECT_FALSE(lvl->dollCake->isActiveSelf());
    EXPECT_TRUE(lvl->texteat->isActiveSelf());
    EXPECT_EQ(h.engine().media().count("explosion", "play"), 1) << "the burst, once";
    EXPECT_EQ(h.engine().media().count("completion", "play"), 1);

    // Three bites, one at a time; the level-up 2.5 s after the third.
    test::pressOn(h, *lvl->cakeEat);
    test::release(h);
    EXPECT_FALSE(lvl->cakeEat->child(0).isActiveSelf());
    test::pressOn(h, *lvl->cakeEat);  // mid-bite: the cake's collider is off
    test::release(h);
    // Piece 1 is still there, so the press during the first bite was ignored and not queued.
    EXPECT_TRUE(lvl->cakeEat->child(1).isActiveSelf());
    h.seconds(2.0f);
    EXPECT_EQ(lvl->eatCount, 1);
    // Bite 0 is done above, so the loop starts at 1. The 2 s let the collider come back before the
    // next press.
    for (int bite = 1; bite < 3; ++bite) {
        test::pressOn(h, *lvl->cakeEat);
        test::release(h);
        h.seconds(2.0f);
    }
    EXPECT_EQ(lvl->eatCount, 3);
    EXPECT_FALSE(boxOn(*lvl->cakeEat));
    EXPECT_FALSE(lvl->levelUp->isActiveSelf());
    // A bite takes about 1.95 s and the level-up comes 2.5 s later, so about 4.45 s after the
    // third press: still hidden at 2.0 s, shown at 4.5 s.
    h.seconds(2.5f);
    EXPECT_TRUE(lvl->levelUp->isActiveSelf());
}

// A count of 5 with three pieces is beyond any child index. The bite must hide no piece and still
// lead to the level-up. The cake is activated by hand because no confirm ran.
TEST_F(CakeDecoration, AMealCountedPastThePiecesInTheEditorEndsAtTheNextBite) {
    screen();
    lvl->eatCount = 5;
    lvl->cakeEat->setActive(true);
    lvl->EatFun();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lvl->cakeEat->child(i).isActiveSelf()) << "no piece past the last";
    h.seconds(1.95f + 2.5f);
    EXPECT_TRUE(lvl->levelUp->isActiveSelf());
}

TEST_F(CakeDecoration, TheHighlightEnlargesThePressedChoiceAndResetsAllButTheLastSibling) {
    screen();
    // A choice is accepted while its category is the open one. No category button was pressed
    // here, so the turn is set directly.
    lvl->decConeTurn = 0;
    press(choice(2), &game::level1::changeDec1);
    EXPECT_EQ(choice(2).localScale(), glm::vec3(1.2f)) << "the last child is enlarged too";
    EXPECT_EQ(spriteName(*lvl->dec1), "Heart");
    EXPECT_EQ(spriteName(*lvl->shadowDec[0]), "Heart");
    press(choice(0), &game::level1::changeDec1);
    EXPECT_EQ(choice(0).localScale(), glm::vec3(1.2f));
    EXPECT_EQ(choice(1).localScale(), glm::vec3(1.0f));
    EXPECT_EQ(choice(2).localScale(), glm::vec3(1.2f)) << "the parent's last child is never reset";

    // A choice of a grid that is no longer open is ignored.
    lvl->decConeTurn = 3;
    press(choice(1), &game::level1::changeDec1);
    EXPECT_EQ(choice(1).localScale(), glm::vec3(1.0f));
    // Rose is the earlier pick. Star here would mean that the ignored choice had still changed the
    // decoration.
    EXPECT_EQ(spriteName(*lvl->dec1), "Rose");
}

TEST_F(CakeDecoration, PipingACategoryAgainReplacesItsBackSlot) {
    screen();
    lvl->decConeTurn = 0;
    // The second round must overwrite the Star left in the back slot by the first, so the two
    // picks differ.
    for (int pick : {1, 2}) {
        SCOPED_TRACE(pick);
        press(choice(pick), &game::level1::changeDec1);
        // The cone needs this time to arrive before its collider is switched on.
        h.seconds(0.35f);
        ASSERT_TRUE(boxOn(*lvl->cone)) << "the cone is offered";
        EXPECT_TRUE(lvl->maskDec1[0]->get<eng::ColliderCircle>()->enabled());
        lvl->coneDecApply1(*lvl->maskDec1[0]);  // n - 1 of two spots
        EXPECT_TRUE(lvl->decback[0]->isActiveSelf());
        EXPECT_EQ(spriteName(*lvl->decback[0]), pick == 1 ? "Star" : "Heart");
        EXPECT_FALSE(lvl->dec1->isActiveSelf());
        EXPECT_FALSE(sliderShown()) << "the cone never shows the slider";
        h.seconds(0.6f);
        // The cone was built at (0, 10), so this position shows that it was really sent away and
        // did not just stay put.
        EXPECT_TRUE(test::Near(lvl->cone->localPosition(), {0.27f, 10.69f, 0.0f}));
    }
    // Repeating a category pays again and advances the turn again: two pipings, two coins.
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(lvl->colorTurn, 2);
}

TEST_F(CakeDecoration, ButtonsNotNamedByAnIndexAreLoggedAndSkipped) {
    screen();
    SceneObject& odd = h.engine().createObject("seven", lvl->gridBtns.get());
    press(odd, &game::level1::decgridIn1);
    EXPECT_TRUE(h.logContains("\"seven\" is not named by a number"));
    // "9" does parse as a number but lies past the two grids and past the single piece sprite, so
    // the range check is reached in both handlers.
    SceneObject& far = h.engine().createObject("9", lvl->gridBtns.get());
    press(far, &game::level1::decgridIn1);
    EXPECT_TRUE(h.logContains("decGrids has no entry 9"));
    press(far, &game::level1::changeDec4);
    EXPECT_TRUE(h.logContains("decSprites4 has no entry 9"));
    EXPECT_FALSE(lvl->dec4->get<eng::SpriteView>()->enabled());
    // A valid index after the rejected ones shows that the handler still works and that the
    // earlier presses left nothing behind.
    SceneObject& zero = h.engine().createObject("0", lvl->gridBtns.get());
    press(zero, &game::level1::changeDec4);
    EXPECT_TRUE(lvl->dec4->get<eng::SpriteView>()->enabled());
    EXPECT_EQ(spriteName(*lvl->dec4), "Cherry");
}

}  // namespace
