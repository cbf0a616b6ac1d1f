#pragma once
// The drag-and-return item of the cooking levels: it follows the finger while held and slides
// back home when let go, unless a level has locked it (`isStop`). It also carries the
// cake-baking level's contact rules: its name and tag against the other collider's pick the
// level's step.
#include <glm/glm.hpp>
#include <vector>

#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class MakingDrag : public eng::SceneScript {
    ENGINE_COMPONENT(MakingDrag)
public:
    static constexpr float kReturnSpeed = 20.0f;  // world units per scaled second
    static constexpr int kLift = 500;             // sprite order added while held

    bool isStop = false;
    bool isDone = false;
    eng::Ref<eng::ParticleEmitter> mixingParticles;

    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;
    void OnTriggerExit(eng::SceneObject& other) override;

    eng::TimedRoutine ToolWait();
    eng::TimedRoutine del();

    static void describe(eng::Describe<MakingDrag>& d) {
        d.field("isStop", &MakingDrag::isStop)
            .field("isDone", &MakingDrag::isDone)
            .field("mixingParticles", &MakingDrag::mixingParticles)
            .routine("ToolWait", &MakingDrag::ToolWait)
            .routine("del", &MakingDrag::del);
    }

private:
    bool isMixingTool() const;
    // Follows the pointer, clamped to the whisk's rectangle: x in [xMin, xMax], y in [yMin, yMax].
    void clampWhisk(float xMin, float xMax, float yMin, float yMax);

    [[maybe_unused]] int order = 0;
    glm::vec3 startPos{0.0f};
    bool isDone2 = false;
    // The sprites lifted at the press with the order they were lifted to, lowered again at the
    // release: the same set even if children changed in between.
    struct Lifted {
        eng::Ref<eng::SpriteView> sprite;
        int raised;
    };
    std::vector<Lifted> lifted_;
};

void registerMakingDragScripts();

}  // namespace game
