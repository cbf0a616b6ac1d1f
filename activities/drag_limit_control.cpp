/*
 * Moves a tool with the pointer inside a rectangle and turns its nearness to a set of pieces into
 * alpha changes, then into a progress value that drives a bar. ShowTool picks the piece set and
 * opens the handlers by setting isCleanStart; BeginDragObj must then act before DragObj does any
 * work. DragObj recomputes scaleVal after each piece it changes, and ProgressEndCheck compares it
 * with the end mark, closes the drag, clears isCleanStart and fires the activity's event. After
 * that the handlers stay idle until ShowTool runs again.
 */
#include "activities/drag_limit_control.hpp"

#include <string>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;

void DragLimitControl::describe(eng::Describe<DragLimitControl>& d) {
    d.field("leftL", &DragLimitControl::leftL)
        .field("rightL", &DragLimitControl::rightL)
        .field("downL", &DragLimitControl::downL)
        .field("upL", &DragLimitControl::upL)
        .field("activityCount", &DragLimitControl::activityCount)
        .field("dust", &DragLimitControl::dust)
        .field("dustGroup", &DragLimitControl::dustGroup)
        .field("dustGroup1", &DragLimitControl::dustGroup1)
        .field("dust1", &DragLimitControl::dust1)
        .field("dustGroup2", &DragLimitControl::dustGroup2)
        .field("isPlusMode", &DragLimitControl::isPlusMode)
        .field("hitValue", &DragLimitControl::hitValue)
        .field("fadeValue", &DragLimitControl::fadeValue)
        .field("soundIndex", &DragLimitControl::soundIndex)
        .field("particleEmitRate", &DragLimitControl::particleEmitRate)
        .field("isParticleOnType", &DragLimitControl::isParticleOnType)
        .field("isResetPosition", &DragLimitControl::isResetPosition)
        .field("defaultStart", &DragLimitControl::defaultStart)
        .field("toolHit", &DragLimitControl::toolHit)
        .field("hand", &DragLimitControl::hand)
        .field("loader", &DragLimitControl::loader)
        .field("bar", &DragLimitControl::bar)
        .field("myPart", &DragLimitControl::myPart)
        .field("cleanParticle", &DragLimitControl::cleanParticle)
        .field("enableObjs", &DragLimitControl::enableObjs)
        .field("eyes", &DragLimitControl::eyes)
        .field("activities", &DragLimitControl::activities)
        .method("StartTool", &DragLimitControl::StartTool)
        .method("ShowTool", &DragLimitControl::ShowTool)
        .method("BeginDragObj", &DragLimitControl::BeginDragObj)
        .method("DragObj", &DragLimitControl::DragObj)
        .method("EndDragObj", &DragLimitControl::EndDragObj);
}

void DragLimitControl::OnStart() {
    EM::EnableDrag(object(), false);
    if (defaultStart) ShowTool();
    const glm::vec3 p = object().position();
    eng::log(std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z));
}

// The hint points at the first piece of the set in force before the activity's switch.
void DragLimitControl::ShowTool() {
    eng::SceneObject& tool = object();
    tool.setActive(true);
    EM::VisibleObj(tool, true);
    isCleanStart = true;
    if (!dust.empty()) endObj = dust[0];
    if (endObj) EM::arrowhandAnim(hand, tool, endObj, 1.0f);
    if (!enableObjs.empty()) EM::Active(enableObjs, true);
    // The pieces are copied into dust, so DragObj works on one list whatever the activity. Case 0
    // keeps the list already in dust, and a dust1 filled earlier stays in use, since only case 3
    // replaces it.
    switch (activityCount) {
        case 0: isPlusMode = false; break;
        case 1: dust = dustGroup; isPlusMode = true; break;
        case 2: dust = dustGroup1; isPlusMode = false; break;
        case 3: dust = dustGroup; dust1 = dustGroup2; isPlusMode = true; break;
        default: break;  // 4 or more: the last activity's pieces and mode
    }
}

void DragLimitControl::BeginDragObj(eng::SceneObject* obj) {
    if (!isCleanStart) return;
    EM::HideHand(hand);
    sound::particle(soundIndex);
    curObj = obj;
    startPos = ObjArg(obj)->position();
    loader->setActive(true);
    if (cleanParticle) cleanParticle->object().setActive(true);
    curHitObj = toolHit ? toolHit : curObj;
    dragging_ = true;
}

