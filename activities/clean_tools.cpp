/*
 * Runs a cleaning step in which a tool is dragged over pieces until the progress in scaleVal
 * reaches the end mark. ShowTool must come first, because the tool's drag handlers do nothing
 * until it sets isCleanStart. BeginDrag saves what EndDrag later puts back, onDrag rubs by opacity
 * or by rigid body, and ProgressEndCheck closes the drag and hands over to DoInvoke. The shampoo
 * path leads from a dropped bottle through the AnimShamp routine to a finger phase that ends in
 * the same check. Two subclasses fill in the differing details through virtual hooks.
 */
#include "activities/clean_tools.hpp"

#include <string>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "core/vibration.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/tween.hpp"

namespace game {

using EM = ExtensionMethods;
using Objs = std::vector<eng::Ref<eng::SceneObject>>;

// Each concrete class passes itself as T. A member inherited from RubCleanTool has a pointer type
// naming that base, so the casts and explicit field types convert it to a member of T.
// StartCleanTool, DoInvoke1, ReleaseFallen and AnimShamp are also requested by these strings
// below, so both spellings must change together.
template <class T>
void RubCleanTool::describeRub(eng::Describe<T>& d) {
    using R = eng::Ref<eng::SceneObject>;
    using M = void (T::*)();
    describeLevelEnd(d);
    d.template field<int>("soundIndex", &T::soundIndex)
        .template field<int>("cleanId", &T::cleanId)
        .template field<int>("particleEmitRate", &T::particleEmitRate)
        .template field<float>("hitValue", &T::hitValue)
        .template field<float>("fadeValue", &T::fadeValue)
        .template field<bool>("defaultStart", &T::defaultStart)
        .template field<bool>("isFirstMove", &T::isFirstMove)
        .template field<bool>("isLastHide", &T::isLastHide)
        .template field<bool>("isLastMove", &T::isLastMove)
        .template field<bool>("isPlusMode", &T::isPlusMode)
        .template field<bool>("isRigBodyMode", &T::isRigBodyMode)
        .template field<bool>("isParticleOnType", &T::isParticleOnType)
        .template field<bool>("isVibrate", &T::isVibrate)
        .template field<Objs>("dust", &T::dust)
        .template field<Objs>("dust1", &T::dust1)
        .template field<std::vector<eng::Ref<EyeBlinkControl>>>("eyes", &T::eyes)
        .template field<R>("toolHit", &T::toolHit)
        .template field<R>("hand", &T::hand)
        .template field<R>("arrow", &T::arrow)
        .template field<R>("loader", &T::loader)
        .template field<R>("bar", &T::bar)
        .template field<R>("myPart", &T::myPart)
        .template field<R>("animator", &T::animator)
        .template field<eng::Ref<eng::ParticleEmitter>>("cleanParticle", &T::cleanParticle)
        .template field<eng::Ref<eng::ParticleEmitter>>("rewP", &T::rewP)
        .template field<const eng::Sprite*>("dragSpr", &T::dragSpr)
        .template field<R>("dragParent", &T::dragParent)
        .template field<R>("shamppastParent", &T::shamppastParent)
        .template field<R>("bloodParent", &T::bloodParent)
        .template field<R>("animShamp", &T::animShamp)
        .template field<R>("runObj", &T::runObj)
        .template field<R>("myPopup", &T::myPopup)
        .template field<R>("startPos", &T::startPos)
        .template field<eng::Ref<DreamControl>>("dreamCtrl", &T::dreamCtrl)
        .template field<eng::StepEvent>("OnComplete", &T::OnComplete)
        .method("StartCleanTool", static_cast<M>(&T::StartCleanTool))
        .method("ShowTool", static_cast<M>(&T::ShowTool))
        .method("BeginDrag", static_cast<M>(&T::BeginDrag))
        .method("onDrag", static_cast<M>(&T::onDrag))
        .method("EndDrag", static_cast<M>(&T::EndDrag))
        .method("BeginDragShamp", static_cast<void (T::*)(eng::SceneObject*)>(&T::BeginDragShamp))
        .method("onDragShamp", static_cast<M>(&T::onDragShamp))
        .method("EndDragShamp", static_cast<M>(&T::EndDragShamp))
        .method("BeginDragfinger", static_cast<M>(&T::BeginDragfinger))
        .method("onDragFinger", static_cast<M>(&T::onDragFinger))
        .method("EndDragFinger", static_cast<M>(&T::EndDragFinger))
        .method("EndDragZoom", static_cast<M>(&T::EndDragZoom))
        .method("DoInvoke1", static_cast<M>(&T::DoInvoke1))
        .method("ReleaseFallen", static_cast<M>(&T::ReleaseFallen))
        .routine("AnimShamp", static_cast<eng::TimedRoutine (T::*)()>(&T::AnimShamp));
}

eng::SceneObject& RubCleanTool::hitPoint() { return toolHit ? *toolHit : object(); }

// ---- Start and show ----------------------------------------------------------------------------------

void RubCleanTool::OnStart() {
    // dustRigs and dustHitTimes run parallel to dust, and rubRigid reads all three with one index.
    // A piece without a body stops the setup with an error, since leaving it out would shift the
    // later indices.
    if (isRigBodyMode) {
        dustHitTimes.assign(dust.size(), 0.0f);
        dustRigs.clear();
        for (const auto& piece : dust) {
            eng::Body* body = ObjArg(piece)->get<eng::Body>();
            if (!body) throw eng::ScriptError("\"" + piece->name + "\" has no rigid body");
            dustRigs.emplace_back(body);
        }
    }
    moreSetUp();
    if (!defaultStart) return;
    eng::SceneObject& tool = object();
    // The start is handed by name to the slide-in effect; calling StartCleanTool here as well
    // would start the step twice.
    if (isFirstMove)
        EM::moveFromEffect(tool.parent(), startPos, eng::Ease::easeOutBack, 1.0f, tool, "StartCleanTool");
    else
        StartCleanTool();
}

void RubCleanTool::StartCleanTool() {
    // When showPopupInstead answers true, isCleanStart stays false, so drags of the tool have no
    // effect until ShowTool is called some other way.
    if (!showPopupInstead(myPopup)) ShowTool();
}

void RubCleanTool::ShowTool() {
    eng::SceneObject& tool = object();
    tool.setActive(true);
    EM::VisibleObj(tool, true);
    isCleanStart = true;
    // endObj is where the hint hand points and, for CleanToolSetup, where the bottle must be
    // dropped. Paste blobs are collected only when dust is empty, so a shampoo step has to leave
    // that list empty. Without dust or blobs the hint is skipped.
    if (!dust.empty()) {
        endObj = dust[0];
    } else if (shamppastParent) {
        shampPastes.clear();
        for (eng::SceneObject* c : shamppastParent->children()) shampPastes.emplace_back(c);
        endObj = shampPastes.empty() ? eng::Ref<eng::SceneObject>() : shampPastes[0];
    }
    if (bloodParent) {
        bloods.clear();
        for (eng::SceneObject* c : bloodParent->children()) bloods.emplace_back(c);
    }
    if (endObj) EM::arrowhandAnim(hand, tool, endObj, 1.0f);
}

// ---- The rub ------------------------------------------------------------------------------------------

void RubCleanTool::setSounds() {
    sound::particle(soundIndex);
    // One vibration of 10000 ms is started per drag, not one per hit; EndDrag cancels what is left
    // of it.
    if (isVibrate) Vibration::Vibrate(kVibrateMs);
}

void RubCleanTool::BeginDrag() {
    if (!isCleanStart) return;
    eng::SceneObject& tool = object();
    EM::HideHand(hand);
    curObj = &tool;
    Pos = tool.position();
    loader->setActive(true);
    setSounds();
    beginDragTurn();
    if (cleanParticle) cleanParticle->object().setActive(true);
    if (dragSpr) {
        mySpr = EM::GetSprite(tool);
        EM::SetSprite(tool, dragSpr, 100.0f, true);
    }
    switchAnimator(animator, true);
    curHitObj = &hitPoint();
    if (dragParent) {
        // Both values are read before the move, because afterwards they would describe dragParent.
        // EndDrag restores the parent first, as the sibling index counts within it.
        tempParent = tool.parent();
        childIndex = tool.siblingIndex();
        tool.setParent(dragParent.get(), true);
    }
    dragging_ = true;
}

void RubCleanTool::onDrag() {
    if (!isCleanStart) return;
    EM::getMousePosition(object());
    if (isRigBodyMode)
        rubRigid();
    else
        rubOpacity();
}

void RubCleanTool::showProgress() {
    // partOpacity equals scaleVal by default, but CleanToolSetup inverts it in plus mode: at
    // progress 0.3 the part is set to 0.7.
    EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
    if (myPart) EM::setAlpha(myPart, partOpacity());
}

void RubCleanTool::hit() {
    if (cleanParticle && !isParticleOnType) cleanParticle->emit(particleEmitRate);
    eyesClosed(true);
}

void RubCleanTool::eyesClosed(bool closed) {
    for (const auto& eye : eyes) {
        // hit asks for closed eyes at each hit, so an eye already in the wanted state is passed
        // over and not closed again.
        if (!eye || eye->isEyeClose == closed) continue;
        if (closed)
            eye->CloseEye();
        else
            eye->OpenEye();
    }
}

bool RubCleanTool::rubOpacity() {
    const float n = static_cast<float>(dust.size());
    eng::SceneObject& at = hitPoint();
    // The summed opacity of all pieces, kept up to date piece by piece rather than summed
    // again at every hit.
    float sum = EM::getAlpha(dust);
    for (std::size_t i = 0; i < dust.size(); ++i) {
        eng::SceneObject& piece = *ObjArg(dust[i]);
        const float a = EM::getAlpha(piece);
        if ((isPlusMode ? a >= 1.0f : a <= 0.0f) || EM::getDistance(at, piece) >= hitValue) continue;
        hit();
        const float step = isPlusMode ? fadeValue : -fadeValue;
        EM::setAlpha(piece, a + step);
        // The opacity is read back after it is set, so the sum follows what the piece really holds
        // even if the setter limits the range.
        sum += EM::getAlpha(piece) - a;
        // A partner changes the opposite way: outside plus mode, with fadeValue 0.1, a piece going
        // from 0.5 to 0.4 takes its partner from 0.5 to 0.6. dust1 may be shorter or have gaps.
        if (i < dust1.size() && dust1[i]) EM::setAlpha(dust1[i], EM::getAlpha(dust1[i]) - step);
        // Four pieces with 1.0 opacity in total give 1 - 1/4 = 0.75 when dirt is removed, but 1/4
        // = 0.25 in plus mode.
        scaleVal = isPlusMode ? sum / n : 1.0f - sum / n;
        showProgress();
        if (ProgressEndCheck()) return true;
    }
    return false;
}

bool RubCleanTool::rubRigid() {
    const float n = static_cast<float>(dust.size());
    eng::SceneObject& at = hitPoint();
    for (std::size_t i = 0; i < dust.size(); ++i) {
        eng::Body& body = *eng::at(dustRigs, i);
        eng::SceneObject& piece = *ObjArg(dust[i]);
        // simulated doubles as the mark of a fallen piece, so each counts once. Pieces must start
        // unsimulated: if one of five starts simulated, progress stops at 4/5 = 0.8 and the step
        // cannot end.
        if (body.simulated || EM::getDistance(at, piece) >= hitValue) continue;
        float& rubbed = eng::at(dustHitTimes, i);
        // Here fadeValue is rub time per drag event. At 0.25, four events bring the piece to 1.0
        // and the fifth makes it fall.
        if (rubbed < rigBodyHitTime) {
            rubbed += fadeValue;
            continue;
        }
        body.simulated = true;
        ++dustRigCount;
        scaleVal = static_cast<float>(dustRigCount) / n;
        EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        logFall();
        // A delayed call, not a routine of the tool: the piece still goes off if the tool is hidden.
        falling_.emplace_back(&piece);
        // Each fall schedules one call with the same delay, so the calls come in the order of the
        // falls and the front of the queue is the piece due.
        callLater("ReleaseFallen", 1.0f);
        if (ProgressEndCheck()) return true;
    }
    return false;
}

void RubCleanTool::ReleaseFallen() {
    if (falling_.empty()) return;
    const eng::Ref<eng::SceneObject> piece = falling_.front();
    falling_.pop_front();
    if (piece) piece->setActive(false);
}

void RubCleanTool::EndDrag() {
    // ProgressEndCheck calls this while isCleanStart is still set and clears it afterwards, so the
    // pointer release that follows a finished rub returns here.
    if (!isCleanStart) return;
    eng::SceneObject& tool = object();
    eng::SceneObject& moved = curObj ? *curObj : tool;
    if (cleanParticle) cleanParticle->object().setActive(false);
    if (dragSpr) EM::SetSprite(tool, mySpr, 100.0f, true);
    switchAnimator(animator, false);
    if (isVibrate) Vibration::Cancel();
    eyesClosed(false);
    sound::stopAll();
    if (dragParent && dragging_) {
        tool.setParent(tempParent.get(), true);
        tool.setSiblingIndex(childIndex);
    }
    dragging_ = false;
    moved.setPosition(Pos);
    moved.setEulerAngles({0.0f, 0.0f, restingRotZ()});
}

bool RubCleanTool::ProgressEndCheck() {
    if (scaleVal < loadingend) return false;
    // This must come before isCleanStart is cleared, or it would do nothing. It also restores the
    // saved sprite, so it has to precede afterClearing, which may set a final one.
    EndDrag();
    scaleVal = 0.0f;
    // The check already fires at 0.98, so a trace of opacity can be left on the pieces; it is
    // wiped here.
    if (!isPlusMode) EM::setAlpha(dust, 0.0f);
    afterClearing();
    if (dreamCtrl) dreamCtrl->ShowDream();
    afterDream();
    loader->setActive(false);
    EM::SetScale(bar, 0.01f, 1.0f, 1.0f);
    if (curObj) EM::EnableDrag(curObj, false);
    isCleanStart = false;
    if (fingerPhase_) {
        // The finger phase ends once: the paste takes no more rubbing.
        fingerPhase_ = false;
        EM::EnableDrag(shamppastParent, false);
    }
    DoInvoke();
    return true;
}

void RubCleanTool::DoInvoke() {
    // Moving cleanId from 1 to 2 tells the two calls of a shampoo step apart: the first, after the
    // paste is laid, opens the finger phase, and the second goes to endStep.
    if (cleanId != 1) return endStep();
    cleanId = 2;
    EM::SetPositionAndVisible(arrow, eng::at(shampPastes, 0), true);
    EM::EnableDrag(shamppastParent, true);
    fingerPhase_ = true;
    afterShampooLaid();
}

void RubCleanTool::parentFliesOut() {
    eng::SceneObject& tool = object();
    EM::moveToEffect(tool.parent(), tool.parent(), startPos, eng::Ease::easeInBack, 1.0f, tool, "DoInvoke1");
}

// ---- Shampoo and finger --------------------------------------------------------------------------------

void RubCleanTool::BeginDragShamp(eng::SceneObject* obj) {
    if (!isCleanStart) return;
    EM::HideHand(hand);
    curObj = obj;
    Pos = ObjArg(obj)->position();
}

void RubCleanTool::onDragShamp() { EM::getMousePosition(curObj); }

void RubCleanTool::EndDragShamp() {
    eng::SceneObject& bottle = *curObj;
    // The target is the paste parent for CleanToolControl and endObj for CleanToolSetup. The
    // bottle is locked and hidden before the routine starts, so it is not dropped again while the
    // paste grows.
    if (EM::getDistance(bottle, bottleTarget()) < hitValue) {
        EM::EnableDrag(bottle, false);
        EM::VisibleObj(bottle, false);
        sound::drop();
        StartRoutine("AnimShamp");
    }
    sound::stopAll();
    bottle.setPosition(Pos);
}

eng::TimedRoutine RubCleanTool::AnimShamp() {
    eng::SceneObject& walker = *animShamp;
    walker.setActive(true);
    EM::SetPosition(walker, eng::at(shampPastes, 0));
    for (std::size_t i = 0; i < shampPastes.size(); ++i) {
        // A blob for which growPasteBlob answers false costs no wait. Three growing blobs with two
        // walks between them take 5 * 0.7 = 3.5 seconds.
        if (!growPasteBlob(shampPastes, i, kBlobSeconds)) continue;
        co_await eng::Wait(kBlobSeconds);
        if (walkToNextBlob(walker, shampPastes, i, kBlobSeconds)) co_await eng::Wait(kBlobSeconds);
    }
    isCleanStart = false;
    EM::VisibleObj(curObj, true);
    EM::EnableDrag(curObj, false);
    walker.setActive(false);
    DoInvoke();
}

void RubCleanTool::BeginDragfinger() {
    if (!fingerPhase_) return;
    setSounds();
    // Although switched off, runObj is still moved by onDragFinger, which measures the reach from
    // it.
    runObj->setActive(false);
    loader->setActive(true);
    arrow->setActive(false);
}

// Marks without a blob of their own are skipped.
void RubCleanTool::onDragFinger() {
    if (!fingerPhase_) return;
    eng::SceneObject& finger = *runObj;
    EM::getMousePosition(finger);
    const float n = static_cast<float>(shampPastes.size());
    for (std::size_t i = 0; i < shampPastes.size(); ++i) {
        eng::SceneObject& blob = *ObjArg(shampPastes[i]);
        const float a = EM::getAlpha(blob);
        if (a <= 0.0f) continue;
        if (EM::getDistance(blob, finger) < kFingerReach) {
            EM::setAlpha(blob, a - fadeValue);
            if (i < bloods.size() && bloods[i]) EM::setAlpha(bloods[i], EM::getAlpha(bloods[i]) - fadeValue);
            float sum = 0.0f;
            for (const auto& b : shampPastes) sum += EM::getAlpha(b);
            // Only blobs count towards progress, not blood marks: five blobs with 0.05 left
            // between them give 1 - 0.05/5 = 0.99, which ends the phase.
            scaleVal = 1.0f - sum / n;
            EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        }
        if (ProgressEndCheck()) return;
    }
}

void RubCleanTool::EndDragFinger() { sound::stopAll(); }

// ---- Zoom ----------------------------------------------------------------------------------------------

void RubCleanTool::EndDragZoom() {
    if (cleanId != 5) return;
    const float n = static_cast<float>(dust.size());
    for (const auto& ref : dust) {
        eng::SceneObject& piece = *ObjArg(ref);
        // A revealed piece is inactive, so a later release near it adds no progress and plays no
        // second reveal.
        if (EM::getDistance(piece, curObj) >= hitValue || !piece.isActiveSelf()) continue;
        piece.setActive(false);
        playReveal(rewP, &piece);
        // Each piece adds an equal share: with four, three give 0.75 and the last gives 1.0. The
        // 0.98 mark absorbs rounding in shares such as 1/3.
        scaleVal += 1.0f / n;
        EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        loader->setActive(true);
    }
    for (std::size_t i = 0; i < dust.size(); ++i)
        if (ProgressEndCheck()) return;
}

// ---- The two members -------------------------------------------------------------------------------------

void CleanToolControl::describe(eng::Describe<CleanToolControl>& d) { describeRub(d); }

void CleanToolControl::beginDragTurn() {
    if (cleanId == 0) object().setEulerAngles(glm::vec3(0.0f));
}

void CleanToolControl::logFall() { eng::log(std::to_string(dustRigCount)); }

void CleanToolControl::afterShampooLaid() { EM::EnableDrag(object(), false); }

void CleanToolControl::endStep() {
    // isLastMove matters only together with isLastHide. In that case OnComplete fires after the
    // flight, through DoInvoke1, and not here. The last branch hides curObj, which in a shampoo
    // step is the bottle.
    if (!isLastHide)
        OnComplete.fire();
    else if (isLastMove)
        parentFliesOut();
    else {
        curObj->setActive(false);
        OnComplete.fire();
    }
    EM::EnableDrag(object(), false);
}

void CleanToolSetup::describe(eng::Describe<CleanToolSetup>& d) {
    describeRub(d);
    d.field("rotZ", &CleanToolSetup::rotZ)
        .field("endSpr", &CleanToolSetup::endSpr)
        .field("enableObjs", &CleanToolSetup::enableObjs);
}

void CleanToolSetup::moreSetUp() {
    startRotZ = object().eulerAngles().z;
    EM::EnableDrag(object(), false);
}

void CleanToolSetup::ShowTool() {
    // The base call chooses endObj, so the arrow can be placed only after it.
    RubCleanTool::ShowTool();
    if (arrow && endObj) EM::SetPositionAndVisible(arrow, endObj, true);
    if (!enableObjs.empty()) EM::Active(enableObjs, true);
}

void CleanToolSetup::beginDragTurn() {
    if (arrow) arrow->setActive(false);
    object().setEulerAngles({0.0f, 0.0f, rotZ});
}

void CleanToolSetup::afterClearing() {
    if (endSpr && curObj) EM::SetSprite(curObj, endSpr, 100.0f, true);
}

void CleanToolSetup::afterDream() { sound::effect("RevealSnd", &SettingsManager::RevealSnd); }

void CleanToolSetup::endStep() {
    eng::SceneObject& tool = object();
    // Dragging is off before OnComplete fires, so its listeners find the tool locked. Unlike
    // CleanToolControl, this class hides the tool itself, not curObj.
    EM::EnableDrag(tool, false);
    if (isLastHide && isLastMove) return parentFliesOut();
    if (isLastHide) tool.setActive(false);
    OnComplete.fire();
}

void registerCleanTools() {
    eng::registerComponent<CleanToolControl>();
    eng::registerComponent<CleanToolSetup>();
}

}  // namespace game
