/*
 * Leads the player through a list of cleaning tools, one at a time, and fires OnComplete after the
 * last. StartClean turns cleaningOrder into tool numbers; checkCleaningEnd offers the tool at
 * curStep, directly or through its icon, and EnableObj sets the tool's rub flag. While that flag
 * is set, BeginDrag, onDrag and EndDrag move the tool and change the alpha of its pieces, and
 * ProgressEndCheck advances the order once scaleVal is high enough. The finger and zoom handlers
 * share its scaleVal, bar and end check. StartClean must run first, since it sizes rub.
 */
#include "activities/clean_control.hpp"

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;
using Objs = std::vector<eng::Ref<eng::SceneObject>>;

void CleanControl::describe(eng::Describe<CleanControl>& d) {
    describeLevelEnd(d);
    d.field("cleaningOrder", &CleanControl::cleaningOrder)
        .field("cleanId", &CleanControl::cleanId)
        .field("isIconClean", &CleanControl::isIconClean)
        .field("isPopupAvailable", &CleanControl::isPopupAvailable)
        .field("isDefaultStart", &CleanControl::isDefaultStart)
        .field("isLastHide", &CleanControl::isLastHide)
        .field("cleanObjs", &CleanControl::cleanObjs)
        .field("cleanIconBtn", &CleanControl::cleanIconBtn)
        .field("popups", &CleanControl::popups)
        .field("cleanObjHit", &CleanControl::cleanObjHit)
        .field("cleanObjAnimators", &CleanControl::cleanObjAnimators)
        .field("cleanObjDragSprs", &CleanControl::cleanObjDragSprs)
        .field("cleanParticles", &CleanControl::cleanParticles)
        .field("isParticleOnTypes", &CleanControl::isParticleOnTypes)
        .field("hitValues", &CleanControl::hitValues)
        .field("fadeValues", &CleanControl::fadeValues)
        .field("soundIds", &CleanControl::soundIds)
        .field("dustMinus", &CleanControl::dustMinus)
        .field("dustMinus1", &CleanControl::dustMinus1)
        .field("dustPlus", &CleanControl::dustPlus)
        .field("shampMinus", &CleanControl::shampMinus)
        .field("dustMinus2", &CleanControl::dustMinus2)
        .field("shamppastParent", &CleanControl::shamppastParent)
        .field("animShamp", &CleanControl::animShamp)
        .field("runObj", &CleanControl::runObj)
        .field("panel", &CleanControl::panel)
        .field("hand", &CleanControl::hand)
        .field("loader", &CleanControl::loader)
        .field("bar", &CleanControl::bar)
        .field("rewP", &CleanControl::rewP)
        .field("OnComplete", &CleanControl::OnComplete)
        .method("StartClean", &CleanControl::StartClean)
        .method("EnableObj", &CleanControl::EnableObj)
        .method("BeginDrag", &CleanControl::BeginDrag)
        .method("onDrag", &CleanControl::onDrag)
        .method("EndDrag", &CleanControl::EndDrag)
        .method("BeginDragShamp", &CleanControl::BeginDragShamp)
        .method("onDragShamp", &CleanControl::onDragShamp)
        .method("EndDragShamp", &CleanControl::EndDragShamp)
        .method("onDragFinger", &CleanControl::onDragFinger)
        .method("EndDragZoom", &CleanControl::EndDragZoom)
        .method("LevelFinished", &CleanControl::LevelFinished)
        .routine("AnimShamp", &CleanControl::AnimShamp);
}

void CleanControl::OnStart() {
    EM::Active(cleanObjs, false);
    if (isDefaultStart) StartClean();
}

