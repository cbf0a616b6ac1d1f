/*
 * Handles leaving a scene, the exit panel, the store page and the level locks of a game mode.
 * Scene changes and lock updates that should follow a click or a level's end go through callLater,
 * which takes only a method name, so what the delayed method needs is kept in a field or in prefs.
 * TargetManager treats the string in prefs as the truth and lockBools as its copy, refreshed by
 * Dolock.
 */
#include "frontend/navigation.hpp"

#include <algorithm>

#include "core/common_manager.hpp"
#include "core/extension_methods.hpp"
#include "core/settings_manager.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "frontend/config_keys.hpp"
#include "frontend/persistent.hpp"
#include "frontend/menu_helpers.hpp"

namespace game {

// ---- SwitchSceneCS --------------------------------------------------------------------

void SwitchSceneCS::OnStart() { settingMngr = object().get<SettingsManager>(); }

void SwitchSceneCS::LoadCurrentScene() {
    settingMngr->BtnClickSnd();
    eng::loadScene(eng::activeSceneName());
}

void SwitchSceneCS::LoadLevel(std::string str) {
    settingMngr->BtnClickSnd();
    // LoadScene reads the name from this field when the delay ends, so a second call within 0.3
    // seconds replaces the target of the first.
    levelName = std::move(str);
    callLater("LoadScene", 0.3f);
}

void SwitchSceneCS::LoadScene() { eng::loadScene(levelName); }

void SwitchSceneCS::describe(eng::Describe<SwitchSceneCS>& d) {
    d.method("LoadCurrentScene", &SwitchSceneCS::LoadCurrentScene)
        .method("LoadLevel", &SwitchSceneCS::LoadLevel)
        .method("LoadScene", &SwitchSceneCS::LoadScene);
}

// ---- ExitPanel ------------------------------------------------------------------------

void ExitPanel::OnCreated() { keepFirstInstance(*this, Instance); }

void ExitPanel::OnFrame() {
    if (!engine().input().backKeyWentDown()) return;
    // No only moves the child 5000 units aside and leaves it active, so showing it again means
    // resetting its position as well. The script's object needs at least this one child.
    eng::SceneObject& panel = object().child(0);
    panel.setActive(true);
    panel.setLocalPosition(glm::vec3(0.0f));
}

void ExitPanel::No() { object().child(0).setLocalPosition({5000.0f, 0.0f, 0.0f}); }

void ExitPanel::ExitApplication() { engine().quit(); }

void ExitPanel::describe(eng::Describe<ExitPanel>& d) {
    d.method("No", &ExitPanel::No).method("ExitApplication", &ExitPanel::ExitApplication);
}

// ---- RateUsControl --------------------------------------------------------------------

void RateUsControl::OnStart() {
    if (bundleIdentifier.empty()) bundleIdentifier = engine().services().config().getString(config::kBundleIdentifier);
    // Built once, so a bundleIdentifier changed after OnStart does not reach the link.
    url = kStoreUrlScheme + bundleIdentifier;
}

void RateUsControl::RateUs() {
    // The test is on the identifier because url always holds at least the scheme and is never
    // empty.
    if (bundleIdentifier.empty()) {
        logMissingConfig(engine(), config::kBundleIdentifier);
        return;
    }
    engine().services().openURL(url);
}

void RateUsControl::describe(eng::Describe<RateUsControl>& d) {
    d.field("bundleIdentifier", &RateUsControl::bundleIdentifier).method("RateUs", &RateUsControl::RateUs);
}

// ---- PanelControl ---------------------------------------------------------------------

eng::SceneObject* PanelControl::ChoosePanel(std::string panel) {
    // Names match exactly, case included. Any other name gives null, so the caller has to check
    // the result.
    if (panel == "Privacy") return privacyPanel.get();
    if (panel == "Moregame") return moregamePanel.get();
    if (panel == "BigAd") return bigAdPanel.get();
    return nullptr;
}

void PanelControl::ShowPanel(std::string) {}

void PanelControl::describe(eng::Describe<PanelControl>& d) {
    d.field("privacyPanel", &PanelControl::privacyPanel)
        .field("moregamePanel", &PanelControl::moregamePanel)
        .field("bigAdPanel", &PanelControl::bigAdPanel)
        .method("ChoosePanel", &PanelControl::ChoosePanel)
        .method("ShowPanel", &PanelControl::ShowPanel);
}

// ---- LoadControl ----------------------------------------------------------------------

void LoadControl::OnStart() { callLater("loadHome", eng::random::range(3.0f, 5.0f)); }

void LoadControl::loadHome() {}

void LoadControl::describe(eng::Describe<LoadControl>& d) { d.method("loadHome", &LoadControl::loadHome); }

// ---- TargetManager --------------------------------------------------------------------

void TargetManager::OnStart() {
    auto& prefs = eng::prefs();
    // An empty stored string counts as missing. The default "100000" makes six levels with the
    // first open, and locks and btns need an entry for each character.
    if (prefs.GetString(levelMode, "").empty()) prefs.SetString(levelMode, kDefaultProgress);
    levelStr = prefs.GetString(levelMode, "");
    lockBools.assign(levelStr.size(), false);
    Dolock();
    if (!texts.empty()) {
        // texts is either empty or holds at least two entries: the first shows at the start, the
        // second once a level has ended.
        eng::at(texts, 0)->setActive(true);
        eng::at(texts, 1)->setActive(false);
    }
}

void TargetManager::Dolock() {
    // Read from prefs again because LevelEndCheck stores a new string there without touching
    // levelStr.
    const std::string stored = eng::prefs().GetString(levelMode, "");
    eng::log("Dolock");
    eng::log(stored);
    ExtensionMethods::CheckLevels(lockBools, stored);
    for (int i = 0; i < static_cast<int>(lockBools.size()); ++i)
        applyLock(*eng::at(locks, i), *eng::at(btns, i), lockBools[static_cast<std::size_t>(i)]);
}

void TargetManager::LevelEndCheck() {
    if (!texts.empty()) {
        eng::at(texts, 0)->setActive(false);
        eng::at(texts, 1)->setActive(true);
    }
    // The count doubles as the index of the next level, which holds while the open levels come
    // first without gaps: "110000" gives 2, the position of the first '0'.
    const int open = static_cast<int>(std::count(lockBools.begin(), lockBools.end(), true));
    eng::log(std::to_string(open));
    // With every level open the count equals the size and would point past the last level, so
    // nothing is written.
    if (open < static_cast<int>(lockBools.size())) {
        auto& prefs = eng::prefs();
        prefs.SetString(levelMode, CommonManager::UpdateLevels(prefs.GetString(levelMode, ""), open));
    }
    // Until this runs lockBools keeps the old flags, and another LevelEndCheck would arrive at the
    // same count.
    callLater("Dolock", 0.3f);
    ExtensionMethods::VisibleObj(object(), true);
}

void TargetManager::HidePop() { ExtensionMethods::VisibleObj(object(), false); }

void TargetManager::describe(eng::Describe<TargetManager>& d) {
    d.field("levelMode", &TargetManager::levelMode)
        .field("locks", &TargetManager::locks)
        .field("btns", &TargetManager::btns)
        .field("texts", &TargetManager::texts)
        .method("Dolock", &TargetManager::Dolock)
        .method("LevelEndCheck", &TargetManager::LevelEndCheck)
        .method("HidePop", &TargetManager::HidePop);
}

void registerNavigationScripts() {
    eng::registerComponent<SwitchSceneCS>();
    eng::registerComponent<ExitPanel>();
    eng::registerComponent<RateUsControl>();
    eng::registerComponent<PanelControl>();
    eng::registerComponent<LoadControl>();
    eng::registerComponent<TargetManager>();
}

}  // namespace game
