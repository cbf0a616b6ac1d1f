/*
 * Gives the scene scripts short calls to place, show, dress and animate objects, and to fill
 * number arrays in random order. The tween calls share one path: a builder such as moveSpec sets
 * goal, time, curve and loop, withCallback may add a method to call at the end, and a starter such
 * as placeAndMove brings the object into its start state and hands the spec to the engine's
 * tweener. Nothing is remembered here between calls; what lasts is held by the objects, their
 * components and the tweener.
 */
#include "core/extension_methods.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace game {

using detail::need;

namespace detail {

// Code after this call holds a reference and need not test for null again.
const eng::Sprite& needSprite(const eng::Sprite* spr) {
    if (!spr) eng::throwNullReference("Sprite");
    return *spr;
}

void sizeToSprite(eng::SceneObject& o, const eng::Sprite* spr, float ratio) {
    auto& image = need<eng::UiImage>(o);
    auto& rect = need<eng::UiFrame>(o);
    const eng::Sprite& sprite = needSprite(spr);
    // Both components and the sprite are obtained before this first write, so a failure changes
    // nothing. The ratio turns bounds into frame units: 1.28 by 0.64 at 100 gives 128 by 64.
    image.sprite = &sprite;
    rect.size = sprite.boundsSize() * ratio;
}

}  // namespace detail

namespace {

// Lets the drag and visibility switches work on objects that have no group yet; the group added
// here stays on the object.
eng::UiGroup& groupOrNew(eng::SceneObject& o) {
    if (auto* g = o.get<eng::UiGroup>()) return *g;
    return o.add<eng::UiGroup>();
}

// Slot i := an element drawn from what is left of the pool, for the first `count` slots.
void drawInto(std::vector<int>& ary, std::vector<int> pool, std::size_t count) {
    // The pool is the function's own copy and loses each drawn element, so no element is drawn
    // twice. From {0, 1, 2}, k = 1 stores 1 and leaves {0, 2}. Neither the pool nor ary may be
    // shorter than count.
    for (std::size_t i = 0; i < count; ++i) {
        const int k = eng::random::range(0, static_cast<int>(pool.size()));
        ary[i] = pool[static_cast<std::size_t>(k)];
        pool.erase(pool.begin() + k);
    }
}

eng::Tweener& tweener(eng::SceneObject& o) { return o.engine().tweener(); }

// The spec of a tween that ends by calling `method` on the scripts of `target`.
eng::TweenSpec withCallback(eng::TweenSpec spec, ObjArg target, const std::string& method, eng::Value param = {}) {
    spec.onComplete = method;
    // Dereferencing here checks the target when the tween is set up, not when it ends.
    spec.onCompleteTarget = &*target;
    spec.onCompleteParams = std::move(param);
    return spec;
}

// Common base of the builders below. Fields not set here keep the TweenSpec defaults, and the
// caller adds the goal.
eng::TweenSpec timed(float time, eng::Ease ease, eng::LoopType loop = eng::LoopType::none) {
    eng::TweenSpec s;
    s.time = time;
    s.easeType = ease;
    s.loopType = loop;
    return s;
}

eng::TweenSpec moveSpec(glm::vec3 to, float time, eng::Ease ease = eng::Ease::linear,
                        eng::LoopType loop = eng::LoopType::none) {
    eng::TweenSpec s = timed(time, ease, loop);
    s.position = to;
    return s;
}

eng::TweenSpec scaleSpec(glm::vec3 to, float time, eng::Ease ease = eng::Ease::linear,
                         eng::LoopType loop = eng::LoopType::none) {
    eng::TweenSpec s = timed(time, ease, loop);
    s.scale = to;
    return s;
}

// Rotations name no curve: they keep the tween service's default.
eng::TweenSpec rotateSpec(glm::vec3 euler, float time) {
    eng::TweenSpec s = timed(time, eng::TweenSpec{}.easeType);
    s.rotation = euler;
    return s;
}

// Activates obj, puts it on `start`, then runs the move.
void placeAndMove(ObjArg obj, ObjArg start, bool activate, const eng::TweenSpec& spec) {
    eng::SceneObject& o = *obj;
    // The spec's goal was read by the caller and the start is read here, both before obj moves.
    // Either may thus be obj itself or one of its children and still count at its old place.
    const glm::vec3 from = start->position();
    if (activate) o.setActive(true);
    o.setPosition(from);
    tweener(o).moveTo(o, spec);
}

void moveHome(ObjArg obj, ObjArg from, const eng::TweenSpec& spec) {
    eng::SceneObject& o = *obj;
    eng::TweenSpec s = spec;
    // Replaces whatever position the spec held, which is why the callers build it with an empty
    // one. Unlike placeAndMove, this sets no position on obj itself and leaves the start to
    // moveFrom.
    s.position = from->position();
    o.setActive(true);
    tweener(o).moveFrom(o, s);
}

void popUpWith(ObjArg obj, float startScale, const eng::TweenSpec& spec) {
    eng::SceneObject& o = *obj;
    o.setActive(true);
    // The spec names only the goal, so the start scale has to be on the object before the tween
    // begins. It is the same on all axes, and the former scale is lost.
    o.setLocalScale(glm::vec3(startScale));
    tweener(o).scaleTo(o, spec);
}

void rotateFrom(ObjArg obj, ObjArg startRotation, ObjArg endRotation, const eng::TweenSpec& spec) {
    eng::SceneObject& o = *obj;
    eng::TweenSpec s = spec;
    // Start and end are both read before obj turns, so an end object that is a child of obj is not
    // carried along first.
    const glm::quat start = startRotation->rotation();
    s.rotation = endRotation->eulerAngles();
    o.setRotation(start);
    tweener(o).rotateTo(o, s);
}

}  // namespace

