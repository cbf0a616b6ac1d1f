#include "app/sample_scripts.hpp"

#include <cstdio>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/tween.hpp"

namespace app {

namespace {
std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(s));
    return buf;
}
}  // namespace

void SampleDirector::describe(eng::Describe<SampleDirector>& d) {
    d.field("mover", &SampleDirector::mover)
        .field("moveTo", &SampleDirector::moveTo)
        .field("moveTime", &SampleDirector::moveTime)
        .field("callDelay", &SampleDirector::callDelay)
        .field("ticks", &SampleDirector::ticks)
        .field("tickSeconds", &SampleDirector::tickSeconds)
        .method("Hello", &SampleDirector::Hello)
        .method("TweenDone", &SampleDirector::TweenDone)
        .method("ButtonClicked", &SampleDirector::ButtonClicked)
        .routine("Countdown", &SampleDirector::Countdown);
}

void SampleDirector::OnStart() {
    eng::Debug::Log("Sample: started in scene \"" + eng::Scenes::activeSceneName() + "\"");
    if (eng::SceneObject* m = mover.get()) {
        eng::TweenSpec spec;
        spec.position = moveTo;
        spec.time = moveTime;
        spec.easeType = eng::Ease::easeInCubic;
        spec.onComplete = "TweenDone";
        spec.onCompleteTarget = &object();
        engine().tweener().moveTo(*m, spec);
        eng::Debug::Log("Tween: moving \"" + m->name + "\" for " + seconds(moveTime));
    }
    Invoke("Hello", callDelay);
    StartRoutine("Countdown");
}

void SampleDirector::OnFrame() {
    if (engine().input().backKeyWentDown()) {
        eng::Debug::Log("Back key: quitting");
        engine().quit();
    }
}

void SampleDirector::Hello() { eng::Debug::Log("Delayed call: Hello at " + seconds(eng::Time::time())); }

void SampleDirector::TweenDone() {
    eng::Debug::Log("Tween: \"" + mover->name + "\" arrived at " + seconds(eng::Time::time()));
}

void SampleDirector::ButtonClicked() {
    eng::Debug::Log("Button: clicked at " + seconds(eng::Time::time()));
    if (auto* audio = object().get<eng::AudioSource>()) audio->Play();
}

eng::TimedRoutine SampleDirector::Countdown() {
    for (int i = 1; i <= ticks; ++i) {
        co_await eng::Wait(tickSeconds);
        eng::Debug::Log("Routine: Countdown " + std::to_string(i) + "/" + std::to_string(ticks) + " at " +
                        seconds(eng::Time::time()));
    }
}

void SampleContactLog::OnTriggerEnter(eng::SceneObject& other) {
    eng::Debug::Log("Trigger contact: \"" + other.name + "\" entered \"" + object().name + "\"");
    if (auto* audio = object().get<eng::AudioSource>()) audio->Play();
}

void SampleContactLog::OnTriggerExit(eng::SceneObject& other) {
    eng::Debug::Log("Trigger contact: \"" + other.name + "\" left \"" + object().name + "\"");
}

void registerSampleScripts() {
    eng::registerComponent<SampleDirector>();
    eng::registerComponent<SampleContactLog>();
}

}  // namespace app
