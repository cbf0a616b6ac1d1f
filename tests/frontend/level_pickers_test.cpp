// The cooking level pickers: the carousel's turns (by the arrows and by itself), the arrows'
// tap lock, the dot rows, the level and character picks, the music switch, and the bakery
// picker's cleared pass flags.
#include "frontend/level_pickers.hpp"

#include <gtest/gtest.h>

#include "core/sound_manager23.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"
#include "ui_fixture.hpp"

namespace {

using eng::SceneObject;
using game::levelSelection;

constexpr float kIn = 0.0f, kOff = 1500.0f, kY = -125.0f;

// A picker with three trucks (truck 0 in view), each with a dot row of three dots as its last
// child, the two arrows, and the pick effects.
struct Carousel {
    test::Harness h;
    levelSelection* picker = nullptr;
    std::vector<SceneObject*> trucks;
    SceneObject* right = nullptr;
    SceneObject* left = nullptr;
    SceneObject* marker = nullptr;

    explicit Carousel(bool withSoundBank = true) {
        eng::Engine& e = h.engine();
        if (withSoundBank) {
            auto& bank = h.script<game::SoundManager23>("Sounds");
            bank.TouchSound = &h.object("Touch").add<eng::SoundSource>();
        }
        picker = &h.script<levelSelection>("Picker");
        SceneObject& carousel = h.object("Carousel");
        carousel.setLocalScale(glm::vec3(0.001f));
        for (int i = 0; i < 3; ++i) {
            SceneObject& truck = h.object("Truck" + std::to_string(i), &carousel);
            truck.setLocalPosition({i == 0 ? kIn : kOff, kY, 0.0f});
            SceneObject& dots = h.object("Dots", &truck);
            for (int d = 0; d < 3; ++d) h.object("Dot" + std::to_string(d), &dots);
            trucks.push_back(&truck);
            picker->Trucks.push_back(&truck);
        }
        right = &ft::uiButton(e, "Right", {2.0f, -4.0f, 0.0f});
        ft::button(*right).onClick.addBinding(&picker->object(), "Right");
        left = &ft::uiButton(e, "Left", {-2.0f, -4.0f, 0.0f});
        ft::button(*left).onClick.addBinding(&picker->object(), "Left");

        marker = &h.object("Circle");
        marker->setActive(false);
        picker->circle2 = marker;
        picker->clickEffect = &h.object("ClickEffect").add<eng::ParticleEmitter>();
        picker->completion = &h.object("Completion").add<eng::SoundSource>();
        picker->FingerEffect = &h.object("Finger");
        picker->FingerEffect->add<eng::ParticleEmitter>();
        picker->SoundOn = &e.assets().sprite("SoundOn");
        picker->SoundOff = &e.assets().sprite("SoundOff");
        h.frames(1);
    }

