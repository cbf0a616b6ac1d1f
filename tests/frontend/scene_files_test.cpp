// The menu scenes as the game ships them: each file goes through the scene loader, and the
// player taps through it as on the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "core/core.hpp"
#include "core/settings_manager.hpp"
#include "engine/media.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "frontend/ad_broker_controller.hpp"
#include "frontend/level_pickers.hpp"
#include "frontend/navigation.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"
#include "scene_file_fixture.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::SceneObject;
namespace fs = std::filesystem;

const fs::path kScenes = fs::path(KITCHEN_SOURCE_DIR) / "scenes";

// The names of the shipped menu scenes (the files in scenes/menus/).
std::vector<std::string> menuScenes() {
    std::vector<std::string> names;
    // Only files directly inside a folder called menus count. The names keep the order of the
    // index, and the settings panel test compares its list in that order.
    for (const auto& [name, file] : eng::indexSceneFiles(kScenes).files)
        if (file.parent_path().filename() == "menus") names.push_back(name);
    return names;
}

class ShippedScenes : public ft::SceneFileTest {
protected:
    void SetUp() override {
        useScenes("scenes");
        // The scenes these menus lead to, as empty stand-ins.
        for (const char* next : {"L1", "level2"}) h.engine().registerScene(next, [](eng::Engine&) {});
    }

