#pragma once
// A whole cleaning scene in two phases. Tidying: the player drags scattered items onto their
// group's target (within 2), counted against a fixed 15. Cleaning: the tools are offered one
// by one in the order of the digits of `cleaningOrder` (or through their icons), each rubbing
// its own set of spots until the bar reaches 98 %. A wall clock shows the device's local time.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/settings_manager.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

class CleaningManager final : public eng::SceneScript {
    ENGINE_COMPONENT(CleaningManager)
public:
    static constexpr float kDropReach = 2.0f;
    static constexpr float kProgressEnd = 0.98f;
    static constexpr const char* kCountOf = "/15";

    eng::Ref<eng::SceneObject> popup;
    std::vector<eng::Ref<eng::SceneObject>> DragObjects;
    std::vector<std::string> dragItemsSeperator;
    std::vector<eng::Ref<eng::SceneObject>> DragHit;
    std::vector<eng::Ref<eng::SceneObject>> DragEndObjs;
    eng::Ref<eng::ParticleEmitter> StarParticle;
    eng::Ref<eng::UiText> dragCountText;
    eng::Ref<eng::SceneObject> handArrow;
    eng::Ref<eng::SceneObject> dragItemPopup;
    std::vector<eng::Ref<eng::SceneObject>> CleanObjects;
    std::vector<eng::Ref<eng::SceneObject>> CleanHit;  // an empty entry: the tool itself
    std::vector<eng::Ref<eng::ParticleEmitter>> CleanParticle;
    std::vector<eng::Ref<eng::SceneObject>> CleanPopup;
    std::vector<eng::Ref<eng::SceneObject>> cleanIconBtn;
    eng::Ref<eng::SceneObject> cleanObjPanel;
    std::string cleaningOrder;
    std::vector<eng::Ref<eng::SceneObject>> dust1, sprayWater, dirtyMud, floorWater, dummy;
    eng::Ref<eng::SceneObject> loader, bar;
    int soundStartIndex = 0;
    int showerMode = 0;
    eng::Ref<eng::SceneObject> secondStick, MinuteStick, HourStick;
    bool isSelfStart = true;
    bool isDragObjAtStart = true;
    bool proceedToClean = true;
    bool isPopupAvailable = false;
    bool isIconClean = false;
    eng::StepEvent onCompleteDragItem;
    eng::StepEvent onCompleteCleaning;

    // Run-time state.
    eng::Ref<eng::SceneObject> curObj;
    glm::vec3 Pos{0.0f};
    int curDragID = 0;
    int curEndID = 0;
    int dragCount = 0;
    std::vector<int> cleanOrder;
    int curBtn = 0;
    int curID = 0;
    std::vector<bool> rub;  // by tool number
    eng::Ref<eng::SceneObject> curCleanHit;
    float scaleVal = 0.0f;
    eng::Ref<SettingsManager> settingsManager;

    void OnStart() override;
    void GetDate();
    void beginDragItems(eng::SceneObject* obj);
    void onDragItems();
    void EndDragItems();
    void startCleaningProcess();
    void EnableObj(int n);
    void BeginClean(eng::SceneObject* obj);
    void onDrag();
    void EndClean();

    static void describe(eng::Describe<CleaningManager>& d);

private:
    void InitGame();
    void checkDragItemEnd();
    void EnableBtn();
    bool ProgressEndCheck();
    void checkCleaningEnd();
    bool rubs(int tool) const;
    void setRub(int tool, bool on);
    static void checkUiGroup(eng::SceneObject& o);
    static void ErrorThrow(const std::string& str);
    bool draggingItem_ = false;  // a beginDragItems that acted, not yet ended
    bool cleaning_ = false;      // a BeginClean that acted, not yet ended
};

void registerCleaningManager();

}  // namespace game
