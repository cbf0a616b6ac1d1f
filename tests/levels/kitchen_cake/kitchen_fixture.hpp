#pragma once
// A small kitchen for the level's tests: the level script with the shared pieces every step
// touches (slider, coins, hint, arrow, sounds, burst), and builders for tools, targets, layers
// and spots. The scene's name is the test's choice, since the level tells its scenes apart by it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_cake/kitchen_cake.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_collider.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "support/harness.hpp"

namespace kt {

using eng::SceneObject;

inline eng::SoundSource& sound(eng::Engine& e, const std::string& name, SceneObject* parent, bool loop = false) {
    SceneObject& o = e.createObject(name, parent);
    auto& s = o.add<eng::SoundSource>();
    s.clip = &e.assets().audioClip(loop ? "Loop" : "Shot");
    e.assets().audioClip("Loop").loop = true;
    e.assets().audioClip("Loop").length = 1.0f;
    s.loop = loop;
    return s;
}

inline eng::ParticleEmitter& particles(eng::Engine& e, const std::string& name, SceneObject* parent) {
    return e.createObject(name, parent).add<eng::ParticleEmitter>();
}

class Kitchen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenCakeScripts();
    }

    // Builds the kitchen in a scene of that name; `more` adds the test's own objects, inactive
    // objects and field settings before the scene wakes.
    void build(const std::string& scene = "Level4N", const std::function<void(eng::Engine&, game::level1&)>& more = {}) {
        h.loadScene(scene, [&](eng::Engine& e) {
            SceneObject& root = e.createObject("level");
            game::level1& l = root.add<game::level1>();
            lvl = &l;
            SceneObject& canvas = e.createObject("Canvas");
            SceneObject& slider = e.createObject("StatusSlider", &canvas);
            l.statusSlider = &slider.add<eng::Slider>();
            l.TotalCoins = &e.createObject("TotalCoins", &canvas).add<eng::UiText>();
            SceneObject& coin = e.createObject("coin", &canvas);
            coin.add<eng::ClipPlayer>().clip = &e.assets().animationClip("coinMove");
            l.coin = &coin;
            l.captureBtn = &e.createObject("captureBtn", &canvas);
            SceneObject& pop = e.createObject("popUp", &canvas);
            pop.setLocalScale(glm::vec3(0.0f));
            auto& pulse = pop.add<game::ScaleHelper2>();
            pulse.FinalScale = glm::vec3(1.0f);
            pulse.setEnabled(false);
            l.popUp = &pop;
            l.arrowNext = &e.createObject("arrowNext", &canvas);
            l.arrowNext->setActive(false);
            l.arrowBack = &e.createObject("arrowBack", &canvas);
            l.arrowBack->setActive(false);
            SceneObject& hand = e.createObject("handIndi");
            auto& clips = hand.add<eng::ClipPlayer>();
            for (const char* c : {"handIndiBasket", "handIndiBowl", "handIndiBowl22", "handIndiBowlShape",
                                  "handIndifridge", "handIndiFridgeBtnnew"})
                clips.clips.push_back(&e.assets().animationClip(c));
            l.handIndi = &hand;
            l.arrow = &e.createObject("arrow");
            l.coinsSound = &sound(e, "coinsSound", &root);
            l.clickSound = &sound(e, "clickSound", &root);
            l.completion = &sound(e, "completion", &root);
            l.rubSound = &sound(e, "rubSound", &root, true);
            l.itemDropSound2 = &sound(e, "itemDropSound2", &root);
            l.explosion = &particles(e, "explosion", &root);
            l.bowl = &target(e, "bowl");
            if (more) more(e, l);
        });
    }

    // A target: a box collider, switched off until a tool arms it.
    static SceneObject& target(eng::Engine& e, const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        SceneObject& o = e.createObject(name);
        o.setPosition(at);
        o.add<eng::ColliderBox>().setEnabled(false);
        o.add<eng::SpriteView>();
        return o;
    }

    // A tool as the scenes make it: sprite, box collider, pulse (off), drag tool, relay, and a
    // child 0 with particles.
    static SceneObject& tool(eng::Engine& e, const std::string& name, glm::vec3 at = glm::vec3(0.0f),
                             SceneObject* parent = nullptr) {
        SceneObject& o = e.createObject(name, parent);
        o.setPosition(at);
        o.add<eng::SpriteView>();
        o.add<eng::ColliderBox>();
        auto& pulse = o.add<game::ScaleHelper2>();
        pulse.FinalScale = glm::vec3(1.1f, 1.1f, 1.0f);
        pulse.loopType = eng::LoopType::pingPong;
        pulse.setEnabled(false);
        o.add<game::level1DragTool>();
        o.add<game::level1Collider>();
        particles(e, name + "Particles", &o);
        return o;
    }

    // A layer: a sprite at alpha 0.
    static SceneObject& layer(eng::Engine& e, const std::string& name) {
        SceneObject& o = e.createObject(name);
        o.add<eng::SpriteView>().color.a = 0.0f;
        return o;
    }

    // Spots tagged "mask": sprite mask off, circle collider off, hidden, one per unit along x.
    static std::vector<eng::Ref<SceneObject>> spots(eng::Engine& e, const std::string& name, int n) {
        std::vector<eng::Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i) {
            SceneObject& s = e.createObject(name + std::to_string(i));
            s.tag = "mask";
            s.setPosition({static_cast<float>(i), 0.0f, 0.0f});
            s.add<eng::MaskView>().setEnabled(false);
            s.add<eng::ColliderCircle>().setEnabled(false);
            s.setActive(false);
            out.push_back(&s);
        }
        return out;
    }

    int coins() { return h.engine().prefs().GetInt("TotalCoins", 0); }
    static bool boxOn(const SceneObject& o) { return o.get<eng::ColliderBox>()->enabled(); }
    static bool pulseOn(const SceneObject& o) { return o.get<game::ScaleHelper2>()->enabled(); }
    static float alpha(const SceneObject& o) { return o.get<eng::SpriteView>()->color.a; }
    float slider() const { return lvl->statusSlider->value(); }
    bool sliderShown() const { return lvl->statusSlider->object().isActiveSelf(); }

    test::Harness h;
    game::level1* lvl = nullptr;
};

}  // namespace kt