void CleanControl::StartClean() {
    const eng::SceneObject* panelObj = eng::find("SettingPanel");
    settingMngr = panelObj ? panelObj->get<SettingsManager>() : nullptr;
    cleanOrderAry.clear();
    // Each character keeps its position: "2x4" becomes 2, -1, 4. The -1 is passed over by
    // currentTool, and since it still takes up a step, soundIds stays in line with the characters
    // of the string.
    for (const char c : cleaningOrder) cleanOrderAry.push_back(c >= '0' && c <= '9' ? c - '0' : -1);
    rub.assign(cleanObjs.size(), false);
    curID = entryOr(cleanOrderAry, curStep);
    if (shamppastParent) {
        shampPastes.clear();
        for (eng::SceneObject* c : shamppastParent->children()) shampPastes.emplace_back(c);
    }
    if (!isIconClean) {
        checkCleaningEnd();
        return;
    }
    EnableBtn();
    panel->setActive(true);
    EM::popUp(panel, 0.0f, 1.0f, 1.0f);
    for (const auto& icon : cleanIconBtn) EM::popUp(icon, 0.0f, 1.0f, 1.0f);
}

// Moves curStep itself, not a local index. With three tools and the order "071", a call at step 1
// rejects 7, leaves curStep at 2 and returns tool 1; -1 means the order is used up.
int CleanControl::currentTool() {
    while (curStep < static_cast<int>(cleanOrderAry.size())) {
        const int tool = cleanOrderAry[static_cast<std::size_t>(curStep)];
        if (tool >= 0 && tool < static_cast<int>(cleanObjs.size())) return tool;
        eng::log("CleanControl: step " + std::to_string(curStep) + " of \"" + cleaningOrder + "\" names no tool; skipped");
        ++curStep;
    }
    return -1;
}

void CleanControl::EnableBtn() {
    // All icons are switched off before the current one is switched on, so the finished tool's
    // icon cannot stay draggable. cleanIconBtn is indexed by tool number, not by step.
    EM::EnableDrag(cleanIconBtn, false);
    const int tool = currentTool();
    if (tool >= 0) EM::EnableDrag(eng::at(cleanIconBtn, tool), true);
}

void CleanControl::EnableObj(int n) {
    eng::SceneObject& tool = *eng::at(cleanObjs, n);
    tool.setActive(true);
    EM::EnableDrag(tool, true);
    EM::popUp(tool, 0.0f, 1.0f, 0.7f);
    rub[static_cast<std::size_t>(n)] = true;
    if (isIconClean) EM::EnableDrag(eng::at(cleanIconBtn, n), false);
    sound::click();
    if (isPopupAvailable)
        if (const auto popup = entryOr(popups, n)) popup->setActive(true);
}

void CleanControl::BeginDrag(eng::SceneObject* obj) {
    eng::SceneObject& tool = *ObjArg(obj);
    const int n = toolNumber(tool);
    if (!rubs(n)) return;
    EM::HideHand(hand);
    curID = n;
    curObj = &tool;
    Pos = tool.position();
    loader->setActive(true);
    // The sound belongs to the step position, not to the tool.
    if (curStep >= 0 && curStep < static_cast<int>(soundIds.size()))
        sound::particle(soundIds[static_cast<std::size_t>(curStep)]);
    else
        eng::log("CleanControl: no sound for step " + std::to_string(curStep));
    if (curID == 0) tool.setEulerAngles(glm::vec3(0.0f));
    if (const auto p = entryOr(cleanParticles, curID)) p->object().setActive(true);
    // The normal sprite is kept in mySpr and EndDrag puts it back under the same condition, so
    // both must look up the same list entry.
    if (const eng::Sprite* spr = entryOr(cleanObjDragSprs, curID)) {
        mySpr = EM::GetSprite(tool);
        EM::SetSprite(tool, spr, 100.0f, true);
    }
    switchAnimator(entryOr(cleanObjAnimators, curID), true);
    const auto hitAt = entryOr(cleanObjHit, curID);
    curObjHit = hitAt ? hitAt : curObj;
}

