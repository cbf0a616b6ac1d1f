/*
 * Runs the typewriter, the conversation pop-up with its moving lips, and the thought bubble frame
 * by frame, and compares what they show with the time that has passed. A typewriter writes its
 * current line word by word, then offers either the continue or the next button, and StartTyping
 * moves it on to the following line. In a conversation it also drives the portrait and the lips of
 * whoever speaks. The scripts read their fields when they wake or start, so the helpers build them
 * on inactive objects and activate these last.
 */
#include "core/dialogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/settings_manager.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "sound_fixture.hpp"
#include "support/harness.hpp"

namespace {

using eng::SceneObject;

SceneObject& imageObject(test::Harness& h, const std::string& name) {
    SceneObject& o = h.object(name);
    o.add<eng::UiFrame>();
    o.add<eng::UiImage>();
    return o;
}

// A dialogue box: the text field, hidden continue and next buttons, and a settings panel
// for the click sound.
struct DialogueBox {
    // The references point at objects owned by the harness, so the harness has to be created
    // before the box and outlive it.
    explicit DialogueBox(test::Harness& h)
        : text(h.object("Info").add<eng::UiText>()), continueBtn(h.object("Continue")), nextBtn(h.object("Next")) {
        h.object("SettingPanel").add<game::SettingsManager>();
        continueBtn.setActive(false);
        nextBtn.setActive(false);
    }

    // Places the typewriter; `configure` sets its fields before it wakes.
    template <class F>
    game::Typewritter& typewriter(test::Harness& h, F&& configure) {
        SceneObject& o = h.object("Typer");
        // Adding the script to an active object could wake it before its text and buttons are set.
        o.setActive(false);
        auto& tw = o.add<game::Typewritter>();
        tw.InfoTxt = &text;
        tw.continueBtn = &continueBtn;
        tw.NextBtn = &nextBtn;
        configure(tw);
        o.setActive(true);
        return tw;
    }

    eng::UiText& text;
    SceneObject& continueBtn;
    SceneObject& nextBtn;
};

// Frame (from the first frame after the typewriter wakes) and text of every change.
struct Shown {
    int frame;
    std::string text;
};

std::vector<Shown> typeFrames(test::Harness& h, const eng::UiText& text, int frames) {
    std::vector<Shown> out;
    // A value the typewriter does not write, so the first text counts as a change even when it is
    // empty.
    std::string last = "(unset)";
    for (int f = 1; f <= frames; ++f) {
        // The text is sampled once a frame, so two changes within one frame would be recorded as
        // one, with the later text.
        h.frames(1);
        if (text.text != last) {
            last = text.text;
            out.push_back({f, last});
        }
    }
    return out;
}

TEST(Typewritter, TypesABCWordByWordAtTwoWordsPerSecond) {
    test::Harness h;
    DialogueBox box(h);
    auto& tw = box.typewriter(h, [](game::Typewritter& t) { t.Dialogues = {"a b c"}; });

    const std::vector<Shown> t = typeFrames(h, box.text, 120);
    ASSERT_EQ(t.size(), 4u);
    const std::vector<std::string> texts = {"", "a", "a b", "a b c"};
    // Two words a second at 60 frames a second make 30 frames a word, and the line is emptied in
    // the first frame. The tolerance of one frame allows for rounding in the summed frame times.
    const std::vector<int> at = {1, 30, 60, 90};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text, texts[i]);
        EXPECT_NEAR(t[i].frame, at[i], 1) << texts[i];
    }
    EXPECT_TRUE(box.nextBtn.isActiveSelf()) << "the last line offers the next button";
    EXPECT_FALSE(box.continueBtn.isActiveSelf());
    // Nothing may stay scheduled once the last line is complete.
    EXPECT_FALSE(tw.isCallPending("typeSound"));
}

