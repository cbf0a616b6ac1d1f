/*
 * Declares two scene scripts whose fields and methods are registered by name in describe, so that
 * scenes and tweens can reach them. OnStart prepares the state, after which panel buttons, drag
 * events and tween callbacks call the public methods. In the first class the panel choice sets
 * curPartID, a drag sets curObj and its manager, and EndDrag brings the two together. In the
 * second, BeginDrag settles curId and EndDrag applies it. The private members keep a running wipe
 * or drag from being mixed up with the next one.
 */
#pragma once
// Dress-up steps. DressupManagerWOVideoAd: a character of parts dressed by dragging props
// from a prop panel (in pages or scrolling) opened from a part panel; each dressing wipes or
// pops the new look in, and the done button shows once every part is dressed. The look can
// be stored ("DecorParts" + `levelMode` + part id) and applied by a later start.
// SimpleDressup: one part, one panel of prop buttons, any number of placements, then done.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/obj_manager.hpp"
#include "core/settings_manager.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

class DressupManagerWOVideoAd final : public eng::SceneScript {
    ENGINE_COMPONENT(DressupManagerWOVideoAd)
public:
    static constexpr float kWipeSeconds = 0.3f;
    static constexpr float kPopSeconds = 0.7f;
    static constexpr float kScrollDelay = 0.2f;
    // Vertical offsets to which the part and prop contents jump when their methods get a number
    // other than 0.
    static constexpr float kPartContentY = 500.0f;
    static constexpr float kPropContentY = 470.0f;

    bool isDummyLevel = false;
    eng::Ref<eng::SceneObject> nextBtn, doneBtn, winParticle;
    eng::Ref<eng::SceneObject> panel2, panel2S, panel3, panel3S;
    eng::Ref<eng::SceneObject> p2BtnUp, p2BtnDown, p3BtnUp, p3BtnUpS, p3BtnDown, p3BtnDownS;
    eng::Ref<eng::SceneObject> panel2G1, panel2G2;
    eng::Ref<eng::SceneObject> Panel3PropsParent;
    eng::Ref<eng::SceneObject> extra;
    eng::Ref<eng::SceneObject> panel2Content, panel3Content;
    // Number of prop indices reserved for each part in paged mode; part p starts at p times this
    // value. It also gives the default look when nothing is stored.
    int panel3PropsCount = 0;
    int runtimeObjPartId = 0;
    int eyeChangPartId = 0;
    // A drop dresses the part when its distance is below this value.
    float hitValue = 0.0f;
    float runObjHitVal = 0.0f;
    std::string levelMode;
    bool isScrollAvailable = false;
    bool defaultStart = false;
    bool isSpriteSetMode = false;
    bool isSpriteGetMode = false;
    bool AutoButtonPosition = false;
    bool isLastHide = false;
    bool isRuntimeObjCreateMode = false;
    bool isEyeClrChangeMode = false;
    bool isruntimePropSprChangeMode = false;
    bool isAdditionlDressup = false;
    eng::Ref<eng::ParticleEmitter> rewardParticle;
    // Parallel lists indexed by part. The dummies and extras may be left empty; a filled extras
    // list needs extraDummyies beside it wherever a dummy wipe is used.
    std::vector<eng::Ref<eng::SceneObject>> modelParts, modelPartsDummy, extras, extraDummyies;
    // One string for each part, one digit for each page: "332" means three pages with 3, 3 and 2
    // props.
    std::vector<std::string> p3Groups;
    std::vector<float> propsGaps;
    // Prop indices, unlike dressPartIds and colorPartIds below, which hold part numbers.
    std::vector<int> nonDragableIds;
    std::vector<int> IndividualPropSize;
    std::vector<int> dressPartIds;
    std::vector<int> colorPartIds;
    // Indexed by prop across all parts. Null entries of the panel list are filled from the model
    // list in OnStart.
    std::vector<const eng::Sprite*> modelPropsSpr, panel3PropsSpr;
    std::vector<eng::Color> modelPropsClrs, eyeClrs;
    eng::StepEvent OnComplete;
    std::vector<eng::StepEvent> bgMove;

