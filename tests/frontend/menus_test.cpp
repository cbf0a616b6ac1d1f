// The grade home, the level menu and the hub button: locks and finished marks from the
// progress strings, the terms panel on the first visit only, the fly-in, the title's float,
// and the loads that their buttons ask for.
#include "frontend/menus.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "core/settings_manager.hpp"
#include "engine/prefs.hpp"
#include "support/harness.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::SceneObject;
using game::HomeManager;

constexpr int kGrades = 4;

// A grade home as the scene holds it: three fly-in entries, a terms panel, ambient particles,
// and per grade a button, a lock and a finished badge.
struct HomeScene {
    test::Harness h;
    HomeManager* home = nullptr;
    SceneObject* terms = nullptr;
    std::array<SceneObject*, kGrades> btns{}, locks{}, badges{};
    std::array<eng::ParticleEmitter*, kGrades> unlockBursts{};
    bool withFlyIn = true;

    void load() {
        h.loadScene("HomeTitle", [this](eng::Engine& e) { build(e); });
    }
    void reload() {
        h.engine().reloadScene();
        h.frames(1);
    }
    // The fly-in of three entries takes 3 x 0.2 s; the lock state follows it.
    void settle() { h.seconds(1.0f); }

    void build(eng::Engine& e) {
        e.createObject("SettingPanel").add<game::SettingsManager>();
        SceneObject& o = e.createObject("Home");
        home = &o.add<HomeManager>();
        if (withFlyIn) {
            for (int i = 0; i < 3; ++i) {
                SceneObject& entry = e.createObject("Entry" + std::to_string(i));
                entry.setPosition({0.0f, static_cast<float>(i), 0.0f});
                SceneObject& from = e.createObject("From" + std::to_string(i));
                from.setPosition({-8.0f, static_cast<float>(i), 0.0f});
                home->moveObjs.push_back(&entry);
                home->startPoses.push_back(&from);
                home->animTimes.push_back(0.5f);
                home->nextMoveObjDelayies.push_back(0.2f);
            }
        }
        terms = &e.createObject("Terms");
        home->termsPanel = terms;
        home->termsPanelStartPos = &e.createObject("TermsFrom");
        SceneObject& particles = e.createObject("Particles");
        e.createObject("Sparkle", &particles).add<eng::ParticleEmitter>();
        home->particleP = &particles;
        for (int i = 0; i < kGrades; ++i) {
            const std::string n = std::to_string(i);
            btns[i] = &ft::uiButton(e, "Grade" + n, {0.0f, -1.0f - static_cast<float>(i), 0.0f});
            locks[i] = &e.createObject("Lock" + n, btns[i]);
            badges[i] = &e.createObject("Badge" + n, btns[i]);
            badges[i]->setActive(false);
            unlockBursts[i] = &e.createObject("Burst" + n).add<eng::ParticleEmitter>();
            home->btns.push_back(btns[i]);
            home->locks.push_back(locks[i]);
            home->rewParticles.push_back(unlockBursts[i]);
        }
        home->showGroup0 = {badges[0]};
        home->showGroup1 = {badges[1]};
        home->showGroup2 = {badges[2]};
        home->showGroup3 = {badges[3]};
    }

    std::string openGrades() const {
        std::string s;
        for (int i = 0; i < kGrades; ++i) {
            const bool open = !locks[i]->isActiveSelf();
            EXPECT_EQ(open, ft::takesInput(*btns[i])) << "grade " << i;
            s += open ? '1' : '0';
        }
        return s;
    }
    std::string finishedMarks() const {
        std::string s;
        for (auto* b : badges) s += b->isActiveSelf() ? '1' : '0';
        return s;
    }
};

struct ProgressCase {
    std::optional<std::string> level, levelFin;
    std::string open, finished;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.level.value_or("-") << "/" << c.levelFin.value_or("-"); }

class HomeProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(HomeProgress, LocksAndFinishedMarksFollowTheProgressStrings) {
    const ProgressCase& c = GetParam();
    HomeScene s;
    if (c.level) s.h.engine().prefs().SetString("level", *c.level);
    if (c.levelFin) s.h.engine().prefs().SetString("levelFin", *c.levelFin);
    s.load();
    s.settle();
    EXPECT_EQ(s.openGrades(), c.open);
    EXPECT_EQ(s.finishedMarks(), c.finished);
    // Every open grade bursts its unlock particles at every visit.
    for (int i = 0; i < kGrades; ++i)
        EXPECT_EQ(s.h.engine().media().count("Burst" + std::to_string(i), "play"), c.open[i] == '1' ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Strings, HomeProgress,
                         ::testing::Values(ProgressCase{std::nullopt, std::nullopt, "1000", "0000"},
                                           ProgressCase{"1100", "1000", "1100", "1000"},
                                           ProgressCase{"1111", "0101", "1111", "0101"},
                                           ProgressCase{"10a0", "x000", "1010", "1000"}),
                         [](const auto& tp) {
                             const ProgressCase& c = tp.param;
                             if (!c.level) return std::string("NothingStored");
                             return "Level_" + *c.level + "_Fin_" + *c.levelFin;
                         });

TEST(HomeManager, TermsShowOnceAndResetBringsBackTheFirstRun) {
    HomeScene s;
    s.load();
    // The lock state is applied only once the fly-in has ended.
    EXPECT_FALSE(s.terms->isActiveSelf());
    s.settle();
    EXPECT_TRUE(s.terms->isActiveSelf());
    EXPECT_EQ(s.h.engine().prefs().GetInt("Term", 0), 1);

    s.reload();
    s.settle();
    EXPECT_FALSE(s.terms->isActiveSelf()) << "second visit";

    s.h.engine().prefs().SetString("level", "1111");
    s.h.engine().prefs().SetString("levelFin", "1111");
    s.h.engine().prefs().SetInt("Grade", 3);
    s.home->ResetAndLoadMenu();
    EXPECT_FALSE(s.h.engine().prefs().HasKey("Grade"));
    s.reload();
    s.settle();
    EXPECT_TRUE(s.terms->isActiveSelf());
    EXPECT_EQ(s.openGrades(), "1000");
    EXPECT_EQ(s.finishedMarks(), "0000");
}

TEST(HomeManager, AmbientBurstsFollowTheFlyInEveryFifthOfASecond) {
    HomeScene s;
    s.load();
    s.h.seconds(0.7f);  // the fly-in ends at 0.6 s
    EXPECT_EQ(s.h.engine().media().count("Sparkle", "play"), 0);
    s.h.seconds(1.0f);  // bursts at 0.8, 1.0, 1.2, 1.4 and 1.6 s
    EXPECT_EQ(s.h.engine().media().count("Sparkle", "play"), 5);
}

TEST(HomeManager, WithoutFlyInEntriesNoLockStateIsApplied) {
    HomeScene s;
    s.withFlyIn = false;
    s.load();
    s.settle();
    for (int i = 0; i < kGrades; ++i) EXPECT_TRUE(s.locks[i]->isActiveSelf()) << "as authored, grade " << i;
    EXPECT_TRUE(ft::takesInput(*s.btns[0]));
}

TEST(HomeManager, FlyInCurvePerEntry) {
    using eng::Ease;
    const std::array<Ease, 10> home{Ease::easeOutCirc, Ease::easeOutCirc, Ease::easeOutElastic, Ease::easeOutBack,
                                    Ease::easeOutBack, Ease::easeOutBack, Ease::easeOutBack,    Ease::easeOutBack,
                                    Ease::easeOutBack, Ease::easeOutCirc};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(HomeManager::flyInEase(i, false), home[i]) << "entry " << i;
        EXPECT_EQ(HomeManager::flyInEase(i, true), Ease::easeOutCirc) << "menu entry " << i;
    }
}