struct WholeLineCase {
    const char* line;
    float wordsPerSecond;
    // Words divided by words per second, times 60: "a b c d" at 8 gives 4 / 8 * 60 = 30. The empty
    // line has no word to wait for and is done in frame 1.
    int frame;  // when the whole line shows, at 60 frames a second
    // The test framework finds this by argument-dependent lookup and uses it to name the case in
    // its output.
    friend void PrintTo(const WholeLineCase& c, std::ostream* os) { *os << '"' << c.line << "\" at " << c.wordsPerSecond; }
};

class TypewritterWholeLine : public ::testing::TestWithParam<WholeLineCase> {};

TEST_P(TypewritterWholeLine, ShowsTheWholeLineWhenItsLastWordIsDue) {
    const WholeLineCase& c = GetParam();
    test::Harness h;
    DialogueBox box(h);
    box.typewriter(h, [&](game::Typewritter& t) {
        t.Dialogues = {c.line};
        t.wordsPerSecond = c.wordsPerSecond;
    });
    // The ten extra frames let a late line still appear, so that it fails on its frame number, and
    // would also reveal text changing after the line is complete.
    const std::vector<Shown> t = typeFrames(h, box.text, c.frame + 10);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().text, c.line);
    EXPECT_NEAR(t.back().frame, c.frame, 1);
    EXPECT_TRUE(box.nextBtn.isActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Lines, TypewritterWholeLine,
                         ::testing::Values(WholeLineCase{"abc", 2.0f, 30}, WholeLineCase{"one two", 4.0f, 30},
                                           WholeLineCase{"a b c d", 8.0f, 30}, WholeLineCase{"", 2.0f, 1}));

TEST(Typewritter, ContinueButtonBetweenLinesAndNothingAfterTheLast) {
    test::Harness h;
    DialogueBox box(h);
    auto& tw = box.typewriter(h, [](game::Typewritter& t) { t.Dialogues = {"hi", "yo"}; });
    // One word is due after 0.5 s, so 0.6 s is enough to finish the line.
    h.seconds(0.6f);
    EXPECT_EQ(box.text.text, "hi");
    EXPECT_TRUE(box.continueBtn.isActiveSelf());
    EXPECT_FALSE(box.nextBtn.isActiveSelf());

    // Stands for a press of the continue button: it hides the button at once and starts the second
    // line.
    tw.StartTyping();
    EXPECT_FALSE(box.continueBtn.isActiveSelf());
    h.seconds(0.6f);
    EXPECT_EQ(box.text.text, "yo");
    EXPECT_TRUE(box.nextBtn.isActiveSelf());

    // A call after the last line types nothing, leaves the text as it is and schedules no sound.
    tw.StartTyping();
    h.seconds(0.6f);
    EXPECT_EQ(box.text.text, "yo");
    EXPECT_FALSE(tw.isCallPending("typeSound"));
}

TEST(Typewritter, TypingSoundAtTimeScaleZeroRepeatsOncePerFrame) {
    test::Harness h;
    h.engine().setTimeScale(0.0f);
    DialogueBox box(h);
    auto& tw = box.typewriter(h, [](game::Typewritter& t) {
        t.Dialogues = {"a b"};
        t.EnableSound = true;
    });
    h.frames(30);  // a period of 0 must not spin inside one frame
    EXPECT_TRUE(tw.isCallPending("typeSound"));
    // No game time passes at scale 0, so the first word never falls due, while the repeating sound
    // call stays alive.
    EXPECT_EQ(box.text.text, "");
}

