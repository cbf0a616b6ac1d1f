// Scene files from outside: the loader must refuse what is wrong with a message and never
// crash, and a file it accepts must build and run without undefined behaviour. Each input is
// checked, and when it passes, built in a fresh engine and run for a few frames, with a probe
// script that has a field of every kind the loader reads and puts them to use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/scene_file.hpp"
#include "engine/script.hpp"
#include "engine/tween.hpp"

namespace {

class FuzzProbe : public eng::SceneScript {
    ENGINE_COMPONENT(FuzzProbe)
public:
    bool flag = false;
    int count = 0;
    float amount = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    eng::Color tint;
    const eng::Sprite* sprite = nullptr;
    const eng::SoundClip* sound = nullptr;
    const eng::MotionClip* motion = nullptr;
    eng::Ref<eng::SceneObject> buddy;
    eng::Ref<FuzzProbe> peer;
    eng::StepEvent onStart;
    std::vector<eng::Ref<eng::SceneObject>> items;
    std::vector<float> weights;
    std::vector<glm::vec3> path;
    eng::Ease ease = eng::Ease::linear;
    eng::LoopType loop = eng::LoopType::none;
    eng::MaskMode mask = eng::MaskMode::None;

    void Hit(const std::string&) {}
    void Take(float) {}
    void Count(int) {}
    void Toggle(bool) {}
    void Point(eng::SceneObject*) {}
    void Done() {}

    // The values reach the places that compute with them: tweens of every shape, bindings.
    void OnStart() override {
        onStart.fire();
        eng::Tweener& tw = engine().tweener();
        const float time = amount, delay = tint.a;
        tw.moveTo(object(), {.position = offset, .time = time, .delay = delay, .easeType = ease, .loopType = loop,
                             .onComplete = "Done"});
        tw.scaleTo(object(), {.scale = glm::vec3(size, 1.0f), .time = tint.r, .loopType = loop});
        tw.rotateTo(object(), {.rotation = offset, .time = tint.g, .easeType = ease, .loopType = loop});
        if (path.size() >= 2) tw.movePath(object(), {.path = path, .speed = tint.b, .time = time, .loopType = loop});
        tw.punchScale(object(), {.amount = offset, .time = time, .loopType = loop});
        tw.shakePosition(object(), {.amount = offset, .time = tint.b, .loopType = loop});
        tw.valueTo(object(), {.from = tint.r, .to = tint.g, .time = time, .easeType = ease, .loopType = loop});
    }

    static void describe(eng::Describe<FuzzProbe>& d) {
        d.field("flag", &FuzzProbe::flag)
            .field("count", &FuzzProbe::count)
            .field("amount", &FuzzProbe::amount)
            .field("label", &FuzzProbe::label)
            .field("size", &FuzzProbe::size)
            .field("offset", &FuzzProbe::offset)
            .field("tint", &FuzzProbe::tint)
            .field("sprite", &FuzzProbe::sprite)
            .field("sound", &FuzzProbe::sound)
            .field("motion", &FuzzProbe::motion)
            .field("buddy", &FuzzProbe::buddy)
            .field("peer", &FuzzProbe::peer)
            .field("onStart", &FuzzProbe::onStart)
            .field("items", &FuzzProbe::items)
            .field("weights", &FuzzProbe::weights)
            .field("path", &FuzzProbe::path)
            .field("ease", &FuzzProbe::ease)
            .field("loop", &FuzzProbe::loop)
            .field("mask", &FuzzProbe::mask)
            .method("Hit", &FuzzProbe::Hit)
            .method("Take", &FuzzProbe::Take)
            .method("Count", &FuzzProbe::Count)
            .method("Toggle", &FuzzProbe::Toggle)
            .method("Point", &FuzzProbe::Point)
            .method("Done", &FuzzProbe::Done);
    }
};

const bool kRegistered = [] {
    eng::registerEngineComponents();
    eng::registerComponent<FuzzProbe>();
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kRegistered;
    // A fresh engine each time: nothing carries over, so a crash replays from its input alone.
    eng::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto builder = eng::prepareSceneText(engine, text, "fuzz.json", error);
    if (!builder) return 0;
    engine.registerScene("fuzz", std::move(*builder));
    if (engine.loadSceneNow("fuzz")) engine.frames(5);
    return 0;
}