// Once the end check fires, this drag event rubs nothing more.
void CleanControl::onDrag() {
    if (!rubs(curID)) return;
    EM::getMousePosition(curObj);
    if (cleanId != 0) return;
    const Objs* set = nullptr;
    bool plus = false;
    // Tools 0, 1 and 5 fade their pieces out. Tool 3 fades dustPlus in and tool 4 fades those same
    // pieces out again; any other number only follows the pointer.
    switch (curID) {
        case 0: set = &dustMinus; break;
        case 1: set = &dustMinus1; break;
        case 3: set = &dustPlus; plus = true; break;
        case 4: set = &dustPlus; break;
        case 5: set = &dustMinus2; break;
        default: return;
    }
    const float reach = eng::at(hitValues, curID), step = eng::at(fadeValues, curID);
    const float n = static_cast<float>(set->size());
    const auto particles = entryOr(cleanParticles, curID);
    const bool onType = eng::at(isParticleOnTypes, curID);
    float sum = EM::getAlpha(*set);  // kept up to date piece by piece
    for (std::size_t i = 0; i < set->size(); ++i) {
        eng::SceneObject& piece = *ObjArg((*set)[i]);
        const float a = EM::getAlpha(piece);
        // A piece already at its end value is skipped, so it emits no particles and does not count
        // as progress again.
        if (plus ? a >= 1.0f : a <= 0.0f) continue;
        if (EM::getDistance(piece, curObjHit) < reach) {
            if (particles && !onType) particles->emit(kParticlesPerHit);
            EM::setAlpha(piece, plus ? a + step : a - step);
            // Adds the change read back from the piece, not the nominal step, so the sum stays
            // right if the alpha set differs from the one asked for.
            sum += EM::getAlpha(piece) - a;
            // shampMinus is paired with dustPlus by index: piece i fades as its partner appears.
            // Its alpha does not enter the progress value.
            if (plus && i < shampMinus.size() && shampMinus[i])
                EM::setAlpha(shampMinus[i], EM::getAlpha(shampMinus[i]) - step);
            // With four pieces whose alphas add up to 0.5, a fading tool stands at 1 - 0.125 =
            // 0.875 and tool 3 at 0.125.
            scaleVal = plus ? sum / n : 1.0f - sum / n;
            EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        }
        if (ProgressEndCheck()) return;
    }
}

void CleanControl::EndDrag() {
    if (!rubs(curID)) return;
    if (const auto p = entryOr(cleanParticles, curID)) p->object().setActive(false);
    sound::stopAll();
    eng::SceneObject& tool = *curObj;
    tool.setPosition(Pos);
    tool.setEulerAngles(glm::vec3(0.0f));
    if (entryOr(cleanObjDragSprs, curID)) EM::SetSprite(tool, mySpr, 100.0f, true);
    switchAnimator(entryOr(cleanObjAnimators, curID), false);
}

// The finger's end acts on the bottle: the end of the paste animation already advanced the
// order and offered the next tool, so the finger's end neither advances nor offers again.
bool CleanControl::ProgressEndCheck() {
    if (scaleVal < kLoadingEnd) return false;
    scaleVal = 0.0f;
    loader->setActive(false);
    EM::SetScale(bar, 0.01f, 1.0f, 1.0f);
    if (fingerPhase_) {
        fingerPhase_ = false;
        if (rubs(bottleId_)) rub[static_cast<std::size_t>(bottleId_)] = false;
        EM::EnableDrag(shamppastParent, false);
        return true;
    }
    // EndDrag returns at once when the rub flag is clear, so it has to run before the flag is
    // cleared below. Otherwise the tool would keep its drag sprite, and its particles and sound
    // would go on.
    EndDrag();
    ++curStep;
    rub[static_cast<std::size_t>(curID)] = false;
    curObj->setActive(false);
    checkCleaningEnd();
    return true;
}

void CleanControl::checkCleaningEnd() {
    const int tool = currentTool();
    if (tool >= 0) {
        if (isIconClean)
            EnableBtn();
        else
            EnableObj(tool);
        return;
    }
    // The position goes back to the start before OnComplete fires, so a handler that starts the
    // step again begins at the first tool.
    curStep = 0;
    DoInvoke();
    if (panel) EM::popUp(panel, 1.0f, 0.0f, 1.0f);
}

void CleanControl::DoInvoke() {
    EM::EnableDrag(object(), false);
    if (isLastHide) object().setActive(false);
    OnComplete.fire();
}

