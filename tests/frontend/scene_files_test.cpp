// The two menu scenes as the game ships them: each file goes through the scene loader, and
// the player taps through it as on the device.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.hpp"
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

class ShippedScenes : public ft::SceneFileTest {
protected:
    void SetUp() override {
        useScenes("scenes");
        // The scenes these menus lead to, as empty stand-ins.
        for (const char* next : {"L1", "level2"}) h.engine().registerScene(next, [](eng::Engine&) {});
    }

    // The object at a scene path ("UiCanvas/Grades/Grade0").
    SceneObject& at(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* root = h.engine().find(path.substr(0, slash));
        if (root && slash != std::string::npos) root = root->findChild(path.substr(slash + 1));
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
};

TEST_F(ShippedScenes, GradeHomeOpensTheFirstGradeAndItsButtonLeadsToL1) {
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    EXPECT_EQ(h.engine().media().count("BGM", "play"), 1) << "the home's music starts with the scene";
    h.seconds(0.3f);
    test::click(h, at("Canvas/Grades/Grade1"));
    EXPECT_FALSE(h.engine().prefs().HasKey("Grade")) << "a locked grade takes no tap during the fly-in either";
    h.seconds(2.0f);

    EXPECT_FALSE(at("Canvas/Grades/Grade0/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/TermsPanel").isActiveSelf());
    EXPECT_EQ(h.engine().prefs().GetInt("Term", 0), 1);
    EXPECT_GE(h.engine().media().count("Reveal", "play"), 1) << "the unlock is heard through the settings panel";
    test::click(h, at("Canvas/TermsPanel/Close"));
    EXPECT_FALSE(at("Canvas/TermsPanel").isActiveSelf());

    test::click(h, at("Canvas/Grades/Grade1"));
    EXPECT_FALSE(h.engine().prefs().HasKey("Grade")) << "a locked grade takes no tap";

    test::click(h, at("Canvas/Grades/Grade0"));
    EXPECT_EQ(h.engine().prefs().GetInt("Grade", -1), 0);
    EXPECT_EQ(h.engine().activeSceneName(), "L1");
}

TEST_F(ShippedScenes, GradeHomeShowsStoredProgressAndResetsToTheFirstRun) {
    h.engine().prefs().SetString("level", "1100");
    h.engine().prefs().SetString("levelFin", "1000");
    h.engine().prefs().SetInt("Term", 1);
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    h.seconds(2.0f);
    EXPECT_FALSE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade0/Badge").isActiveSelf());
    EXPECT_FALSE(at("Canvas/TermsPanel").isActiveSelf());

    test::click(h, at("Canvas/SettingPanel/SettingsBtn"));
    h.seconds(1.0f);
    test::click(h, at("Canvas/SettingPanel/Mask/Buttons/Reset"));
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
    h.seconds(0.3f);

    test::click(h, at("Canvas/Carousel/Truck1/3"));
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
    h.frames(3);
    ASSERT_EQ(h.engine().activeSceneName(), "levelSelection");
    EXPECT_EQ(game::ExitPanel::Instance.get(), panel) << "the scene's own copy removed itself";
    EXPECT_EQ(game::AdBrokerController::Instance.get(), ads);
    int panels = 0;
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
    panel->ExitApplication();
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
