#pragma once
// The activity scene "L1" played through with the pointer, from its intro to the level end
// (the win particles and the door's next button), as a player does it: one function per step,
// gestures only, so a road or a play-through test can run it and check what it needs. When a
// step is added to the scene, add its function here and call it from playL1.
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "support/scene_player.hpp"

namespace test::l1 {

inline const std::string kPopups = "Canvas/Popups/Popup";

// A step opens from its button on the tray; its pop-up's pieces come in within a second.
inline void openStep(ScenePlayer& p, int step, float settle) {
    p.click("Canvas/Steps/Step" + std::to_string(step));
    p.harness().seconds(settle);
}

// Step 0: the cupboard, three taps.
inline void tidyTheCupboard(ScenePlayer& p) {
    openStep(p, 0, 1.0f);
    for (int i = 0; i < 3; ++i) p.click(kPopups + "0/Cupboard");
}

// Step 1: the scissors cut along the line by themselves.
inline void cutAlongTheLine(ScenePlayer& p) { openStep(p, 1, 2.2f); }

// Step 2: milk from the jug into the bowl, three fruits onto the plate, two berries into the
// cups with the spoon.
inline void pourAndServe(ScenePlayer& p) {
    const std::string s = kPopups + "2/";
    openStep(p, 2, 1.0f);
    p.drop(s + "Jug", p.where(s + "Bowl"));
    p.harness().seconds(1.1f);
    for (int i = 0; i < 3; ++i) p.drop(s + "Plate/" + std::to_string(i), p.where(s + "Plate/Place" + std::to_string(i)));
    p.harness().seconds(1.05f);
    for (const char* berry : {"Cherry", "Blueberry"}) {
        test::pressOn(p.harness(), p.at(s + "Serving/Spoon"));
        test::dragTo(p.harness(), p.where(s + "Serving/" + berry), 4);
        test::dragTo(p.harness(), p.where(s + "Serving/DropPos"), 4);
        test::release(p.harness());
    }
}

// Step 3: a table from two legs and a top, screwed, then a pot cooked on the stove.
inline void buildAndCook(ScenePlayer& p) {
    const std::string s = kPopups + "3/";
    openStep(p, 3, 0.0f);
    for (const char* part : {"0-0", "1-0", "0-1"})  // the slots are named like the parts they take
        p.drop(s + "Parts/" + part, p.where(s + "Slots/" + part));
    p.harness().seconds(1.0f);  // the screwdriver pops up
    const glm::vec3 tipOffset = p.where(s + "Driver/Tip") - p.where(s + "Driver");
    for (const char* leg : {"Slots/0-0", "Slots/1-0"}) {
        p.drop(s + "Driver", p.where(s + leg) - tipOffset);
        p.harness().seconds(2.05f);
    }
    p.harness().seconds(1.0f);  // the pot pops up
    p.drop(s + "Cooker/Pot", p.where(s + "Cooker/Stove/PotOn"));
    p.click(s + "Cooker/StoveBtn");
    p.harness().seconds(5.1f);
    p.click(s + "Cooker/StoveBtn");
}

// Step 4: the sponge rubs the dirt away, the brush the stains, then the cloth and the spray.
inline void cleanUp(ScenePlayer& p) {
    const std::string s = kPopups + "4/";
    openStep(p, 4, 0.0f);
    const auto rub = [&](const std::string& tool, glm::vec3 around, int events) {
        test::pressOn(p.harness(), p.at(tool));
        test::dragTo(p.harness(), p.where(tool) + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        p.rubAround(around, events);
        test::release(p.harness());
    };
    rub(s + "Sponge", (p.where(s + "Dirt/Dirt0") + p.where(s + "Dirt/Dirt3")) * 0.5f, 4);
    rub(s + "Brush", (p.where(s + "Stains/Stain0") + p.where(s + "Stains/Stain1")) * 0.5f, 2);
    p.harness().seconds(0.8f);
    for (const auto& [tool, set] : {std::pair<const char*, const char*>{"Tools/0", "Smudges/Smudge"}, {"Tools/1", "Spots/Spot"}}) {
        rub(s + tool, (p.where(s + set + "0") + p.where(s + set + "1")) * 0.5f, 4);
        p.harness().seconds(0.8f);
    }
}

// Step 5: three pieces of rubbish into the bin, the scoop carries two sweets into the jar, two
// things onto the shelf, then the spray wets its two spots.
inline void binSweetsAndShelf(ScenePlayer& p) {
    const std::string s = kPopups + "5/";
    openStep(p, 5, 1.05f);  // the bin slides in; it is named by its index, the rubbish by group
    for (int i = 0; i < 3; ++i) p.drop(s + "Rubbish/DragObjects-0-" + std::to_string(i), p.where(s + "Bin/0"));
    p.harness().seconds(1.85f);  // the bin slides out, the jar pops in
    for (const char* sweet : {"Tray/DragObjects-0-0", "Tray/DragObjects-0-1"}) {
        test::pressOn(p.harness(), p.at(s + "Scoop"));
        test::dragTo(p.harness(), p.where(s + sweet), 4);
        test::dragTo(p.harness(), p.where(s + "0"), 4);
        test::release(p.harness());
    }
    const std::string t = s + "Tidy/";
    p.harness().seconds(2.05f);  // the shelf's panel pops in
    for (const char* item : {"Panel/DragObjects-0-0", "Panel/DragObjects-0-1"}) p.drop(t + item, p.where(t + "Panel/0"));
    p.harness().seconds(0.8f);  // the spray pops in
    test::pressOn(p.harness(), p.at(t + "1"));
    test::dragTo(p.harness(), p.where(t + "1") + glm::vec3(0.1f, 0.0f, 0.0f), 1);
    p.rubAround((p.where(t + "Wet/Wet0") + p.where(t + "Wet/Wet1")) * 0.5f, 5);
    test::release(p.harness());
}

// Step 6: a hat onto the doll and done, a cookie into the mouth, then the outfit: a top from
// the second page and a colour for the shoes, and done.
inline void dressUp(ScenePlayer& p) {
    const std::string s = kPopups + "6/", d = s + "Dressup/";
    openStep(p, 6, 0.1f);
    p.drop(s + "HatPanel/2", p.where(s + "Doll/Hat"));
    p.harness().seconds(1.05f);
    p.click(s + "HatDone");
    p.harness().seconds(0.75f);
    p.drop(s + "Feed/Foods/0", p.where(s + "Doll/Mouth"));
    p.harness().seconds(5.05f);  // the bite
    p.click(d + "PartPanel/PartTop");
    p.click(d + "PropPanel/NextPage");
    p.drop(d + "PropPanel/Props/2", p.where(s + "Doll/Top"));  // buttons are named by the prop they show
    p.click(d + "PartPanel/PartShoes");
    p.drop(d + "PropPanel/Props/4", p.where(s + "Doll/Shoes"));
    p.harness().seconds(0.35f);
    p.click(d + "OutfitDone");
}

// The whole level, from the moment "L1" is loaded: the intro (the title, the tray), then every
// step in order. It ends with the level end shown.
inline void playL1(ScenePlayer& p) {
    p.harness().seconds(2.5f);
    tidyTheCupboard(p);
    cutAlongTheLine(p);
    pourAndServe(p);
    buildAndCook(p);
    cleanUp(p);
    binSweetsAndShelf(p);
    dressUp(p);
}

}  // namespace test::l1
