#pragma once
// The bakery's scenes played with the pointer, gestures only, from the moment a scene is
// loaded: one function per phase, so a road or a play-through test can run a scene as far as
// it goes and check what the player sees between the phases.
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/scene_player.hpp"

namespace test::bakery {

inline bool locked(eng::SceneObject& item) { return item.get<game::MakingDrag>()->isStop; }
inline bool locked(ScenePlayer& p, const std::string& path) { return locked(p.at(path)); }
inline bool touchable(eng::SceneObject& o) {
    const auto* box = o.get<eng::ColliderBox>();
    return box && box->enabled();
}

// The bakery's waits are in scaled time, and the level keeps the time scale at 1.3.
inline void waitScaled(ScenePlayer& p, float seconds) { p.harness().seconds(seconds / 1.3f); }

// Carries the item onto the target and keeps it there until `done` (at most `frames`
// frames), then lets go. The item is found once: a drop may move it under its target, where
// its path no longer leads.
template <class Done>
void workOverUntil(ScenePlayer& p, const std::string& item, const std::string& target, Done done, int frames = 1000) {
    eng::SceneObject& o = p.at(item);
    test::pressOn(p.harness(), o);
    test::dragTo(p.harness(), test::aimPoint(p.at(target)), 6);
    for (int held = 0; held < frames && !done(); ++held) test::hold(p.harness(), 1);
    test::release(p.harness());
}
// ... until the step locks the item.
inline void workOver(ScenePlayer& p, const std::string& item, const std::string& target, int frames = 1000) {
    eng::SceneObject& o = p.at(item);
    workOverUntil(p, item, target, [&] { return locked(o); }, frames);
}
inline void dropOn(ScenePlayer& p, const std::string& item, const std::string& target) { workOver(p, item, target, 2); }
// Holds a hold-to-work button until it hides itself; the frames it was down, the press's
// included.
inline int holdButton(ScenePlayer& p, const std::string& path) {
    eng::SceneObject& button = p.at(path);
    test::pressOn(p.harness(), button);
    int held = 1;
    for (; held < 1000 && button.isActiveSelf(); ++held) test::hold(p.harness(), 1);
    test::release(p.harness());
    return held;
}
// Presses the item and carries it over every spot of the group still there, resting two
// frames on each; the pointer stays down (the caller lets go or works on).
inline void sweepSpots(ScenePlayer& p, const std::string& item, const std::string& group) {
    test::pressOn(p.harness(), p.at(item));
    for (eng::SceneObject* spot : p.at(group).children()) {
        if (!spot->isActiveSelf()) continue;
        test::dragTo(p.harness(), spot->position(), 3);
        test::hold(p.harness(), 2);
    }
}

// The batter tools in their slots' order (flour, water, sugar, baking powder, the egg, milk,
// salt, the whisk) into the bowl; the egg is a drop, the others pour until they are done.
inline void pourTheBatter(ScenePlayer& p, std::initializer_list<const char*> tools) {
    int slot = 0;
    for (const char* tool : tools) {
        if (slot++ == 4) {
            dropOn(p, tool, "bowl");
            waitScaled(p, 4.0f);  // the egg's own wait
        } else {
            workOver(p, tool, "bowl");
            p.harness().seconds(0.6f);
        }
    }
}

// ---- the decoration, the box and the customer (every scene that decorates) ---------------

// A category, a decoration tapped `taps` times onto the cake, done.
inline void decorateTheCake(ScenePlayer& p, const std::string& cake = "mainCake", int taps = 3) {
    p.click("Canvas/buttonGrid/0");
    p.harness().seconds(0.5f);
    p.click("Canvas/Grid0/Decoration01");
    p.harness().seconds(1.0f);
    const glm::vec3 c = p.where(cake);
    const glm::vec3 spots[] = {c + glm::vec3(-0.8f, 0.3f, 0.0f), c, c + glm::vec3(0.8f, -0.3f, 0.0f)};
    for (int t = 0; t < taps; ++t) test::tapAt(p.harness(), spots[t % 3]);
    p.click("Canvas/DecoDone");
    p.harness().seconds(0.6f);
}

// The cake into the box and the box closed with two taps of its button.
inline void boxTheCake(ScenePlayer& p, const std::string& cake = "mainCake") {
    p.drop(cake, p.where("box"), 6, 2);
    p.harness().seconds(0.6f);
    p.click("Canvas/boxButton");
    p.click("Canvas/boxButton");
}

// The closed box carried to the customer; the level-up panel comes 3 s later.
inline void serveTheCustomer(ScenePlayer& p) {
    p.drop("box", p.where("chef"), 6, 2);
    waitScaled(p, 3.2f);
}

// ---- "Level2" ----------------------------------------------------------------------------

inline void makeTheBatter(ScenePlayer& p) {
    pourTheBatter(p, {"ToolParent1/flour", "ToolParent1/water", "ToolParent1/sugar", "ToolParent1/bakingPowder",
                      "ToolParent1/egg", "ToolParent1/milk", "ToolParent1/salt", "ToolParent1/whisk"});
}

// The batter into the mould; the oven opens.
inline void fillTheMould(ScenePlayer& p) {
    workOver(p, "bowl", "ShapedBowl");
    p.harness().seconds(1.1f);
}
// The mould into the oven; the door shuts and the oven button comes.
inline void loadTheOven(ScenePlayer& p) {
    dropOn(p, "ShapedBowl", "oven");
    p.harness().seconds(0.6f);
}
// The oven button held until the bar is full; the chocolate station comes after the bake.
// The frames the button was down.
inline int bakeTheCake(ScenePlayer& p) {
    const int held = holdButton(p, "Canvas/ovenButton");
    p.harness().seconds(6.0f);
    return held;
}
inline void bakeInTheMould(ScenePlayer& p) {
    fillTheMould(p);
    loadTheOven(p);
    bakeTheCake(p);
}

// One chocolate piece crushed, melted on the stove and poured into the jar; the frames the
// crusher's and the stove's buttons were held.
struct SauceFrames {
    int crush = 0;
    int stove = 0;
};
inline SauceFrames makeASauce(ScenePlayer& p, int piece) {
    SauceFrames held;
    dropOn(p, "ToolParent2/chocolate" + std::to_string(piece), "ToolParent2/crusher");
    held.crush = holdButton(p, "Canvas/CrusherButton");
    dropOn(p, "ToolParent2/crusher/cup", "ToolParent2/stove");
    p.harness().seconds(0.6f);
    held.stove = holdButton(p, "Canvas/stoveButton");
    p.harness().seconds(0.6f);
    workOver(p, "ToolParent2/crusher/cup", "ToolParent2/Jar");
    p.harness().seconds(2.1f);
    return held;
}
inline void makeTheSauces(ScenePlayer& p) {
    for (int piece = 0; piece < 4; ++piece) makeASauce(p, piece);
}

// The cupcake's batter from the jug, the cupcake over the top into the oven (clear of the
// cake), and, baked and offered again, onto the cake: the decoration begins.
inline void bakeTheCupcake(ScenePlayer& p) {
    workOver(p, "ToolParent3/jug", "ToolParent3/CupCake");
    p.harness().seconds(0.6f);
    test::pressOn(p.harness(), p.at("ToolParent3/CupCake"));
    test::dragTo(p.harness(), glm::vec3(-3.5f, 2.0f, 0.0f), 4);
    test::dragTo(p.harness(), glm::vec3(1.8f, 2.0f, 0.0f), 4);
    test::dragTo(p.harness(), p.where("oven"), 4);
    test::hold(p.harness(), 2);
    test::release(p.harness());
    waitScaled(p, 5.5f);  // 4 s in the oven, 1 s before the cake comes
    eng::SceneObject& cup = p.at("ToolParent3/CupCake");
    p.drop(cup, test::aimPoint(p.at("mainCake")), 6, 2);
    p.harness().seconds(0.6f);
}

// "Level2" from its start to the cone station after the sauces: the road's reach so far.
inline void playLevel2(ScenePlayer& p) {
    makeTheBatter(p);
    bakeInTheMould(p);
    makeTheSauces(p);
}

// The cone station's button brings the cupcake station in.
inline void openTheCupcakeStation(ScenePlayer& p) {
    p.click("Canvas/ConeWork/ConeDone");
    p.harness().seconds(0.6f);
}

// The cupcake, the decoration, the box and the customer: from the cupcake station (after the
// cone station's button, or where a stored "cone" resumes) to the level-up panel.
inline void finishLevel2(ScenePlayer& p) {
    bakeTheCupcake(p);
    decorateTheCake(p);
    boxTheCake(p);
    serveTheCustomer(p);
}

// "Level2" from its start to the level-up panel.
inline void playLevel2ToTheLevelUp(ScenePlayer& p) {
    playLevel2(p);
    openTheCupcakeStation(p);
    finishLevel2(p);
}

// ---- "Level3" ----------------------------------------------------------------------------

inline void makeTheBatter3(ScenePlayer& p) {
    pourTheBatter(p, {"ToolParent1/Flour", "ToolParent1/Water", "ToolParent1/Sugar", "ToolParent1/Powder",
                      "ToolParent1/Egg", "ToolParent1/Milk", "ToolParent1/Salt", "ToolParent1/Whisk"});
}

// The bowl poured into the near mould, then the far one (each pours until its mould stops
// taking batter); the oven opens.
inline void fillTheMoulds(ScenePlayer& p) {
    p.harness().seconds(0.6f);  // the moulds come
    for (const char* mould : {"ToolParent1/ShapedBowl2", "ToolParent1/ShapedBowl"}) {
        eng::SceneObject& m = p.at(mould);
        workOverUntil(p, "bowl", mould, [&] { return !touchable(m); });
    }
    p.harness().seconds(1.1f);
}

// Both moulds into the oven, the oven button held; 7 s later the pineapple is there.
inline void bakeTheMoulds(ScenePlayer& p) {
    dropOn(p, "ToolParent1/ShapedBowl", "oven");
    dropOn(p, "ToolParent1/ShapedBowl2", "oven");
    p.harness().seconds(0.6f);
    holdButton(p, "ovenButton");
    waitScaled(p, 7.3f);
}

// The knife over the 16 spots, then over the fruit until it is cut; the cone station follows.
inline void cutThePineapple(ScenePlayer& p) {
    sweepSpots(p, "PineAppleWorking/Knife", "PineAppleWorking/Spots");
    eng::SceneObject& cut = p.at("PineAppleWorking/Pineapple/Cut");
    p.holdOnUntil(p.where("PineAppleWorking/Pineapple"), [&] { return cut.isActiveSelf(); });
    test::release(p.harness());
    waitScaled(p, 2.1f);
}

// Sugar and cream into the cone, the stove held, the batter, the cone into the fridge; 7 s
// later it is offered again over the cake.
inline void fillTheCone(ScenePlayer& p) {
    workOver(p, "Conework/ConeSugar", "Conework/cone/Mouth");
    workOver(p, "Conework/Cream", "Conework/cone/Mouth");
    holdButton(p, "stoveButton");
    p.harness().seconds(0.5f);
    workOver(p, "Conework/ConeBatter", "Conework/cone/Mouth");
    dropOn(p, "Conework/cone", "fridge");
    waitScaled(p, 7.1f);
    p.harness().seconds(0.5f);  // the cake comes
}

// The cone over the cake's 17 spots; "Level3A" loads 2 s later.
inline void maskTheCake(ScenePlayer& p) {
    sweepSpots(p, "Conework/cone", "mainCake/Topping/ConeSpots");
    test::release(p.harness());
    p.waitFor([&] { return p.scene() == "Level3A"; }, 3.0f);
    p.harness().frames(1);
}

// "Level3" from its start to "Level3A".
inline void playLevel3(ScenePlayer& p) {
    makeTheBatter3(p);
    fillTheMoulds(p);
    bakeTheMoulds(p);
    cutThePineapple(p);
    fillTheCone(p);
    maskTheCake(p);
}

// "Level3" with "cone2" stored: the seven pineapple pieces onto the cake; the decoration begins.
inline void placeThePineapple(ScenePlayer& p) {
    p.harness().seconds(1.0f);  // the cake and the plate come
    for (int piece = 0; piece < 7; ++piece) {
        eng::SceneObject& o = p.at("pinPlate/Piece" + std::to_string(piece));
        p.drop(o, test::aimPoint(p.at("mainCake")), 6, 2);
    }
    p.harness().seconds(1.0f);
}

// ---- "Level3A" ---------------------------------------------------------------------------

// The cone over the cake's 27 spots; the cupcake station comes.
inline void maskTheCake3A(ScenePlayer& p) {
    sweepSpots(p, "cone", "mainCake/ConeSpots");
    test::release(p.harness());
    p.harness().seconds(0.6f);
}

// "Level3A" from its start to the level-up panel.
inline void playLevel3A(ScenePlayer& p) {
    maskTheCake3A(p);
    bakeTheCupcake(p);
    decorateTheCake(p, "mainCake", 1);
    boxTheCake(p);
    serveTheCustomer(p);
}

}  // namespace test::bakery
