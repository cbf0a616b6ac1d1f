#pragma once
// The cake-making level "Level4n" played with the pointer, gestures only, from the moment it is
// loaded: one function per phase, so a road or a play-through test can run it as far as the
// level goes. When the level grows, add its next phases here and call them from the road.
#include <string>

#include "support/scene_player.hpp"

namespace test::cake_making {

// Press on the item, carry it onto the target in 6 moves, 2 frames there, let go.
inline void dropOn(ScenePlayer& p, const std::string& item, const std::string& target) {
    p.drop(item, p.where(target), 6, 2);
}

// The chef shows, the door opens and the chef walks in; the first item is offered.
inline void openTheDoor(ScenePlayer& p) {
    p.harness().seconds(1.05f);
    p.click("Canvas/DoorButton");
    p.harness().seconds(8.3f);
}

// Floor, water, sugar and milk into the bowl, the pineapple slices, the egg, then the whisk
// held in the bowl until the bar is full; the bowl moves aside.
inline void mixTheFirstBatter(ScenePlayer& p) {
    for (const char* item : {"Cake1Tools/floor", "Cake1Tools/waterJug", "Cake1Tools/Sugar", "Cake1Tools/milk"}) {
        dropOn(p, item, "MakingBowl");
        p.harness().seconds(5.1f);
    }
    for (int i = 0; i < 4; ++i) {
        dropOn(p, "PineAppleSlices/Slice" + std::to_string(i), "MakingBowl");
        p.harness().frames(1);
    }
    p.harness().seconds(5.1f);
    dropOn(p, "Cake1Tools/egg", "MakingBowl");
    p.harness().seconds(5.1f);
    test::pressOn(p.harness(), p.at("Cake1Tools/Mixture"));
    test::dragTo(p.harness(), p.where("MakingBowl"), 6);
    p.harness().seconds(12.0f);
    test::release(p.harness());
    p.harness().seconds(2.05f);
}

// The tin to the work spot, the batter into it, the tin into the oven; after the bake the oven
// button sends the tin to the stove and the second batter begins.
inline void bakeTheFirstCake(ScenePlayer& p) {
    p.click("Canvas/BowlButton");
    p.harness().seconds(1.1f);
    dropOn(p, "MakingBowl/CompleteLayer", "Tins/shapeBowl");
    dropOn(p, "Tins/shapeBowl", "Kitchen/Oven");
    p.harness().seconds(5.2f);
    p.click("Canvas/OvenButton");
    p.harness().seconds(2.6f);
}

inline void playLevel4n(ScenePlayer& p) {
    openTheDoor(p);
    mixTheFirstBatter(p);
    bakeTheFirstCake(p);
}

}  // namespace test::cake_making
