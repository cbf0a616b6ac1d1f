#pragma once
// The bakery's scenes played with the pointer, gestures only, from the moment a scene is
// loaded: one function per phase, so a road or a play-through test can run a scene as far as
// it goes. When a scene grows (the ribbon, the level-up), add its phases here.
#include <string>

#include "levels/cake_making/making_drag.hpp"
#include "support/scene_player.hpp"

namespace test::bakery {

inline bool locked(ScenePlayer& p, const std::string& path) { return p.at(path).get<game::MakingDrag>()->isStop; }

// Carries the item onto the target and keeps it there until the step locks it (at most
// `frames` frames), then lets go.
inline void workOver(ScenePlayer& p, const std::string& item, const std::string& target, int frames = 1000) {
    test::pressOn(p.harness(), p.at(item));
    test::dragTo(p.harness(), test::aimPoint(p.at(target)), 6);
    for (int held = 0; held < frames && !locked(p, item); ++held) test::hold(p.harness(), 1);
    test::release(p.harness());
}
inline void dropOn(ScenePlayer& p, const std::string& item, const std::string& target) { workOver(p, item, target, 2); }
// Holds a hold-to-work button until it hides itself.
inline void holdButton(ScenePlayer& p, const std::string& path) {
    test::pressOn(p.harness(), p.at(path));
    for (int held = 1; held < 1000 && p.at(path).isActiveSelf(); ++held) test::hold(p.harness(), 1);
    test::release(p.harness());
}

// ---- "Level2" ----------------------------------------------------------------------------

// Flour, water, sugar, baking powder, the egg, milk, salt and the whisk into the bowl.
inline void makeTheBatter(ScenePlayer& p) {
    for (const char* tool : {"ToolParent1/flour", "ToolParent1/water", "ToolParent1/sugar", "ToolParent1/bakingPowder"}) {
        workOver(p, tool, "bowl");
        p.harness().seconds(0.6f);
    }
    dropOn(p, "ToolParent1/egg", "bowl");
    p.harness().seconds(3.2f);
    for (const char* tool : {"ToolParent1/milk", "ToolParent1/salt", "ToolParent1/whisk"}) {
        workOver(p, tool, "bowl");
        p.harness().seconds(0.6f);
    }
}

// The batter into the mould, the mould into the oven, the oven button held; the chocolate
// station comes after the bake.
inline void bakeInTheMould(ScenePlayer& p) {
    workOver(p, "bowl", "ShapedBowl");
    p.harness().seconds(1.1f);
    dropOn(p, "ShapedBowl", "oven");
    p.harness().seconds(0.6f);
    holdButton(p, "Canvas/ovenButton");
    p.harness().seconds(6.0f);
}

// Four chocolate pieces crushed, melted on the stove and poured into the jar.
inline void makeTheSauces(ScenePlayer& p) {
    for (int piece = 0; piece < 4; ++piece) {
        dropOn(p, "ToolParent2/chocolate" + std::to_string(piece), "ToolParent2/crusher");
        holdButton(p, "Canvas/CrusherButton");
        dropOn(p, "ToolParent2/crusher/cup", "ToolParent2/stove");
        p.harness().seconds(0.6f);
        holdButton(p, "Canvas/stoveButton");
        p.harness().seconds(0.6f);
        workOver(p, "ToolParent2/crusher/cup", "ToolParent2/Jar");
        p.harness().seconds(2.1f);
    }
}

// "Level2" as far as its road is played: to the cone station after the sauces. Next: the
// cupcake, the decoration, the box, the ribbon and the level-up.
inline void playLevel2(ScenePlayer& p) {
    makeTheBatter(p);
    bakeInTheMould(p);
    makeTheSauces(p);
}

}  // namespace test::bakery