    // The object at a scene path ("UiCanvas/Grades/Grade0").
    SceneObject& at(const std::string& path) {
        // Splits at the first slash only: "Canvas/Grades/Grade1" finds the root "Canvas" and then
        // its descendant "Grades/Grade1". Without a slash the whole text is the root's name.
        const auto slash = path.find('/');
        SceneObject* root = h.engine().find(path.substr(0, slash));
        if (root && slash != std::string::npos) root = root->findChild(path.substr(slash + 1));
        // Stops the test with the path in the message; returning a reference through a null
        // pointer would be undefined behaviour.
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
};

TEST_F(ShippedScenes, GradeHomeOpensTheFirstGradeAndItsButtonLeadsToL1) {
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    EXPECT_EQ(h.engine().media().count("BGM", "play"), 1) << "the home's music starts with the scene";
    // Short enough that the grades are still flying in when the first tap lands.
    h.seconds(0.3f);
    test::click(h, at("Canvas/Grades/Grade1"));
    EXPECT_FALSE(h.engine().prefs().HasKey("Grade")) << "a locked grade takes no tap during the fly-in either";
    h.seconds(2.0f);

    EXPECT_FALSE(at("Canvas/Grades/Grade0/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/TermsPanel").isActiveSelf());
    // Showing the terms already stores the flag, before the player closes the panel.
    EXPECT_EQ(h.engine().prefs().GetInt("Term", 0), 1);
    EXPECT_GE(h.engine().media().count("Reveal", "play"), 1) << "the unlock is heard through the settings panel";
    test::click(h, at("Canvas/TermsPanel/Close"));
    EXPECT_FALSE(at("Canvas/TermsPanel").isActiveSelf());

    test::click(h, at("Canvas/Grades/Grade1"));
    EXPECT_FALSE(h.engine().prefs().HasKey("Grade")) << "a locked grade takes no tap";

    test::click(h, at("Canvas/Grades/Grade0"));
    // The fallback of -1 tells a stored grade 0 from a missing key.
    EXPECT_EQ(h.engine().prefs().GetInt("Grade", -1), 0);
    EXPECT_EQ(h.engine().activeSceneName(), "L1");
}

TEST_F(ShippedScenes, GradeHomeShowsStoredProgressAndResetsToTheFirstRun) {
    // One character per grade: "1100" opens the first two, so Grade1 has no lock, and "1000" in
    // levelFin gives only Grade0 its badge. All three keys must be stored before the scene loads.
    h.engine().prefs().SetString("level", "1100");
    h.engine().prefs().SetString("levelFin", "1000");
    h.engine().prefs().SetInt("Term", 1);
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    h.seconds(2.0f);
    EXPECT_FALSE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade0/Badge").isActiveSelf());
    EXPECT_FALSE(at("Canvas/TermsPanel").isActiveSelf());

    test::click(h, at("Canvas/SettingPanel/SettingsBtn"));
    // Gives the settings panel time to open before a button inside it is tapped.
    h.seconds(1.0f);
    test::click(h, at("Canvas/SettingPanel/Mask/Buttons/Reset"));
    // Covers the reload and the new fly-in. The scene's name is the same as before, so the lock,
    // the badge and the terms panel are what show that the stored progress is gone.
    h.seconds(2.0f);
    EXPECT_EQ(h.engine().activeSceneName(), "HomeTitle");
    EXPECT_TRUE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_FALSE(at("Canvas/Grades/Grade0/Badge").isActiveSelf());
    EXPECT_TRUE(at("Canvas/TermsPanel").isActiveSelf());
}

TEST_F(ShippedScenes, CarouselPickerTurnsAndItsLevelButtonLoadsTheLevel) {
    ASSERT_TRUE(h.engine().loadSceneNow("levelSelection")) << h.log().back();
    h.frames(1);
    test::click(h, at("Canvas/Right"));
    EXPECT_EQ(game::levelSelection::Instance()->counter, 1);
    // Lets the turn finish, so that the buttons of Truck1 are in place for the tap.
    h.seconds(0.3f);

    test::click(h, at("Canvas/Carousel/Truck1/3"));
    // The pick is stored at once while the scene changes later, so the preferences are checked
    // before the wait and the new scene after it.
    EXPECT_EQ(h.engine().prefs().GetInt("LevelNumber", 0), 3);
    EXPECT_EQ(h.engine().prefs().GetString("LevelName", ""), "level2");
    EXPECT_EQ(h.engine().activeSceneName(), "levelSelection");
    h.seconds(1.3f);
    EXPECT_EQ(h.engine().activeSceneName(), "level2");
}

TEST_F(ShippedScenes, TheFirstExitPanelAnswersTheBackKeyInEveryScene) {
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    h.frames(1);
    game::ExitPanel* panel = game::ExitPanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    // The dialog is opened and closed by moving it: the origin is open, 5000 units to the side is
    // closed. It stays active in both states, so isActiveSelf cannot tell them apart.
    SceneObject& dialog = panel->object().child(0);
    const glm::vec3 open(0.0f), away(5000.0f, 0.0f, 0.0f);
    EXPECT_EQ(dialog.localPosition(), away);

    test::pressBackKey(h);
    EXPECT_EQ(dialog.localPosition(), open);
    test::pressBackKey(h);
    EXPECT_EQ(dialog.localPosition(), open) << "the key keeps an open panel open";
    test::click(h, *dialog.findChild("No"));
    EXPECT_EQ(dialog.localPosition(), away);
    EXPECT_TRUE(dialog.isActiveSelf());

    game::AdBrokerController* ads = game::AdBrokerController::Instance.get();
    ASSERT_NE(ads, nullptr);
    h.engine().loadScene("levelSelection");
    // loadScene only asks for the load. The frames carry it out and give the new scene's own panel
    // time to remove itself.
    h.frames(3);
    ASSERT_EQ(h.engine().activeSceneName(), "levelSelection");
    EXPECT_EQ(game::ExitPanel::Instance.get(), panel) << "the scene's own copy removed itself";
    EXPECT_EQ(game::AdBrokerController::Instance.get(), ads);
    int panels = 0;
    // Objects on their way out can still be in the list, so they are left out of the count.
    for (const auto& o : h.engine().objects()) panels += o->name == "ExitPanel" && !o->isDestroying();
    EXPECT_EQ(panels, 1);

    test::pressBackKey(h);
    EXPECT_EQ(dialog.localPosition(), open);
    // The panel of the first scene lies over this scene's level buttons and still takes the tap.
    test::click(h, *dialog.findChild("No"));
    EXPECT_EQ(dialog.localPosition(), away);
    test::pressBackKey(h);
    test::click(h, *dialog.findChild("Yes"));
    EXPECT_TRUE(h.engine().quitRequested());
    // The tap has already set the request, so the direct call only has to leave it standing.
    panel->ExitApplication();
    EXPECT_TRUE(h.engine().quitRequested());
}

// ---- The hub and the other menu scenes ----------------------------------------------------

TEST_F(ShippedScenes, HubFamilyButtonsLoadTheirSceneAfterTheirBurst) {
    struct Family {
        const char* button;
        const char* scene;
    };
    for (const Family& f : {Family{"Activities", "HomeTitle"}, {"Cakes", "levelSelection"}, {"Bakery", "Selection"}}) {
        SCOPED_TRACE(f.button);
        // Set before the load and checked straight after it with no frame between, so the hub has
        // to restore normal speed while it loads.
        h.engine().setTimeScale(1.3f);  // as a bakery level leaves it
        ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
        EXPECT_EQ(h.engine().timeScale(), 1.0f);
        h.frames(1);
        // The count carries on through the three rounds, so each round compares with its own
        // starting value.
        const int bursts = h.engine().media().count("Burst", "play");
        test::click(h, at(std::string("Canvas/Families/") + f.button));
        EXPECT_EQ(h.engine().media().count("Burst", "play"), bursts + 1);
        h.frames(1);
        EXPECT_EQ(h.engine().activeSceneName(), f.scene);
    }
}

// The first scene's persistent objects are the ones that live, so the game must not depend on
// whether it opens in the hub or in the grade home.
TEST_F(ShippedScenes, HubAndGradeHomeHoldTheSamePersistentObjects) {
    // Parses the files as plain JSON, past the scene loader, so that the comparison covers what is
    // written in them and not what the loader makes of it.
    const auto read = [](const char* name) {
        std::ifstream in(kScenes / "menus" / (std::string(name) + ".json"));
        return nlohmann::json::parse(in);
    };
    const nlohmann::json hub = read("Home"), grades = read("HomeTitle");
    // Searches top-level objects only and returns a null value when the name is not there.
    const auto root = [](const nlohmann::json& scene, const std::string& name) {
        for (const auto& o : scene.at("objects"))
            if (o.value("name", "") == name) return o;
        return nlohmann::json();
    };
    std::set<std::string> named;
    // Gathers every string value at any depth, asset names among them; for a JSON object the loop
    // visits values, not keys. It is a std::function because a lambda held in auto could not call
    // itself by name.
    const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) named.insert(j.get<std::string>());
        if (j.is_structured())
            for (const auto& v : j) collect(v);
    };
    for (const char* name : {"AudioManager", "AdBroker", "ExitPanel"}) {
        // Without this check an object absent from both files would pass, since two null values
        // compare equal.
        EXPECT_FALSE(root(hub, name).is_null()) << name;
        EXPECT_EQ(root(hub, name), root(grades, name)) << name << " differs between Home.json and HomeTitle.json";
        collect(root(grades, name));
    }
    for (const char* kind : {"audio", "sprites"}) {
        for (const auto& [asset, value] : grades.at("assets").at(kind).items()) {
            // Assets that no persistent object mentions may differ between the two scenes.
            if (!named.count(asset)) continue;
            // An asset absent from the hub reads as null and so fails the comparison as well.
            EXPECT_EQ(hub.at("assets").at(kind).value(asset, nlohmann::json()), value)
                << kind << " \"" << asset << "\" differs between Home.json and HomeTitle.json";
        }
    }

    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.frames(1);
    const game::ExitPanel* panel = game::ExitPanel::Instance.get();
    test::click(h, at("Canvas/Families/Activities"));
    h.seconds(0.5f);
    ASSERT_EQ(h.engine().activeSceneName(), "HomeTitle");
    // The grade home brings an audio object of its own. One tagged object and one start of the
    // music show that the copy went away without playing.
    EXPECT_EQ(h.engine().countWithTag("Audio"), 1);
    EXPECT_EQ(h.engine().media().count("BGM", "play"), 1) << "the hub's music plays on in the grade home";
    EXPECT_EQ(game::ExitPanel::Instance.get(), panel);
}

