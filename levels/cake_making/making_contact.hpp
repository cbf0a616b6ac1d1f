#pragma once
// A contact relay for the cake-making scenes: the steps that no row of the drag item calls
// (milk, eggs, fruit slices, the other cakes' ingredients and whisking, the third tin, the
// chocolate) are bound here. On the first contact with a matching object, or on every physics
// step of contact, it fires its bound step; it can then keep its item where the step moved it,
// for good or for a while, or run the item's pour.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/fields.hpp"
#include "engine/routine.hpp"
#include "engine/script.hpp"

namespace game {

// A step of the level that takes the touched object and the item, in this order. A call by
// name carries one argument at most, so the relay names these itself.
enum class PairStep {
    None,
    Cake1Collide2,  // the chocolate on a tin's layer: (layer, chocolate)
};

}  // namespace game

namespace eng {
// Read by name: "Cake1Collide2", or "" for none.
template <>
struct FieldTraits<game::PairStep> {
    static const char* kind() { return "pair step"; }
    static void remap(game::PairStep&, const RemapTable&) {}
    static void load(game::PairStep& out, const nlohmann::json& j, LoadContext& ctx);
};
}  // namespace eng

namespace game {

class MakingContact : public eng::SceneScript {
    ENGINE_COMPONENT(MakingContact)
public:
    // What the other object must be: its name and its tag; an empty one matches any.
    std::string otherName;
    std::string otherTag;
    // false: on the first contact only; true: on the first and every later physics step of it.
    bool everyStep = false;
    eng::StepEvent onContact;
    // Run after `onContact`, with the touched object and this item.
    PairStep pairStep = PairStep::None;
    // After the step: keep the item where the step put it (a release no longer sends it home).
    bool holdItem = false;
    // How long a held item stays; 0: for good. Then it is let go and slides home upright, as a
    // poured item does, so that a step that offers it again finds it free to drag.
    float holdSeconds = 0.0f;
    // After the step: the item's own pour (Cake2Drage), which replaces the step's move.
    bool pourItem = false;

    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;

    static void describe(eng::Describe<MakingContact>& d) {
        d.field("otherName", &MakingContact::otherName)
            .field("otherTag", &MakingContact::otherTag)
            .field("everyStep", &MakingContact::everyStep)
            .field("onContact", &MakingContact::onContact)
            .field("pairStep", &MakingContact::pairStep)
            .field("holdItem", &MakingContact::holdItem)
            .field("holdSeconds", &MakingContact::holdSeconds)
            .field("pourItem", &MakingContact::pourItem);
    }

private:
    bool matches(const eng::SceneObject& other) const;
    void relay(eng::SceneObject& other);
    eng::TimedRoutine letGo(float seconds);

    eng::RoutineHandle hold_;
};

// A press on the item fires its step: the fruits that go to the stove, the glass that opens
// the fridge. The item may be a drag item as well; the press then also starts its drag.
class MakingTap : public eng::SceneScript {
    ENGINE_COMPONENT(MakingTap)
public:
    eng::StepEvent onPress;

    void OnPointerPress() override { onPress.fire(); }

    static void describe(eng::Describe<MakingTap>& d) { d.field("onPress", &MakingTap::onPress); }
};

// Registers MakingContact and MakingTap.
void registerMakingContactScripts();

}  // namespace game
