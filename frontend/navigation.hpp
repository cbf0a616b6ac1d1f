#pragma once
// Scene switching, the exit panel, the store link and the small panels of the front end.
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace game {

class SettingsManager;

// Reloads the current scene, or loads a scene by name 0.3 seconds after a click. Sits on the
// settings panel's object and plays the click through it.
class SwitchSceneCS : public eng::SceneScript {
    ENGINE_COMPONENT(SwitchSceneCS)
public:
    eng::Ref<SettingsManager> settingMngr;
    std::string levelName;

    void OnStart() override;
    void LoadCurrentScene();
    void LoadLevel(std::string str);
    void LoadScene();

    static void describe(eng::Describe<SwitchSceneCS>& d);
};

// The exit confirmation that the back key opens in any scene. The first panel created lives
// across scene loads; a later copy destroys itself. Its panel is its first child.
class ExitPanel : public eng::SceneScript {
    ENGINE_COMPONENT(ExitPanel)
public:
    static inline eng::Ref<ExitPanel> Instance;

    void OnCreated() override;
    void OnFrame() override;
    void No();
    void ExitApplication();

    static void describe(eng::Describe<ExitPanel>& d);
};

// Opens the app's own page in the platform's store app.
class RateUsControl : public eng::SceneScript {
    ENGINE_COMPONENT(RateUsControl)
public:
    static constexpr const char* kStoreUrlScheme = "market://details?id=";

    // The app's identifier in the store; taken from the configuration when the scene leaves it empty.
    std::string bundleIdentifier;
    std::string url;

    void OnStart() override;
    void RateUs();

    static void describe(eng::Describe<RateUsControl>& d);
};

// Maps three panel names to three panel objects.
class PanelControl : public eng::SceneScript {
    ENGINE_COMPONENT(PanelControl)
public:
    eng::Ref<eng::SceneObject> privacyPanel;
    eng::Ref<eng::SceneObject> moregamePanel;
    eng::Ref<eng::SceneObject> bigAdPanel;

    eng::SceneObject* ChoosePanel(std::string panel);
    void ShowPanel(std::string panel);

    static void describe(eng::Describe<PanelControl>& d);
};

// A loading-screen component that schedules an empty hook.
class LoadControl : public eng::SceneScript {
    ENGINE_COMPONENT(LoadControl)
public:
    void OnStart() override;
    void loadHome();

    static void describe(eng::Describe<LoadControl>& d);
};

// The lock panel of one game mode, with its own progress string stored under `levelMode`:
// shows which levels of the mode are open and opens the next one when a level ends.
class TargetManager : public eng::SceneScript {
    ENGINE_COMPONENT(TargetManager)
public:
    static constexpr const char* kDefaultProgress = "100000";

    std::string levelMode;
    std::vector<eng::Ref<eng::SceneObject>> locks;
    std::vector<eng::Ref<eng::SceneObject>> btns;
    std::vector<eng::Ref<eng::SceneObject>> texts;

    // Run-time state.
    std::string levelStr;
    std::vector<bool> lockBools;

    void OnStart() override;
    void Dolock();
    void LevelEndCheck();
    void HidePop();

    static void describe(eng::Describe<TargetManager>& d);
};

void registerNavigationScripts();

}  // namespace game
