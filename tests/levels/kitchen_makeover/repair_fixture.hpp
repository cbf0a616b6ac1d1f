#pragma once
// A small kitchen repair scene built in code: the level with its sounds and effects, the
// tutorial hand, a camera, and helpers that make drag items and targets.
#include <string>

#include "core/core.hpp"
#include "core/hand.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "levels/kitchen_makeover/items_drag.hpp"
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "support/harness.hpp"

namespace test {

class RepairFixture {
public:
    static void registerScripts() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenMakeoverScripts();
    }

    // withLevel false: a scene of the plate-washing kind, whose items have no repair level.
    explicit RepairFixture(bool withLevel = true) {
        eng::SceneObject& cam = h.object("Main Camera");
        cam.setPosition({0.0f, 0.0f, -10.0f});
        cam.add<eng::Camera>();
        eng::SceneObject& handRoot = h.object("HelpingHand");
        eng::SceneObject& visible = h.object("Hand", &handRoot);
        visible.add<eng::ClipPlayer>();
        handRoot.add<game::Hand>();
        if (!withLevel) return;

        eng::SceneObject& lo = h.object("Level");
        level = &lo.add<game::Level1Manager>();
        level->StarEffect = &h.object("StarEffect", &lo).add<eng::ParticleEmitter>();
        level->FullScreenEffect = &h.object("FullScreenEffect", &lo).add<eng::ParticleEmitter>();
        level->ApplySound = &h.object("ApplySound", &lo).add<eng::SoundSource>();
        level->PartCompletionSound = &h.object("PartCompletionSound", &lo).add<eng::SoundSource>();
        level->BrushSound = &h.object("BrushSound", &lo).add<eng::SoundSource>();
        level->HandParent = &handRoot;
        // Highlights for the numbers 0 to 9, hidden until their item is held.
        for (int i = 0; i < 10; ++i) {
            eng::SceneObject& s = h.object("shadow" + std::to_string(i));
            s.setActive(false);
            (i < 5 ? level->Shadows : level->Shadows2).push_back(&s);
        }
        level->Shadows2.insert(level->Shadows2.begin(), level->Shadows.begin(), level->Shadows.end());
        eng::SceneObject& first = item("0", "pasteItem", {-4.0f, -4.0f, 0.0f});
        first.get<eng::ColliderBox>()->setEnabled(false);
        level->Cards.push_back(&first);
        level->BlackCards.push_back(level->Shadows[0]);
        eng::SceneObject& kandi = h.object("kandi");
        kandi.add<eng::ColliderBox>().setEnabled(false);
        kandi.add<game::ScaleHelper>().setEnabled(false);
        level->CementKandi = &kandi;
    }

    // A drag item: sprite, trigger box and ItemsDrag.
    eng::SceneObject& item(const std::string& name, const std::string& tag, glm::vec3 at,
                           eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = h.object(name, parent);
        o.tag = tag;
        o.setPosition(at);
        o.add<eng::SpriteView>();
        o.add<eng::ColliderBox>();
        o.add<game::ItemsDrag>();
        return o;
    }
    // Something an item can touch: a box of its own.
    eng::SceneObject& target(const std::string& name, const std::string& tag, glm::vec3 at) {
        eng::SceneObject& o = h.object(name);
        o.tag = tag;
        o.setPosition(at);
        o.add<eng::ColliderBox>();
        return o;
    }
    static game::ItemsDrag& drag(eng::SceneObject& o) { return *o.get<game::ItemsDrag>(); }
    eng::SceneObject& visibleHand() { return *h.engine().find("HelpingHand")->findChild("Hand"); }
    // Frames enough for a physics step to deliver what the last change started.
    void settle() { h.frames(3); }

    Harness h;
    game::Level1Manager* level = nullptr;
};

}  // namespace test
