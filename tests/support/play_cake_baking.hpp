#pragma once
// The cake-baking level "level2" played through with the pointer, gestures only, from the
// moment it is loaded to its eighteen finishing contacts: one function per phase, so a road or
// a play-through test can run it whole or up to a phase.
#include <string>

#include <glm/glm.hpp>

#include "support/scene_player.hpp"

namespace test::cake_baking {

// Presses the item, drags it onto the point and holds until a physics step has seen it there.
inline void dropOn(ScenePlayer& p, const std::string& item, glm::vec3 point) { p.drop(item, point, 4, 3); }
inline void dropOnTarget(ScenePlayer& p, const std::string& item, int target) {
    dropOn(p, item, p.where("Targets/" + std::to_string(target)));
}
// Holds the tool over the point for `frames` frames, then lets go.
inline void stir(ScenePlayer& p, const std::string& tool, glm::vec3 over, int frames) {
    test::pressOn(p.harness(), p.at(tool));
    test::dragTo(p.harness(), over, 4);
    test::hold(p.harness(), frames);
    test::release(p.harness());
}

// The six ingredients into the bowl, each after the last one's lock, then the whisk.
inline void mixTheBatter(ScenePlayer& p) {
    dropOnTarget(p, "Ingredients/FlourHolder/0", 0);
    p.harness().seconds(10.6f);
    for (int n = 1; n <= 5; ++n) {
        dropOnTarget(p, "Ingredients/" + std::to_string(n), n);
        p.harness().seconds(n == 3 ? 6.2f : 7.2f);
    }
    p.harness().seconds(1.0f);
    stir(p, "WhiskArea/mixingTool", p.where("Bowl"), 870);  // past the 700 ticks of the batter
    p.harness().seconds(3.1f);  // the pan panel slides in
}

// A pan, the pour and the bake; the fruit panel slides in.
inline void bake(ScenePlayer& p, int pan) {
    p.click("Canvas/PanSelection/" + std::to_string(pan));
    p.harness().seconds(1.1f);
    dropOnTarget(p, "Stations/6", 6);
    p.harness().seconds(19.7f);
}

// The fruit, then sugar, glass and fruit plate on the stove, the stirring and the topping.
inline void cookTheSauce(ScenePlayer& p, int fruit) {
    p.click("Canvas/FruitSelection/" + std::to_string(fruit));
    p.harness().seconds(0.6f);
    dropOnTarget(p, "Stations/SugarHolder/7", 7);
    p.harness().seconds(7.2f);
    dropOnTarget(p, "Stations/8", 8);
    p.harness().seconds(7.2f);
    dropOnTarget(p, "Stations/PlateHolder/9", 9);
    p.harness().seconds(4.7f);
    stir(p, "SpoonArea/mixingTool2", p.where("Stations/stove"), 870);
    p.harness().seconds(0.6f);
    dropOnTarget(p, "Stations/11", 11);
    p.harness().seconds(12.1f);  // the topping, then the decoration panel
}

// One design onto the cake, then done: the fireworks and the eating.
inline void decorateAndEat(ScenePlayer& p, int cake) {
    const std::string onCakePath = "Stations/DecoCake/" + std::to_string(cake);
    test::pressOn(p.harness(), p.at("Canvas/DecoGrids/Grid0/3/Star"));
    test::dragTo(p.harness(), p.where(onCakePath + "/cake") + glm::vec3(0.5f, 0.3f, 0.0f), 4);
    test::hold(p.harness(), 4);
    test::release(p.harness());
    p.click("Canvas/GridButtons/Done");
    p.harness().seconds(4.1f);
    for (int i = 0; i < 3; ++i) {
        test::tapAt(p.harness(), p.where(onCakePath) + glm::vec3(-1.0f + 0.3f * static_cast<float>(i), -0.5f, 0.0f));
        p.harness().frames(2);
    }
}

// The eighteen finishing pieces against their walls.
inline void finish(ScenePlayer& p) {
    for (int i = 0; i < 18; ++i) dropOn(p, "Finish/Piece" + std::to_string(i), p.where("Walls/Wall" + std::to_string(i)));
}

// The whole level with the given pan (its cake shape) and fruit, to the last finishing contact.
inline void playCakeBaking(ScenePlayer& p, int pan = 1, int fruit = 2) {
    p.harness().frames(1);
    mixTheBatter(p);
    bake(p, pan);
    cookTheSauce(p, fruit);
    decorateAndEat(p, pan);
    finish(p);
}

}  // namespace test::cake_baking
