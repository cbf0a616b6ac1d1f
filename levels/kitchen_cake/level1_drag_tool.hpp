#pragma once
// The drag tool of the kitchen cake level: on every tool and item the player drags. It follows
// the finger, tells the level what was picked up (hint, target armed, item held) and, on
// release, undoes that and slides back to where it was picked up. Which object it is, is told
// by its name or tag; the press and release tables in the .cpp are the contract with the scenes.
#include <glm/glm.hpp>

#include "engine/script.hpp"

namespace game {

class level1;

class level1DragTool : public eng::SceneScript {
    ENGINE_COMPONENT(level1DragTool)
public:
    // While set the object does not follow the finger and its release does nothing.
    bool isStop = false;
    // Set while the object slides home after a release.
    bool isDone = false;

    // The slide home: a fixed step per frame, whatever the frame time.
    static constexpr float kHomeStep = 0.3f;
    static constexpr float kHomeSlack = 1e-4f;
    // Sorting order of a placeable item while it is held.
    static constexpr int kHeldOrder = 80;

    void OnStart() override;
    void OnFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;

    const glm::vec3& home() const { return startPos; }

    static void describe(eng::Describe<level1DragTool>& d) {
        d.field("isStop", &level1DragTool::isStop).field("isDone", &level1DragTool::isDone);
    }

private:
    void pressRows(level1& lvl);
    void releaseRows(level1& lvl);

    glm::vec3 startPos{0.0f};
    int itemOrder = 0;
};

}  // namespace game
