#pragma once
// Stove and mixer stations: an item is dragged as a ghost (`runObj`) onto the station (a
// release strictly within 4 world units of `targetObj`), which arms the station's button; a
// press runs the stove or mixer for 5 s (bar filling, pot trembling, contents cross-fading),
// and a press after that switches it off and fires the next `Steps` event. DragControl and
// its twin StoveSetup differ in the "Plate" exception, the switch-on sound, the mixer's
// contents and which event the mixer fires.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "activities/step_components.hpp"
#include "core/settings_manager.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/script.hpp"

namespace game {

class Station : public StepLevelEnd {
public:
    static constexpr float kDropRadius = 4.0f;
    static constexpr float kRunSeconds = 5.0f;
    static constexpr float kTremble = 0.07f;
    static constexpr float kTrembleRate = 150.0f;  // radians per second of game time
    static constexpr const char* kHouseAdName = "housead300x250";

    eng::Ref<eng::SceneObject> arrow;
    eng::Ref<eng::SceneObject> hand;
    eng::Ref<eng::SceneObject> loader;  // optional
    eng::Ref<eng::SceneObject> bar;
    eng::Ref<eng::SceneObject> doneBtn;
    eng::Ref<eng::SceneObject> runObj;
    eng::Ref<eng::SceneObject> dragObj;
    eng::Ref<eng::SceneObject> targetObj;
    eng::Ref<eng::SceneObject> btn;
    eng::Ref<eng::SceneObject> fryP;
    eng::Ref<eng::SceneObject> mixerP;  // optional
    std::vector<eng::Ref<eng::SceneObject>> mixerItems;
    std::vector<const eng::Sprite*> btnsprs;  // [0] off, [1] on; may be empty
    std::vector<eng::StepEvent> Steps;

    // Run-time state.
    bool isStoveOn = false;
    int count = 0;
    float posY = 0.0f;
    eng::Ref<eng::SceneObject> curObj;
    const eng::Sprite* curSpr = nullptr;
    std::string curName;
    int curId = 0;
    glm::vec3 startPos{0.0f};
    float dist = 0.0f;

    void OnStart() override;
    void OnFrame() override;
    void EnableDragObj();
    void BeginDragRunObj(eng::SceneObject* obj);
    void DragRunObj();
    void EndDragPlate() { land(); }
    void EnableStove();
    void StoveControl();
    void MixerControl();
    void ShowDoneBtn();

protected:
    virtual bool keepsPlateInView() const = 0;
    virtual int startSound() const = 0;
    virtual bool needsFryP() const = 0;
    virtual void fadeMixerItems() = 0;
    virtual int mixerEvent() const = 0;
    // The drop test; true when the item landed.
    bool land();
    void arm() { EnableStove(); }

    template <class T>
    static void describeStation(eng::Describe<T>& d);

private:
    void runSteps(int index);
    void showButton(int sprite);
    void startRunning(int sound);
    void fillBar();
    void pressed();
};

class DragControl final : public Station {
    ENGINE_COMPONENT(DragControl)
public:
    std::vector<eng::Ref<eng::SceneObject>> groups;
    eng::Ref<SettingsManager> settingMngr;

    void OnStart() override;
    void EndDragCap() {
        if (land()) arm();
    }
    void ShowFinalGroup();
    static void describe(eng::Describe<DragControl>& d);

protected:
    bool keepsPlateInView() const override { return true; }
    int startSound() const override { return 4; }
    bool needsFryP() const override { return true; }
    void fadeMixerItems() override;
    int mixerEvent() const override { return 0; }
};

class StoveSetup final : public Station {
    ENGINE_COMPONENT(StoveSetup)
public:
    int soundIndex = 0;

    void EndDrag() {
        if (land()) arm();
    }
    static void describe(eng::Describe<StoveSetup>& d);

protected:
    bool keepsPlateInView() const override { return false; }
    int startSound() const override { return soundIndex; }
    bool needsFryP() const override { return false; }
    void fadeMixerItems() override;
    int mixerEvent() const override { return count; }
};

void registerStations();

}  // namespace game
