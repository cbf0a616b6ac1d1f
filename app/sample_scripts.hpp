#pragma once
// Scripts of the sample scene (scenes/sample.json). They use the engine only and show the
// pipeline end to end: a tween with its completion callback, a trigger contact, a delayed
// call, a routine, a button binding and the back key. Each writes one debug-log line per
// thing that happens, so a run of the sample reads as a story.
#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace app {

class SampleDirector : public eng::SceneScript {
    ENGINE_COMPONENT(SampleDirector)
public:
    eng::Ref<eng::SceneObject> mover;   // tweened to `moveTo`
    glm::vec3 moveTo{0.0f};
    float moveTime = 1.0f;
    float callDelay = 0.5f;             // delay of the DelayedCall "Hello"
    int ticks = 3;                      // steps of the routine "Countdown"
    float tickSeconds = 0.5f;

    void OnStart() override;
    void OnFrame() override;
    void Hello();
    void TweenDone();
    void ButtonClicked();
    eng::TimedRoutine Countdown();

    static void describe(eng::Describe<SampleDirector>& d);
};

// Logs the trigger contacts of its object and plays its object's audio source on each one.
class SampleContactLog : public eng::SceneScript {
    ENGINE_COMPONENT(SampleContactLog)
public:
    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerExit(eng::SceneObject& other) override;
};

void registerSampleScripts();

}  // namespace app
