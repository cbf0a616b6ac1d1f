#pragma once
// The bakery's "Level5" played with the pointer, gestures only, through both of its passes:
// one function per phase, so a road or a play-through test can run the scene whole or up to a
// phase. Each phase waits, as a player does, until its item is offered (shown, touchable and
// at rest) before it reaches for it; none of them checks what comes out.
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/play_bakery.hpp"
#include "support/scene_player.hpp"

namespace test::bakery::level5 {

inline const std::string kCake = "Kitchen/CakeStand/mainCake";
inline const std::string kStickCake = "Kitchen/mainCake2";
inline const std::string kDough = "Kitchen/Tray/dough";

inline bool offered(ScenePlayer& p, const std::string& item) {
    eng::SceneObject* o = p.lookUp(item);
    if (!o || !o->isActiveInTree()) return false;
    auto* c = o->get<eng::ColliderBox>();
    return c && c->enabled();
}
using test::bakery::locked;

// Waits (at most `seconds`) until the item is offered and it and the place it goes to have
// stopped sliding.
inline void waitOffered(ScenePlayer& p, const std::string& item, const std::string& target, float seconds = 10.0f) {
    glm::vec3 lastItem(1e9f), lastTarget(1e9f);
    p.waitFor(
        [&] {
            if (!offered(p, item)) return false;
            const glm::vec3 i = p.where(item), t = p.where(target);
            const bool still = i == lastItem && t == lastTarget;
            lastItem = i;
            lastTarget = t;
            return still;
        },
        seconds);
}

// Picks the item up, carries it onto the target and keeps it there until `done` (at most
// `frames` frames), then lets go.
template <class Done>
void workUntil(ScenePlayer& p, const std::string& item, const std::string& target, Done done, int frames = 1200) {
    waitOffered(p, item, target);
    test::pressOn(p.harness(), p.at(item));
    test::dragTo(p.harness(), test::aimPoint(p.at(target)), 8);
    for (int held = 0; held < frames && !done(); ++held) test::hold(p.harness(), 1);
    test::release(p.harness());
    p.harness().frames(2);
}
// Works the item over the target until the level locks it.
inline void workOver(ScenePlayer& p, const std::string& item, const std::string& target) {
    workUntil(p, item, target, [&] { return locked(p, item); });
}
// Carries the item onto the target and lets go there.
inline void dropOn(ScenePlayer& p, const std::string& item, const std::string& target) {
    workUntil(p, item, target, [] { return false; }, 3);
}
// Picks the item up and passes it over every shown child of the group in order (2 moves and
// 2 frames on each, so a physics step sees it come), then lets go.
inline void sweep(ScenePlayer& p, const std::string& item, const std::string& group) {
    waitOffered(p, item, group, 15.0f);
    test::pressOn(p.harness(), p.at(item));
    for (eng::SceneObject* spot : p.at(group).children()) {
        if (!spot->isActiveSelf()) continue;
        test::dragTo(p.harness(), test::aimPoint(*spot), 2);
        test::hold(p.harness(), 2);
    }
    test::release(p.harness());
    p.harness().frames(2);
}
// Holds a hold-to-work button from the moment it shows until it hides itself.
inline void holdButton(ScenePlayer& p, const std::string& button) {
    p.waitFor([&] { return p.shown(button); }, 10.0f);
    test::bakery::holdButton(p, button);
}
inline void clickWhenShown(ScenePlayer& p, const std::string& button) {
    p.waitFor([&] { return p.shown(button); }, 10.0f);
    p.harness().frames(2);
    p.click(button);
}

// ---- first pass ("Level5A" 0) --------------------------------------------------------------

// Flour, water, sugar, baking powder, the egg, milk, salt and the whisk into the bowl.
inline void makeTheBatter(ScenePlayer& p) {
    for (const char* tool : {"flour", "water", "sugar", "powder"}) workOver(p, std::string("Kitchen/ToolParent1/") + tool, "Kitchen/bowl");
    dropOn(p, "Kitchen/ToolParent1/egg", "Kitchen/bowl");
    for (const char* tool : {"milk", "salt", "whisk"}) workOver(p, std::string("Kitchen/ToolParent1/") + tool, "Kitchen/bowl");
}

// The bowl poured into the three moulds, each until its batter shows full, the moulds into
// the oven and the oven button held until the bar is full.
inline void fillAndBakeTheMoulds(ScenePlayer& p) {
    for (const char* mould : {"ShapedBowl", "ShapedBowl2", "ShapedBowl3"}) {
        const std::string m = std::string("Kitchen/Moulds/") + mould;
        eng::SpriteView* batter = p.at(m).child(0).get<eng::SpriteView>();
        workUntil(p, "Kitchen/bowl", m, [&] { return batter->color.a >= 0.9f; });
    }
    for (const char* mould : {"ShapedBowl", "ShapedBowl2", "ShapedBowl3"}) dropOn(p, std::string("Kitchen/Moulds/") + mould, "Kitchen/oven");
    holdButton(p, "Canvas/ovenButton");
}

// The cone, once the baked cake is out, pressed over every spot of the cake.
inline void maskTheCake(ScenePlayer& p) {
    sweep(p, "Kitchen/cone", kCake + "/spots");
}

// The two cake layers onto the cake, one after the other; the scene reloads for its second
// pass 4 s (scaled) after the second.
inline void stackTheLayers(ScenePlayer& p) {
    dropOn(p, kCake + "/layer1", kCake);
    dropOn(p, kCake + "/layer2", kCake);
}

inline void playFirstPass(ScenePlayer& p) {
    makeTheBatter(p);
    fillAndBakeTheMoulds(p);
    maskTheCake(p);
    stackTheLayers(p);
}

// ---- second pass ("Level5A" 1) -------------------------------------------------------------

// Flour, water, the second liquid and the whisk into the bowl.
inline void makeTheCoatingBatter(ScenePlayer& p) {
    for (const char* tool : {"Kitchen/ToolParent1/flour", "Kitchen/ToolParent1/water", "Kitchen/ToolParent1/liquid", "Kitchen/ToolParent1/whisk"})
        workOver(p, tool, "Kitchen/bowl");
}

// The bowl poured over the cake, then the coat rubbed in.
inline void coatTheCake(ScenePlayer& p) {
    workOver(p, "Kitchen/bowl", kCake);
    workOver(p, "Kitchen/RubTool", kCake);
}

// The dough kneaded by hand and rolled flat, then coloured by both brushes.
inline void kneadRollAndColour(ScenePlayer& p) {
    workOver(p, "Kitchen/KneadHand", kDough);
    workOver(p, "Kitchen/pin", kDough);
    sweep(p, "Kitchen/brush2", kDough + "/flatDough/spots");
    sweep(p, "Kitchen/brush", kDough + "/flatDough/colour2/spots");
}

// The stick into the dough, the dough on its stick onto the stick cake.
inline void stickAndFace(ScenePlayer& p) {
    dropOn(p, "Kitchen/stick", kDough);
    dropOn(p, kDough, kStickCake);
}

// Seven wrappers, one at a time, each dropped on the plate as it comes.
inline void wrapSeven(ScenePlayer& p) {
    for (int w = 0; w < 7; ++w) {
        const std::string wrapper = "Kitchen/pinPlate/Wrapers/wraper" + std::to_string(w);
        p.waitFor([&] { return offered(p, wrapper) && !locked(p, wrapper); }, 8.0f);
        dropOn(p, wrapper, "Kitchen/pinPlate");
    }
}

// The seven pieces from the plate onto the stick cake.
inline void placeTheToppings(ScenePlayer& p) {
    for (int piece = 0; piece < 7; ++piece) dropOn(p, "Kitchen/pinPlate/piece" + std::to_string(piece), kStickCake);
}

// A category, a decoration, one tap on the cake, done.
inline void decorate(ScenePlayer& p) {
    clickWhenShown(p, "Canvas/buttonGrid/0");
    p.harness().seconds(0.5f);
    p.click("Canvas/Grid0/Decoration01");
    p.harness().seconds(1.0f);
    test::tapAt(p.harness(), p.where(kStickCake));
    clickWhenShown(p, "Canvas/DecoDone");
}

// The cake into the box, the box closed, the box to the customer.
inline void boxAndServe(ScenePlayer& p) {
    dropOn(p, kStickCake, "box");
    clickWhenShown(p, "Canvas/boxButton");
    p.click("Canvas/boxButton");
    dropOn(p, "box", "Kitchen/chef");
}

inline void playSecondPass(ScenePlayer& p) {
    makeTheCoatingBatter(p);
    coatTheCake(p);
    kneadRollAndColour(p);
    stickAndFace(p);
    wrapSeven(p);
    placeTheToppings(p);
    decorate(p);
    boxAndServe(p);
}

// The level-up panel's Next, once the panel shows.
inline void next(ScenePlayer& p) { clickWhenShown(p, "Canvas/LevelUp/Next"); }

}  // namespace test::bakery::level5
