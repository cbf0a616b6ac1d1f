/*
 * Filters trigger contacts by name and tag and passes a match on in a fixed order: the bound
 * event, the optional two-object step, then the pour or hold of the item's Cake2Drage. Refs are
 * tested between these stages. A timed hold is kept as a routine handle, so a newer contact can
 * replace it.
 */
#include "levels/cake_making/making_contact.hpp"

#include <glm/glm.hpp>

#include "levels/cake_making/cake2_drage.hpp"
#include "levels/cake_making/making_manager.hpp"

namespace eng {

void FieldTraits<game::PairStep>::load(game::PairStep& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.error("expected the name of a pair step");
    const std::string name = j.get<std::string>();
    // An empty string is valid and clears the step; an unknown name is a load error and leaves
    // `out` unchanged.
    if (name.empty()) out = game::PairStep::None;
    else if (name == "Cake1Collide2") out = game::PairStep::Cake1Collide2;
    else ctx.error("\"" + name + "\" is not a pair step (only \"Cake1Collide2\" takes two objects)");
}

}  // namespace eng

namespace game {

bool MakingContact::matches(const eng::SceneObject& other) const {
    return (otherName.empty() || other.name == otherName) && (otherTag.empty() || other.tag == otherTag);
}

void MakingContact::relay(eng::SceneObject& other) {
    const eng::Ref<eng::SceneObject> self(&object()), touched(&other);
    onContact.fire();
    // The step may have destroyed the item (a used fruit slice) or the other object.
    if (!self) return;
    if (pairStep == PairStep::Cake1Collide2 && touched)
        if (MakingManager* level = MakingManager::Instance()) level->Cake1Collide2(touched.get(), self.get());
    if (!self) return;
    auto* drag = self->get<Cake2Drage>();
    if (!drag) return;
    // pourItem wins when both options are set, since BoolSetting already places the item and plans
    // its own return after the pour.
    if (pourItem) {
        drag->BoolSetting();
    } else if (holdItem) {
        drag->Place();
        // A later contact holds it afresh: the earlier let-go would cut the new hold short.
        StopRoutine(hold_);
        if (holdSeconds > 0.0f) hold_ = StartRoutine(&MakingContact::letGo, holdSeconds);
    }
}

eng::TimedRoutine MakingContact::letGo(float seconds) {
    // The wait restarts with a later held contact, so the item leaves `seconds` after the last
    // one.
    co_await eng::Wait(seconds);
    object().setLocalEulerAngles(glm::vec3(0.0f));
    if (auto* drag = object().get<Cake2Drage>()) drag->LetGo();
}

void MakingContact::OnTriggerEnter(eng::SceneObject& other) {
    if (matches(other)) relay(other);
}

void MakingContact::OnTriggerStay(eng::SceneObject& other) {
    if (everyStep && matches(other)) relay(other);
}

void registerMakingContactScripts() {
    eng::registerComponent<MakingContact>();
    eng::registerComponent<MakingTap>();
}

}  // namespace game