TEST(Typewritter, TheTypingSoundKeepsItsPeriodWhenTheDialogueStartsInTheFirstScene) {
    test::Harness h;  // no frame has run yet: this is the game's first scene
    // Everything is built inside the scene's own set-up, so the typewriter starts together with
    // the scene and no frame has yet given it a frame time.
    h.loadScene("Intro", [](eng::Engine& e) {
        soundtest::addPlayer(e);
        soundtest::addPanel(e);
        auto& text = e.createObject("Info").add<eng::UiText>();
        SceneObject& continueBtn = e.createObject("Continue");
        continueBtn.setActive(false);
        SceneObject& nextBtn = e.createObject("Next");
        nextBtn.setActive(false);
        auto& tw = e.createObject("Typer").add<game::Typewritter>();
        tw.InfoTxt = &text;
        tw.continueBtn = &continueBtn;
        tw.NextBtn = &nextBtn;
        // Ten words at the default rate of two a second keep the line going for 5 s, well past the
        // second in which sounds are counted.
        tw.Dialogues = {"one two three four five six seven eight nine ten"};
        tw.EnableSound = true;
    });
    h.seconds(1.0f);  // the panel has found the player
    const int before = h.engine().media().count("specialSrc1", "playOnce");
    h.seconds(1.0f);
    // Counting from one second on leaves the start-up out. Sixty frames with a sound every ten
    // give 6.
    EXPECT_NEAR(h.engine().media().count("specialSrc1", "playOnce") - before, 6, 1) << "every ten frames";
}

TEST(Popupchange, EachLineShowsItsSpeakerAndMovesItsLips) {
    test::Harness h;
    DialogueBox box(h);
    SceneObject& portrait = imageObject(h, "Portrait");
    std::vector<eng::Ref<game::LipControl>> lips;
    for (const char* name : {"GirlLips", "BoyLips"}) {
        SceneObject& mouth = imageObject(h, name);
        auto& lip = mouth.add<game::LipControl>();
        // Leaves the moving of the lips to the typewriter's script calls.
        lip.isScriptControl = true;
        lip.sprs0 = {&h.engine().assets().sprite(std::string(name) + "0"),
                     &h.engine().assets().sprite(std::string(name) + "1"),
                     &h.engine().assets().sprite(std::string(name) + "2")};
        lips.emplace_back(&lip);
    }
    auto& pop = h.object("Conversation").add<game::Popupchange>();
    pop.popup = &portrait;
    pop.lips = lips;
    pop.popupSpr = {&h.engine().assets().sprite("girl"), &h.engine().assets().sprite("boy")};
    pop.characterOrder = {1, 0};
    auto& tw = box.typewriter(h, [&](game::Typewritter& t) {
        t.Dialogues = {"hello there", "hi"};
        t.isConversation = true;
        t.pop = &pop;
    });
    // The two scripts refer to each other, so this link can be made only once the typewriter
    // exists.
    pop.typeWriter = &tw;
    // The typewriter starts typing when the scene starts, after the conversation is wired.
    h.frames(1);
    EXPECT_EQ(portrait.get<eng::UiImage>()->sprite->name, "boy");
    EXPECT_EQ(tw.lipCtrl.get(), lips[1].get());
    h.seconds(0.3f);
    EXPECT_NE(lips[1]->object().get<eng::UiImage>()->sprite, nullptr) << "the speaker's lips move";
    // The mouths start without a sprite, so one that is still null was never animated.
    EXPECT_EQ(lips[0]->object().get<eng::UiImage>()->sprite, nullptr) << "the other's do not";
    // Two words take 1 s, so by now, about 1.3 s in, the line is over and the lips are back on
    // their first sprite.
    h.seconds(1.0f);
    EXPECT_EQ(lips[1]->object().get<eng::UiImage>()->sprite->name, "BoyLips0") << "and rest when the line ends";

    tw.StartTyping();
    // The speaker changes within the call itself, without waiting for a frame.
    EXPECT_EQ(portrait.get<eng::UiImage>()->sprite->name, "girl");
    EXPECT_EQ(tw.lipCtrl.get(), lips[0].get());
}

// ---- Thought bubble -------------------------------------------------------------------------------