// ---- Shampoo, finger, zoom ---------------------------------------------------------------------------

void CleanControl::BeginDragShamp(eng::SceneObject* obj) {
    EM::HideHand(hand);
    eng::SceneObject& bottle = *ObjArg(obj);
    curID = toolNumber(bottle);
    curObj = &bottle;
    Pos = bottle.position();
}

void CleanControl::onDragShamp() {
    if (rubs(curID)) EM::getMousePosition(curObj);
}

void CleanControl::EndDragShamp() {
    eng::SceneObject& bottle = *curObj;
    const float d = EM::getDistance(bottle, shamppastParent);
    eng::log(std::to_string(d));
    if (d < kBottleReach) {
        EM::EnableDrag(bottle, false);
        bottle.setActive(false);
        // AnimShamp offers the next tool while the finger still has paste to rub, and dragging
        // that tool overwrites curID. The bottle's number is kept apart so the finger's end clears
        // the right flag.
        bottleId_ = curID;
        StartRoutine(&CleanControl::AnimShamp);
    }
    sound::stopAll();
    bottle.setPosition(Pos);
    sound::drop();
}

eng::TimedRoutine CleanControl::AnimShamp() {
    eng::SceneObject& walker = *animShamp;
    walker.setActive(true);
    EM::SetPosition(walker, eng::at(shampPastes, 0));
    for (std::size_t i = 0; i < shampPastes.size(); ++i) {
        // A blob that is not grown costs no wait. Three grown blobs with two walks between them
        // make five waits of 0.5 s, 2.5 s in all.
        if (!growPasteBlob(shampPastes, i, kBlobSeconds)) continue;
        co_await eng::Wait(kBlobSeconds);
        if (walkToNextBlob(walker, shampPastes, i, kBlobSeconds)) co_await eng::Wait(kBlobSeconds);
    }
    ++curStep;
    walker.setActive(false);
    // Set only now, so onDragFinger ignores drags while the paste is still being laid, and set
    // before checkCleaningEnd, which may offer a tool or fire OnComplete.
    fingerPhase_ = true;
    checkCleaningEnd();
}

void CleanControl::onDragFinger() {
    if (!fingerPhase_) return;
    eng::SceneObject& finger = *runObj;
    EM::getMousePosition(finger);
    const float n = static_cast<float>(shampPastes.size());
    for (const auto& ref : shampPastes) {
        eng::SceneObject& blob = *ObjArg(ref);
        const float a = EM::getAlpha(blob);
        if (a <= 0.0f) continue;
        if (EM::getDistance(blob, finger) < kFingerReach) {
            EM::setAlpha(blob, a - kFingerStep);
            // Summed afresh on each hit, over all blobs. At 0.01 a hit, a blob at alpha 1 needs
            // about a hundred hits to vanish.
            float sum = 0.0f;
            for (const auto& b : shampPastes) sum += EM::getAlpha(b);
            scaleVal = 1.0f - sum / n;
            EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        }
        if (ProgressEndCheck()) return;
    }
}

void CleanControl::EndDragZoom() {
    if (cleanId != 5 || curID != 0) return;
    const float n = static_cast<float>(dustMinus.size());
    for (const auto& ref : dustMinus) {
        eng::SceneObject& piece = *ObjArg(ref);
        const float d = EM::getDistance(piece, curObj);
        eng::log(std::to_string(d));
        // A piece found earlier is inactive and is passed over, so it cannot add to the progress
        // twice.
        if (d >= kZoomReach || !piece.isActiveSelf()) continue;
        piece.setActive(false);
        playReveal(rewP, &piece);
        // Progress builds up over several releases. With ten pieces, nine give about 0.9 and the
        // tenth about 1.0, so the 0.98 limit leaves room for rounding.
        scaleVal += 1.0f / n;
        EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        loader->setActive(true);
    }
    for (std::size_t i = 0; i < dustMinus.size(); ++i)
        if (ProgressEndCheck()) return;
}

void registerCleanControl() { eng::registerComponent<CleanControl>(); }

}  // namespace game
