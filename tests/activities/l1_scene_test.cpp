// The first activity scene "L1" as the game ships it, played with the pointer from the grade
// home: the intro, every step, the level end with the saved progress and the way back home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "activity_fixture.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

class L1Scene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        activitytest::registerScripts();
        game::registerFrontendScripts();
    }

    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

    // The object at a scene path ("Canvas/Steps/Step0").
    SceneObject& at(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* root = h.engine().find(path.substr(0, slash));
        if (root && slash != std::string::npos) root = root->findChild(path.substr(slash + 1));
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
    eng::PrefsStore& prefs() { return h.engine().prefs(); }
    std::string sprite(const std::string& path) {
        const eng::Sprite* s = at(path).get<eng::UiImage>()->sprite;
        return s ? s->name : "";
    }

    // Waits out the intro, then taps through every step of the level.
    void playThroughTheSteps() {
        h.seconds(2.5f);
        EXPECT_TRUE(test::Near(at("Canvas/Title").localScale(), glm::vec3(1.0f), 0.01f)) << "the title popped";
        EXPECT_TRUE(test::Near(at("Canvas/Tray").position(), at("Canvas/TrayTo").position()))
            << "the tray slid in after the title";
        EXPECT_EQ(h.logCount("Innn"), 1);

        // Step 0: the cupboard, three taps.
        EXPECT_TRUE(test::Near(at("Canvas/Arrow").position(), at("Canvas/Steps/Step0").position()));
        test::click(h, at("Canvas/Steps/Step1"));
        EXPECT_FALSE(at("Canvas/Popups/Popup1").isActiveSelf()) << "only the current step takes taps";
        test::click(h, at("Canvas/Steps/Step0"));
        ASSERT_TRUE(at("Canvas/Popups/Popup0").isActiveSelf());
        h.seconds(1.0f);
        for (const char* frame : {"CupboardAjar", "CupboardOpen", "CupboardTidy"}) {
            test::click(h, at("Canvas/Popups/Popup0/Cupboard"));
            EXPECT_EQ(sprite("Canvas/Popups/Popup0/Cupboard"), frame);
        }
        EXPECT_FALSE(at("Canvas/Popups/Popup0").isActiveSelf());
        EXPECT_TRUE(test::Near(at("Canvas/Arrow").position(), at("Canvas/Steps/Step1").position()));
        EXPECT_FALSE(at("Canvas/NextBtn").isActiveSelf());

        // Step 1: the scissors cut along the line.
        test::click(h, at("Canvas/Steps/Step1"));
        ASSERT_TRUE(at("Canvas/Popups/Popup1").isActiveSelf());
        h.seconds(1.0f);
        EXPECT_FALSE(at("Canvas/Popups/Popup1/Marks/Mark0").isActiveSelf());
        EXPECT_GT(at("Canvas/Popups/Popup1/Line").get<eng::UiImage>()->fill(), 0.3f);
        h.seconds(1.2f);
        EXPECT_FALSE(at("Canvas/Popups/Popup1").isActiveSelf());
    }

    test::Harness h;
};

TEST_F(L1Scene, AFirstRunPlaysGradeZeroThroughAndOpensTheNextGrade) {
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    h.seconds(2.0f);
    test::click(h, at("Canvas/Grades/Grade0"));
    ASSERT_EQ(h.engine().activeSceneName(), "L1");
    EXPECT_EQ(sprite("Canvas/Background"), "L1Background0");
    EXPECT_EQ(sprite("Canvas/Character"), "Kid0");
    for (const char* popup : {"Canvas/Popups/Popup0", "Canvas/Popups/Popup1"})
        EXPECT_FALSE(at(popup).isActiveSelf()) << popup << ": no pop-up before its tap";

    playThroughTheSteps();
    EXPECT_TRUE(at("WinParticles").isActiveSelf());
    EXPECT_TRUE(at("Canvas/NextBtn").isActiveSelf());
    EXPECT_EQ(h.engine().media().count("LevelFinish", "play"), 1) << "heard through the home's player";
    EXPECT_EQ(prefs().GetString("levelFin", ""), "1000");
    EXPECT_EQ(prefs().GetString("level", ""), "1100");

    test::click(h, at("Canvas/NextBtn"));
    EXPECT_EQ(h.engine().media().count("Special1", "playOnce", "DoorOpen"), 1);
    h.seconds(0.9f);
    EXPECT_EQ(h.engine().activeSceneName(), "L1");
    h.seconds(0.2f);
    ASSERT_EQ(h.engine().activeSceneName(), "HomeTitle");
    h.seconds(2.0f);
    EXPECT_FALSE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade0/Badge").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade2/Lock").isActiveSelf());
}

TEST_F(L1Scene, TheLastGradeMarksItselfFinishedAndUnlocksNothing) {
    prefs().SetInt("Grade", 3);
    prefs().SetString("levelFin", "1110");
    ASSERT_TRUE(h.engine().loadSceneNow("L1")) << h.log().back();
    EXPECT_EQ(sprite("Canvas/Background"), "L1Background3");
    EXPECT_EQ(sprite("Canvas/Character"), "Kid3");

    playThroughTheSteps();
    EXPECT_TRUE(at("Canvas/NextBtn").isActiveSelf());
    EXPECT_EQ(prefs().GetString("levelFin", ""), "1111");
    EXPECT_FALSE(prefs().HasKey("level"));
}

// Whichever scene opens the game, its player is the one that lives on, so L1's must be the grade
// home's: the same sources and clip lists, with the same assets.
TEST(L1SceneFile, HoldsTheSamePlayerAsTheGradeHome) {
    const std::filesystem::path scenes = std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes";
    const auto read = [&](const std::filesystem::path& file) {
        std::ifstream in(scenes / file);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json l1 = read("activities/L1.json"), home = read("menus/HomeTitle.json");
    const auto player = [](const nlohmann::json& scene) {
        for (const auto& o : scene.at("objects"))
            if (o.value("name", "") == "AudioManager") return o;
        return nlohmann::json();
    };
    ASSERT_FALSE(player(l1).is_null());
    EXPECT_EQ(player(l1), player(home));
    for (const auto& [clip, value] : home.at("assets").at("audio").items())
        EXPECT_EQ(l1.at("assets").at("audio").value(clip, nlohmann::json()), value) << clip;
}

}  // namespace
