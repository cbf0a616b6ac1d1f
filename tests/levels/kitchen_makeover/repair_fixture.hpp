/*
 * Builds a playable repair level entirely in code and hands it to the tests through the level
 * pointer. The constructor creates the camera and the tutorial hand first and then, unless
 * withLevel is false, a Level1Manager whose references are filled with simple objects. Tools and
 * spare objects are parked far from the origin, so a test brings about contacts by moving items or
 * adding targets near it and then calling settle. The test suites call registerScripts once,
 * before the first fixture is built.
 */
#pragma once
// A small kitchen repair scene built in code: the level with its sounds and effects, the
// tutorial hand, a camera, and helpers that make drag items and targets.
#include <map>
#include <string>

#include "core/core.hpp"
#include "core/hand.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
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
        // Without a level the constructor stops here: level stays null and placeholders stays
        // empty, while helpers that touch neither, such as item and target, remain usable.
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
        // Shadows2 held 5 to 9 so far; putting Shadows in front makes it 0 to 9, so that the
        // number is also the index, while Shadows keeps 0 to 4.
        level->Shadows2.insert(level->Shadows2.begin(), level->Shadows.begin(), level->Shadows.end());
        eng::SceneObject& first = item("0", "pasteItem", {-4.0f, -4.0f, 0.0f});
        // This card stands at (-4, -4), close to the slice that the fridge test puts at (-4, -3),
        // and with its collider off it stays out of such contacts.
        first.get<eng::ColliderBox>()->setEnabled(false);
        level->Cards.push_back(&first);
        level->BlackCards.push_back(level->Shadows[0]);
        eng::SceneObject& bar = h.object("statusSlider");
        bar.add<eng::UiFrame>();
        level->statusSlider = &bar.add<eng::Slider>();
        level->mixingSound = &h.object("mixingSound", &lo).add<eng::SoundSource>();
        // Both clips loop, so isPlaying stays true until the level stops the sound.
        level->mixingSound->clip = &looping("Mixing");
        level->BrushSound->clip = &looping("BrushRub");
        level->PopUpSound = &h.object("PopUpSound", &lo).add<eng::SoundSource>();
        // Tools and the second grid's items stand far off, out of every contact.
        for (int i = 0; i < 6; ++i) level->Tools.push_back(&item("Tool" + std::to_string(i), "Untagged", far(i)));
        for (int i = 0; i < 2; ++i) level->Tools2.push_back(&target("Tool2_" + std::to_string(i), "Untagged", far(10 + i)));
        for (const char* name : {"Grid", "Grid2", "wallCement", "finalCement", "cementWorkingPopUp", "popUp",
                                 "Kandi2", "Bowl2", "DustBin", "InnerBinItem", "bin2", "baskit2", "buttonGrid",
                                 "gridPos", "fridgePop"}) {
            eng::SceneObject& o = h.object(name);
            // These can share one spot at x 300 because they are given no collider.
            o.setPosition(far(20));
            placeholders[name] = &o;
        }
        level->Grid = placeholders["Grid"];
        level->Grid2 = placeholders["Grid2"];
        level->wallCement = placeholders["wallCement"];
        level->finalCement = placeholders["finalCement"];
        level->cementWorkingPopUp = placeholders["cementWorkingPopUp"];
        level->popUp = placeholders["popUp"];
        level->Kandi2 = placeholders["Kandi2"];
        level->Bowl2 = placeholders["Bowl2"];
        level->DustBin = placeholders["DustBin"];
        level->InnerBinItem = placeholders["InnerBinItem"];
        level->bin2 = placeholders["bin2"];
        level->baskit2 = placeholders["baskit2"];
        level->buttonGrid = placeholders["buttonGrid"];
        level->gridPos = placeholders["gridPos"];
        level->fridgePop = placeholders["fridgePop"];
        eng::SceneObject& coloured = h.object("coloredCrack");
        coloured.setPosition(far(21));
        // Alpha 0 keeps this crack invisible until the filling of the wall crack fades it in.
        coloured.add<eng::SpriteView>().color.a = 0.0f;
        level->coloredCrack = &coloured;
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
        // No sprite and no ItemsDrag are added; a test whose handler needs the target's sprite,
        // such as the wall crack's, adds it itself.
        eng::SceneObject& o = h.object(name);
        o.tag = tag;
        o.setPosition(at);
        o.add<eng::ColliderBox>();
        return o;
    }
    eng::SoundClip& looping(const std::string& name) {
        eng::SoundClip& clip = h.engine().assets().audioClip(name);
        clip.loop = true;
        return clip;
    }
    static glm::vec3 far(int i) { return {100.0f + 10.0f * static_cast<float>(i), 100.0f, 0.0f}; }
    // The object must have an ItemsDrag, as the pointer is dereferenced directly; those made by
    // item have one.
    static game::ItemsDrag& drag(eng::SceneObject& o) { return *o.get<game::ItemsDrag>(); }
    eng::SceneObject& visibleHand() { return *h.engine().find("HelpingHand")->findChild("Hand"); }
    // Frames enough for a physics step to deliver what the last change started.
    void settle() { h.frames(3); }

    // Declared first and so destroyed last; level and placeholders hold plain pointers to objects
    // created through it.
    Harness h;
    game::Level1Manager* level = nullptr;
    std::map<std::string, eng::SceneObject*> placeholders;
};

}  // namespace test
