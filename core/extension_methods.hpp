#pragma once
// The helper library of the activity scripts: visibility and pointer-input switches,
// transform setters and getters, image operations, one-call tween wrappers, the pointer's
// world position, distance and name tests, random index arrays, animation switches and the
// progress strings.
//
// Every operation works at once on the object it is given and keeps no state. Objects are
// taken as `ObjArg`, which accepts a SceneObject&, a SceneObject* or a Ref<SceneObject>; a
// missing object, or a missing component an operation needs, throws eng::ScriptError
// (caught and logged by the engine at the callback boundary) before that object is changed.
// Arrays of objects are std::vector<eng::Ref<eng::SceneObject>>; their forms work element by
// element in array order, so a missing element ends the call after the ones before it.
//
// The overloads differ on purpose where their names are shared: the array form of
// VisibleObj leaves ignore-parent-groups alone, Active on one object does nothing, and
// getAlpha / GetScale of an array sum their elements.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/error.hpp"

#include "engine/assets.hpp"
#include "engine/ease.hpp"
#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/values.hpp"

namespace game {

// An object argument. Holds whatever it was given; reading a null one throws ScriptError,
// so an operation that never reads an argument accepts a null there.
class ObjArg {
public:
    ObjArg(eng::SceneObject& o) : p_(&o) {}                           // NOLINT: implicit on purpose
    ObjArg(eng::SceneObject* o) : p_(o) {}                            // NOLINT
    ObjArg(const eng::Ref<eng::SceneObject>& r) : p_(r.get()) {}      // NOLINT

    eng::SceneObject& operator*() const {
        if (!p_) eng::throwNullReference(eng::SceneObject::kTypeLabel);
        return *p_;
    }
    eng::SceneObject* operator->() const { return &**this; }
    eng::SceneObject* get() const { return p_; }

private:
    eng::SceneObject* p_;
};

using ObjArray = std::vector<eng::Ref<eng::SceneObject>>;

struct ExtensionMethods {
    // ---- Progress strings -------------------------------------------------------------
    // One character per grade, index 0 first; '0' is closed, anything else open.
    static constexpr const char* kLevelKey = "level";         // grade i unlocked
    static constexpr const char* kLevelDefault = "1000";
    static constexpr const char* kLevelFinKey = "levelFin";   // grade i finished
    static constexpr const char* kLevelFinDefault = "0000";

    // Slot i := character i of `str` is not '0', for every character; later slots are left.
    // A flag array shorter than the string throws before anything is written.
    static std::vector<bool>& CheckLevels(std::vector<bool>& obj, const std::string& str);

    // ---- Visibility and input switches --------------------------------------------------
    // Adds a UI group when missing; interactable and pointer-hit := mode.
    static void EnableDrag(ObjArg obj, bool mode);
    static void EnableDrag(const ObjArray& obj, bool mode);
    // Adds a UI group when missing; opacity 1 or 0; interactable, pointer-hit and
    // ignore-parent-groups := mode. The active flag is left alone.
    static void VisibleObj(ObjArg obj, bool mode);
    // As above for every element, but ignore-parent-groups is left alone.
    static void VisibleObj(const ObjArray& obj, bool mode);
    static float getAlpha(ObjArg obj);
    static float getAlpha(const ObjArray& obj);  // the sum of the opacities
    static void setAlpha(ObjArg obj, float alpha);  // adds no UI group
    static void setAlpha(const ObjArray& obj, float alpha);
    static void Active(const ObjArray& obj, bool mode);  // empty slots are skipped
    static void Active(ObjArg obj, bool mode);           // does nothing
    static void BoolControl(std::vector<bool>& obj, bool mode);
    static void SetPositionAndVisible(ObjArg obj, ObjArg targetObj, bool visible);
    static void HAdHideAndSetDefaultPos(ObjArg obj);
    static void HAdHideAndSetPos(ObjArg obj, glm::vec2 pos);