    glm::vec3 at(int truck) const { return trucks[truck]->localPosition(); }
    // A level button on a page of its own, bound to `method` with `arg` when given.
    SceneObject& pickButton(const std::string& name, const std::string& method, eng::Value arg = {}) {
        SceneObject& page = h.object("Page" + name);
        page.setPosition({0.0f, 2.0f, 0.0f});
        SceneObject& b = ft::uiButton(h.engine(), name, {0.5f, 2.5f, 0.0f}, &page);
        ft::button(b).onClick.addBinding(&picker->object(), method, std::move(arg));
        return b;
    }
};

struct TurnCase {
    int from;
    bool right;
    int to;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.from << (c.right ? " right" : " left"); }

class CarouselTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CarouselTurn, TruckInViewLeavesAndTheNextEntersFromTheOtherSide) {
    const TurnCase& c = GetParam();
    Carousel s;
    s.picker->counter = c.from;
    const float out = c.right ? kOff : -kOff;
    test::click(s.h, c.right ? *s.right : *s.left);
    EXPECT_EQ(s.picker->counter, c.to);
    EXPECT_LT(s.at(c.to).x * out, -0.8f * kOff * kOff) << "enters from the side opposite to the leaving one";
    s.h.seconds(0.3f);
    EXPECT_EQ(s.at(c.from), glm::vec3(out, kY, 0.0f));
    EXPECT_EQ(s.at(c.to), glm::vec3(kIn, kY, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Wrapping, CarouselTurn,
                         ::testing::Values(TurnCase{2, true, 0}, TurnCase{0, false, 2}, TurnCase{0, true, 1},
                                           TurnCase{1, false, 0}),
                         [](const auto& tp) {
                             return "From" + std::to_string(tp.param.from) + (tp.param.right ? "Right" : "Left");
                         });

TEST(levelSelection, TurnsByItselfEverySixSecondsAndRightRestartsTheWait) {
    Carousel s;
    s.h.seconds(6.2f);
    EXPECT_EQ(s.picker->counter, 1);
    s.h.seconds(3.8f);  // 4 s after the automatic turn
    test::click(s.h, *s.right);
    EXPECT_EQ(s.picker->counter, 2);
    s.h.seconds(5.7f);
    EXPECT_EQ(s.picker->counter, 2) << "no automatic turn within 6 s of the tap";
    s.h.seconds(0.5f);
    EXPECT_EQ(s.picker->counter, 0);
}

TEST(levelSelection, LeftDoesNotDelayTheAutomaticTurn) {
    Carousel s;
    s.h.seconds(6.2f);
    s.h.seconds(3.8f);
    test::click(s.h, *s.left);
    EXPECT_EQ(s.picker->counter, 0);
    s.h.seconds(2.3f);
    EXPECT_EQ(s.picker->counter, 1) << "the turn 6 s after the previous automatic one";
}

TEST(levelSelection, ASecondTapWithinHalfASecondIsIgnored) {
    Carousel s;
    test::click(s.h, *s.right);
    test::click(s.h, *s.right);
    EXPECT_EQ(s.picker->counter, 1);
    EXPECT_FALSE(ft::button(*s.right).interactable);
    s.h.seconds(0.5f);
    EXPECT_TRUE(ft::button(*s.right).interactable);
    test::click(s.h, *s.right);
    EXPECT_EQ(s.picker->counter, 2);
}

TEST(levelSelection, ATurnThatFailsEndsWhereItStands) {
    Carousel s(/*withSoundBank=*/false);
    test::click(s.h, *s.right);
    EXPECT_EQ(s.picker->counter, 0);
    EXPECT_EQ(s.at(0), glm::vec3(kIn, kY, 0.0f));
    EXPECT_TRUE(s.h.logContains("levelSelection"));
}

TEST(levelSelection, DotRowPopsInDotByDotAndOneRoutineRunsPerRow) {
    Carousel s;
    test::click(s.h, *s.right);
    SceneObject& dots = s.trucks[1]->child(0);
    EXPECT_EQ(dots.child(1).localScale(), glm::vec3(0.0f));
    s.h.seconds(0.6f);
    EXPECT_EQ(dots.child(0).localScale(), glm::vec3(1.0f));
    EXPECT_EQ(dots.child(1).localScale(), glm::vec3(0.0f)) << "the next dot comes a second later";
    s.h.seconds(1.0f);
    EXPECT_EQ(dots.child(1).localScale(), glm::vec3(1.0f));
    // Three dots a second apart, then 3 s, and the row pops in again from nothing.
    s.h.seconds(4.5f);
    EXPECT_EQ(dots.child(2).localScale(), glm::vec3(0.0f));
    EXPECT_GT(dots.child(0).localScale().x, 0.0f);

    for (int i = 0; i < 12; ++i) {
        test::click(s.h, i % 3 == 0 ? *s.left : *s.right);
        s.h.seconds(0.6f);
    }
    // Three dot rows, the automatic turn and at most one arrow lock.
    EXPECT_LE(s.picker->runningRoutineCount(), 5);
}

TEST(levelSelection, APickStoresTheLevelMarksTheButtonAndLoadsItsSceneLater) {
    Carousel s;
    s.h.engine().registerScene("S", [](eng::Engine&) {});
    SceneObject& b = s.pickButton("3", "levelSelect", std::string("S"));
    test::click(s.h, b);
    EXPECT_EQ(s.h.engine().prefs().GetInt("LevelNumber", 0), 3);
    EXPECT_EQ(s.h.engine().prefs().GetString("LevelName", ""), "S");
    EXPECT_EQ(s.picker->current, 3);
    EXPECT_TRUE(s.marker->isActiveSelf());
    EXPECT_EQ(s.marker->parent(), b.parent());
    EXPECT_EQ(s.marker->localPosition(), b.localPosition());
    EXPECT_EQ(s.marker->localScale(), glm::vec3(0.6f));
    EXPECT_EQ(s.picker->clickEffect->object().position(), b.position());
    EXPECT_TRUE(s.picker->clickEffect->isPlaying());
    EXPECT_EQ(s.h.engine().media().count("Completion", "play"), 1);
    EXPECT_EQ(s.h.engine().tweener().count(b, eng::TweenKind::PunchScale), 1);
    s.h.seconds(1.0f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "Fixture");
    s.h.seconds(0.3f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "S");
}

TEST(levelSelection, ACharacterPickBeforeAnyLevelPickLoadsNothing) {
    Carousel s;
    SceneObject& b = s.pickButton("5", "GirlSelect");
    test::click(s.h, b);
    EXPECT_EQ(s.h.engine().prefs().GetInt("GirlNumber", 0), 5);
    EXPECT_FALSE(s.h.engine().prefs().HasKey("LevelNumber"));
    s.h.seconds(1.3f);
    EXPECT_FALSE(s.h.logContains("cannot be loaded")) << "no load of a scene without a name is asked for";
    EXPECT_EQ(s.h.engine().pendingSceneLoad(), "");
    EXPECT_EQ(s.h.engine().activeSceneName(), "Fixture");

    // Once a level was picked, the character pick goes on to it.
    s.h.engine().registerScene("S", [](eng::Engine&) {});
    s.h.engine().prefs().SetString("LevelName", "S");
    test::click(s.h, b);
    s.h.seconds(1.3f);
    EXPECT_EQ(s.h.engine().activeSceneName(), "S");
}

TEST(levelSelection, MusicSwitchAlternatesItsFaceAndTheStoredState) {
    Carousel s;
    SceneObject& b = s.pickButton("Music", "SoundSwitch");
    for (int press = 1; press <= 3; ++press) {
        test::click(s.h, b);
        const bool off = press % 2 == 1;
        EXPECT_EQ(b.get<eng::UiImage>()->sprite, off ? s.picker->SoundOff : s.picker->SoundOn) << press;
        EXPECT_EQ(s.h.engine().prefs().GetInt("bgsound", -1), off ? 1 : 0) << press;
    }
}

TEST(levelSelection, StartStoresTheCharacterAndClearsTheFlags) {
    for (int addd : {0, 1, 2}) {
        test::Harness h;
        h.engine().prefs().SetInt("addd", addd);
        h.engine().prefs().SetInt("food", 4);
        auto& picker = h.script<levelSelection>("Picker");
        picker.Trucks.push_back(&h.object("Truck"));
        h.frames(1);
        EXPECT_EQ(levelSelection::Instance(), &picker);
        EXPECT_EQ(h.engine().prefs().GetInt("GirlNumber", 0), 3);
        EXPECT_EQ(h.engine().prefs().GetInt("food", -1), 0);
        EXPECT_EQ(h.engine().prefs().GetInt("isCloude", -1), 0);
        EXPECT_EQ(h.engine().prefs().GetInt("addd", -1), addd == 1 ? 0 : addd);
    }
}

TEST(levelSelection, FingerEffectFollowsEveryPress) {
    Carousel s;
    test::pressAt(s.h, {1.0f, 2.0f, 5.0f});
    const glm::vec3 p = s.picker->FingerEffect->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_TRUE(s.picker->FingerEffect->get<eng::ParticleEmitter>()->isPlaying());
}

// ---- Selection1 -----------------------------------------------------------------------

TEST(Selection1, OpeningClearsThePassFlagsAndAPickLoadsLater) {
    test::Harness h;
    h.engine().registerScene("Level3", [](eng::Engine&) {});
    for (const char* flag : {"cone", "cone2", "isThird", "isSecond", "Level5A"}) h.engine().prefs().SetInt(flag, 1);
    h.engine().setTimeScale(1.3f);
    auto& picker = h.script<game::Selection1>("Picker");
    picker.burstParticles = &h.object("Burst").add<eng::ParticleEmitter>();
    SceneObject& b = ft::uiButton(h.engine(), "Level3Btn", {1.0f, 1.0f, 0.0f});
    ft::button(b).onClick.addBinding(&picker.object(), "LoadLevel", std::string("Level3"));
    h.frames(1);
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    for (const char* flag : {"cone", "cone2", "isThird", "isSecond", "Level5A"})
        EXPECT_EQ(h.engine().prefs().GetInt(flag, -1), 0) << flag;

    test::click(h, b);
    EXPECT_EQ(picker.burstParticles->object().position(), b.position());
    EXPECT_TRUE(picker.burstParticles->isPlaying());
    h.seconds(1.3f);
    EXPECT_EQ(h.engine().activeSceneName(), "Fixture");
    h.seconds(0.3f);
    EXPECT_EQ(h.engine().activeSceneName(), "Level3");
}

}  // namespace
