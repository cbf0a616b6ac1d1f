#pragma once
// Scene pieces for the activity tests: a scene with a sound player and its settings panel
// (so the steps are heard), plain step objects, and a script that records the calls it gets.
#include <functional>
#include <string>
#include <vector>

#include "activities/activities.hpp"
#include "core/core.hpp"
#include "core/sound_fixture.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"

namespace activitytest {

// Records every call it receives by name, in order: "Hit", "Hit 2".
class Calls : public eng::SceneScript {
    ENGINE_COMPONENT(Calls)
public:
    std::vector<std::string> got;
    void Hit() { got.push_back("Hit"); }
    void HitN(int n) { got.push_back("Hit " + std::to_string(n)); }
    static void describe(eng::Describe<Calls>& d) {
        d.method("Hit", eng::Args<>{}, &Calls::Hit).method("Hit", eng::Args<int>{}, &Calls::HitN);
    }
};

// Once per test program.
inline void registerScripts() {
    static const bool done = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerActivityScripts();
        eng::registerComponent<Calls>();
        return true;
    }();
    (void)done;
}

// A scene with the player and the panel already joined, so sounds play from the first frame;
// `build` adds the rest before the scene wakes.
inline void loadWithSound(test::Harness& h, const std::function<void(eng::Engine&)>& build) {
    h.loadScene("Fixture", [&](eng::Engine& e) {
        game::AudioManager& player = soundtest::addPlayer(e);
        soundtest::addPanel(e).audioMngr = &player;
        build(e);
    });
}

// A UI element of one world unit, as the step buttons are.
inline eng::SceneObject& element(eng::Engine& e, const std::string& name, eng::SceneObject* parent = nullptr,
                                 bool active = true) {
    eng::SceneObject& o = e.createObject(name, parent);
    o.add<eng::UiFrame>().size = {1.0f, 1.0f};
    o.add<eng::UiImage>();
    o.setActive(active);
    return o;
}

inline bool takesPointer(const eng::SceneObject& o) {
    const auto* g = o.get<eng::UiGroup>();
    return g && g->takesPointer && g->interactable;
}

}  // namespace activitytest