    // ---- Transforms (world positions and rotations, local scales) ------------------------
    static void SetPosition(ObjArg obj, ObjArg targetObj);
    static void SetPosition(ObjArg obj, glm::vec3 Pos);
    static void SetPosition(ObjArg obj, float posX, float posY, float posZ);
    static glm::vec3 GetPosition(ObjArg obj);
    static void ObjectOffset(ObjArg obj, float x, float y);
    static void SetLocalPosition(ObjArg obj, float posX, float posY, float posZ);
    static void SetLocalPosition(ObjArg obj, glm::vec3 Pos);
    static void SetLocalPosition(ObjArg obj, ObjArg targetObj);
    static glm::vec3 GetLocalPosition(ObjArg obj);
    static void SetScale(ObjArg obj, float scaleValue);
    static void SetScale(ObjArg obj, float scaleValueX, float scaleValueY, float scaleValueZ);
    static void SetScale(ObjArg obj, ObjArg targetObj);
    static glm::vec3 GetScale(ObjArg obj);
    static glm::vec3 GetScale(const ObjArray& obj);  // the component-wise sum
    static void SetRotation(ObjArg obj, float rotValueX, float rotValueY, float rotValueZ);
    static void SetRotation(ObjArg obj, ObjArg targetObj);
    static void SetPivot(ObjArg obj, ObjArg targetObj);
    static int Length(ObjArg obj);
    // Direct children of `objGroup` into the slots of `obj`, in child order. An array with
    // fewer slots than children throws before anything is written.
    static void getObjectsFromGroup(ObjArray& obj, ObjArg objGroup);
    static void getObjectsFromGroup(ObjArg obj, ObjArray& objArr);

    // ---- Images ---------------------------------------------------------------------------
    // Sprite := spr; layout size := spr's bounds × ratio; active flag := visible.
    static eng::SceneObject* SetSprite(ObjArg obj, const eng::Sprite* spr, float ratio, bool visible);
    static ObjArray& SetSprite(ObjArray& obj, const eng::Sprite* spr, float ratio, bool visible);
    // Sprite and size (ratio 100); the active flag is left alone.
    static eng::SceneObject* ChangSprite(ObjArg obj, const eng::Sprite* spr);
    static const eng::Sprite* GetSprite(ObjArg obj);
    static void SetColor(ObjArg obj, eng::Color targetColor);
    static eng::Color GetColor(ObjArg obj);
    static void SetRenderAlpha(ObjArg obj, float value);
    // Activates, sets the render alpha to startVal and cross-fades it to endVal in real time.
    static void FadeTo(ObjArg obj, float startVal, float endVal, float time);
    static void FadeTo(const ObjArray& obj, float startVal, float endVal, float time);
    static void FillValue(ObjArg obj, float fillValue);
    static void SetFill(ObjArg obj, float fillValue);
    static float GetFill(ObjArg obj);

