#pragma once
// The kitchen cake level "level1" played with the pointer on a first visit, gestures only, from
// the moment its first tool is offered to the level-up panel: one function per phase, so a road
// or a play-through test can run it whole or up to a phase.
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

// One glitter spray over three of the dough's four spots, the confirm, the roll, the dough onto
// the cake, the brush and the cut.
inline void doughOntoTheCake(ScenePlayer& p, int spray = 1) {
    const std::string g = std::to_string(spray);
    p.harness().seconds(1.5f);
    spread(p, "gridColor/slot" + g + "/glitter" + g, "doughCake/glitterSpot", {0, 1, 2});
    p.harness().frames(40);
    p.click("Canvas/tickBtn2");
    p.harness().seconds(1.0f);
    work(p, "roller", "doughCake", 480);
    p.harness().seconds(3.0f);
    place(p, "doughCake", "dollCake");
    p.harness().seconds(2.2f);
    work(p, "brushR", "dollCake", 360);
    p.harness().seconds(1.0f);
    spread(p, "cutter", "dollCake/cutSpot", {0, 1, 2});
    p.harness().seconds(2.0f);
}

// The second bowl's powder and water, three sprays, the mix, the pour onto the tray and its
// brush; then the tray into the fridge and the fridge button held until its bar is full.
inline void trayIntoTheFridge(ScenePlayer& p) {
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
    p.click("Canvas/arrowNext");
    p.harness().seconds(3.5f);
    place(p, "tray2", "bgBack/fridge");
    p.harness().seconds(3.0f);
    test::pressOn(p.harness(), p.at("btnFridge"));
    test::hold(p.harness(), 500);
    test::release(p.harness());
    p.harness().seconds(3.5f);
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

}  // namespace test::kitchen_cake
