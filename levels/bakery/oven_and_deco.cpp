// The moulds and the oven loading, the cupcake, the decoration, the box and the level buttons.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

// ---- moulds and oven loading

void LevelManagerr::StartOvenWorking() {
    SceneObject& bowlObj = need(bowl, "bowl");
    if (sceneIs("Level2")) {
        send(need(shapeBowl, "shapeBowl"), {1.44f, -4.4f}, 0.5f);
        freeItem(bowlObj);
    } else if (sceneIs("Level3")) {
        showToolRange(0, 7, false);
        freeItem(bowlObj);
        send(bowlObj, {-4.68f, -2.4f}, 0.5f);
        send(need(shapeBowl, "shapeBowl"), {1.84f, -2.84f}, 0.5f);
        send(need(shapeBowl2, "shapeBowl2"), {-0.5f, -2.46f}, 0.5f);
    } else if (sceneIs("Level4")) {
        send(need(shapeBowl, "shapeBowl"), {2.1f, -3.11f}, 0.5f);
        freeItem(bowlObj);
        showToolRange(0, 7, false);
    } else if (sceneIs("Level5")) {
        showToolRange(0, 7, false);
        freeItem(bowlObj);
        send(bowlObj, {-4.68f, -1.62f}, 0.5f);
        send(need(shapeBowl, "shapeBowl"), {2.81f, -3.45f}, 0.5f);
        send(need(shapeBowl2, "shapeBowl2"), {-0.04f, -3.45f}, 0.5f);
        send(need(shapeBowl3, "shapeBowl3"), {-2.57f, -3.45f}, 0.5f);
    }
}

void LevelManagerr::describeOvenAndDeco(eng::Describe<LevelManagerr>& d) { (void)d; }

}  // namespace game