TEST(HomeManager, EntriesFlyInFromTheirMarkersOneAfterAnother) {
    HomeScene s;
    s.load();
    SceneObject& first = *s.home->moveObjs[0];
    SceneObject& second = *s.home->moveObjs[1];
    EXPECT_TRUE(first.isActiveSelf());
    EXPECT_FALSE(second.isActiveSelf()) << "waits for the first entry's delay";
    s.h.frames(1);
    EXPECT_LT(first.position().x, -4.0f) << "starts at its marker";
    s.settle();
    EXPECT_TRUE(second.isActiveSelf());
    EXPECT_NEAR(first.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(second.position().y, 1.0f, 1e-4f) << "the landing height is kept";
}

TEST(HomeManager, TitlePopsUpThenFloatsAroundItsRestingHeight) {
    test::Harness h;
    SceneObject& title = h.object("Title");
    title.setPosition({0.0f, 3.0f, 0.0f});
    auto& home = h.script<HomeManager>("Home");
    home.isTitleAnim = true;
    home.Title = &title;
    h.frames(1);
    EXPECT_EQ(title.localScale(), glm::vec3(0.0f));
    h.seconds(2.0f);
    EXPECT_NEAR(title.localScale().x, 1.0f, 1e-4f);
    const float t = h.engine().time();
    EXPECT_NEAR(title.position().y, 3.0f + 0.5f * std::sin(2.0f * t), 1e-4f);
}

TEST(HomeManager, GradeButtonStoresTheGradeAndLoadsL1) {
    test::Harness h;
    h.engine().registerScene("L1", [](eng::Engine&) {});
    auto& home = h.script<HomeManager>("Home");
    home.LoadScene(2);
    EXPECT_EQ(h.engine().prefs().GetInt("Grade", -1), 2);
    EXPECT_EQ(h.engine().pendingSceneLoad(), "L1");
}

// ---- MenuManager ------------------------------------------------------------------------

struct MenuScene {
    test::Harness h;
    game::MenuManager* menu = nullptr;
    std::vector<SceneObject*> btns;

    explicit MenuScene(int count) {
        h.engine().registerScene("Level3", [](eng::Engine&) {});
        h.script<game::SettingsManager>("SettingPanel");
        menu = &h.script<game::MenuManager>("Menu");
        menu->isAnimationOn = true;
        for (int i = 0; i < count; ++i) {
            btns.push_back(&ft::uiButton(h.engine(), "Btn" + std::to_string(i), {0.0f, 0.0f, 0.0f}));
            menu->btns.push_back(btns.back());
            menu->levelNames.push_back("Level" + std::to_string(i));
        }
    }
};

TEST(MenuManager, AlternatingButtonsBobInOppositeDirections) {
    MenuScene s(6);
    s.h.seconds(1.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.menu->randSpeeds[i], i % 2 == 1 ? 1.0f : -1.0f) << i;
        EXPECT_GE(s.menu->randRanges[i], 0.2f) << i;
        EXPECT_LE(s.menu->randRanges[i], 0.25f) << i;
        EXPECT_EQ(s.menu->posY[i], 0.0f) << "the resting height, button " << i;
    }
    for (int frame = 0; frame < 30; ++frame) {
        s.h.frames(1);
        for (int i = 0; i < 6; i += 2) {
            const float even = s.btns[i]->position().y, odd = s.btns[i + 1]->position().y;
            EXPECT_TRUE(even == 0.0f || even * odd < 0.0f) << "buttons " << i << " and " << i + 1;
        }
    }
}

TEST(MenuManager, PressedButtonStopsWhereItIsAndItsSceneLoadsAfterAPause) {
    MenuScene s(4);
    s.h.seconds(1.0f);
    s.menu->LoadLevel(3);
    const glm::vec3 stoppedAt = s.btns[3]->position();
    s.h.seconds(0.2f);
    EXPECT_EQ(s.btns[3]->position(), stoppedAt);
    EXPECT_EQ(s.h.engine().activeSceneName(), "Fixture");
    s.h.seconds(0.2f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "Level3");
}

TEST(MenuManager, LockedButtonsTakeNoInputAndAreLogged) {
    test::Harness h;
    h.engine().prefs().SetString("level", "1010");
    auto& menu = h.script<game::MenuManager>("Menu");
    std::vector<SceneObject*> btns, locks;
    for (int i = 0; i < 4; ++i) {
        btns.push_back(&ft::uiButton(h.engine(), "Btn" + std::to_string(i), {0.0f, 0.0f, 0.0f}));
        locks.push_back(&h.object("Lock" + std::to_string(i)));
        menu.btns.push_back(btns.back());
        menu.locks.push_back(locks.back());
    }
    h.frames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(locks[i]->isActiveSelf(), i % 2 == 1) << i;
        EXPECT_EQ(ft::takesInput(*btns[i]), i % 2 == 0) << i;
    }
    EXPECT_EQ(h.logCount("False"), 2);
}

// ---- Home -------------------------------------------------------------------------------

TEST(Home, SetsTheTimeScaleAndLoadsTheNamedSceneAfterTheBurst) {
    test::Harness h;
    h.engine().registerScene("Shop", [](eng::Engine&) {});
    h.engine().setTimeScale(1.3f);
    auto& burst = h.object("Burst").add<eng::ParticleEmitter>();
    auto& hub = h.script<game::Home>("Hub");
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    hub.burstParticles = &burst;
    h.engine().setTimeScale(1.3f);
    hub.LoadLevel("Shop");
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_EQ(h.engine().pendingSceneLoad(), "Shop");
}

}  // namespace