// ---- Progress strings ------------------------------------------------------------------

std::vector<bool>& ExtensionMethods::CheckLevels(std::vector<bool>& obj, const std::string& str) {
    if (obj.size() < str.size())
        throw eng::ScriptError("CheckLevels: " + std::to_string(obj.size()) + " flags for the " +
                               std::to_string(str.size()) + " characters of \"" + str + "\"");
    // Any character other than '0' counts as set: "0102" gives false, true, false, true. Flags
    // beyond the end of the string keep their values.
    for (std::size_t i = 0; i < str.size(); ++i) obj[i] = str[i] != '0';
    return obj;
}

// ---- Visibility and input switches -------------------------------------------------------

void ExtensionMethods::EnableDrag(ObjArg obj, bool mode) {
    // Alpha is not touched, so an object with dragging switched off looks the same as before.
    auto& g = groupOrNew(*obj);
    g.interactable = mode;
    g.takesPointer = mode;
}

void ExtensionMethods::EnableDrag(const ObjArray& obj, bool mode) {
    for (const auto& o : obj) EnableDrag(o, mode);
}

void ExtensionMethods::VisibleObj(ObjArg obj, bool mode) {
    auto& g = groupOrNew(*obj);
    g.alpha = mode ? 1.0f : 0.0f;
    g.interactable = mode;
    g.takesPointer = mode;
    // A shown object ignores the groups around it and stays visible inside a faded parent; a
    // hidden one follows them again. The object remains active in both cases.
    g.ignoreOuterGroups = mode;
}

void ExtensionMethods::VisibleObj(const ObjArray& obj, bool mode) {
    for (const auto& o : obj) {
        // Unlike the single form, this leaves ignoreOuterGroups as it is, so the members still
        // follow a group around them.
        auto& g = groupOrNew(*ObjArg(o));
        g.alpha = mode ? 1.0f : 0.0f;
        g.interactable = mode;
        g.takesPointer = mode;
    }
}

// The alpha calls require an existing group, whereas VisibleObj adds one when it is absent.
float ExtensionMethods::getAlpha(ObjArg obj) { return need<eng::UiGroup>(*obj).alpha; }