    // ---- Move tweens (world positions, read at the call) ----------------------------------
    // Callbacks are called by method name on the scripts of ScriptRef.
    static void moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time);
    static void moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time, ObjArg ScriptRef,
                       const std::string& onComplete);
    static void moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time, ObjArg ScriptRef,
                       const std::string& onComplete, int paramInt);
    static void moveTo(ObjArg obj, ObjArg startPosObj, glm::vec3 Position, float time);
    static void moveTo(ObjArg obj, ObjArg startPosObj, glm::vec3 Position, float time, ObjArg ScriptRef,
                       const std::string& onComplete);
    static void moveTo(ObjArg obj, ObjArg startPosObj, float addX, float addY, float time);
    static void moveToLoop(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time);
    static void arrowhandAnim(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time);
    static void moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time);
    static void moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time,
                             ObjArg ScriptRef, const std::string& onComplete);
    static void moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time,
                             ObjArg ScriptRef, const std::string& onComplete, int paramInt);
    static void moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time);
    static void moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time, ObjArg ScriptRef,
                               const std::string& onComplete);
    static void moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time, ObjArg ScriptRef,
                               const std::string& onComplete, int paramInt);
    // From endPosObj's position back home; startPosObj is not read.
    static void moveToEffectHome(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time,
                                 ObjArg ScriptRef, const std::string& onComplete, int paramInt);
    static void resetObjPos(ObjArg obj, glm::vec3 Position, bool HideAfterAnim);

    // ---- Scale tweens (local scale) ---------------------------------------------------------
    static void popUp(ObjArg obj, float StartScale, float endScale, float time);
    static void popUp(ObjArg obj, float StartScale, float endScale, float time, ObjArg ScriptRef,
                      const std::string& onComplete);
    static void popUp(ObjArg obj, float StartScale, float endScale, float time, ObjArg ScriptRef,
                      const std::string& onComplete, int paramInt);
    static void scaleTo(ObjArg obj, float x, float y, float z, float time);
    static void scaleTo(ObjArg obj, float x, float y, float z, float time, ObjArg ScriptRef,
                        const std::string& onComplete);
    static void scaleTo(ObjArg obj, float x, float y, float z, float time, ObjArg ScriptRef,
                        const std::string& onComplete, int paramInt);
    static void scaleToLoop(ObjArg obj, float x, float y, float z, float time);
    static void DreamShow(ObjArg obj);
    static void DreamHide(ObjArg obj);

    // ---- Rotation tweens (world Euler degrees, default ease) -------------------------------
    static void RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time);
    static void RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time, ObjArg ScriptRef,
                         const std::string& onComplete);
    static void RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time, ObjArg ScriptRef,
                         const std::string& onComplete, int paramInt);
    static void RotateToZ(ObjArg obj, ObjArg startRotation, float endRotation, float time);

    // ---- Value tweens and stopping -----------------------------------------------------------
    static void ValueUpdate(ObjArg obj, float fromValue, float toValue, float time, ObjArg ScriptRef,
                            const std::string& onUpdate, const std::string& onComplete);
    static void ValueUpdate(ObjArg obj, float fromValue, float toValue, float time, ObjArg ScriptRef,
                            const std::string& onUpdate);
    // Stops every tween of obj without callbacks, then deactivates it.
    static void HideHand(ObjArg obj);

    // ---- Pointer, geometry and names -----------------------------------------------------------
    // obj := the pointer's world point at depth 100 through the "Main Camera" (x, y and z).
    static void getMousePosition(ObjArg obj);
    static float getDistance(ObjArg obj, ObjArg targetObj);  // x-y plane
    static bool CheckHit(ObjArg obj, ObjArg targetObj, float maxX, float maxY);  // both strict
    static bool NameCheck(ObjArg obj);  // the name is a whole 32-bit decimal integer

    // ---- Arrays, numbers, animation and effects ------------------------------------------------
    // The first maxN slots := a random order of 0..maxN-1 (maxN 0: the array's length).
    // maxN above the length throws before anything is drawn; a negative maxN changes nothing.
    static std::vector<int>& GenerateRandArray(std::vector<int>& ary, int maxN);
    static std::vector<int>& ShuffleArray(std::vector<int>& ary);
    static float SetRange(ObjArg obj, float Value, float orgStartLimit, float orgEndLimit);
    static float SetRange(ObjArg obj, float Value, float orgStartLimit, float orgEndLimit, float newStartLimit,
                          float newEndLimit);
    static void Play(ObjArg obj, const std::string& StateName, bool Visible);
    static void EnableAnimation(ObjArg obj, bool mode);
    static void EnableAnimation(const ObjArray& obj, bool mode);
    static void PlayRewardParticle(ObjArg obj);
};

// Shared by the helper library and CommonManager.
namespace detail {

// The component an operation needs; a missing one is an authoring error of the scene.
template <class T>
T& need(eng::SceneObject& o) {
    if (T* c = o.get<T>()) return *c;
    throw eng::ScriptError("\"" + o.name + "\" has no " + T::staticType().name);
}
const eng::Sprite& needSprite(const eng::Sprite* spr);
// UiImage sprite := spr, layout size := spr's bounds × ratio; checks everything first.
void sizeToSprite(eng::SceneObject& o, const eng::Sprite* spr, float ratio);
// The first `count` slots := a random order of 0..count-1, one draw per slot; a negative
// count changes nothing, a count above the length throws before anything is drawn.
std::vector<int>& fillRandomOrder(std::vector<int>& ary, int count, const char* who);

}  // namespace detail

}  // namespace game
