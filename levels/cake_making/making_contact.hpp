#pragma once
// A contact relay for the cake-making scenes: the steps that no row of the drag item calls
// (milk, eggs, fruit slices, the other cakes' ingredients and whisking) are bound here. On the
// first contact with a matching object, or on every physics step of contact, it fires its
// bound step; it can then keep its item where the step moved it, or run the item's pour.
#include <string>

#include "engine/script.hpp"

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
    // After the step: keep the item where the step put it (a release no longer sends it home).
    bool holdItem = false;
    // After the step: the item's own pour (Cake2Drage), which replaces the step's move.
    bool pourItem = false;

    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;

    static void describe(eng::Describe<MakingContact>& d) {
        d.field("otherName", &MakingContact::otherName)
            .field("otherTag", &MakingContact::otherTag)
            .field("everyStep", &MakingContact::everyStep)
            .field("onContact", &MakingContact::onContact)
            .field("holdItem", &MakingContact::holdItem)
            .field("pourItem", &MakingContact::pourItem);
    }

private:
    bool matches(const eng::SceneObject& other) const;
    void relay();
};

void registerMakingContactScripts();

}  // namespace game
