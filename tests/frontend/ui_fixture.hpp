#pragma once
// Small scene pieces for the front-end tests: UI buttons that the pointer helpers can click.
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace ft {

// A clickable UI button: a 1 x 1 layout rectangle with an image and a button, at a world point.
inline eng::SceneObject& uiButton(eng::Engine& e, const std::string& name, glm::vec3 position,
                                  eng::SceneObject* parent = nullptr) {
    eng::SceneObject& o = e.createObject(name, parent);
    o.setPosition(position);
    o.add<eng::UiFrame>().size = {1.0f, 1.0f};
    o.add<eng::UiImage>();
    o.add<eng::Button>();
    return o;
}

inline eng::Button& button(eng::SceneObject& o) { return *o.get<eng::Button>(); }

// Whether the object takes pointer input (its UI groups let it be pressed).
inline bool takesInput(const eng::SceneObject& o) {
    return eng::UiGroup::interactableAt(o) && eng::UiGroup::takesPointerAt(o);
}

}  // namespace ft
