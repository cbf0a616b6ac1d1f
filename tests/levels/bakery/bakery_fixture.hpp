/*
 * Builds a bakery scene in code and hands a test the LevelManagerr in it, with its fields already
 * pointing at plain objects. load gives the harness a builder that fills the script's fields and
 * lists, in an order that matters for the tool list, and then runs one frame. The test calls steps
 * through level and reads the outcome with shownTool, layerAlpha, offered and locked. Those
 * helpers follow pointers without a check, so load must come first.
 */
#pragma once
// A small bakery scene holding what the level's steps read: 18 tools (each with a pulse, a
// collider switched off, a drag item and two children), 14 layers, the bar, the bowl, the oven,
// the crusher with its cup, the stove, the jar, the moulds and the cakes. Loaded under any name.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include "bakery_test.hpp"

#include <string>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace bakery_test {

using eng::SceneObject;
using game::LevelManagerr;

class BakeryLevel : public BakeryTest {
protected:

    void load(const std::string& scene) {
        h.loadScene(scene, [&](eng::Engine& e) {
            SceneObject& o = e.createObject("LevelManager");
            level = &o.add<LevelManagerr>();
            // Children are named after the parent plus their index and are added in order, so
            // obj("oven", 4) gives oven0 to oven3, reached as child(0) to child(3).
            auto obj = [&](const char* name, int children = 0, SceneObject* parent = nullptr) -> SceneObject* {
                SceneObject& s = e.createObject(name, parent);
                for (int i = 0; i < children; ++i) e.createObject(name + std::to_string(i), &s);
                return &s;
            };
            auto item = [&](SceneObject& t) {
                // A pulse from the item's own scale, so that an offered item is at once its size.
                auto& pulse = t.add<game::ScaleHelper>();
                pulse.FinalScale = {1.0f, 1.0f, 1.0f};
                pulse.setEnabled(false);
                t.add<eng::ColliderBox>().setEnabled(false);
                t.add<game::MakingDrag>();
            };
            for (int i = 0; i < 18; ++i) {
                // Skipping 10 leaves 17 entries for now, with tool11 sitting at index 10. Until
                // the cup is inserted, only entries 0 to 9 match their names and can be read by
                // number.
                if (i == 10) continue;  // the crusher's cup, below
                SceneObject& t = *obj(("tool" + std::to_string(i)).c_str(), 12);
                item(t);
                t.child(0).add<eng::ParticleEmitter>();
                level->MixingTool.push_back(&t);
            }
            for (int i = 0; i < 14; ++i) {
                SceneObject& l = *obj(("layer" + std::to_string(i)).c_str());
                l.add<eng::SpriteView>().color = {0.2f, 0.4f, 0.6f, 0.0f};
                level->BowlLayers.push_back(&l);
            }
            level->statusSlider = &obj("statusSlider")->add<eng::Slider>();
            level->statusSlider->object().setActive(false);
            // The bowl is the same object as tool 8, so hiding or locking one does it to the
            // other. Index 8 lies below the gap at 10, so it can be read before the cup is
            // inserted.
            level->bowl = level->MixingTool[8];
            level->bowl->child(10).add<eng::ParticleEmitter>();
            level->oven = obj("oven", 4);
            level->ovenButton = obj("ovenButton");
            level->ToolParent1 = obj("ToolParent1");
            level->ToolParent2 = obj("ToolParent2");
            level->ToolParent3 = obj("ToolParent3");
            level->cone = obj("cone");
            level->mainCake = obj("mainCake", 10);
            level->mainCake->add<eng::SpriteView>();
            level->mainCake2 = obj("mainCake2", 6);
            level->ConeWork = obj("ConeWork");
            level->Conework = obj("Conework", 7);
            obj("pan", 6, &level->Conework->child(3));
            level->chef = obj("chef");
            level->pinPlate = obj("pinPlate");
            level->DecoPrefabe = obj("DecoPrefabe");
            level->DecoPrefabe->setActive(false);
            level->Tray = obj("Tray");
            level->Jar = obj("Jar");
            level->stove = obj("stove", 1);
            level->stove->add<eng::ColliderBox>().setEnabled(false);
            level->stoveButton = obj("stoveButton");
            level->CrusherButton = obj("CrusherButton");
            level->crusher = obj("crusher", 6);
            level->crusher->child(0).add<game::RotateHelper>().setEnabled(false);
            level->crusher->child(3).add<eng::SpriteView>();
            SceneObject& cup = level->crusher->child(4);
            for (int i = 0; i < 6; ++i) obj(("cupChild" + std::to_string(i)).c_str(), 0, &cup);
            cup.child(3).add<eng::ParticleEmitter>();
            cup.child(5).add<eng::SpriteView>();
            item(cup);
            // Inserting at position 10 moves tool11 to tool17 up by one, giving 18 entries in
            // which index i again means tool i, with the cup at 10.
            level->MixingTool.insert(level->MixingTool.begin() + 10, &cup);
            for (int i = 0; i < 4; ++i) {
                SceneObject& piece = *obj(("choc" + std::to_string(i)).c_str());
                item(piece);
                piece.add<eng::SpriteView>();
                level->choclates.push_back(&piece);
            }
            // The loop runs over the addresses of the three fields, so it can assign each field
            // and also tell from the address which name to use. On the second pass the address is
            // that of shapeBowl2, so the object is named ShapedBowl2 and its children ShapedBowl20
            // and ShapedBowl21.
            for (auto* mould : {&level->shapeBowl, &level->shapeBowl2, &level->shapeBowl3}) {
                const std::string name = mould == &level->shapeBowl ? "ShapedBowl"
                                         : mould == &level->shapeBowl2 ? "ShapedBowl2"
                                                                       : "ShapedBowl3";
                *mould = obj(name.c_str(), 2);
                item(**mould);
            }
            level->bg2 = obj("bg2");
            level->bg2->setActive(false);
            level->gridPos = obj("gridPos");
            for (int i = 0; i < 2; ++i) level->decGrids.push_back(obj(("grid" + std::to_string(i)).c_str(), 2));
            level->buttonGrid = obj("buttonGrid", 2);
            level->DecoDone = obj("DecoDone");
            level->DecoDone->setActive(false);
            level->box = obj("box");
            item(*level->box);
            level->boxButton = obj("boxButton");
            for (int i = 0; i < 2; ++i) {
                SceneObject& side = *obj(("side" + std::to_string(i)).c_str(), 1);
                side.add<eng::SpriteView>();
                side.child(0).setActive(false);
                level->sides.push_back(&side);
            }
            level->ribbonGrid = obj("ribbonGrid");
            level->ribbonGrid->setActive(false);
            item(*level->mainCake);
        });
        h.frames(1);
    }
    // Reads the tool's own active flag, so for the cup at index 10 the state of the crusher above
    // it does not count.
    bool shownTool(int i) { return level->MixingTool[i]->isActiveSelf(); }
    float layerAlpha(int i) { return level->BowlLayers[i]->get<eng::SpriteView>()->color.a; }
    static bool offered(const SceneObject& o) {
        return o.get<game::ScaleHelper>()->enabled() && o.get<eng::ColliderBox>()->enabled();
    }
    // This is not the opposite of offered: an item with its collider on and its pulse off is
    // neither. isStop must be set as well, so switching off the pulse and collider is not enough
    // to count as locked.
    static bool locked(const SceneObject& o) {
        return !o.get<game::ScaleHelper>()->enabled() && !o.get<eng::ColliderBox>()->enabled() &&
               o.get<game::MakingDrag>()->isStop;
    }

    test::Harness h;
    LevelManagerr* level = nullptr;
};

}  // namespace bakery_test