TEST_F(ShippedScenes, BakeryPickerClearsThePassFlagsAndAsksForTheTappedLevel) {
    // Not the "level2" registered in SetUp: the names differ in case, and this picker asks for the
    // one with the capital.
    h.engine().registerScene("Level2", [](eng::Engine&) {});
    for (const char* flag : {"cone", "cone2", "isThird", "isSecond", "Level5A"}) h.engine().prefs().SetInt(flag, 1);
    h.engine().setTimeScale(1.3f);
    ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
    h.frames(1);
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    test::click(h, at("Canvas/Levels/Level2"));
    EXPECT_EQ(h.engine().media().count("Burst", "play"), 1);
    // Has to be checked before the scene changes, while the burst and the button still exist.
    EXPECT_EQ(at("Burst").position(), at("Canvas/Levels/Level2").position()) << "the burst plays at the button";
    // Brackets the delay: the picker is still there after 1.4 s and the level has loaded by 1.6 s.
    h.seconds(1.4f);
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
    h.seconds(0.2f);
    EXPECT_EQ(h.engine().activeSceneName(), "Level2");
    // With -1 as the fallback, 0 proves that the flag was written as zero and not just deleted.
    for (const char* flag : {"cone", "cone2", "isThird", "isSecond", "Level5A"})
        EXPECT_EQ(h.engine().prefs().GetInt(flag, -1), 0) << flag;
    // The other pickers write these keys; this one must leave them alone.
    for (const char* key : {"LevelNumber", "LevelName", "GirlNumber", "Grade"})
        EXPECT_FALSE(h.engine().prefs().HasKey(key)) << key;

    ASSERT_TRUE(h.engine().loadSceneNow("Selection"));
    h.frames(1);
    // Set after the picker has loaded, so its own reset on loading cannot account for the normal
    // speed seen in the hub.
    h.engine().setTimeScale(1.3f);
    test::click(h, at("Canvas/Home"));
    EXPECT_EQ(h.engine().activeSceneName(), "Home");
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
}

