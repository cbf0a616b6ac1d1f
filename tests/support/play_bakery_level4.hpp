#pragma once
// "Level4" played with the pointer, gestures only: one function per phase of its three passes
// (the dough and its coloured pieces; the bake, the cone mask and the toppings; the stick cake,
// its decoration and the customer), so a scene test or the whole-game road can chain them.
// Each phase starts where the one before left the scene and waits, as a player does, until
// what it needs has come into place.
#include <string>

#include "engine/physics.hpp"
#include "support/play_bakery.hpp"
#include "support/scene_player.hpp"

namespace test::bakery::level4 {

inline const std::string kTools = "Kitchen/ToolParent1/";

// Waits until the object is shown and its slide into place is over.
inline void waitUntilShown(ScenePlayer& p, const std::string& path, float seconds = 6.0f) {
    p.waitFor([&] { return p.exists(path) && p.shown(path); }, seconds);
    p.harness().seconds(0.8f);
}
// The item is offered: shown, pressable, and its move into place over.
inline void waitUntilOffered(ScenePlayer& p, const std::string& path, float seconds = 6.0f) {
    p.waitFor(
        [&] {
            if (!p.exists(path) || !p.shown(path)) return false;
            auto* collider = p.at(path).get<eng::ColliderBox>();
            return collider && collider->enabled() && !locked(p, path);
        },
        seconds);
    p.harness().seconds(0.8f);
}
// Pours (or works) the tool over the target until its step locks it.
inline void pour(ScenePlayer& p, const std::string& tool, const std::string& target) {
    waitUntilOffered(p, tool);
    workOver(p, tool, target);
}
// Carries the held item over every child of the group, one after another.
inline void sweep(ScenePlayer& p, const std::string& item, const std::string& group) {
    waitUntilOffered(p, item);
    test::pressOn(p.harness(), p.at(item));
    for (eng::SceneObject* spot : p.at(group).children()) {
        if (!spot->isActiveSelf()) continue;
        test::dragTo(p.harness(), test::aimPoint(*spot), 3);
        test::hold(p.harness(), 2);
    }
    test::release(p.harness());
    p.harness().frames(2);
}
// Drops the item on the target.
inline void place(ScenePlayer& p, const std::string& item, const std::string& target) {
    waitUntilOffered(p, item);
    test::pressOn(p.harness(), p.at(item));
    test::dragTo(p.harness(), test::aimPoint(p.at(target)), 8);
    test::hold(p.harness(), 3);
    test::release(p.harness());
    p.harness().frames(2);
}

// ---- the dough passes (first and third) -------------------------------------------------

// Flour, water (and sugar in the third pass) and the whisk: the tray comes in.
inline void mixTheDough(ScenePlayer& p, bool withSugar) {
    pour(p, kTools + "flour", "Kitchen/bowl");
    pour(p, kTools + "water", "Kitchen/bowl");
    if (withSugar) pour(p, kTools + "sugar", "Kitchen/bowl");
    pour(p, kTools + "whisk", "Kitchen/bowl");
}

// The bowl tipped onto the tray, the dough kneaded by hand and rolled flat.
inline void kneadAndRoll(ScenePlayer& p) {
    waitUntilShown(p, "Kitchen/Tray");
    place(p, "Kitchen/bowl", "Kitchen/Tray");
    pour(p, "Kitchen/KneadHand", "Kitchen/Tray/dough");
    pour(p, "Kitchen/pin", "Kitchen/Tray/dough");
}

// First pass: the dough cut, then the seven pieces coloured (45 spots). "Level4" is loaded
// again for its second pass 3 s later.
inline void cutAndColourThePieces(ScenePlayer& p) {
    pour(p, "Kitchen/cutter", "Kitchen/Tray/cutTarget");
    waitUntilShown(p, "Kitchen/pinPlate");
    for (int piece = 0; piece < 7; ++piece)
        sweep(p, "Kitchen/brush", "Kitchen/pinPlate/piece" + std::to_string(piece) + "/spots");
}

inline void playFirstPass(ScenePlayer& p) {
    mixTheDough(p, false);
    kneadAndRoll(p);
    cutAndColourThePieces(p);
}

// ---- the second pass: the bake, the cone mask and the toppings ----------------------------

// All eight ingredients (the egg dropped in), the whisk last: the mould comes in.
inline void mixTheBatter(ScenePlayer& p) {
    for (const char* tool : {"flour", "water", "sugar", "powder"}) pour(p, kTools + tool, "Kitchen/bowl");
    place(p, kTools + "egg", "Kitchen/bowl");
    for (const char* tool : {"milk", "salt", "whisk"}) pour(p, kTools + tool, "Kitchen/bowl");
}

// The batter poured into the mould (the bowl held above it, so the mould stays in sight),
// the mould into the oven, the oven button held until the cake comes out: the cake and the
// cone come in.
inline void bakeTheCake(ScenePlayer& p) {
    waitUntilOffered(p, "Kitchen/bowl");
    test::pressOn(p.harness(), p.at("Kitchen/bowl"));
    p.holdOnUntil(p.where("Kitchen/ShapedBowl") + glm::vec3(0.6f, 1.0f, 0.0f), [&] { return locked(p, "Kitchen/bowl"); });
    test::release(p.harness());
    waitUntilShown(p, "Kitchen/oven");
    place(p, "Kitchen/ShapedBowl", "Kitchen/oven");
    waitUntilShown(p, "Canvas/ovenButton");
    holdButton(p, "Canvas/ovenButton");
    waitUntilShown(p, "Kitchen/cone");
}

// The cone pressed over the 35 spots of the cake: the plate of pieces comes in.
inline void pipeTheCake(ScenePlayer& p) { sweep(p, "Kitchen/cone", "Kitchen/mainCake/coneSpots"); }

// One coloured piece set on the cake; after the seventh "Level4" is loaded again for its
// third pass.
inline void setThePiece(ScenePlayer& p, int piece) {
    place(p, "Kitchen/pinPlate/piece" + std::to_string(piece), "Kitchen/mainCake");
}
inline void setThePieces(ScenePlayer& p) {
    for (int piece = 0; piece < 7; ++piece) setThePiece(p, piece);
}

inline void playSecondPass(ScenePlayer& p) {
    mixTheBatter(p);
    bakeTheCake(p);
    pipeTheCake(p);
    setThePieces(p);
}

// ---- the third pass: the stick cake ------------------------------------------------------

// Both colourings of the flat dough, the stick into it and the dough onto the stick cake.
inline void colourTheFace(ScenePlayer& p) {
    sweep(p, "Kitchen/brush2", "Kitchen/Tray/dough/flatDough/spots");
    sweep(p, "Kitchen/brush", "Kitchen/Tray/dough/flatDough/colour2/spots");
    place(p, "Kitchen/stick", "Kitchen/Tray/dough");
    place(p, "Kitchen/Tray/dough", "Kitchen/mainCake2");
}

// One decoration chosen from the first grid and placed on the stick cake.
inline void decorateTheStickCake(ScenePlayer& p) {
    waitUntilShown(p, "Canvas/buttonGrid");
    p.click("Canvas/buttonGrid/0");
    p.harness().seconds(0.5f);
    p.click("Canvas/Grid0/Decoration01");
    p.harness().seconds(1.0f);
    test::tapAt(p.harness(), p.where("Kitchen/mainCake2"));
}

// The decoration done, the cake into the box, the box closed and handed to the customer: the
// level-up panel shows 3 s later.
inline void boxAndServe(ScenePlayer& p) {
    p.click("Canvas/DecoDone");
    place(p, "Kitchen/mainCake2", "box");
    p.click("Canvas/boxButton");
    p.click("Canvas/boxButton");
    waitUntilShown(p, "Kitchen/chef");
    place(p, "box", "Kitchen/chef");
}

inline void playThirdPass(ScenePlayer& p) {
    mixTheDough(p, true);
    kneadAndRoll(p);
    colourTheFace(p);
    decorateTheStickCake(p);
    boxAndServe(p);
}

}  // namespace test::bakery::level4