float ExtensionMethods::getAlpha(const ObjArray& obj) {
    // This is a sum, not an average: three fully visible objects give 3 and an empty array gives
    // 0, so compare it with the number of objects.
    float sum = 0.0f;
    for (const auto& o : obj) sum += getAlpha(o);
    return sum;
}

void ExtensionMethods::setAlpha(ObjArg obj, float alpha) { need<eng::UiGroup>(*obj).alpha = alpha; }

void ExtensionMethods::setAlpha(const ObjArray& obj, float alpha) {
    for (const auto& o : obj) setAlpha(o, alpha);
}

void ExtensionMethods::Active(const ObjArray& obj, bool mode) {
    for (const auto& o : obj)
        if (eng::SceneObject* p = o.get()) p->setActive(mode);
}

void ExtensionMethods::Active(ObjArg, bool) {}

void ExtensionMethods::BoolControl(std::vector<bool>& obj, bool mode) {
    for (std::size_t i = 0; i < obj.size(); ++i) obj[i] = mode;
}

void ExtensionMethods::SetPositionAndVisible(ObjArg obj, ObjArg targetObj, bool visible) {
    eng::SceneObject& o = *obj;
    eng::SceneObject& target = *targetObj;
    o.setPosition(target.position());
    o.setActive(visible);
    EnableDrag(target, true);
}

void ExtensionMethods::HAdHideAndSetDefaultPos(ObjArg obj) { HAdHideAndSetPos(obj, {-370.0f, -180.0f}); }

void ExtensionMethods::HAdHideAndSetPos(ObjArg obj, glm::vec2 pos) {
    eng::SceneObject& o = *obj;
    need<eng::UiFrame>(o).setOffset(pos);
    o.setActive(false);
}

// ---- Transforms ----------------------------------------------------------------------------

void ExtensionMethods::SetPosition(ObjArg obj, ObjArg targetObj) { obj->setPosition(targetObj->position()); }
void ExtensionMethods::SetPosition(ObjArg obj, glm::vec3 Pos) { obj->setPosition(Pos); }
void ExtensionMethods::SetPosition(ObjArg obj, float posX, float posY, float posZ) {
    obj->setPosition({posX, posY, posZ});
}
glm::vec3 ExtensionMethods::GetPosition(ObjArg obj) { return obj->position(); }

void ExtensionMethods::ObjectOffset(ObjArg obj, float x, float y) {
    // The shift is in world units and adds up over calls: (2, 3, 7) with 1 and -1 becomes (3, 2,
    // 7).
    SetPosition(obj, GetPosition(obj) + glm::vec3(x, y, 0.0f));
}

void ExtensionMethods::SetLocalPosition(ObjArg obj, float posX, float posY, float posZ) {
    obj->setLocalPosition({posX, posY, posZ});
}
void ExtensionMethods::SetLocalPosition(ObjArg obj, glm::vec3 Pos) { obj->setLocalPosition(Pos); }
void ExtensionMethods::SetLocalPosition(ObjArg obj, ObjArg targetObj) {
    obj->setLocalPosition(targetObj->localPosition());
}
glm::vec3 ExtensionMethods::GetLocalPosition(ObjArg obj) { return obj->localPosition(); }

void ExtensionMethods::SetScale(ObjArg obj, float scaleValue) { obj->setLocalScale(glm::vec3(scaleValue)); }
void ExtensionMethods::SetScale(ObjArg obj, float scaleValueX, float scaleValueY, float scaleValueZ) {
    obj->setLocalScale({scaleValueX, scaleValueY, scaleValueZ});
}
void ExtensionMethods::SetScale(ObjArg obj, ObjArg targetObj) { obj->setLocalScale(targetObj->localScale()); }
glm::vec3 ExtensionMethods::GetScale(ObjArg obj) { return obj->localScale(); }

glm::vec3 ExtensionMethods::GetScale(const ObjArray& obj) {
    // Added up per axis: two objects of scale 1 give (2, 2, 2), and an empty array gives zero.
    glm::vec3 sum(0.0f);
    for (const auto& o : obj) sum += GetScale(o);
    return sum;
}

