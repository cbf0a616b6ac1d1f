#pragma once
// "Level4" played with the pointer, gestures only: one function per phase of its three passes
// (the dough and its coloured pieces; the bake, the cone mask and the toppings; the stick cake,
// its decoration and the customer), so a scene test or the whole-game road can chain them.
// "Level4" lays out its bowl, dough table, stick cake, box and customer as "Level5" does, so
// it is played with "Level5"'s gestures: each waits, as a player does, until its item is
// offered and at rest before it reaches for it.
#include <string>

#include <glm/glm.hpp>

#include "support/play_bakery_level5.hpp"
#include "support/scene_player.hpp"

namespace test::bakery::level4 {

using level5::boxAndServe;
using level5::decorate;
using level5::dropOn;
using level5::holdButton;
using level5::kneadRollAndColour;
using level5::next;
using level5::stickAndFace;
using level5::sweep;
using level5::workOver;

inline const std::string kTools = "Kitchen/ToolParent1/";
inline const std::string kDough = "Kitchen/Tray/dough";

// ---- the dough passes (first and third) -------------------------------------------------

// Flour, water (and sugar in the third pass) and the whisk; then the bowl tipped onto the
// tray that comes in.
inline void mixTheDough(ScenePlayer& p, bool withSugar) {
    workOver(p, kTools + "flour", "Kitchen/bowl");
    workOver(p, kTools + "water", "Kitchen/bowl");
    if (withSugar) workOver(p, kTools + "sugar", "Kitchen/bowl");
    workOver(p, kTools + "whisk", "Kitchen/bowl");
    p.waitFor([&] { return p.shown("Kitchen/Tray"); }, 2.0f);
    dropOn(p, "Kitchen/bowl", "Kitchen/Tray");
}

// First pass: the dough kneaded and rolled, cut, then the seven pieces coloured (45 spots).
// "Level4" is loaded again for its second pass 3 s later.
inline void kneadRollAndCut(ScenePlayer& p) {
    workOver(p, "Kitchen/KneadHand", kDough);
    workOver(p, "Kitchen/pin", kDough);
    workOver(p, "Kitchen/cutter", "Kitchen/Tray/cutTarget");
}
inline void colourThePieces(ScenePlayer& p) {
    for (int piece = 0; piece < 7; ++piece)
        sweep(p, "Kitchen/brush", "Kitchen/pinPlate/piece" + std::to_string(piece) + "/spots");
}

inline void playFirstPass(ScenePlayer& p) {
    mixTheDough(p, false);
    kneadRollAndCut(p);
    colourThePieces(p);
}

// ---- the second pass: the bake, the cone mask and the toppings ----------------------------

// All eight ingredients (the egg dropped in), the whisk last: the mould comes in.
inline void mixTheBatter(ScenePlayer& p) {
    for (const char* tool : {"flour", "water", "sugar", "powder"}) workOver(p, kTools + tool, "Kitchen/bowl");
    dropOn(p, kTools + "egg", "Kitchen/bowl");
    for (const char* tool : {"milk", "salt", "whisk"}) workOver(p, kTools + tool, "Kitchen/bowl");
}

// The batter poured into the mould (the bowl held above it, so the mould stays in sight),
// the mould into the oven, the oven button held until it hides: the cake comes out.
inline void bakeTheCake(ScenePlayer& p) {
    level5::waitOffered(p, "Kitchen/bowl", "Kitchen/ShapedBowl");
    test::pressOn(p.harness(), p.at("Kitchen/bowl"));
    p.holdOnUntil(p.where("Kitchen/ShapedBowl") + glm::vec3(0.6f, 1.0f, 0.0f),
                  [&] { return level5::locked(p, "Kitchen/bowl"); });
    test::release(p.harness());
    dropOn(p, "Kitchen/ShapedBowl", "Kitchen/oven");
    holdButton(p, "Canvas/ovenButton");
}

// The cone, once the cake is out, pressed over the 35 spots of the cake: the plate of pieces
// comes in.
inline void pipeTheCake(ScenePlayer& p) { sweep(p, "Kitchen/cone", "Kitchen/mainCake/coneSpots"); }

// One coloured piece set on the cake; after the seventh "Level4" is loaded again for its
// third pass.
inline void setThePiece(ScenePlayer& p, int piece) {
    dropOn(p, "Kitchen/pinPlate/piece" + std::to_string(piece), "Kitchen/mainCake");
}

inline void playSecondPass(ScenePlayer& p) {
    mixTheBatter(p);
    bakeTheCake(p);
    pipeTheCake(p);
    for (int piece = 0; piece < 7; ++piece) setThePiece(p, piece);
}

// ---- the third pass: the stick cake ------------------------------------------------------

// Dough, both colourings, the stick and the face, one decoration, the box to the customer;
// the level-up panel shows 3 s later (its Next: `next`).
inline void playThirdPass(ScenePlayer& p) {
    mixTheDough(p, true);
    kneadRollAndColour(p);
    stickAndFace(p);
    decorate(p);
    boxAndServe(p);
}

}  // namespace test::bakery::level4