TEST(DreamControl, WordsComeInOneShuffledOrderThatRepeats) {
    // A list of one word is the smallest that can be shuffled and has to repeat just like the
    // longer one.
    const std::vector<std::vector<std::string>> wordLists = {{"Sun"}, {"Cake", "Milk", "Egg", "Jam", "Tea"}};
    for (const auto& words : wordLists) {
        eng::EngineConfig config;
        config.seed = 11;
        test::Harness h(config);
        SceneObject& bubble = h.object("Bubble");
        bubble.setLocalScale(glm::vec3(2.0f));
        auto& text = h.object("Word", &bubble).add<eng::UiText>();
        SceneObject& host = h.object("Dream");
        host.setActive(false);
        auto& dream = host.add<game::DreamControl>();
        dream.dream = &bubble;
        dream.dreamTxt = &text;
        dream.words = words;
        host.setActive(true);
        h.frames(1);
        EXPECT_FALSE(bubble.isActiveSelf());

        std::vector<std::string> shown;
        // Two full rounds: the first has to hold each word once, the second has to repeat its
        // order.
        for (std::size_t i = 0; i < 2 * words.size(); ++i) {
            dream.ShowDream();
            shown.push_back(text.text);
            // Long enough for the bubble to pop up and shrink away again before the next show.
            h.seconds(2.5f);
        }
        const std::vector<std::string> first(shown.begin(), shown.begin() + static_cast<long>(words.size()));
        const std::vector<std::string> second(shown.begin() + static_cast<long>(words.size()), shown.end());
        EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), words.begin()));
        EXPECT_EQ(first, second);
    }
}

// A bubble with the one word "Soap", awake for a frame.
game::DreamControl& soapBubble(test::Harness& h, SceneObject& bubble, std::vector<eng::Ref<SceneObject>> poses) {
    SceneObject& host = h.object("Dream");
    host.setActive(false);
    auto& dream = host.add<game::DreamControl>();
    dream.dream = &bubble;
    dream.dreamTxt = &h.object("Word").add<eng::UiText>();
    dream.words = {"Soap"};
    dream.poses = std::move(poses);
    host.setActive(true);
    h.frames(1);
    return dream;
}

TEST(DreamControl, BubblePopsUpOnAPlaceAtItsOwnSizeAndShrinksAway) {
    test::Harness h;
    SceneObject& bubble = h.object("Bubble");
    bubble.setLocalScale(glm::vec3(1.5f));
    SceneObject& place = h.object("Place");
    place.setPosition({3.0f, -1.0f, 0.0f});
    place.setEulerAngles({0.0f, 0.0f, 30.0f});
    // With a single place to choose from, the expected position and angle are certain.
    auto& dream = soapBubble(h, bubble, {&place});

    dream.ShowDream();
    EXPECT_TRUE(bubble.isActiveSelf());
    EXPECT_EQ(bubble.position(), place.position());
    EXPECT_NEAR(bubble.eulerAngles().z, 30.0f, 1e-3f);
    // Still before the hide at 1.4 s, so the bubble has its own size of 1.5 and not a fixed 1.
    h.seconds(1.2f);
    EXPECT_NEAR(bubble.localScale().x, 1.5f, 1e-4f);
    h.seconds(1.3f);
    EXPECT_NEAR(bubble.localScale().x, 0.0f, 1e-4f);
    // Hiding shrinks the bubble to nothing but does not deactivate it.
    EXPECT_TRUE(bubble.isActiveSelf());
}

TEST(DreamControl, AnEarlierShowsHideIsNotCancelledByTheNextShow) {
    test::Harness h;
    SceneObject& bubble = h.object("Bubble");
    // An empty list of places is allowed; the bubble then shows without one.
    auto& dream = soapBubble(h, bubble, {});

    dream.ShowDream();
    h.seconds(1.0f);
    dream.ShowDream();
    // The first show's hide, 1.4 s after it, shrinks the second bubble before its own hide.
    h.seconds(1.3f);
    // The second show came at 1.0 s, so its own hide is due at 2.4 s. At 2.3 s just the first
    // show's hide, due at 1.4 s, can have shrunk the bubble.
    EXPECT_LT(bubble.localScale().x, 0.9f);
}

}  // namespace
