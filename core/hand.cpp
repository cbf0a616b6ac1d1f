#include "core/hand.hpp"

namespace game {

void Hand::describe(eng::Describe<Hand>& d) {
    d.method("ShowHand", &Hand::ShowHand).method("HideHand", &Hand::HideHand);
}

void Hand::OnCreated() { Instance = this; }

// Whatever the scene authored, the hand starts hidden and off to the left.
void Hand::OnStart() {
    Instance = this;
    hand = &object().child(0);
    object().setPosition({-1.5f, 0.0f, 0.0f});
    hand->setActive(false);
}

void Hand::ShowHand() { hand->setActive(true); }

void Hand::HideHand() { hand->setActive(false); }

void Hand::Reposition(glm::vec3 pos) {
    ShowHand();
    object().setPosition(pos);
}

void Hand::Rotation(glm::vec3 pos) {
    ShowHand();
    object().setEulerAngles(pos);
}

}  // namespace game
