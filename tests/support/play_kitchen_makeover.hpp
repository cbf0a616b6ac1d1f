#pragma once
// The kitchen makeover levels played through with the pointer, gestures only, from the moment
// their scene is loaded: "KitchenRepair" to its last decoration, "PlateWashing" to its
// completion panel, "Supermarket" to its completion panel. Each phase is one function, so a
// road or a play-through test can run a level whole or up to a phase.
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/physics.hpp"
#include "support/scene_player.hpp"

namespace test::kitchen_makeover {

inline bool colliderOn(ScenePlayer& p, const std::string& path) { return p.at(path).get<eng::ColliderBox>()->enabled(); }
// Presses the item, drags it onto the point in 8 moves, keeps it there 3 frames, lets go.
inline void place(ScenePlayer& p, const std::string& item, glm::vec3 point) { p.drop(item, point, 8, 3); }
// A press and a release on the object where it is, one frame each.
inline void tap(ScenePlayer& p, const std::string& path) {
    test::pressOn(p.harness(), p.at(path));
    test::release(p.harness());
}
// Presses the tool, rubs each piece until it is gone, lets go.
inline void rubAwayWith(ScenePlayer& p, const std::string& tool, const std::string& pieces, int count) {
    test::pressOn(p.harness(), p.at(tool));
    for (int i = 0; i < count; ++i) p.rubAway(pieces + std::to_string(i));
    test::release(p.harness());
}

// ---- "KitchenRepair" -------------------------------------------------------------------

inline void openTheDoorAndSwitchOnTheLight(ScenePlayer& p) {
    p.click("Canvas/DoorButton");
    p.harness().seconds(6.1f);
    p.click("Canvas/SwitchButton");
    p.harness().seconds(3.1f);
}

inline void layTheCards(ScenePlayer& p) {
    for (int i = 0; i < 5; ++i) place(p, "Cards/" + std::to_string(i), p.where("Silhouettes/" + std::to_string(i)));
    p.harness().seconds(3.1f);  // the tool grid comes in
}

// The rubbish into the dustbin, then the dust, the water and the cloth dust.
inline void cleanTheFloor(ScenePlayer& p) {
    tap(p, "Grid/BinHolder/Bin");
    for (int i = 0; i < 9; ++i) place(p, "Floor/Rubbish" + std::to_string(i), p.where("Floor/DustBin"));
    p.harness().seconds(2.75f);
    rubAwayWith(p, "Grid/BrushHolder/CleanBrush", "Floor/Dust", 8);
    p.harness().seconds(2.0f);
    rubAwayWith(p, "Grid/WiperHolder/wiper", "Floor/Water", 3);
    p.harness().seconds(2.0f);
    rubAwayWith(p, "Grid/ClothHolder/DustingCloth", "Floor/ClothDust", 3);
    p.harness().seconds(2.0f);
}

inline void fillTheFridge(ScenePlayer& p) {
    for (int i = 5; i < 10; ++i)
        place(p, "FridgePopUp/Slices/" + std::to_string(i), p.where("FridgePopUp/Places/" + std::to_string(i)));
    p.harness().seconds(3.1f);
}

// The cement mixed in its pop-up, the wall crack filled and painted, the plates binned.
inline void mendTheWall(ScenePlayer& p) {
    tap(p, "buttonGrid/Kandi");
    p.harness().seconds(1.1f);
    const glm::vec3 bowl = p.where("CementWorking/PopUp/Bowl");
    place(p, "CementWorking/PopUp/BagHolder/CementBack (1)", bowl);
    place(p, "CementWorking/PopUp/JugHolder/waterJug", bowl);
    p.waitFor([&] { return colliderOn(p, "CementWorking/PopUp/kandi"); }, 8.0f);
    p.harness().seconds(1.0f);
    test::pressOn(p.harness(), p.at("CementWorking/PopUp/kandi"));
    p.holdOnUntil(bowl, [&] { return p.at("CementWorking/PopUp/Bowl/finalCement").isActiveSelf(); }, 600);
    test::release(p.harness());
    p.harness().seconds(7.1f);

    test::pressOn(p.harness(), p.at("wallCement/kandi2"));
    test::dragTo(p.harness(), p.where("wallCement/Bowl2"), 8);
    test::hold(p.harness(), 3);
    p.rubAway("Wall/crack");
    test::release(p.harness());
    p.harness().seconds(1.1f);
    test::pressOn(p.harness(), p.at("Grid2/BrushHolder/Brush"));
    p.rubAway("Wall/coloredCrack");
    test::release(p.harness());
    p.harness().frames(3);
    for (int i = 0; i < 5; ++i) place(p, "Floor/Plate" + std::to_string(i), p.where("Grid2/binnn"));
    p.harness().seconds(1.3f);
}

// Two decorations from the second decoration grid.
inline void decorate(ScenePlayer& p) {
    p.click("buttonGrid/1");
    p.harness().seconds(0.5f);
    p.click("DecoGrid1/Item0");
    p.click("DecoGrid1/Item2");
}

// The whole repair, from the closed door to the decorated kitchen.
inline void playKitchenRepair(ScenePlayer& p) {
    openTheDoorAndSwitchOnTheLight(p);
    layTheCards(p);
    cleanTheFloor(p);
    fillTheFridge(p);
    mendTheWall(p);
    decorate(p);
}

// ---- "PlateWashing" --------------------------------------------------------------------

// Three plates scrubbed in the sink and rinsed, then laid on their shelf.
inline void washThePlates(ScenePlayer& p) {
    const std::string s = "PopUp2/PlateWashing/";
    tap(p, "spong");
    p.harness().seconds(3.1f);
    for (int plate = 0; plate < 3; ++plate) {
        test::pressOn(p.harness(), p.at(s + "yellosponge"));
        p.holdOnUntil(p.where(s + "Soap"), [&] { return !colliderOn(p, s + "yellosponge"); });
        test::release(p.harness());
        p.harness().seconds(plate == 2 ? 1.1f : 0.1f);
        p.click(s + "Tap");
        p.harness().seconds(plate == 2 ? 6.7f : 4.1f);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "Plate" + std::to_string(i);
        place(p, "PopUp3/PlacingPlate2/Plates/" + n, p.where("PopUp3/PlacingPlate2/Outlines/" + n));
    }
    p.harness().seconds(3.1f);
}

// The nine puzzle parts into their frame.
inline void layThePuzzle(ScenePlayer& p) {
    tap(p, "PuzzleButton");
    p.harness().seconds(3.1f);
    for (int i = 0; i < 9; ++i)
        place(p, "partGrid/Slot" + std::to_string(i) + "/P" + std::to_string(i), p.where("PopUp4/Parts/P" + std::to_string(i)));
    p.harness().seconds(3.1f);
}

// The cabinet: its parts as offered, the door nailed with four strokes.
inline void buildTheCabinet(ScenePlayer& p) {
    const std::string parts = "PopUp5/CabinPartsParent/";
    p.click("CabinButton");
    p.harness().seconds(1.1f);
    for (const char* n : {"Side", "H", "Shelf", "door", "Side", "Shelf"}) {
        place(p, parts + "Pieces/" + n, p.where(parts + "Outlines/" + n));
        p.harness().seconds(0.6f);
    }
    test::pressOn(p.harness(), p.at(parts + "Hammer"));
    for (int i = 0; i < 4; ++i) {
        test::dragTo(p.harness(), p.where(parts + "NailSpot" + std::to_string(i) + "/Nail"), 6);
        test::hold(p.harness(), 3);
    }
    test::release(p.harness());
    p.harness().seconds(1.1f);
}

// A floor, a wall and a table from the selection grid: the last one brings the completion panel.
inline void furnishTheRoom(ScenePlayer& p) {
    for (const auto& [slot, grid, pick] : {std::tuple<const char*, const char*, const char*>{"FloorSlot/floor", "floorGrid", "FloorB"},
                                           {"WallSlot/wall", "wallGrid", "WallA"},
                                           {"TableSlot/table", "TableGrid", "TableA"}}) {
        tap(p, std::string("selectionGrid/") + slot);
        p.harness().seconds(1.1f);
        p.click(std::string(grid) + "/" + pick);
        if (std::string(grid) != "TableGrid") {
            tap(p, std::string(grid) + "/gridButton");
            p.harness().seconds(1.1f);
        }
    }
}

inline void playPlateWashing(ScenePlayer& p) {
    washThePlates(p);
    layThePuzzle(p);
    buildTheCabinet(p);
    furnishTheRoom(p);
}

// ---- "Supermarket" ---------------------------------------------------------------------

// The door opens once the chef is there; eleven items into the cart.
inline void shop(ScenePlayer& p) {
    p.harness().seconds(1.35f);
    p.click("DoorButton");
    p.harness().seconds(6.1f);
    for (int i = 0; i < 11; ++i) {
        test::pressOn(p.harness(), p.at("Shelf/Item" + std::to_string(i)));
        test::dragTo(p.harness(), p.where("Cart"), 8);
        test::hold(p.harness(), 2);
        test::release(p.harness());
    }
    p.harness().seconds(1.8f);
}

// Eleven scans, then the cash into the drawer.
inline void payAtTheCheckout(ScenePlayer& p) {
    for (int i = 0; i < 11; ++i) {
        p.click("PayWorking/ScannerButton");
        p.harness().seconds(i < 10 ? 2.05f : 3.15f);
    }
    p.drop("Cash", p.where("Draz/draz (2)"), 8, 2);
    p.harness().seconds(3.1f);
}

inline void playSupermarket(ScenePlayer& p) {
    shop(p);
    payAtTheCheckout(p);
}

}  // namespace test::kitchen_makeover