TEST_F(ShippedScenes, CharacterPickerStoresTheCharacterAndLoadsTheStoredLevel) {
    ASSERT_TRUE(h.engine().loadSceneNow("levelSelection")) << h.log().back();
    h.frames(1);
    test::click(h, at("Canvas/Characters"));
    ASSERT_EQ(h.engine().activeSceneName(), "girlSelection");
    h.frames(1);
    // Stored before any character is tapped, so a player who picks nobody still has a number.
    EXPECT_EQ(h.engine().prefs().GetInt("GirlNumber", 0), 3) << "the picker's default character";

    // No level picked yet: the pick is stored, the load is logged and the picker stays.
    test::click(h, at("Canvas/Carousel/Truck0/2"));
    EXPECT_EQ(h.engine().prefs().GetInt("GirlNumber", 0), 2);
    h.seconds(1.3f);
    EXPECT_EQ(h.engine().activeSceneName(), "girlSelection");
    EXPECT_TRUE(h.logContains("Scene \"\" cannot be loaded")) << h.log().back();

    // Written while the picker is already open: the next tap has to use this name, not one
    // remembered from when the scene started.
    h.engine().prefs().SetString("LevelName", "level2");
    test::click(h, at("Canvas/Right"));
    h.seconds(0.3f);
    test::click(h, at("Canvas/Carousel/Truck1/5"));
    EXPECT_EQ(h.engine().prefs().GetInt("GirlNumber", 0), 5);
    // The button's number goes to GirlNumber here; the level picker stores its own as LevelNumber.
    EXPECT_FALSE(h.engine().prefs().HasKey("LevelNumber"));
    h.seconds(1.3f);
    EXPECT_EQ(h.engine().activeSceneName(), "level2");
}

TEST_F(ShippedScenes, SettingsPanelsHomeAndMenuButtonsReachTheHubAndTheLevelMenu) {
    std::vector<std::string> withPanel;
    for (const std::string& scene : menuScenes()) {
        for (const auto& [button, target] : {std::pair{"Home", "Home"}, {"Menu", "Shop"}}) {
            SCOPED_TRACE(scene + " " + button);
            // Each button needs a fresh load, because tapping the first one leaves the scene.
            ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
            game::SettingsManager* panel = game::SettingsManager::Instance.get();
            // A scene without a settings panel has nothing to tap, so the loop goes on to the next
            // scene.
            if (!panel) break;
            h.seconds(2.0f);  // past the grade home's fly-in
            test::click(h, *panel->settingsBtn);
            h.seconds(1.0f);
            SceneObject* b = panel->btns->findChild(button);
            ASSERT_NE(b, nullptr);
            test::click(h, *b);
            EXPECT_EQ(h.engine().activeSceneName(), target);
            if (std::string(button) == "Home") withPanel.push_back(scene);
        }
    }
    // Keeps the loop honest: if a scene lost its panel it would be skipped without a failure, and
    // only this list would show it.
    EXPECT_EQ(withPanel, (std::vector<std::string>{"HomeTitle", "Shop"}));
}

TEST_F(ShippedScenes, LevelMenuButtonsBobAndLoadTheirPicker) {
    ASSERT_TRUE(h.engine().loadSceneNow("Shop")) << h.log().back();
    SceneObject& cakes = at("Canvas/Levels/Cakes");
    // Taken before any frame runs, so it is the height at rest that the bobbing is measured
    // against.
    const float restY = cakes.position().y;
    h.seconds(1.0f);
    EXPECT_NE(cakes.position().y, restY) << "the buttons bob";
    test::click(h, at("Canvas/Levels/Bakery"));
    // The picker opens after a short pause: not yet at 0.25 s, but by 0.35 s.
    h.seconds(0.25f);
    EXPECT_EQ(h.engine().activeSceneName(), "Shop");
    h.seconds(0.1f);
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
}

TEST_F(ShippedScenes, TheBackKeyOpensTheExitPanelInEveryMenuScene) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.frames(1);
    const game::ExitPanel* panel = game::ExitPanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    // The reference is used across all the scene changes below, which works only because the panel
    // that owns the dialog persists.
    SceneObject& dialog = panel->object().child(0);
    for (const std::string& scene : menuScenes()) {
        SCOPED_TRACE(scene);
        h.engine().loadScene(scene);
        // loadScene is carried out in a later frame, so the name and the back key are checked only
        // after these two.
        h.frames(2);
        ASSERT_EQ(h.engine().activeSceneName(), scene);
        test::pressBackKey(h);
        EXPECT_EQ(dialog.localPosition(), glm::vec3(0.0f));
        test::click(h, *dialog.findChild("No"));
        EXPECT_EQ(dialog.localPosition(), glm::vec3(5000.0f, 0.0f, 0.0f));
    }
    // The hub is itself among the scenes loaded, so even its own second copy must not have taken
    // the first panel's place.
    EXPECT_EQ(game::ExitPanel::Instance.get(), panel);
}

}  // namespace
