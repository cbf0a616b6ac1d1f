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
#include "engine/input.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace activitytest {

// Records every call it receives by name, in order: "Hit", "Hit 2"; with a `snapshot`, a
// call without argument records what the snapshot reads at that moment instead.
class Calls : public eng::SceneScript {
    ENGINE_COMPONENT(Calls)
public:
    std::vector<std::string> got;
    std::function<std::string()> snapshot;
    void Hit() { got.push_back(snapshot ? snapshot() : "Hit"); }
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

// A draggable UI element whose pointer events reach BeginDrag, onDrag and EndDrag (or the
// names given) on `handler`, or on the element itself when there is none.
struct DragNames {
    const char* begin = "BeginDrag";
    const char* drag = "onDrag";
    const char* end = "EndDrag";
    bool beginWithSelf = false;  // BeginDrag gets the element as its argument
};
inline eng::SceneObject& draggable(eng::Engine& e, const std::string& name, eng::SceneObject* parent = nullptr,
                                   eng::SceneObject* handler = nullptr, DragNames names = {}) {
    eng::SceneObject& o = element(e, name, parent);
    eng::SceneObject* to = handler ? handler : &o;
    o.add<eng::UiGroup>();
    auto& events = o.add<eng::PointerEvents>();
    events.beginDrag.addBinding(to, names.begin,
                                names.beginWithSelf ? eng::Value(eng::Ref<eng::SceneObject>(&o)) : eng::Value());
    events.drag.addBinding(to, names.drag);
    events.endDrag.addBinding(to, names.end);
    return o;
}

// Press on an object, drag it to `to` in a few moves, release there.
inline void dragFromTo(test::Harness& h, const eng::SceneObject& from, glm::vec3 to) {
    test::pressOn(h, from);
    test::dragTo(h, to, 3);
    test::release(h);
}

inline void addCamera(eng::Engine& e) {
    eng::SceneObject& cam = e.createObject("Main Camera");
    cam.setPosition({0.0f, 0.0f, -10.0f});
    cam.add<eng::Camera>();
}

// A sprite that an image shows at ratio 100 as one unit square, the size of the fixtures'
// elements (the scenes' sprites are pixels under a scaled canvas).
inline const eng::Sprite* unitSprite(eng::Engine& e, const std::string& name) {
    eng::Sprite& s = e.assets().sprite(name);
    s.pixelSize = {1.0f, 1.0f};
    return &s;
}

inline bool takesPointer(const eng::SceneObject& o) {
    const auto* g = o.get<eng::UiGroup>();
    return g && g->takesPointer && g->interactable;
}

}  // namespace activitytest
