#include "levels/cake_making/making_contact.hpp"

#include "levels/cake_making/cake2_drage.hpp"

namespace game {

bool MakingContact::matches(const eng::SceneObject& other) const {
    return (otherName.empty() || other.name == otherName) && (otherTag.empty() || other.tag == otherTag);
}

void MakingContact::relay() {
    const eng::Ref<eng::SceneObject> self(&object());
    onContact.fire();
    // The step may have destroyed the item (a used fruit slice).
    if (!self) return;
    auto* drag = self->get<Cake2Drage>();
    if (!drag) return;
    if (pourItem) drag->BoolSetting();
    else if (holdItem) drag->Place();
}

void MakingContact::OnTriggerEnter(eng::SceneObject& other) {
    if (matches(other)) relay();
}

void MakingContact::OnTriggerStay(eng::SceneObject& other) {
    if (everyStep && matches(other)) relay();
}

void registerMakingContactScripts() { eng::registerComponent<MakingContact>(); }

}  // namespace game
