// The level-up panel, the scene changes its buttons make, and the extra buttons: sound,
// more games and the screen capture.
#include <string>

#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_cake/level1.hpp"

namespace game {

eng::TimedRoutine level1::levelUpCal() {
    co_await eng::Wait(2.5f);
    levelUpCall();
}

void level1::levelUpCall() {
    congratzSound->play();
    explosion1->play();
    levelUpSound->play();
    levelUp->setActive(true);
}

void level1::GoTolevel2() { eng::loadScene("Level2N"); }

void level1::GoTolevel1() {
    eng::loadScene("level1");
    levelUp->setActive(false);
}

void level1::Replayyyy() {
    for (const char* key : {"Level2", "OvenDone", "OvenDone4", "Level5", "Level6", "Level6NN"}) eng::prefs().SetInt(key, 0);
    eng::loadScene(eng::activeSceneName());
}

void level1::GoToSelection() { eng::loadScene("Selection"); }

void level1::SoundSwitch() {
    // The clicked button is the selected UI object. Without one (or without an image) the
    // switch still flips and is stored; only the picture is left.
    eng::SceneObject* button = engine().ui().selected();
    eng::UiImage* image = button ? button->get<eng::UiImage>() : nullptr;
    if (image) image->sprite = isSound ? SoundOn : SoundOff;
    eng::prefs().SetInt("bgsound", isSound ? 0 : 1);
    isSound = !isSound;
}

void level1::MoreGame() {
    const std::string url = engine().services().config().getString(kMoreGamesUrlKey);
    if (url.empty()) {
        eng::log(std::string("Link not opened: no \"") + kMoreGamesUrlKey + "\" in the configuration");
        return;
    }
    engine().services().openURL(url);
}

void level1::CaptureScreenShot() {
    CaptureSound->play();
    StartRoutine(&level1::TakeScreenshotAndSave);
    StartRoutine(&level1::Reactive);
}

// The game writes no files of its own: the capture reads the screen and lets the picture go.
eng::TimedRoutine level1::TakeScreenshotAndSave() {
    co_await eng::EndOfFrame();
    eng::Services& services = engine().services();
    services.readPixels(0, 0, services.screenWidth(), services.screenHeight(), 3);
}

eng::TimedRoutine level1::Reactive() {
    co_await eng::Wait(0.04f);
    co_await eng::WaitRealtime(0.06f);
    co_await eng::EndOfFrame();
}

}  // namespace game
