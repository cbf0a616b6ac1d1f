#include "levels/cake_making/mixing_manager.hpp"

namespace game {

void MixingManager::OnCreated() { instance = this; }

// The steps of the level; their rules come with the level's scene.
void MixingManager::ShadowOn(eng::SceneObject*) {}
void MixingManager::ShadowOff(eng::SceneObject*) {}
void MixingManager::HandOn() {}
void MixingManager::FloorTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::SaltTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::milkTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::oilTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::eggTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::cheezeTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::BowlPour(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::sugarTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::glassTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::fruitTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::topingTouch(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::topingTouch2(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::Mixing(eng::SceneObject*, eng::SceneObject*) {}
void MixingManager::Mixing2(eng::SceneObject*, eng::SceneObject*) {}

void registerMixingManagerScripts() { eng::registerComponent<MixingManager>(); }

}  // namespace game
