#pragma once
// The drawn character's face: blinking eyelids, a simpler two-object blink, pupils that
// follow the finger, and the lips that move while the typewriter types.
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

using SpriteList = std::vector<const eng::Sprite*>;

// What the eyelids and the lips share: five frame sets and, per set, a place whose world
// position and local scale the overlay takes.
class FaceOverlay : public eng::SceneScript {
public:
    int myId = 0;
    std::vector<eng::Ref<eng::SceneObject>> myPos;
    SpriteList sprs0, sprs1, sprs2, sprs3, sprs4;

    // myId := n and the frame set n of the five; any other n keeps the set in use.
    void SetSprite(int n);
    // Nothing without places; else myId := n and the overlay takes place n.
    void SetPosition(int n);

protected:
    template <class T>
    static void describeOverlay(eng::Describe<T>& d) {
        d.template field<int>("myId", &T::myId)
            .template field<std::vector<eng::Ref<eng::SceneObject>>>("myPos", &T::myPos)
            .template field<SpriteList>("sprs0", &T::sprs0)
            .template field<SpriteList>("sprs1", &T::sprs1)
            .template field<SpriteList>("sprs2", &T::sprs2)
            .template field<SpriteList>("sprs3", &T::sprs3)
            .template field<SpriteList>("sprs4", &T::sprs4)
            .method("SetSprite", static_cast<void (T::*)(int)>(&T::SetSprite))
            .method("SetPosition", static_cast<void (T::*)(int)>(&T::SetPosition));
    }
    SpriteList curSprs;
};

// An eyelid overlay (a UI image or a sprite) over the eyes, blinking at random intervals.
// Frames of a set: [0] and [1] the lids on their way down, [2] shut.
class EyeBlinkControl : public FaceOverlay {
    ENGINE_COMPONENT(EyeBlinkControl)
public:
    bool isScriptControl = false;
    bool isEyeChange = false;
    bool isBodyChange = false;
    bool isEyeClose = false;  // held shut by CloseEye; the cleaning tools read and clear it
    eng::Ref<eng::SceneObject> body;
    SpriteList bodySprs;

    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void InitEyeSetup(int Id);
    void SetBodySprite(int n);
    void CloseEye();
    void OpenEye();

    eng::TimedRoutine StartEyeBlink(float delay);
    eng::TimedRoutine EyeCloseAnim();
    eng::TimedRoutine EyeOpenAnim();

    static void describe(eng::Describe<EyeBlinkControl>& d);

private:
    void showFrame(int index);
    void hideOverlay();
    void scheduleBlink();

    eng::Ref<eng::UiImage> myImg;
    eng::Ref<eng::SpriteView> mySpr;
};

// A blink that shows a closed-eye drawing over the open eyes (and hides their lashes).
class EyeClose : public eng::SceneScript {
    ENGINE_COMPONENT(EyeClose)
public:
    eng::Ref<eng::SceneObject> closeEye;
    eng::Ref<eng::SceneObject> EyeLashes;

    void OnStart() override;
    eng::TimedRoutine CloseEye();

    static void describe(eng::Describe<EyeClose>& d) {
        d.field("closeEye", &EyeClose::closeEye)
            .field("EyeLashes", &EyeClose::EyeLashes)
            .routine("CloseEye", &EyeClose::CloseEye);
    }
};

// A pupil that follows the finger within a small box around its rest position.
class EyeMovement : public eng::SceneScript {
    ENGINE_COMPONENT(EyeMovement)
public:
    void OnCreated() override;
    void OnFrame() override;

private:
    glm::vec3 StartPos{0.0f};
    glm::vec3 clickPosition{0.0f};
    float x = 0.0f;
    float y = 0.0f;
};

// Mouth frames cycled while a line is typed: [0] rest, [1] and [2] a syllable.
class LipControl : public FaceOverlay {
    ENGINE_COMPONENT(LipControl)
public:
    bool isScriptControl = false;

    void OnStart() override;

    void StartAnim();
    void StopAnimation();
    void InitLipSetup();

    // The delay is not used; the scenes' bindings pass one.
    eng::TimedRoutine StartLipAnim(float delay);

    static void describe(eng::Describe<LipControl>& d);

private:
    void showFrame(int index);

    eng::Ref<eng::UiImage> myImg;
};

void registerFaceScripts();

}  // namespace game