void DragLimitControl::DragObj() {
    if (!isCleanStart || !dragging_) return;
    eng::SceneObject& tool = *curObj;
    const glm::vec3 at = tool.position();
    // A tool on or outside an edge ignores the drag, so it must start strictly inside the
    // rectangle.
    if (!(leftL < at.x && at.x < rightL && downL < at.y && at.y < upL)) return;
    EM::getMousePosition(tool);
    glm::vec3 p = tool.position();
    // Clamping stops kInset short of the edge; on the edge itself the check above would refuse the
    // next drag. With rightL 5, a pointer at x 7 puts the tool at 4.9. Opposite edges must lie
    // more than kInset apart.
    if (p.x >= rightL) p.x = rightL - kInset;
    if (p.x <= leftL) p.x = leftL + kInset;
    if (p.y >= upL) p.y = upL - kInset;
    if (p.y <= downL) p.y = downL + kInset;
    tool.setPosition(p);

    const float n = static_cast<float>(dust.size());
    float sum = EM::getAlpha(dust);  // kept up to date piece by piece
    for (std::size_t i = 0; i < dust.size(); ++i) {
        eng::SceneObject& piece = *ObjArg(dust[i]);
        const float a = EM::getAlpha(piece);
        if ((isPlusMode ? a >= 1.0f : a <= 0.0f) || EM::getDistance(piece, curHitObj) >= hitValue) continue;
        if (cleanParticle && !isParticleOnType) cleanParticle->emit(particleEmitRate);
        for (const auto& eye : eyes)
            if (eye && !eye->isEyeClose) eye->CloseEye();
        const float step = isPlusMode ? fadeValue : -fadeValue;
        EM::setAlpha(piece, a + step);
        // The alpha is read back rather than assumed, so sum follows what setAlpha really left.
        sum += EM::getAlpha(piece) - a;
        // The dust1 piece with the same index fades the opposite way; dust1 may be shorter or hold
        // nulls.
        if (i < dust1.size() && dust1[i]) EM::setAlpha(dust1[i], EM::getAlpha(dust1[i]) - step);
        // n is at least 1 inside the loop. Four pieces with alphas 1, 0.5, 0 and 0 average 0.375,
        // which is progress 0.375 when filling in and 0.625 when wiping.
        scaleVal = isPlusMode ? sum / n : 1.0f - sum / n;
        EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        if (myPart) EM::setAlpha(myPart, isPlusMode ? 1.0f - scaleVal : scaleVal);
        // Once an activity ends, this drag event rubs nothing more.
        if (ProgressEndCheck()) return;
    }
}

void DragLimitControl::EndDragObj() {
    if (!isCleanStart) return;
    dragging_ = false;
    if (cleanParticle) cleanParticle->object().setActive(false);
    sound::stopAll();
    if (isResetPosition && curObj) curObj->setPosition(startPos);
    for (const auto& eye : eyes) {
        if (!eye || !eye->isEyeClose) continue;
        // Cleared before the routine starts, so a second EndDragObj does not open the same eye
        // again.
        eye->isEyeClose = false;
        eye->StartRoutine(&EyeBlinkControl::EyeOpenAnim);
    }
}

// The count moves on before the event runs, so an event that starts the tool again selects
// the next activity's pieces.
bool DragLimitControl::ProgressEndCheck() {
    if (scaleVal < kLoadingEnd) return false;
    // EndDragObj needs isCleanStart still set, so it must run before the flag is cleared below.
    EndDragObj();
    scaleVal = 0.0f;
    // Wiping can end with up to 2 % of the alpha left, which is removed here.
    if (!isPlusMode) EM::setAlpha(dust, 0.0f);
    sound::effect("RevealSnd", &SettingsManager::RevealSnd);
    loader->setActive(false);
    EM::SetScale(bar, 0.01f, 1.0f, 1.0f);
    EM::EnableDrag(curObj, false);
    isCleanStart = false;
    const int ended = activityCount++;
    if (ended >= 0 && ended < static_cast<int>(activities.size())) {
        // A copy is fired, so the call does not depend on the vector element while handlers run.
        const eng::StepEvent event = activities[static_cast<std::size_t>(ended)];
        event.fire();
    } else {
        eng::log("DragLimitControl: no event for activity " + std::to_string(ended));
    }
    return true;
}

void registerDragLimitControl() { eng::registerComponent<DragLimitControl>(); }

}  // namespace game
