#pragma once
// The kitchen cake scenes played with the pointer, gestures only: "level1"'s first visit from
// its first offered tool to the level-up panel, its later visits and each variant scene to where
// its road ends. One function per phase, so a road, a benchmark or a play-through test can run a
// scene whole or up to a phase; the scenes share most phases (docs/scenes.md, the kitchen cake
// scenes).
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "support/scene_player.hpp"

namespace test::kitchen_cake {

// Picks the tool up and passes it over the spots in order (3 moves and 3 frames on each, so a
// physics step sees it enter), then lets go.
inline void spread(ScenePlayer& p, const std::string& tool, const std::string& spots, std::initializer_list<int> which) {
    test::pressOn(p.harness(), p.at(tool));
    for (int i : which) {
        test::dragTo(p.harness(), p.at(spots + std::to_string(i)), 3);
        test::hold(p.harness(), 3);
    }
    test::release(p.harness());
}
// Drags the item onto its outline and lets go.
inline void place(ScenePlayer& p, const std::string& item, const std::string& outline) {
    test::pressOn(p.harness(), p.at(item));
    test::dragTo(p.harness(), p.at(outline), 4);
    test::hold(p.harness(), 3);
    test::release(p.harness());
}
// Picks the tool up, holds it over the target for `frames` frames and lets go.
inline void work(ScenePlayer& p, const std::string& tool, const std::string& target, int frames) {
    test::pressOn(p.harness(), p.at(tool));
    test::dragTo(p.harness(), p.at(target), 4);
    test::hold(p.harness(), frames);
    test::release(p.harness());
}

// The two cream layers with the five pipes between them.
inline void creamAndPipes(ScenePlayer& p) {
    spread(p, "knife2", "dollCake/creamSpotA", {0, 1, 2, 3});
    p.harness().seconds(3.0f);
    for (int j = 0; j < 4; ++j) {
        place(p, "pipes/" + std::to_string(j), "dollCake/pipeOutline" + std::to_string(j));
        p.harness().seconds(0.7f);
    }
    p.harness().seconds(1.7f);
    place(p, "pipes/4", "dollCake/pipeOutline4");
    p.harness().seconds(1.9f);
    spread(p, "knife2", "dollCake/creamSpotB", {0, 1, 2, 3});
    p.harness().seconds(3.2f);
}

// The dough onto the cake, the brush and the cut.
inline void layBrushAndCut(ScenePlayer& p) {
    place(p, "doughCake", "dollCake");
    p.harness().seconds(2.2f);
    work(p, "brushR", "dollCake", 360);
    p.harness().seconds(1.0f);
    spread(p, "cutter", "dollCake/cutSpot", {0, 1, 2});
    p.harness().seconds(2.0f);
}

// One glitter spray over three of the dough's four spots and the confirm; then the roll (none
// in "Level6N"), the dough onto the cake, the brush and the cut.
inline void doughOntoTheCake(ScenePlayer& p, int spray = 1, bool roll = true) {
    const std::string g = std::to_string(spray);
    p.harness().seconds(1.5f);
    if (!roll) p.harness().seconds(0.7f);  // "Level6N"'s glitter panel comes later
    spread(p, "gridColor/slot" + g + "/glitter" + g, "doughCake/glitterSpot", {0, 1, 2});
    p.harness().frames(40);
    p.click("Canvas/tickBtn2");
    p.harness().seconds(roll ? 1.0f : 1.5f);
    if (roll) {
        work(p, "roller", "doughCake", 480);
        p.harness().seconds(3.0f);
    }
    layBrushAndCut(p);
}

// The second bowl's powder and water, three sprays, the mix, the pour onto the tray and its
// brush, until the next arrow.
inline void secondBowlToTheTray(ScenePlayer& p) {
    p.harness().seconds(2.1f);
    work(p, "powder", "bowl2", 300);
    p.harness().seconds(2.4f);
    work(p, "jug", "bowl2", 300);
    p.harness().seconds(1.2f);
    for (int g = 4; g <= 6; ++g) {
        work(p, "gridColor2/slot" + std::to_string(g) + "/glitter" + std::to_string(g), "bowl2", 300);
        p.harness().seconds(0.8f);
    }
    p.harness().seconds(1.5f);
    work(p, "grander", "bowl2/bowlCollider2", 590);
    p.harness().seconds(1.1f);
    work(p, "bowl2", "tray2", 300);
    p.harness().seconds(1.0f);
    work(p, "brushR2", "tray2", 360);
    p.harness().seconds(2.3f);
}

// The next arrow: the tray into the fridge and the fridge button held until its bar is full,
// until the back arrow.
inline void coolTheTray(ScenePlayer& p) {
    p.click("Canvas/arrowNext");
    p.harness().seconds(3.5f);
    place(p, "tray2", "bgBack/fridge");
    p.harness().seconds(3.0f);
    test::pressOn(p.harness(), p.at("btnFridge"));
    test::hold(p.harness(), 500);
    test::release(p.harness());
    p.harness().seconds(3.5f);
}

inline void trayIntoTheFridge(ScenePlayer& p) {
    secondBowlToTheTray(p);
    coolTheTray(p);
}

// Back in the kitchen: the shaped cake onto the doll cake, one cone decoration, the confirm and
// three bites; the level-up panel comes 2.5 s after the third.
inline void decorateAndEat(ScenePlayer& p) {
    p.click("Canvas/arrowBack");
    p.harness().seconds(4.6f);
    place(p, "tray2/cold/shapeC", "dollCake");
    p.harness().seconds(3.2f);
    p.click("Canvas/gridBtns/0");
    p.harness().seconds(0.6f);
    p.click("Canvas/decGrid0/1");
    p.harness().seconds(0.6f);
    eng::SceneObject& cone = p.at("cone");
    test::pressOn(p.harness(), cone);
    for (int i = 0; i < 3; ++i) {
        // The cone's tip is below its middle: aim the middle above the spot.
        test::dragTo(p.harness(), p.where("dollCake/decSpot1_" + std::to_string(i)) + glm::vec3(0.0f, 0.8f * cone.localScale().y, 0.0f), 3);
        test::hold(p.harness(), 3);
    }
    test::release(p.harness());
    p.click("Canvas/tickBtnDec");
    p.harness().seconds(1.0f);
    for (int bite = 0; bite < 3; ++bite) {
        test::pressOn(p.harness(), p.at("cakeEat"));
        test::dragTo(p.harness(), p.where("cakeEat") + glm::vec3(1.0f, 0.0f, 0.0f), 3);
        test::release(p.harness());
        p.harness().seconds(2.0f);
    }
    p.harness().seconds(2.6f);
}

// The first visit of "level1", from its first offered tool to the level-up panel.
inline void playLevel1FirstVisit(ScenePlayer& p) {
    creamAndPipes(p);
    doughOntoTheCake(p);
    trayIntoTheFridge(p);
    decorateAndEat(p);
}

// ---- later visits and variants ----------------------------------------------------------------

// The next arrow to the fridge room, the six groceries into the basket, the back arrow.
inline void shop(ScenePlayer& p) {
    p.click("Canvas/arrowNext");
    p.harness().seconds(3.3f);
    for (int i = 0; i < 6; ++i) {
        test::pressOn(p.harness(), p.at("bgBack/" + std::to_string(i)));
        test::dragTo(p.harness(), p.at("bgBack/basket"), 4);
        test::release(p.harness());
        p.harness().seconds(0.7f);
    }
    p.harness().seconds(1.4f);
    p.click("Canvas/arrowBack");
    p.harness().seconds(3.1f);
}

// Enough contact for a pour (230 physics steps) and a mix (460), with room to spare.
inline constexpr int kPourFrames = 300;
inline constexpr int kMixFrames = 590;

// The bowl comes in, then the pours (and the egg where the scene has one) until the sugar.
inline void pours(ScenePlayer& p, bool egg) {
    p.harness().seconds(2.1f);
    work(p, "powder", "bowl", kPourFrames);
    p.harness().seconds(2.4f);
    work(p, "jug", "bowl", kPourFrames);
    p.harness().seconds(1.4f);
    work(p, "powder2", "bowl", kPourFrames);
    p.harness().seconds(2.3f);
    work(p, "milk", "bowl", kPourFrames);
    p.harness().seconds(2.3f);
    if (egg) {
        work(p, "egg", "bowl", 10);
        p.harness().seconds(2.4f);
    }
    p.harness().seconds(2.3f);
    work(p, "sugar", "bowl", kPourFrames);
}

// The pours, the spoon's mix and the grander's: the oven scene is asked for 0.4 s after the
// mix ends, with the finger still down. `spoonComes`: the spoon is brought (else it stands ready).
inline void batter(ScenePlayer& p, bool egg, bool spoonComes) {
    pours(p, egg);
    if (spoonComes) p.harness().seconds(2.3f);
    work(p, "spoon", "bowl/bowlCollider", kMixFrames);
    p.harness().seconds(2.3f);
    work(p, "grander", "bowl/bowlCollider", kMixFrames);
}

// "level1" on a later visit (the cake baked): the pop-up's arrow, the shopping, the batter.
inline void playLevel1LaterVisit(ScenePlayer& p) {
    p.harness().seconds(1.7f);
    shop(p);
    batter(p, true, true);
}

inline void playLevel2N(ScenePlayer& p) { batter(p, true, true); }

// The shopping from the arrow shown at the start, then the batter with the tools standing ready.
inline void playLevel3N(ScenePlayer& p) {
    shop(p);
    p.harness().seconds(1.0f);
    batter(p, false, false);
}

// The four pot pieces onto their outlines, the four cut shapes coloured (two of three spots
// each), the knife's two cuts.
inline void potPiecesColoursAndKnife(ScenePlayer& p) {
    for (int i = 0; i < 4; ++i) {
        place(p, "pieces/" + std::to_string(i), "outlines/outline" + std::to_string(i));
        p.harness().seconds(0.7f);
    }
    p.harness().seconds(9.6f);  // the cut, then the paint bowl
    for (int k = 0; k < 4; ++k) {
        spread(p, "brush", "paintSpots/paint" + std::to_string(k) + "_", {0, 1});
        p.harness().seconds(3.3f);
    }
    p.harness().seconds(1.6f);  // the shapes leave; the cake and the knife come
    test::pressOn(p.harness(), p.at("knife"));
    test::hold(p.harness(), 40);  // the cake settles
    test::dragTo(p.harness(), p.at("dollCake/cut1"), 4);
    test::hold(p.harness(), 3);
    test::release(p.harness());
    p.harness().seconds(3.1f);
    place(p, "knife", "dollCake/cut2");
    p.harness().seconds(6.5f);
}

// The decorating road to the second fridge trip, where the tray arrives and nothing offers it.
inline void playLevel4N(ScenePlayer& p) {
    potPiecesColoursAndKnife(p);
    creamAndPipes(p);
    doughOntoTheCake(p, 1);
    secondBowlToTheTray(p);
    p.click("Canvas/arrowNext");
    p.harness().seconds(3.5f);
}

// The banner's button, `after` seconds into the scene, opens the cream road: the cream and pipes.
inline void bannerToTheCream(ScenePlayer& p, float after, const std::string& button) {
    p.harness().seconds(after);
    p.click(button);
    p.harness().seconds(2.4f);
    creamAndPipes(p);
}

// The banner's cross opens the first-visit road, on to the second fridge trip and back, where
// the shaped cake is offered.
inline void playLevel5N(ScenePlayer& p) {
    bannerToTheCream(p, 0.5f, "Canvas/bannerCross");
    doughOntoTheCake(p, 2);
    trayIntoTheFridge(p);
    p.click("Canvas/arrowBack");
    p.harness().seconds(4.6f);
}

// "Level6N"'s cream road (its banner's close button): cream, pipes, dough and glitter, the
// brush and the cutter, on to the cake-baking scene.
inline void playLevel6NCreamRoad(ScenePlayer& p) {
    bannerToTheCream(p, 1.0f, "Canvas/bannerClose");
    doughOntoTheCake(p, 2, false);
}

// "Level6N"'s batter road (its next arrow): the shopping, the pours, the three sprays over the
// first bowl and the grander's mix, on to the oven scene.
inline void playLevel6NBatterRoad(ScenePlayer& p) {
    shop(p);
    pours(p, true);
    p.harness().seconds(2.3f);
    for (int g = 4; g <= 6; ++g) {
        work(p, "gridColor2/slot" + std::to_string(g) + "/glitter" + std::to_string(g), "bowl", kPourFrames);
        p.harness().seconds(0.8f);
    }
    p.harness().seconds(1.5f);
    work(p, "grander", "bowl/bowlCollider", kMixFrames);
}

}  // namespace test::kitchen_cake