void ExtensionMethods::SetRotation(ObjArg obj, float rotValueX, float rotValueY, float rotValueZ) {
    obj->setEulerAngles({rotValueX, rotValueY, rotValueZ});
}
void ExtensionMethods::SetRotation(ObjArg obj, ObjArg targetObj) { obj->setRotation(targetObj->rotation()); }

void ExtensionMethods::SetPivot(ObjArg obj, ObjArg targetObj) {
    auto& rect = need<eng::UiFrame>(*obj);
    rect.pivot = need<eng::UiFrame>(*targetObj).pivot;
}

int ExtensionMethods::Length(ObjArg obj) { return obj->childCount(); }

void ExtensionMethods::getObjectsFromGroup(ObjArray& obj, ObjArg objGroup) {
    const auto& children = objGroup->children();
    // The array must be sized by the caller, as it is not grown here. Slots beyond the last child
    // keep what they held.
    if (obj.size() < children.size())
        throw eng::ScriptError("getObjectsFromGroup: " + std::to_string(obj.size()) + " slots for the " +
                               std::to_string(children.size()) + " children of \"" + objGroup->name + "\"");
    for (std::size_t i = 0; i < children.size(); ++i) obj[i] = children[i];
}

void ExtensionMethods::getObjectsFromGroup(ObjArg obj, ObjArray& objArr) { getObjectsFromGroup(objArr, obj); }

// ---- Images ---------------------------------------------------------------------------------

eng::SceneObject* ExtensionMethods::SetSprite(ObjArg obj, const eng::Sprite* spr, float ratio, bool visible) {
    eng::SceneObject& o = *obj;
    detail::sizeToSprite(o, spr, ratio);
    o.setActive(visible);
    return &o;
}

ObjArray& ExtensionMethods::SetSprite(ObjArray& obj, const eng::Sprite* spr, float ratio, bool visible) {
    // Applied one after another, so a throw leaves the earlier objects already changed.
    for (const auto& o : obj) SetSprite(o, spr, ratio, visible);
    return obj;
}

// The ratio is fixed at 100, and unlike SetSprite the active flag is left alone.
eng::SceneObject* ExtensionMethods::ChangSprite(ObjArg obj, const eng::Sprite* spr) {
    detail::sizeToSprite(*obj, spr, 100.0f);
    return obj.get();
}

const eng::Sprite* ExtensionMethods::GetSprite(ObjArg obj) { return need<eng::UiImage>(*obj).sprite; }
void ExtensionMethods::SetColor(ObjArg obj, eng::Color targetColor) { need<eng::UiImage>(*obj).color = targetColor; }
eng::Color ExtensionMethods::GetColor(ObjArg obj) { return need<eng::UiImage>(*obj).color; }
void ExtensionMethods::SetRenderAlpha(ObjArg obj, float value) { need<eng::UiImage>(*obj).renderAlpha = value; }

void ExtensionMethods::FadeTo(ObjArg obj, float startVal, float endVal, float time) {
    eng::SceneObject& o = *obj;
    auto& image = need<eng::UiImage>(o);
    o.setActive(true);
    // Set at once, so the object just activated does not appear with its old alpha before the
    // first step of the fade.
    image.renderAlpha = startVal;
    // Real time, so a paused game (time scale 0) still finishes its fades.
    eng::Ref<eng::UiImage> ref(&image);
    // The step holds a Ref instead of the bare pointer because the image may be gone before the
    // fade ends; the step then does nothing. A fade to 0 leaves the object active.
    o.engine().tweener().crossFade(image, startVal, endVal, time, [ref](float v) {
        if (eng::UiImage* img = ref.get()) img->renderAlpha = v;
    });
}

void ExtensionMethods::FadeTo(const ObjArray& obj, float startVal, float endVal, float time) {
    for (const auto& o : obj) FadeTo(o, startVal, endVal, time);
}