    // Run-time state.
    int Grade = 0;
    int noOfPartCompleted = 0;
    int P3PropsCount = 0;
    int p3ContentPropsCount = 0;
    // Page of the current part, counted from 0 and reset when a part is opened.
    int curP3GID = 0;
    // Set by ShowPanel3Props. The wipe callbacks read it too, so a running wipe must be finished
    // before it changes.
    int curPartID = 0;
    int curItemCount = 0;
    // Where the current drag began, used for props and for stuck-on copies alike.
    glm::vec3 startPos{0.0f};
    bool scrollable = false;
    eng::Ref<eng::SceneObject> curObj;
    std::vector<bool> isPartsCompleted;
    std::vector<eng::Ref<eng::UiImage>> panel3PropsImg;
    eng::Ref<ObjManager> curObjMngr;

    void OnStart() override;
    void StartDressup();
    void ShowPanel2Group(int n);
    void ShowPanel2Content(int n);
    void ShowPanel3Content(int n);
    void Scroll2(eng::SceneObject* bar);
    void Scroll3(eng::SceneObject* bar);
    void ShowPanel3Props(int partID);
    void EnableScroll() { scrollable = true; }
    void BeginDrag(eng::SceneObject* obj);
    void OnDrag();
    void EndDrag();
    void OnClick(eng::SceneObject* obj);
    void BeginDragDublicateObj(eng::SceneObject* obj);
    void OnDragDublicateObj();
    void EndDragDublicateObj();
    void LevelFinished();
    void HidePanels();
    void LevelFinished1();
    void FillUpdate(float val);
    void FillUpdateExtra(float val);
    void HideDummy();
    void HideExtrDummy();
    void HideDummyColor();

    static void describe(eng::Describe<DressupManagerWOVideoAd>& d);

private:
    void applyStoredLook();
    void fillPage();
    void checkDone();
    void playReveal(eng::SceneObject& at);
    void finishWipe();
    std::string storeKey(int part) const;
    std::vector<eng::SceneObject*> propButtons() const;
    int wipePart_ = -1;      // the part whose wipe runs
    bool wipeColor_ = false; // that wipe is a colour's
    bool wipeExtra_ = false; // and its extra wipes too
    eng::Ref<eng::SceneObject> sticker_;  // the stuck-on copy being dragged
};

class SimpleDressup final : public eng::SceneScript {
    ENGINE_COMPONENT(SimpleDressup)
public:
    static constexpr float kWipeSeconds = 1.0f;
    static constexpr float kShrinkSeconds = 0.7f;

    eng::Ref<eng::SceneObject> hand, nextBtn, moreBtn, hAd, runObj, doneBtn, part, partDummy, endAnimObj, extra;
    eng::Ref<eng::ParticleEmitter> rewP;
    float hitValue = 0.0f;
    bool isDefaultStart = false;
    bool isSpriteGetMode = false;
    bool isSpriteSetMode = false;
    bool isLastHide = false;
    bool isPopMode = false;
    bool isSprChangeMode = false;
    bool isFirstMove = false;
    std::string levelMode;
    std::vector<eng::Ref<eng::SceneObject>> panelProps, movePoses;
    // partSprs and dragSprs are indexed by curId. In isSprChangeMode StartPanel replaces partSprs
    // with the run of partTotalSprs that belongs to the stored style.
    std::vector<const eng::Sprite*> partSprs, dragSprs, partTotalSprs;
    eng::StepEvent OnComplete;

    // Run-time state.
    int curId = 0;
    // Turns true at the first placement on a part with a dummy; from then on the dummy copies the
    // part's look before each wipe.
    bool isFirst = false;
    const eng::Sprite* curSpr = nullptr;
    eng::Ref<eng::SceneObject> curObj;
    eng::Ref<SettingsManager> settingsMngr;

    void OnStart() override;
    void StartPanel();
    void BeginDrag(eng::SceneObject* obj);
    void Drag();
    void EndDrag();
    void FromDone();
    void LevelEnd();
    void StartHand();
    void FillUpdate(float val);
    void HideDummy();
    void DoLevelEnd();
    void DoInvoke();

    static void describe(eng::Describe<SimpleDressup>& d);

private:
    bool dragging_ = false;
    // True from the start of a wipe until HideDummy, so that a quick second drop ends the first
    // wipe before starting its own.
    bool wiping_ = false;
};

void registerDressup();

}  // namespace game
