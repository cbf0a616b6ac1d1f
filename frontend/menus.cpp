/*
 * Drives three kinds of menu script and shows stored progress as locks on their buttons.
 * HomeManager hides its entries at start, then StartMoveObjsMove flies them in one by one, brings
 * in the terms panel if due, and calls LockControl last. MenuManager calls LockControl straight
 * from OnStart, while StartLoopAnim hands its buttons one at a time to the bobbing in OnFrame. The
 * vectors run in parallel, so entry i of locks belongs to entry i of btns and to character i of
 * the progress string.
 */
#include "frontend/menus.hpp"

#include <cmath>

#include "core/extension_methods.hpp"
#include "core/settings_manager.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "frontend/config_keys.hpp"
#include "frontend/menu_helpers.hpp"

namespace game {

namespace {

// The resting height plus the float: 0.5 units, two radians per second of game time.
void floatAt(eng::SceneObject& o, float restY, float t) {
    // Height is rebuilt from restY, not added to the current one, so the float cannot drift. At t
    // = 0.785 the sine is 1 and the object stands 0.5 above restY.
    glm::vec3 p = o.position();
    o.setPosition({p.x, restY + 0.5f * std::sin(2.0f * t), p.z});
}

}  // namespace

// ---- HomeManager ----------------------------------------------------------------------

eng::Ease HomeManager::flyInEase(int i, bool isMenu) {
    // With isMenu set, every entry takes this curve. Otherwise entries 0, 1 and 9 do, entry 2 is
    // elastic, and 3 to 8 and 10 onwards reach easeOutBack.
    if (isMenu || i == 0 || i == 1 || i == 9) return eng::Ease::easeOutCirc;
    if (i == 2) return eng::Ease::easeOutElastic;
    return eng::Ease::easeOutBack;
}

void HomeManager::OnStart() {
    if (isTitleAnim) {
        if (Title) {
            ExtensionMethods::SetScale(*Title, 0.0f);
            // Read before OnFrame first moves the title; a later reading would include part of the
            // float.
            posY = Title->position().y;
        }
        callLater("AnimateIntro", 0.3f);
    }
    if (!moveObjs.empty()) {
        floatYs.assign(moveObjs.size(), 0.0f);
        isfloatAnim.assign(moveObjs.size(), false);
        for (auto& entry : moveObjs)
            if (entry) entry->setActive(false);
        if (termsPanel) termsPanel->setActive(false);
        StartRoutine(&HomeManager::StartMoveObjsMove);
    }
    if (particleP) {
        particles.clear();
        for (eng::SceneObject* child : particleP->children()) particles.push_back(child->get<eng::ParticleEmitter>());
    }
}

void HomeManager::OnFrame() {
    const float t = eng::clock::time();
    if (isTitleAnim && Title) floatAt(*Title, posY, t);
    for (std::size_t i = 0; i < isfloatAnim.size() && i < moveObjs.size(); ++i)
        if (isfloatAnim[i] && moveObjs[i]) floatAt(*moveObjs[i], floatYs[i], t);
}

void HomeManager::AnimateIntro() {
    if (Title) ExtensionMethods::popUp(*Title, 0.0f, 1.0f, 1.5f);
}

void HomeManager::EnableFloating(int n) {
    // The height is read at the moment of the call, so the fly-in's callback has to come once
    // entry n stands where it is to rest.
    eng::at(floatYs, n) = eng::at(moveObjs, n)->position().y;
    if (n == 2 && !isMenu) eng::at(isfloatAnim, n) = false;
}

void HomeManager::ParticleControl() {
    if (particles.empty()) return;
    eng::at(particles, eng::random::range(0, static_cast<int>(particles.size())))->play();
}

eng::TimedRoutine HomeManager::StartMoveObjsMove() {
    // startPoses, animTimes and nextMoveObjDelayies need an entry for each of moveObjs. The wait
    // runs from the start of a move, not its end: with delays 0.1 and 0.3, entry 2 starts about
    // 0.4 seconds after entry 0, whatever animTimes holds.
    for (int i = 0; i < static_cast<int>(moveObjs.size()); ++i) {
        eng::SceneObject& entry = *eng::at(moveObjs, i);
        eng::SceneObject& from = *eng::at(startPoses, i);
        ExtensionMethods::moveToEffectHome(entry, from, from, flyInEase(i, isMenu), eng::at(animTimes, i), object(),
                                           "EnableFloating", i);
        co_await eng::Wait(eng::at(nextMoveObjDelayies, i));
    }
    // A missing Term counts as 0, a first visit. It becomes 1 when the panel is brought in,
    // without waiting for an answer, so the panel stays away until the prefs are cleared.
    if (termsPanel && eng::prefs().GetInt("Term", 0) == 0) {
        eng::prefs().SetInt("Term", 1);
        ExtensionMethods::moveFromEffect(*termsPanel, *termsPanelStartPos, eng::Ease::easeOutCirc, 0.4f);
    }
    if (!particles.empty()) callRepeating("ParticleControl", 0.2f, 0.2f);
    LockControl();
}

// With "1100" and four locks, grades 0 and 1 open and 2 and 3 stay locked. The loops run over
// locks but index the flags, so both progress strings need at least one character per lock.
void HomeManager::LockControl() {
    if (locks.empty()) return;
    const int grades = static_cast<int>(locks.size());
    levelStr = eng::prefs().GetString(ExtensionMethods::kLevelKey, ExtensionMethods::kLevelDefault);
    readProgress(levelStr, isLockOpened);
    for (int i = 0; i < grades; ++i) {
        const bool open = eng::at(isLockOpened, i);
        applyLock(*eng::at(locks, i), *eng::at(btns, i), open);
        // rewParticles is either empty or holds an emitter per grade. With "1100", emitters 0 and
        // 1 play and the reveal sound is asked for twice.
        if (open && !rewParticles.empty()) {
            eng::at(rewParticles, i)->play();
            SettingsManager::Instance->RevealSnd();
        }
    }
    levelFinishStr = eng::prefs().GetString(ExtensionMethods::kLevelFinKey, ExtensionMethods::kLevelFinDefault);
    readProgress(levelFinishStr, isLevelComplete);
    for (int i = 0; i < grades; ++i) {
        // An unfinished grade's group is not hidden here; it keeps the state the scene gave it.
        if (!eng::at(isLevelComplete, i)) continue;
        switch (i) {
            case 0: tempAry = showGroup0; break;
            case 1: tempAry = showGroup1; break;
            case 2: tempAry = showGroup2; break;
            case 3: tempAry = showGroup3; break;
            // Continues the for loop, so a fifth or later grade never reaches Active with the
            // group left in tempAry by an earlier one.
            default: continue;
        }
        ExtensionMethods::Active(tempAry, true);
    }
}

void HomeManager::LoadScene(int n) {
    // Every grade loads the same scene; the stored number carries the choice, so it is written
    // first.
    eng::prefs().SetInt("Grade", n);
    eng::loadScene("L1");
}

void HomeManager::ResetAndLoadMenu() { eng::prefs().DeleteAll(); }

void HomeManager::LearnMore() { openConfiguredLink(engine(), config::kPrivacyPolicyUrl); }

void HomeManager::describe(eng::Describe<HomeManager>& d) {
    d.field("Title", &HomeManager::Title)
        .field("particleP", &HomeManager::particleP)
        .field("termsPanel", &HomeManager::termsPanel)
        .field("termsPanelStartPos", &HomeManager::termsPanelStartPos)
        .field("isTitleAnim", &HomeManager::isTitleAnim)
        .field("isMenu", &HomeManager::isMenu)
        .field("moveObjs", &HomeManager::moveObjs)
        .field("startPoses", &HomeManager::startPoses)
        .field("btns", &HomeManager::btns)
        .field("locks", &HomeManager::locks)
        .field("showGroup0", &HomeManager::showGroup0)
        .field("showGroup1", &HomeManager::showGroup1)
        .field("showGroup2", &HomeManager::showGroup2)
        .field("showGroup3", &HomeManager::showGroup3)
        .field("rewParticles", &HomeManager::rewParticles)
        .field("nextMoveObjDelayies", &HomeManager::nextMoveObjDelayies)
        .field("animTimes", &HomeManager::animTimes)
        .method("AnimateIntro", &HomeManager::AnimateIntro)
        .method("EnableFloating", &HomeManager::EnableFloating)
        .method("ParticleControl", &HomeManager::ParticleControl)
        .method("LockControl", &HomeManager::LockControl)
        .method("LoadScene", &HomeManager::LoadScene)
        .method("ResetAndLoadMenu", &HomeManager::ResetAndLoadMenu)
        .method("LearnMore", &HomeManager::LearnMore)
        .routine("StartMoveObjsMove", &HomeManager::StartMoveObjsMove);
}

// ---- MenuManager ----------------------------------------------------------------------

void MenuManager::OnStart() {
    if (isAnimationOn) {
        const std::size_t n = btns.size();
        isReached.assign(n, false);
        posY.assign(n, 0.0f);
        randRanges.assign(n, 0.0f);
        randSpeeds.assign(n, 0.0f);
        StartRoutine(&MenuManager::StartLoopAnim);
    }
    LockControl();
}

void MenuManager::OnFrame() {
    if (!isAnimationOn) return;
    const float t = eng::clock::time();
    for (std::size_t n = 0; n < isReached.size() && n < btns.size(); ++n) {
        if (!isReached[n] || !btns[n]) continue;
        glm::vec3 p = btns[n]->position();
        btns[n]->setPosition({p.x, posY[n] + randRanges[n] * std::sin(randSpeeds[n] * t), p.z});
    }
}

eng::TimedRoutine MenuManager::StartLoopAnim() {
    for (int n = 0; n < static_cast<int>(btns.size()); ++n) {
        if (isAnimationRandomMode)
            eng::at(randSpeeds, n) = eng::random::range(0, 2) == 0 ? -1.0f : 1.0f;
        else
            eng::at(randSpeeds, n) = n % 2 == 1 ? 1.0f : -1.0f;
        eng::at(randRanges, n) = eng::random::range(0.2f, 0.25f);
        // The rest height must be stored before isReached is set, or OnFrame would bob the button
        // around 0.
        eng::at(posY, n) = eng::at(btns, n)->position().y;
        eng::at(isReached, n) = true;
        co_await eng::Wait(0.0f);
    }
}

void MenuManager::LockControl() {
    if (locks.empty()) return;
    levelStr = eng::prefs().GetString(ExtensionMethods::kLevelKey, ExtensionMethods::kLevelDefault);
    readProgress(levelStr, isLockOpened);
    for (int i = 0; i < static_cast<int>(locks.size()); ++i) {
        const bool open = eng::at(isLockOpened, i);
        if (!open) eng::log("False");
        applyLock(*eng::at(locks, i), *eng::at(btns, i), open);
    }
}

void MenuManager::LoadLevel(int n) {
    // OnFrame now skips the pressed button, which holds its current height until the scene
    // changes.
    if (isAnimationOn) eng::at(isReached, n) = false;
    SettingsManager::Instance->BtnClickSnd();
    StartRoutine(&MenuManager::Load, n);
}

eng::TimedRoutine MenuManager::Load(int n) {
    co_await eng::Wait(0.3f);
    eng::loadScene(eng::at(levelNames, n));
}

void MenuManager::describe(eng::Describe<MenuManager>& d) {
    d.field("isAnimationOn", &MenuManager::isAnimationOn)
        .field("isAnimationRandomMode", &MenuManager::isAnimationRandomMode)
        .field("levelNames", &MenuManager::levelNames)
        .field("btns", &MenuManager::btns)
        .field("locks", &MenuManager::locks)
        .method("LockControl", &MenuManager::LockControl)
        .method("LoadLevel", &MenuManager::LoadLevel)
        .routine("StartLoopAnim", &MenuManager::StartLoopAnim)
        .routine("Load", &MenuManager::Load);
}

// ---- Home -----------------------------------------------------------------------------

void Home::OnCreated() { eng::clock::setTimeScale(1.0f); }

void Home::LoadLevel(std::string Level) {
    burstParticles->play();
    StartRoutine(&Home::Load, std::move(Level));
}

eng::TimedRoutine Home::Load(std::string Level) {
    // The time scale belongs to the clock, not to the scene, so it is put back to normal before
    // the next scene starts.
    eng::clock::setTimeScale(1.0f);
    eng::loadScene(Level);
    co_return;
}

void Home::describe(eng::Describe<Home>& d) {
    d.field("burstParticles", &Home::burstParticles)
        .method("LoadLevel", &Home::LoadLevel)
        .routine("Load", &Home::Load);
}

void registerMenuScripts() {
    eng::registerComponent<HomeManager>();
    eng::registerComponent<MenuManager>();
    eng::registerComponent<Home>();
}

}  // namespace game
