#pragma once
// The drag item of the cake-making level: it follows the finger, slides home at 7 units per
// second when let go unless a step has placed it, and turns its contacts into the level's
// steps (its name or tag against the other object's). The four pourable ingredients fly to
// the pouring point, show their stream for 4 seconds and go home with their collider off.
#include <glm/glm.hpp>

#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class Cake2Drage : public eng::SceneScript {
    ENGINE_COMPONENT(Cake2Drage)
public:
    static constexpr float kReturnSpeed = 7.0f;  // world units per scaled second
    static constexpr int kHeldOrder = 50;
    static constexpr float kPourSeconds = 4.0f;
    static constexpr glm::vec3 kPourPoint{-1.65f, -1.4f, 0.0f};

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

    // The pour.
    void BoolSetting();
    eng::TimedRoutine ReturnTool();

    // Keeps the item where a step of the level put it: a release no longer sends it home
    // (the scene's contact relay uses it for the steps no contact row calls).
    void Place();
    // Undoes Place: the item is free again and slides home.
    void LetGo();

    static void describe(eng::Describe<Cake2Drage>& d) {
        d.field("isStop", &Cake2Drage::isStop)
            .field("isDone", &Cake2Drage::isDone)
            .field("mixingParticles", &Cake2Drage::mixingParticles)
            .method("BoolSetting", &Cake2Drage::BoolSetting)
            .method("Place", &Cake2Drage::Place)
            .method("LetGo", &Cake2Drage::LetGo)
            .routine("ReturnTool", &Cake2Drage::ReturnTool);
    }

private:
    // A tin carries a MakingDrag too; that one moves it, so this item only keeps its rows.
    bool movedByMakingDrag() const;
    void setAlpha(float alpha);

    int order = 0;
    glm::vec3 startPos{0.0f};
    bool isDone2 = false;
};

void registerCake2DrageScripts();

}  // namespace game
