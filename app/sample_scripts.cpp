/*
 * Drives a small demonstration scene by starting timed work and logging what comes of it. OnStart
 * sets off a tween, a delayed call and a routine, which then run side by side; they are tied to
 * methods by strings that match the names given in describe. The contact log is separate and acts
 * only on trigger events.
 */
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
    // These strings are what callLater, StartRoutine and onComplete use below. The compiler does
    // not compare them, so a renamed method needs its string changed in both places.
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
    eng::log("Sample: started in scene " + eng::quote(eng::activeSceneName()));
    // Without a mover no tween starts, but the delayed call and the routine still do.
    if (eng::SceneObject* m = mover.get()) {
        eng::TweenSpec spec;
        spec.position = moveTo;
        spec.time = moveTime;
        spec.easeType = eng::Ease::easeInCubic;
        spec.onComplete = "TweenDone";
        // The callback goes to this script's own object, because the moved object need not have a
        // TweenDone.
        spec.onCompleteTarget = &object();
        engine().tweener().moveTo(*m, spec);
        eng::log("Tween: moving \"" + m->name + "\" for " + seconds(moveTime));
    }
    callLater("Hello", callDelay);
    StartRoutine("Countdown");
}

void SampleDirector::OnFrame() {
    if (engine().input().backKeyWentDown()) {
        eng::log("Back key: quitting");
        engine().quit();
    }
}

void SampleDirector::Hello() { eng::log("Delayed call: Hello at " + seconds(eng::clock::time())); }

void SampleDirector::TweenDone() {
    eng::log("Tween: \"" + mover->name + "\" arrived at " + seconds(eng::clock::time()));
}

void SampleDirector::ButtonClicked() {
    eng::log("Button: clicked at " + seconds(eng::clock::time()));
    if (auto* audio = object().get<eng::SoundSource>()) audio->play();
}

// The wait comes before the log line: with ticks 3 and tickSeconds 0.5 the lines appear about 0.5,
// 1.0 and 1.5 seconds after the start. With ticks at 0 or below nothing is logged.
eng::TimedRoutine SampleDirector::Countdown() {
    for (int i = 1; i <= ticks; ++i) {
        co_await eng::Wait(tickSeconds);
        eng::log("Routine: Countdown " + std::to_string(i) + "/" + std::to_string(ticks) + " at " +
                        seconds(eng::clock::time()));
    }
}

void SampleContactLog::OnTriggerEnter(eng::SceneObject& other) {
    eng::log("Trigger contact: \"" + other.name + "\" entered \"" + object().name + "\"");
    if (auto* audio = object().get<eng::SoundSource>()) audio->play();
}

// Leaving is only logged; the sound belongs to entering.
void SampleContactLog::OnTriggerExit(eng::SceneObject& other) {
    eng::log("Trigger contact: \"" + other.name + "\" left \"" + object().name + "\"");
}

void registerSampleScripts() {
    eng::registerComponent<SampleDirector>();
    eng::registerComponent<SampleContactLog>();
}

}  // namespace app