void ExtensionMethods::FillValue(ObjArg obj, float fillValue) { need<eng::UiImage>(*obj).setFill(fillValue); }
void ExtensionMethods::SetFill(ObjArg obj, float fillValue) { FillValue(obj, fillValue); }
float ExtensionMethods::GetFill(ObjArg obj) { return need<eng::UiImage>(*obj).fill(); }

// ---- Move tweens ----------------------------------------------------------------------------

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time) {
    placeAndMove(obj, startPosObj, true, moveSpec(endPosObj->position(), time));
}

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time, ObjArg ScriptRef,
                              const std::string& onComplete) {
    placeAndMove(obj, startPosObj, true, withCallback(moveSpec(endPosObj->position(), time), ScriptRef, onComplete));
}

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time, ObjArg ScriptRef,
                              const std::string& onComplete, int paramInt) {
    // The moveTo forms with an end object differ only in what happens at the end: nothing, a call
    // of onComplete, or that call with paramInt as its value.
    placeAndMove(obj, startPosObj, true,
                 withCallback(moveSpec(endPosObj->position(), time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, glm::vec3 Position, float time) {
    // The forms that end at a point pass false, so a hidden object stays hidden while it moves;
    // those with an end object switch it on.
    placeAndMove(obj, startPosObj, false, moveSpec(Position, time));
}

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, glm::vec3 Position, float time, ObjArg ScriptRef,
                              const std::string& onComplete) {
    placeAndMove(obj, startPosObj, false, withCallback(moveSpec(Position, time), ScriptRef, onComplete));
}

void ExtensionMethods::moveTo(ObjArg obj, ObjArg startPosObj, float addX, float addY, float time) {
    // Read here to compute the goal, which gets z 0 whatever the start has: (10, 20, 5) with 3 and
    // -4 leads to (13, 16, 0).
    const glm::vec3 from = startPosObj->position();
    // This one names no curve, so it keeps the tween service's default.
    placeAndMove(obj, startPosObj, false,
                 moveSpec({from.x + addX, from.y + addY, 0.0f}, time, eng::TweenSpec{}.easeType));
}

void ExtensionMethods::moveToLoop(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time) {
    // Travels back and forth, whereas arrowhandAnim begins each pass at the start again. Neither
    // ends by itself, so neither takes a callback; HideHand stops them.
    placeAndMove(obj, startPosObj, true, moveSpec(endPosObj->position(), time, eng::Ease::linear, eng::LoopType::pingPong));
}

void ExtensionMethods::arrowhandAnim(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, float time) {
    placeAndMove(obj, startPosObj, true, moveSpec(endPosObj->position(), time, eng::Ease::linear, eng::LoopType::loop));
}

void ExtensionMethods::moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType,
                                    float time) {
    placeAndMove(obj, startPosObj, true, moveSpec(endPosObj->position(), time, easeType));
}

void ExtensionMethods::moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time,
                                    ObjArg ScriptRef, const std::string& onComplete) {
    placeAndMove(obj, startPosObj, true,
                 withCallback(moveSpec(endPosObj->position(), time, easeType), ScriptRef, onComplete));
}

