#pragma once
// A road: the game as it ships, opened in its default scene with a fresh prefs file on disk and
// every game library's scripts, played with the pointer only. It notes every scene load asked
// for, so a road that ends at a scene the game does not contain checks the load it asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_modules.hpp"
#include "app/options.hpp"
#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "support/harness.hpp"
#include "support/scene_player.hpp"

namespace road {

namespace fs = std::filesystem;

inline const fs::path kScenes = fs::path(KITCHEN_SOURCE_DIR) / "scenes";

// One run of the game: an engine over the shipped scene files and the prefs file.
struct Game {
    std::unique_ptr<test::Harness> h;
    test::ScenePlayer player;
    std::vector<std::string> asked;  // scene names asked for, in order (twice per load: asked, carried out)

    explicit Game(const fs::path& prefsFile)
        : h(std::make_unique<test::Harness>(eng::EngineConfig{.prefsPath = prefsFile.string()})), player(*h) {
        eng::SceneSource files = eng::sceneFileSource(h->engine(), kScenes);
        h->engine().setSceneSource({.exists =
                                        [this, files](const std::string& name) {
                                            asked.push_back(name);
                                            return files.exists(name);
                                        },
                                    .prepare = files.prepare});
    }
    std::string lastLogLine() const {
        const std::vector<std::string> log = h->log();
        return log.empty() ? "(the log is empty)" : log.back();
    }
    bool wasAsked(const std::string& scene) const {
        for (const std::string& s : asked)
            if (s == scene) return true;
        return false;
    }
};

class Road : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        app::registerGameScripts();
    }
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kitchen-road-" + std::string(info->name()) + "-" +
                                            std::to_string(static_cast<long long>(::getpid())));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        prefsFile_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        games_.clear();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Starts the game as the app does: the default scene, the prefs file as the last game left it.
    Game& startGame() {
        games_.push_back(std::make_unique<Game>(prefsFile_));
        Game& game = *games_.back();
        EXPECT_TRUE(game.h->engine().loadSceneNow(app::kDefaultScene)) << game.lastLogLine();
        game.h->frames(1);
        return game;
    }
    // Ends the latest game as quitting the game does: the engine goes, the prefs reach the file.
    void quitGame() { games_.pop_back(); }
    // A scene no button of the game leads to, opened as the game opens its default scene, on a
    // fresh prefs file (the games before it ended).
    Game& startScene(const std::string& scene) {
        games_.clear();
        std::error_code ignored;
        fs::remove(prefsFile_, ignored);
        games_.push_back(std::make_unique<Game>(prefsFile_));
        Game& game = *games_.back();
        EXPECT_TRUE(game.h->engine().loadSceneNow(scene)) << game.lastLogLine();
        game.h->frames(1);
        return game;
    }

    // Taps the hub's family button and waits for its scene (the burst plays first).
    static void pickFamily(Game& game, const std::string& button, const std::string& scene) {
        game.player.click("Canvas/Families/" + button);
        EXPECT_TRUE(game.player.waitFor([&] { return game.player.scene() == scene; }, 3.0f))
            << "the hub's " << button << " button leads to \"" << scene << "\", not \"" << game.player.scene() << "\"";
    }

    // Taps the button that leads to the next scene and waits for it (at most 1 s) and one frame.
    static void nextScene(Game& game, const std::string& button, const std::string& scene) {
        game.player.click(button);
        ASSERT_TRUE(game.player.waitFor([&] { return game.player.scene() == scene; }, 1.0f))
            << button << " leads to \"" << scene << "\", not \"" << game.player.scene() << "\"";
        game.h->frames(1);
    }

    // A road that ends at a scene: the load was asked for, and it is the running scene when the
    // game contains it; when it does not, the failed load is in the log and the level stays.
    static void expectLoadAskedFor(Game& game, const std::string& scene, const std::string& from) {
        game.h->frames(1);
        ASSERT_TRUE(game.wasAsked(scene)) << "no load of \"" << scene << "\" was asked for";
        if (eng::indexSceneFiles(kScenes).files.count(scene)) {
            EXPECT_EQ(game.player.scene(), scene);
        } else {
            EXPECT_TRUE(game.h->logContains("Scene \"" + scene + "\" cannot be loaded")) << game.lastLogLine();
            EXPECT_EQ(game.player.scene(), from) << "the level stays when the scene is not there";
        }
    }

    static int coins(Game& game) { return game.h->engine().prefs().GetInt("TotalCoins", 0); }

    // The script error lines of a game, "<Type> on "<object>" in <callback>: <what>" (or
    // "engine in ..."): the error model logs them and goes on, but a road played right has none.
    static std::vector<std::string> scriptErrors(Game& game) { return game.h->scriptErrors(); }

    fs::path prefsFile_;

private:
    fs::path dir_;
    std::vector<std::unique_ptr<Game>> games_;
};

}  // namespace road
