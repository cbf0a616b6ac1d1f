#include "levels/kitchen_makeover/plate_manager.hpp"

namespace game {

void PlateManager::describe(eng::Describe<PlateManager>& d) {
    d.field("Soap", &PlateManager::Soap)
        .field("statusSlider", &PlateManager::statusSlider)
        .field("StarEffect", &PlateManager::StarEffect)
        .field("FullScreenEffect", &PlateManager::FullScreenEffect)
        .field("PlateWashing", &PlateManager::PlateWashing)
        .field("popUpSound", &PlateManager::popUpSound)
        .field("sponge", &PlateManager::sponge)
        .field("DirtPlate1", &PlateManager::DirtPlate1)
        .field("DirtPlate2", &PlateManager::DirtPlate2)
        .field("DirtPlate3", &PlateManager::DirtPlate3)
        .field("cleanPlate", &PlateManager::cleanPlate)
        .field("waterParticles", &PlateManager::waterParticles)
        .field("waterButton", &PlateManager::waterButton)
        .field("WaterSound", &PlateManager::WaterSound)
        .field("PlacingPlate2", &PlateManager::PlacingPlate2)
        .field("PartSound", &PlateManager::PartSound)
        .field("Applysound", &PlateManager::Applysound)
        .field("PuzzleButton", &PlateManager::PuzzleButton)
        .field("partGrid", &PlateManager::partGrid)
        .field("pars", &PlateManager::pars)
        .field("Parts", &PlateManager::Parts)
        .field("CabinButton", &PlateManager::CabinButton)
        .field("Cabin23", &PlateManager::Cabin23)
        .field("BrokenBabin", &PlateManager::BrokenBabin)
        .field("cementWorkingPopUp", &PlateManager::cementWorkingPopUp)
        .field("CabinPartsParent", &PlateManager::CabinPartsParent)
        .field("CabinTools", &PlateManager::CabinTools)
        .field("nails", &PlateManager::nails)
        .field("NailClicked", &PlateManager::NailClicked)
        .field("selectionGrid", &PlateManager::selectionGrid)
        .field("grid2", &PlateManager::grid2)
        .field("DecoObjs", &PlateManager::DecoObjs)
        .field("floorSprtes", &PlateManager::floorSprtes)
        .field("CompletePanel", &PlateManager::CompletePanel)
        .field("Floor", &PlateManager::Floor)
        .field("wallSprtes", &PlateManager::wallSprtes)
        .field("wall", &PlateManager::wall)
        .field("TableSprtes", &PlateManager::TableSprtes)
        .field("table", &PlateManager::table)
        .field("completionSound", &PlateManager::completionSound)
        .field("floorGrid", &PlateManager::floorGrid)
        .field("wallGrid", &PlateManager::wallGrid)
        .field("TableGrid", &PlateManager::TableGrid)
        .method("sink", &PlateManager::sink)
        .method("PartOn", &PlateManager::PartOn)
        .method("Selection", &PlateManager::Selection);
}

// This level never touches the time scale: whatever an earlier level left stays in force.
void PlateManager::OnStart() { instance = this; }

void PlateManager::sink() {}
void PlateManager::PartOn() {}
void PlateManager::Selection() {}

}  // namespace game