void ExtensionMethods::moveToEffect(ObjArg obj, ObjArg startPosObj, ObjArg endPosObj, eng::Ease easeType, float time,
                                    ObjArg ScriptRef, const std::string& onComplete, int paramInt) {
    placeAndMove(obj, startPosObj, true,
                 withCallback(moveSpec(endPosObj->position(), time, easeType), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time) {
    moveHome(obj, startPosObj, moveSpec({}, time, easeType));
}

void ExtensionMethods::moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time,
                                      ObjArg ScriptRef, const std::string& onComplete) {
    moveHome(obj, startPosObj, withCallback(moveSpec({}, time, easeType), ScriptRef, onComplete));
}

void ExtensionMethods::moveFromEffect(ObjArg obj, ObjArg startPosObj, eng::Ease easeType, float time,
                                      ObjArg ScriptRef, const std::string& onComplete, int paramInt) {
    moveHome(obj, startPosObj, withCallback(moveSpec({}, time, easeType), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::moveToEffectHome(ObjArg obj, ObjArg /*startPosObj*/, ObjArg endPosObj, eng::Ease easeType,
                                        float time, ObjArg ScriptRef, const std::string& onComplete, int paramInt) {
    // The position handed to moveHome is that of endPosObj, so this acts as moveFromEffect called
    // with that object.
    moveHome(obj, endPosObj, withCallback(moveSpec({}, time, easeType), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::resetObjPos(ObjArg obj, glm::vec3 Position, bool /*HideAfterAnim*/) {
    eng::SceneObject& o = *obj;
    // Begins wherever obj stands now, with no start object and no change of the active flag,
    // unlike moveTo.
    tweener(o).moveTo(o, moveSpec(Position, 0.3f));
}

// ---- Scale tweens ----------------------------------------------------------------------------

void ExtensionMethods::popUp(ObjArg obj, float StartScale, float endScale, float time) {
    popUpWith(obj, StartScale, scaleSpec(glm::vec3(endScale), time, eng::Ease::spring));
}

void ExtensionMethods::popUp(ObjArg obj, float StartScale, float endScale, float time, ObjArg ScriptRef,
                             const std::string& onComplete) {
    popUpWith(obj, StartScale, withCallback(scaleSpec(glm::vec3(endScale), time, eng::Ease::spring), ScriptRef, onComplete));
}

void ExtensionMethods::popUp(ObjArg obj, float StartScale, float endScale, float time, ObjArg ScriptRef,
                             const std::string& onComplete, int paramInt) {
    popUpWith(obj, StartScale, withCallback(scaleSpec(glm::vec3(endScale), time, eng::Ease::spring), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::scaleTo(ObjArg obj, float x, float y, float z, float time) {
    eng::SceneObject& o = *obj;
    // Runs from the current scale and leaves the active flag alone; popUp is the one that sets a
    // start scale and activates.
    tweener(o).scaleTo(o, scaleSpec({x, y, z}, time));
}

void ExtensionMethods::scaleTo(ObjArg obj, float x, float y, float z, float time, ObjArg ScriptRef,
                               const std::string& onComplete) {
    eng::SceneObject& o = *obj;
    tweener(o).scaleTo(o, withCallback(scaleSpec({x, y, z}, time), ScriptRef, onComplete));
}

void ExtensionMethods::scaleTo(ObjArg obj, float x, float y, float z, float time, ObjArg ScriptRef,
                               const std::string& onComplete, int paramInt) {
    eng::SceneObject& o = *obj;
    tweener(o).scaleTo(o, withCallback(scaleSpec({x, y, z}, time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::scaleToLoop(ObjArg obj, float x, float y, float z, float time) {
    eng::SceneObject& o = *obj;
    tweener(o).scaleTo(o, scaleSpec({x, y, z}, time, eng::Ease::linear, eng::LoopType::pingPong));
}

void ExtensionMethods::DreamShow(ObjArg obj) {
    eng::SceneObject& o = *obj;
    o.setActive(true);
    // Read before the scale is zeroed, as it becomes the goal. Only x is used, so (2, 3, 1) grows
    // back to (2, 2, 2). The caller must restore the scale after a DreamHide, or the goal is 0.
    const float s = o.localScale().x;
    o.setLocalScale(glm::vec3(0.0f));
    tweener(o).scaleTo(o, scaleSpec(glm::vec3(s), 1.0f, eng::Ease::easeOutBack));
}

void ExtensionMethods::DreamHide(ObjArg obj) {
    eng::SceneObject& o = *obj;
    o.setActive(true);
    // The object stays active at scale 0 afterwards; nothing here switches it off.
    tweener(o).scaleTo(o, scaleSpec(glm::vec3(0.0f), 1.0f, eng::Ease::easeInBack));
}

// ---- Rotation tweens ---------------------------------------------------------------------------

void ExtensionMethods::RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time) {
    rotateFrom(obj, startRotation, endRotation, rotateSpec({}, time));
}

void ExtensionMethods::RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time, ObjArg ScriptRef,
                                const std::string& onComplete) {
    rotateFrom(obj, startRotation, endRotation, withCallback(rotateSpec({}, time), ScriptRef, onComplete));
}

void ExtensionMethods::RotateTo(ObjArg obj, ObjArg startRotation, ObjArg endRotation, float time, ObjArg ScriptRef,
                                const std::string& onComplete, int paramInt) {
    rotateFrom(obj, startRotation, endRotation, withCallback(rotateSpec({}, time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::RotateToZ(ObjArg obj, ObjArg startRotation, float endRotation, float time) {
    eng::SceneObject& o = *obj;
    const eng::SceneObject& start = *startRotation;
    const glm::vec3 e = start.eulerAngles();
    o.setRotation(start.rotation());
    // Only z differs from the start, and endRotation is an absolute angle: a start of (0, 0, 30)
    // with 90 turns by 60 to (0, 0, 90).
    tweener(o).rotateTo(o, rotateSpec({e.x, e.y, endRotation}, time));
}

// ---- Value tweens and stopping --------------------------------------------------------------------

void ExtensionMethods::ValueUpdate(ObjArg obj, float fromValue, float toValue, float time, ObjArg ScriptRef,
                                   const std::string& onUpdate, const std::string& onComplete) {
    eng::SceneObject& o = *obj;
    eng::TweenSpec s = timed(time, eng::Ease::linear);
    s.from = fromValue;
    s.to = toValue;
    s.onUpdate = onUpdate;
    // The tween belongs to obj, so it is stopped through obj, while the updates go to the scripts
    // of ScriptRef.
    s.onUpdateTarget = &*ScriptRef;
    // An empty name means no call at the end; the shorter overload relies on this.
    if (!onComplete.empty()) s = withCallback(std::move(s), ScriptRef, onComplete);
    tweener(o).valueTo(o, s);
}

void ExtensionMethods::ValueUpdate(ObjArg obj, float fromValue, float toValue, float time, ObjArg ScriptRef,
                                   const std::string& onUpdate) {
    ValueUpdate(obj, fromValue, toValue, time, ScriptRef, onUpdate, std::string());
}

void ExtensionMethods::HideHand(ObjArg obj) {
    eng::SceneObject& o = *obj;
    // Looping tweens have no end of their own, so they are stopped before the object is hidden.
    tweener(o).stop(o);
    o.setActive(false);
}

// ---- Pointer, geometry and names --------------------------------------------------------------------

void ExtensionMethods::getMousePosition(ObjArg obj) {
    eng::SceneObject& o = *obj;
    const eng::Camera* cam = eng::Camera::main(o.engine());
    if (!cam) throw eng::ScriptError("getMousePosition: no camera on an object named \"Main Camera\"");
    const glm::vec2 screen = o.engine().input().pointerPosition();
    // The pointer supplies only x and y on the screen; the third number is the depth that the
    // conversion to a world point needs.
    o.setPosition(cam->ScreenToWorldPoint({screen.x, screen.y, 100.0f}));
}

float ExtensionMethods::getDistance(ObjArg obj, ObjArg targetObj) {
    const glm::vec3 a = obj->position();
    const glm::vec3 b = targetObj->position();
    // Depth is left out: offsets of 3 and 4 give 5 however far apart the objects are in z.
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

bool ExtensionMethods::CheckHit(ObjArg obj, ObjArg targetObj, float maxX, float maxY) {
    const glm::vec3 d = obj->position() - targetObj->position();
    // The limits are half extents of a box and are themselves outside it: with maxX 50 an x offset
    // of 49 hits and 50 misses. A limit of 0 or less cannot be hit.
    return std::fabs(d.x) < maxX && std::fabs(d.y) < maxY;
}

// Copies that CommonManager creates with an itemID are named with its digits and pass this test,
// while a name such as "Button" fails.
bool ExtensionMethods::NameCheck(ObjArg obj) { return eng::tryParseInt(obj->name).has_value(); }

// ---- Arrays, numbers, animation and effects ----------------------------------------------------------

namespace detail {

std::vector<int>& fillRandomOrder(std::vector<int>& ary, int count, const char* who) {
    // Has to come before the conversion below, where a negative count would turn into a huge size.
    // Nothing is changed in that case.
    if (count < 0) return ary;
    if (static_cast<std::size_t>(count) > ary.size())
        throw eng::ScriptError(std::string(who) + ": " + std::to_string(count) + " values for " +
                               std::to_string(ary.size()) + " slots");
    std::vector<int> pool(static_cast<std::size_t>(count));
    for (int v = 0; v < count; ++v) pool[static_cast<std::size_t>(v)] = v;
    // The first count slots receive 0 to count - 1 in random order and the rest keep their values:
    // with count 3 and five slots, the last two are untouched.
    drawInto(ary, std::move(pool), static_cast<std::size_t>(count));
    return ary;
}

}  // namespace detail

std::vector<int>& ExtensionMethods::GenerateRandArray(std::vector<int>& ary, int maxN) {
    // A maxN of 0 stands for the whole array, so four slots receive 0 to 3. An empty array stays
    // empty.
    return detail::fillRandomOrder(ary, maxN == 0 ? static_cast<int>(ary.size()) : maxN, "GenerateRandArray");
}

std::vector<int>& ExtensionMethods::ShuffleArray(std::vector<int>& ary) {
    // The pool must be a copy, because ary is overwritten while elements are still being drawn.
    // Repeated values stay as frequent as before.
    drawInto(ary, std::vector<int>(ary), ary.size());
    return ary;
}

float ExtensionMethods::SetRange(ObjArg, float Value, float orgStartLimit, float orgEndLimit) {
    // Maps the old range onto 0 to 1 without clamping: with limits 10 and 20, 15 gives 0.5 and 25
    // gives 1.5.
    return (Value - orgStartLimit) / (orgEndLimit - orgStartLimit);
}

float ExtensionMethods::SetRange(ObjArg, float Value, float orgStartLimit, float orgEndLimit, float newStartLimit,
                                 float newEndLimit) {
    // The same mapping onto a new range, also unclamped: 15 from 10 to 20 onto 100 to 300 is 5 *
    // 200 / 10 + 100 = 200.
    return (Value - orgStartLimit) * (newEndLimit - newStartLimit) / (orgEndLimit - orgStartLimit) + newStartLimit;
}

void ExtensionMethods::Play(ObjArg obj, const std::string& StateName, bool Visible) {
    eng::SceneObject& o = *obj;
    auto& animator = need<eng::StateAnimator>(o);
    o.setActive(Visible);
    // EnableAnimation may have switched the animator off earlier. There is no test for the current
    // state as in EyeControl, so a repeated call issues play again.
    animator.setEnabled(true);
    animator.play(StateName, 0, 0.0f);
}

void ExtensionMethods::EnableAnimation(ObjArg obj, bool mode) { need<eng::StateAnimator>(*obj).setEnabled(mode); }

void ExtensionMethods::EnableAnimation(const ObjArray& obj, bool mode) {
    for (const auto& o : obj) EnableAnimation(o, mode);
}

void ExtensionMethods::PlayRewardParticle(ObjArg obj) {
    eng::SceneObject& o = *obj;
    eng::SceneObject* reward = o.engine().find("Reward Particle");
    if (!reward) throw eng::ScriptError("PlayRewardParticle: no object named \"Reward Particle\"");
    // Looked up before the move, so a missing emitter leaves the object in place. All callers
    // share this one object, and a new reward takes it away from the previous spot.
    auto& particles = need<eng::ParticleEmitter>(*reward);
    SetPosition(*reward, o);
    particles.play();
}

}  // namespace game
