/*
 * Holds the scene objects of the level together with the counters and flags that carry it from
 * phase to phase. Drag items and buttons call the public methods, reaching the level through
 * Instance; the private routines play the timed endings and prepare what comes next. The usual
 * path is sink, then plateCollider and WaterNull for each plate, PlacingPlate, PartOn,
 * PlatePartsCollider, Cabin, CabinPartCollider, CabinPartCollider2 and finally the decoration
 * methods.
 */
#pragma once
// The plate-washing and furnishing level: washing plates in the sink, placing them, a
// puzzle, the cabinet repair and the room's floor, wall and table. Items of the kitchen
// repair level's drag item open its phases ("spong", "PuzzleButton", "floor").
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

// Handles such as Soap, sponge and StarEffect are used without a null test, so the scene has to
// fill them. Entries of pars, nails, DecoObjs and CabinTools are tested and may be empty.
class PlateManager : public eng::SceneScript {
    ENGINE_COMPONENT(PlateManager)
public:
    // Washing.
    eng::Ref<eng::SceneObject> Soap;
    eng::Ref<eng::Slider> statusSlider;
    eng::Ref<eng::ParticleEmitter> StarEffect;
    eng::Ref<eng::ParticleEmitter> FullScreenEffect;
    eng::Ref<eng::SceneObject> PlateWashing;
    eng::Ref<eng::SoundSource> popUpSound;
    eng::Ref<eng::SceneObject> sponge;
    eng::Ref<eng::SceneObject> DirtPlate1, DirtPlate2, DirtPlate3;
    // Sprites are plain pointers that this class only reads and assigns; it does not free them.
    const eng::Sprite* cleanPlate = nullptr;
    eng::Ref<eng::SceneObject> waterParticles;
    eng::Ref<eng::Button> waterButton;
    eng::Ref<eng::SoundSource> WaterSound;
    // Plate placing.
    eng::Ref<eng::SceneObject> PlacingPlate2;
    eng::Ref<eng::SoundSource> PartSound;
    eng::Ref<eng::SoundSource> Applysound;
    // Puzzle.
    eng::Ref<eng::SceneObject> PuzzleButton;
    eng::Ref<eng::SceneObject> partGrid;
    std::vector<eng::Ref<eng::SceneObject>> pars;
    eng::Ref<eng::SceneObject> Parts;
    // Cabinet.
    eng::Ref<eng::Button> CabinButton;
    eng::Ref<eng::SceneObject> Cabin23;
    eng::Ref<eng::SceneObject> BrokenBabin;
    eng::Ref<eng::SceneObject> cementWorkingPopUp;
    eng::Ref<eng::SceneObject> CabinPartsParent;
    // Order matters: the number of placements so far is used as the index of the tool to offer
    // next.
    std::vector<eng::Ref<eng::SceneObject>> CabinTools;
    std::vector<eng::Ref<eng::SceneObject>> nails;
    const eng::Sprite* NailClicked = nullptr;
    // Decoration choice.
    eng::Ref<eng::SceneObject> selectionGrid;
    eng::Ref<eng::SceneObject> grid2;
    std::vector<eng::Ref<eng::SceneObject>> DecoObjs;
    std::vector<const eng::Sprite*> floorSprtes;
    eng::Ref<eng::SceneObject> CompletePanel;
    eng::Ref<eng::SceneObject> Floor;
    std::vector<const eng::Sprite*> wallSprtes;
    eng::Ref<eng::SceneObject> wall;
    std::vector<const eng::Sprite*> TableSprtes;
    eng::Ref<eng::SceneObject> table;
    eng::Ref<eng::SoundSource> completionSound;
    eng::Ref<eng::SceneObject> floorGrid, wallGrid, TableGrid;

    // The level of the running scene; null once its scene has ended.
    static PlateManager* Instance() { return instance.get(); }

    void OnStart() override;

    // ---- Washing ----------------------------------------------------------------------------
    void sink();
    // Called once per scrub step, so the number of calls sets how fast a plate gets clean.
    void plateCollider(eng::SceneObject& soap);
    eng::TimedRoutine PlateCounter();
    void WaterNull();
    // ---- Plates, puzzle and cabinet -------------------------------------------------------------
    void PlacingPlate(eng::SceneObject& collision, eng::SceneObject& plateButton);
    void PartOn();
    void PlatePartsCollider(eng::SceneObject& collision, eng::SceneObject& part);
    void Cabin();
    void CabinPartCollider(eng::SceneObject& collision, eng::SceneObject& part);
    void CabinPartCollider2(eng::SceneObject& nail);
    // ---- Decoration choice -----------------------------------------------------------------------
    void Selection();
    void Selection2();
    void Selection3();
    void Selection4();
    void resetpos();
    void DecorationCollider();
    void DecorationCollider2();
    void DecorationCollider3();
    void LevelCompleted();

    // The goals of the counted phases.
    static constexpr int kPlates = 3;
    // Has to match the number of pieces the scene provides; with fewer, the puzzle would never
    // close.
    static constexpr int kPuzzleParts = 9;
    static constexpr int kCabinPlacements = 6;
    static constexpr int kNails = 4;

    static void describe(eng::Describe<PlateManager>& d);

private:
    eng::TimedRoutine SoapDisable(eng::Ref<eng::SceneObject> plateNumber);
    eng::TimedRoutine SoapDisable2();
    eng::TimedRoutine SoapOpacity();
    eng::TimedRoutine PlacingComplete();
    eng::TimedRoutine on();
    eng::TimedRoutine PartComplete();
    eng::TimedRoutine PartComplete2();

    void playStarAt(const eng::SceneObject& target);
    // `chosen` is read and set: it is c1, c2 or c3, and a kind already marked is not counted
    // again.
    void choose(const std::vector<const eng::Sprite*>& pictures, eng::SceneObject& place, bool& chosen);
    void moveGrid(const eng::Ref<eng::SceneObject>& grid, bool in);

    // Set by OnStart, so it is null before that, and a later level's start replaces it.
    static inline eng::Ref<PlateManager> instance;
    // Set by PartOn and read by PlacingComplete after its waits.
    bool puzzleOpened_ = false;
    bool cabinOpened_ = false;
    bool cabinPlaced_ = false;
    bool washed_ = false;

    // Runs from 0 towards 1 and returns to 0 when it reaches kClean.
    float fillValue = 0.0f;
    float alphaValue = 0.0f;
    eng::Color cl;
    // Plates cleaned so far; it also selects which plate the next rinse brings in.
    int counter = 0;
    // The foam of the plate cleaned last, with its collider off until the rinse ends.
    eng::Ref<eng::SceneObject> tempSoap;
    int plateCounter = 0;
    int PartCounter = 0;
    // Returns to 0 after kCabinPlacements, so it is no total; cabinPlaced_ remembers that the
    // phase is over.
    int CabinPartCounter = 0;
    int t = 0;
    bool c1 = false, c2 = false, c3 = false;
    // Rises once per kind, so it reaches 3 a single time.
    int DecCounter = 0;
    eng::Ref<eng::SceneObject> Platepart;
};

}  // namespace game
