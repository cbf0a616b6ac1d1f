#pragma once
// The data of one selectable dress-up prop, read and written by the dress-up manager.
#include <glm/glm.hpp>
#include <vector>

#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

class ObjManager : public eng::SceneScript {
    ENGINE_COMPONENT(ObjManager)
public:
    int myID = 0;                                    // the prop's identifier
    eng::Ref<eng::SceneObject> btn;                  // the prop's button
    std::vector<eng::Ref<eng::SceneObject>> myParts; // objects linked to the prop
    bool isDragable = false;                         // the manager handles its drags only while set
    glm::vec3 myStartPos{0.0f};                      // its local position when it starts
    // Kept for the scenes that set them; nothing reads them.
    eng::Ref<eng::SceneObject> obj;
    eng::Ref<eng::UiImage> myImg;
    eng::Ref<eng::StateAnimator> myAC;
    eng::Ref<eng::ParticleEmitter> myParticle;
    int myGroup = 0;

    void OnStart() override;

    static void describe(eng::Describe<ObjManager>& d) {
        d.field("myID", &ObjManager::myID)
            .field("btn", &ObjManager::btn)
            .field("myParts", &ObjManager::myParts)
            .field("isDragable", &ObjManager::isDragable)
            .field("myStartPos", &ObjManager::myStartPos)
            .field("obj", &ObjManager::obj)
            .field("myImg", &ObjManager::myImg)
            .field("myAC", &ObjManager::myAC)
            .field("myParticle", &ObjManager::myParticle)
            .field("myGroup", &ObjManager::myGroup);
    }
};

// Registers the helper library's scripts (ObjManager) by name for scene files.
void registerHelperScripts();

}  // namespace game
