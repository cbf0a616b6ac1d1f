#pragma once
// The cake-baking level: ingredients, whisking, pan, oven, stove sauce, topping, decoration,
// eating and the end.
#include "engine/script.hpp"

namespace game {

class MixingManager : public eng::SceneScript {
    ENGINE_COMPONENT(MixingManager)
public:
    // The scene's level; null in scenes without one (the bakery's items carry MakingDrag too).
    static MixingManager* Instance() { return instance.get(); }

    eng::Ref<eng::SceneObject> workingParent;

    void OnCreated() override;

    // Called by the drag items.
    void ShadowOn(eng::SceneObject* item);
    void ShadowOff(eng::SceneObject* item);
    void HandOn();
    void FloorTouch(eng::SceneObject* item, eng::SceneObject* target);
    void SaltTouch(eng::SceneObject* item, eng::SceneObject* target);
    void milkTouch(eng::SceneObject* item, eng::SceneObject* target);
    void oilTouch(eng::SceneObject* item, eng::SceneObject* target);
    void eggTouch(eng::SceneObject* item, eng::SceneObject* target);
    void cheezeTouch(eng::SceneObject* item, eng::SceneObject* target);
    void BowlPour(eng::SceneObject* item, eng::SceneObject* target);
    void sugarTouch(eng::SceneObject* item, eng::SceneObject* target);
    void glassTouch(eng::SceneObject* item, eng::SceneObject* target);
    void fruitTouch(eng::SceneObject* item, eng::SceneObject* target);
    void topingTouch(eng::SceneObject* item, eng::SceneObject* target);
    void topingTouch2(eng::SceneObject* item, eng::SceneObject* target);
    void Mixing(eng::SceneObject* item, eng::SceneObject* target);
    void Mixing2(eng::SceneObject* item, eng::SceneObject* target);

    static void describe(eng::Describe<MixingManager>& d) { d.field("workingParent", &MixingManager::workingParent); }

private:
    static inline eng::Ref<MixingManager> instance;
};

void registerMixingManagerScripts();

}  // namespace game
