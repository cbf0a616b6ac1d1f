#pragma once
// The cake-making level "Level4n" played with the pointer, gestures only, from the moment it is
// loaded to its completion panel: one function per phase, so a road, a benchmark or a
// play-through test can run it whole or up to a phase.
#include <initializer_list>
#include <string>

#include "engine/media.hpp"
#include "support/scene_player.hpp"

namespace test::cake_making {

// Press on the item, carry it onto the target in 6 moves, 2 frames there, let go.
inline void dropOn(ScenePlayer& p, const std::string& item, const std::string& target) {
    p.drop(item, p.where(target), 6, 2);
}
// Each item onto the target as it is offered, 5 s apart.
inline void pourEach(ScenePlayer& p, std::initializer_list<const char*> items, const std::string& target = "MakingBowl") {
    for (const char* item : items) {
        dropOn(p, item, target);
        p.harness().seconds(5.1f);
    }
}
// The whisk held in the bowl until the bar is full (12 s), let go; the bowl moves aside.
inline void whisk(ScenePlayer& p, const std::string& whisk) {
    test::pressOn(p.harness(), p.at(whisk));
    test::dragTo(p.harness(), p.where("MakingBowl"), 6);
    p.harness().seconds(12.0f);
    test::release(p.harness());
    p.harness().seconds(2.1f);
}
// The tin button, the batter into the tin, the tin into the oven and the bake.
inline void fillAndBake(ScenePlayer& p, const std::string& tin) {
    p.click("Canvas/BowlButton");
    p.harness().seconds(1.1f);
    dropOn(p, "MakingBowl/CompleteLayer", tin);
    dropOn(p, tin, "Kitchen/Oven");
    p.harness().seconds(5.2f);
}
// One decoration page's tab, its item dropped on the cake; it flies home and shows again.
inline void decorate(ScenePlayer& p, const std::string& tab, const std::string& item, const std::string& cake) {
    p.click(tab);
    dropOn(p, item, cake);
    p.waitFor([&] { return p.at(item).get<eng::SpriteView>()->color.a == 255.0f; }, 5.0f);
}

// The chef shows, the door opens and the chef walks in; the first item is offered.
inline void openTheDoor(ScenePlayer& p) {
    p.harness().seconds(1.05f);
    p.click("Canvas/DoorButton");
    p.harness().seconds(8.3f);
}

// Floor, water, sugar and milk into the bowl (the first milk brings the pineapple slices), the
// egg, then the whisk until the bar is full; the bowl moves aside.
inline void mixABatter(ScenePlayer& p, bool pineapple) {
    pourEach(p, {"Cake1Tools/floor", "Cake1Tools/waterJug", "Cake1Tools/Sugar", "Cake1Tools/milk"});
    if (pineapple) {
        for (int i = 0; i < 4; ++i) {
            dropOn(p, "PineAppleSlices/Slice" + std::to_string(i), "MakingBowl");
            p.harness().frames(1);
        }
        p.harness().seconds(5.1f);
    }
    pourEach(p, {"Cake1Tools/egg"});
    whisk(p, "Cake1Tools/Mixture");
}

// The first tin filled and baked; the oven button sends it to the stove, the second batter begins.
inline void bakeTheFirstCake(ScenePlayer& p) {
    fillAndBake(p, "Tins/shapeBowl");
    p.click("Canvas/OvenButton");
    p.harness().seconds(2.6f);
}

// The second batter and its bake; cream on both layers, the third tin on the stove filled with
// water, sugar and cream, and the stove's fire: the three upper layers are offered.
inline void bakeTheSecondCakeAndTheUpperLayers(ScenePlayer& p) {
    mixABatter(p, false);
    fillAndBake(p, "Tins/shapedBowl2");
    p.click("Canvas/OvenButton");
    p.harness().seconds(1.6f);
    for (const char* layer : {"Tins/shapeBowl/Batter", "Tins/shapedBowl2"}) {
        dropOn(p, "cream", layer);
        p.harness().seconds(3.1f);
    }
    pourEach(p, {"Cake1Tools/waterJug", "Cake1Tools/Sugar"}, "Kitchen/Stove/shapedBowl3");
    dropOn(p, "cream", "Kitchen/Stove/shapedBowl3");
    p.harness().seconds(4.1f);
    p.click("Canvas/stoveBtn2");
    p.harness().seconds(5.1f);
}

// Two toppings, the candy on the cake (the decoration panel opens), one item of each category
// and the tick: the table is cleared and the third cake's first item offered.
inline void decorateTheFirstCake(ScenePlayer& p) {
    dropOn(p, "Toppings/CloudTopping/cloud", "Tins/shapeBowl/Cake1");
    dropOn(p, "Toppings/BirdTopping/bird", "Tins/shapeBowl/Cake1");
    dropOn(p, "Candy", "Kitchen/Cake4");
    decorate(p, "Decoration/GarnishSelection", "Decoration/GarnishPage/1", "Kitchen/Cake4");
    decorate(p, "Decoration/PastingSelection", "Decoration/PastePage/2", "Kitchen/Cake4");
    decorate(p, "Decoration/topSelection", "Decoration/TopPage/0", "Kitchen/Cake4");
    p.click("Canvas/TickButton");
    p.harness().seconds(2.1f);
}

// The fruit tapped to the stove, the knife's cut on it, and its slices into the bowl.
inline void cutAndUse(ScenePlayer& p, const std::string& fruit, const std::string& slices, int count) {
    p.click(fruit);
    p.harness().seconds(1.05f);
    dropOn(p, "Cake3Tools/knife", fruit);
    p.harness().seconds(3.55f);  // the slices show, the knife goes home
    for (int i = 0; i < count; ++i) {
        dropOn(p, slices + "/Slice" + std::to_string(i), "MakingBowl");
        p.harness().frames(1);
    }
}

// The third cake: its ingredients, the mango, the whisk, the bake at the second oven button,
// the cream, three cherries, one garnish and the tick: the completion panel.
inline void makeTheThirdCake(ScenePlayer& p) {
    pourEach(p, {"Cake3Tools/floor3", "Cake3Tools/waterJug3", "Cake3Tools/Sugar3", "Cake3Tools/egg3"});
    cutAndUse(p, "Cake3Tools/mango", "Cake3Tools/mangoSlices", 4);
    whisk(p, "Cake3Tools/Mixture3");
    fillAndBake(p, "Tins/shapeBowl");
    p.click("Canvas/OvenButton2");
    p.harness().seconds(1.6f);
    dropOn(p, "cream", "Tins/shapeBowl");
    p.harness().seconds(2.05f);
    for (int i = 0; i < 3; ++i) dropOn(p, "Cake3Tools/Toppings3/Cherry" + std::to_string(i), "Tins/shapeBowl/Cake1");
    decorate(p, "Decoration/GarnishSelection", "Decoration/GarnishPage/2", "Kitchen/Cake22");
    p.click("Canvas/TickButton");
    p.harness().seconds(1.1f);
}

// "Level4n" from the door to the completion panel.
inline void playLevel4n(ScenePlayer& p) {
    openTheDoor(p);
    mixABatter(p, true);
    bakeTheFirstCake(p);
    bakeTheSecondCakeAndTheUpperLayers(p);
    decorateTheFirstCake(p);
    makeTheThirdCake(p);
}

}  // namespace test::cake_making
