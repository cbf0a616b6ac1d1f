/*
 * Runs a drag step from setup to completion through a shared sequence of handlers, with virtual
 * calls supplying what differs. OnStart records the home position and lets moreSetUp fill defaults
 * before the tool can appear; ShowTool then sets the flag behind dragAllowed, which the pointer
 * handlers check first. EndDrag measures the distance and either sends the tool home or calls
 * onHit. From there the target members go through CommonStep to DoInvoke, while the animated ones
 * schedule StopAnimation. Several of these continuations are passed by method name, so they must
 * match the names registered in the describe functions.
 */
#include "activities/drag_tools.hpp"

#include <string>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/ui.hpp"

namespace game {

using EM = ExtensionMethods;

// ---- The template --------------------------------------------------------------------------------

void DragToolBase::OnStart() {
    eng::SceneObject& tool = object();
    curObj = &tool;
    // Read before the fly-in moves the parent, so Pos is the place a missed tool returns to.
    Pos = tool.position();
    curHitObj = toolHit ? toolHit : curObj;
    EM::EnableDrag(tool, false);
    moreSetUp();
    if (!beginsByItself()) return;
    if (isFirstMove)
        EM::moveFromEffect(tool.parent(), startPos, eng::Ease::easeOutBack, 1.0f, tool, "StartTool");
    else
        StartTool();
}

void DragToolBase::StartTool() {
    // When the popup is shown, nothing here calls ShowTool; it has to be called later to enable
    // dragging.
    if (!showPopupInstead(myPopup)) ShowTool();
}

void DragToolBase::ShowTool() {
    eng::SceneObject& tool = object();
    tool.setActive(true);
    if (const std::optional<float> to = popUpScale()) EM::popUp(tool, 0.0f, *to, 1.0f);
    EM::VisibleObj(tool, true);
    dragAllowed() = true;
    if (showsHint()) EM::arrowhandAnim(hand, tool, target(), 1.0f);
}

void DragToolBase::BeginDrag() {
    if (!dragAllowed()) return;
    eng::SceneObject& tool = object();
    if (hidesHintAlways() || hand) EM::HideHand(hand);
    tool.setEulerAngles({0.0f, 0.0f, startRotateZ});
    if (swapsDragSprite()) {
        mySpr = EM::GetSprite(tool);
        EM::SetSprite(tool, dragSpr, 100.0f, true);
    }
    switchAnimator(animator, true);
    if (dragParent) {
        // Index and parent must be read before setParent, which replaces both.
        childIndex = tool.siblingIndex();
        tempParent = tool.parent();
        tool.setParent(dragParent.get(), true);
    }
    dragging_ = true;
}

void DragToolBase::onDrag() {
    if (!dragAllowed()) return;
    EM::getMousePosition(object());
}

void DragToolBase::EndDrag() {
    if (!dragAllowed() || !dragging_) return;
    dragging_ = false;
    eng::SceneObject& tool = object();
    dist = EM::getDistance(curHitObj, target());
    // The comparison is strict: with hitValue 0.5 a distance of 0.5 is a miss, and with hitValue 0
    // there is no hit.
    const bool hit = dist < hitValue;
    if (hit) {
        // With a dragParent the tool is still under it here, so code reached from onHit sees that
        // as its parent; the old parent and index come back below.
        onHit();
        if (backHomeOnHit()) tool.setPosition(Pos);
    } else {
        if (swapsDragSprite()) EM::SetSprite(tool, mySpr, 100.0f, true);
        tool.setPosition(Pos);
    }
    switchAnimator(animator, false);
    if (dragParent) {
        tool.setParent(tempParent.get(), true);
        tool.setSiblingIndex(childIndex);
    }
    tool.setEulerAngles({0.0f, 0.0f, restingRotZ()});
}

// DoInvoke runs by name when the flight ends, so callers return without firing completion
// themselves.
void DragToolBase::parentFliesOut() {
    eng::SceneObject& tool = object();
    eng::SceneObject* parent = tool.parent();
    EM::moveToEffect(parent, parent, startPos, eng::Ease::easeInBack, 1.0f, tool, "DoInvoke");
}

// ---- Target members --------------------------------------------------------------------------------

std::optional<float> TargetDragTool::popUpScale() const {
    if (defaultStart && !isFirstMove) return object().localScale().x;
    return std::nullopt;
}

// CommonStep can end the step (OnComplete) before the reveal plays.
void TargetDragTool::onHit() {
    leaveOnHit();
    endObj->setActive(true);
    CommonStep();
    if (isDrop)
        sound::drop();
    else
        PlayReveal(endObj.get());
}

void TargetDragTool::PlayReveal(eng::SceneObject* obj) { playReveal(rewP, obj); }

void TargetDragTool::setSounds() { sound::oneShot(soundIndex); }

void DragToolControl::leaveOnHit() { object().setActive(false); }

void DragToolControl::CommonStep() {
    eng::SceneObject& tool = object();
    sound::drop();
    EM::EnableDrag(tool, false);
    // isLastMove counts only together with isLastHide. The early return leaves completion to the
    // end of the flight.
    if (isLastHide) {
        if (isLastMove) {
            // The tool itself shows again where its parent stands and flies out.
            EM::moveToEffect(tool, tool.parent(), startPos, eng::Ease::easeInBack, 1.0f, tool, "DoInvoke");
            return;
        }
        tool.setActive(false);
    }
    DoInvoke();
}

void DragToolControl::DoInvoke() {
    // Hidden before the event, so an event that shows the tool again is not undone here;
    // DragToolSingleSetup fires first and hides afterwards.
    if (isLastHide) object().setActive(false);
    OnComplete.fire();
}

void DragToolSingleSetup::moreSetUp() { startRotZ = object().eulerAngles().z; }

void DragToolSingleSetup::leaveOnHit() { EM::VisibleObj(object(), false); }

void DragToolSingleSetup::CommonStep() {
    sound::drop();
    EM::EnableDrag(object(), false);
    if (isLastMove) {
        parentFliesOut();
        return;
    }
    object().setActive(false);
    DoInvoke();
}

void DragToolSingleSetup::DoInvoke() {
    OnComplete.fire();
    if (isLastHide) object().setActive(false);
}

// ---- Animated members ---------------------------------------------------------------------------------

void AnimatedDragTool::playAnimObjs(bool dropSound) {
    // With no animObjs there is no success sound either.
    if (animObjs.empty()) return;
    EM::Active(animObjs, true);
    if (dropSound)
        sound::drop();
    else
        sound::particle(soundIndex);
}

void AnimatedDragTool::StopAnimation() {
    eng::SceneObject& tool = object();
    if (!animObjs.empty()) EM::Active(animObjs, false);
    sound::stopAll();
    EM::EnableDrag(tool, false);
    // finalSpr is used only when isLastHide is off, isLastMove only when it is on.
    if (isLastHide) {
        if (isLastMove) {
            parentFliesOut();
            return;
        }
        tool.setActive(false);
    } else if (finalSpr) {
        EM::SetSprite(tool, finalSpr, 100.0f, true);
    }
    OnComplete.fire();
}

void DragToolControlWAnim::moreSetUp() {
    // The target may be one of the objects switched off next; EndDrag measures to it while it is
    // inactive.
    if (!endHit) endHit = eng::at(animObjs, 0);
    if (!animObjs.empty()) EM::Active(animObjs, false);
}

std::optional<float> DragToolControlWAnim::popUpScale() const {
    if (!startPos) return 1.0f;
    return std::nullopt;
}

void DragToolControlWAnim::onHit() {
    object().setActive(false);
    playAnimObjs(fadeTime == 0.0f);
    callLater("StopAnimation", fadeTime);
}

void MixToolControl::describe(eng::Describe<MixToolControl>& d) {
    describeAnimated(d);
    d.field("defaultStart", &MixToolControl::defaultStart)
        .field("fadeObjs", &MixToolControl::fadeObjs)
        .field("animFadeObjs", &MixToolControl::animFadeObjs)
        .field("isScaleFadeForFadeObj", &MixToolControl::isScaleFadeForFadeObj)
        .field("isScaleFadeForAnimObj", &MixToolControl::isScaleFadeForAnimObj)
        .field("isFillFadeForAnimObj", &MixToolControl::isFillFadeForAnimObj);
    using Update = void (MixToolControl::*)(float);
    // Entry i must drain item i, because onHit builds the name from the index. A larger kDrains
    // needs more entries, or the rest become null method pointers.
    const Update updates[kDrains] = {&MixToolControl::AnimFillUpdate0, &MixToolControl::AnimFillUpdate1,
                                     &MixToolControl::AnimFillUpdate2, &MixToolControl::AnimFillUpdate3,
                                     &MixToolControl::AnimFillUpdate4};
    // FadeFillUpdate0..4 are the same operations under the names the scenes may bind.
    for (int i = 0; i < kDrains; ++i) {
        d.method("AnimFillUpdate" + std::to_string(i), updates[i]);
        d.method("FadeFillUpdate" + std::to_string(i), updates[i]);
    }
}

void MixToolControl::moreSetUp() {
    if (!endHit) endHit = eng::at(fadeObjs, 0);
    if (!animObjs.empty()) EM::Active(animObjs, false);
    if (!fadeObjs.empty()) EM::Active(fadeObjs, false);
}

std::optional<float> MixToolControl::popUpScale() const {
    if (defaultStart && !startPos) return 1.0f;
    return std::nullopt;
}

// Asked at both ends of a drag; if the answer changed in between, a miss could restore an mySpr
// that was not saved.
bool MixToolControl::swapsDragSprite() const { return dragSpr && object().get<eng::UiImage>(); }

// Appearing and vanishing by alpha are real-time cross-fades; scales and fills run in game time.
void MixToolControl::onHit() {
    object().setActive(false);
    playAnimObjs(fadeTime == 0.0f || soundIndex == 2);
    EM::Active(fadeObjs, true);
    EM::Active(animFadeObjs, true);
    for (const auto& o : fadeObjs) {
        if (isScaleFadeForFadeObj) {
            EM::SetScale(o, 0.0f);
            EM::scaleTo(o, 1.0f, 1.0f, 1.0f, fadeTime);
        } else {
            EM::SetScale(o, 1.0f);
            EM::FadeTo(o, 0.0f, 1.0f, fadeTime);
        }
    }
    for (std::size_t i = 0; i < animFadeObjs.size(); ++i) {
        const auto& o = animFadeObjs[i];
        EM::SetScale(o, 1.0f);
        // Fill takes precedence over scaling. Item 2 goes from 1 to 0 through AnimFillUpdate2;
        // items from index 5 on get no update and stay as they are.
        if (isFillFadeForAnimObj) {
            o->setActive(true);
            if (i < static_cast<std::size_t>(kDrains))
                EM::ValueUpdate(o, 1.0f, 0.0f, fadeTime, object(), "AnimFillUpdate" + std::to_string(i));
        } else if (isScaleFadeForAnimObj) {
            EM::scaleTo(o, 0.0f, 0.0f, 0.0f, fadeTime);
        } else {
            EM::FadeTo(o, 1.0f, 0.0f, fadeTime);
        }
    }
    callLater("StopAnimation", fadeTime);
}

// The item is looked up again on each update, so the order of animFadeObjs must not change while a
// fill runs.
void MixToolControl::drain(int item, float v) { EM::FillValue(eng::at(animFadeObjs, item), v); }

// The base classes are abstract, so only the four final classes can be registered.
void registerDragTools() {
    eng::registerComponent<DragToolControl>();
    eng::registerComponent<DragToolSingleSetup>();
    eng::registerComponent<DragToolControlWAnim>();
    eng::registerComponent<MixToolControl>();
}

}  // namespace game
