/*
 * Checks the static helpers of CommonManager against an engine that a test harness sets up:
 * progress strings and coins kept in the preferences, sprite sizing, object copying, money piles
 * and the column of prop buttons; one test covers the start position an ObjManager records. Small
 * tables of cases carry most of the expected values, and a new harness per test or per case keeps
 * stored values from leaking between them. The layout tests work through static fields of
 * CommonManager, so their fixture has to set these before each test and let go of the buttons
 * afterwards.
 */
#include "core/common_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/obj_manager.hpp"
#include "engine/prefs.hpp"
#include "support/harness.hpp"

namespace {

using game::CommonManager;
using game::ObjArray;

// Edits the sprite held by the harness's assets in place and hands out a pointer to it, so the
// pointer must not outlive the harness. At 100 pixels per unit, a sprite drawn with a scale of 100
// comes out at its pixel size.
const eng::Sprite* sprite(test::Harness& h, const std::string& name, glm::vec2 pixels) {
    eng::Sprite& s = h.engine().assets().sprite(name);
    s.pixelSize = pixels;
    s.pixelsPerUnit = 100.0f;
    return &s;
}

// The frame and the image go on here because the sprite calls write to both; the tests then read
// the resulting size back from the frame.
eng::SceneObject& imageObject(test::Harness& h, const std::string& name, eng::SceneObject* parent = nullptr) {
    auto& o = h.object(name, parent);
    o.add<eng::UiFrame>();
    o.add<eng::UiImage>();
    return o;
}

// ---- Progress strings and coins ----------------------------------------------------------------

TEST(CommonManagerProgress, UpdateLevelsOpensOneCharacter) {
    struct Case {
        const char* str;
        int n;
        const char* expected;  // null: throws
    };
    // Places count from zero: place 3 of "0000" is its last, giving "0001", while 4 is one past
    // the end of "1000" and throws, as does any place in an empty string. Opening an open place
    // changes nothing, and a character that is neither 0 nor 1 is overwritten as well.
    for (const Case c : {Case{"1000", 1, "1100"}, Case{"1100", 1, "1100"}, Case{"0000", 3, "0001"},
                         Case{"a0", 0, "10"}, Case{"1000", 4, nullptr}, Case{"1000", -1, nullptr},
                         Case{"", 0, nullptr}}) {
        SCOPED_TRACE(std::string(c.str) + " at " + std::to_string(c.n));
        if (c.expected) EXPECT_EQ(CommonManager::UpdateLevels(c.str, c.n), c.expected);
        else EXPECT_THROW(CommonManager::UpdateLevels(c.str, c.n), eng::ScriptError);
    }
}

TEST(CommonManagerProgress, AddLevelsAppendsClosedPlacesAndStoresThem) {
    struct Case {
        std::optional<std::string> stored;
        int count;
        const char* expected;
    };
    for (const Case& c : {Case{"10", 3, "10000"}, Case{std::nullopt, 2, "00"}, Case{"1", 0, "1"}}) {
        test::Harness h;
        auto& prefs = eng::prefs();
        // With no stored string the key stays absent, and the two closed places are appended to
        // nothing, giving "00". That case relies on its new harness, since the case before it
        // stored "10000" under the same key.
        if (c.stored) prefs.SetString("modeLock", *c.stored);
        CommonManager::AddLevels("modeLock", c.count);
        EXPECT_EQ(prefs.GetString("modeLock", "absent"), c.expected);
        EXPECT_TRUE(h.logContains(std::string("Add Level str ") + c.expected));
    }
}

TEST(CommonManagerCoins, CoinsAddUpFromZeroAndMayGoNegative) {
    test::Harness h;
    CommonManager::RemoveCoins(5);
    // The fallback of 99 differs from both expected totals, so a key that was never written fails
    // the check. Nothing minus 5 is stored as -5, and adding 12 brings it to 7.
    EXPECT_EQ(eng::prefs().GetInt(CommonManager::kCoinKey, 99), -5);
    CommonManager::AddCoins(12);
    EXPECT_EQ(eng::prefs().GetInt(CommonManager::kCoinKey, 99), 7);
}

TEST(CommonManagerArrays, GenerateRandArray1TakesZeroLiterally) {
    test::Harness h;
    std::vector<int> ary(3, 99);
    CommonManager::GenerateRandArray1(ary, 0);
    // A count of 0 fills no slot here, whereas ExtensionMethods::GenerateRandArray takes 0 to mean
    // the whole array. The two must not be swapped for each other.
    EXPECT_EQ(ary, std::vector<int>(3, 99));
    EXPECT_THROW(CommonManager::GenerateRandArray1(ary, 4), eng::ScriptError);
    EXPECT_EQ(ary, std::vector<int>(3, 99));
}

// ---- Sprites and objects ------------------------------------------------------------------------------

TEST(CommonManagerSprites, SetSpriteGKeepsWidth130AndTheAspectRoundedDown) {
    struct Case {
        glm::vec2 pixels;
        glm::vec2 size;
    };
    // The height is 130 times pixel height over pixel width, rounded down: 300 by 100 gives 43.33
    // and so 43, while 50 by 100 gives 260, taller than the sprite itself.
    for (const Case c : {Case{{200, 100}, {130, 65}}, Case{{64, 64}, {130, 130}}, Case{{300, 100}, {130, 43}},
                         Case{{50, 100}, {130, 260}}}) {
        test::Harness h;
        auto& o = imageObject(h, "prop");
        CommonManager::SetSpriteG(o, sprite(h, "s", c.pixels), nullptr, nullptr, {});
        EXPECT_EQ(o.get<eng::UiFrame>()->size, c.size);
    }
}

TEST(CommonManagerSprites, SetSpriteLeavesTheActiveFlag) {
    test::Harness h;
    auto& o = imageObject(h, "prop");
    // Switched off beforehand, so a call that activated the object would show up.
    // ExtensionMethods::SetSprite differs in taking the flag as an argument.
    o.setActive(false);
    CommonManager::SetSprite(o, sprite(h, "s", {40, 20}), 100.0f);
    EXPECT_EQ(o.get<eng::UiFrame>()->size, glm::vec2(40, 20));
    EXPECT_FALSE(o.isActiveSelf());
}

TEST(CommonManagerObjects, CreateSceneObjectWithIdsNamesAndTagsTheCopy) {
    test::Harness h;
    auto& parent = h.object("pile");
    // The parent's offset and scale tell world from local placement: taken as a local position,
    // (1, 2, 3) would land at (12, 4, 6). The scale of 0.5, by contrast, is kept as the copy's
    // local scale.
    parent.setPosition({10.0f, 0.0f, 0.0f});
    parent.setLocalScale(glm::vec3(2.0f));
    auto& original = imageObject(h, "coin");
    original.add<game::ObjManager>();
    original.setLocalScale(glm::vec3(0.5f));
    // The tilt and the inactive flag are set on the original to show that the copy takes over
    // neither of them.
    original.setEulerAngles({0.0f, 0.0f, 30.0f});
    original.setActive(false);

    eng::SceneObject* copy =
        CommonManager::CreateSceneObject(original, sprite(h, "five", {80, 40}), {1.0f, 2.0f, 3.0f}, parent, 5, 100.0f, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "5");
    EXPECT_EQ(copy->parent(), &parent);
    EXPECT_TRUE(copy->isActiveSelf());
    EXPECT_EQ(copy->localScale(), glm::vec3(0.5f));
    EXPECT_NEAR(glm::length(copy->position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(copy->eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(copy->get<game::ObjManager>()->myID, 5);
    EXPECT_EQ(copy->get<game::ObjManager>()->myGroup, 2);
    EXPECT_EQ(copy->get<eng::UiFrame>()->size, glm::vec2(80, 40));
}

// The dress-up manager puts a dragged prop back where it stood in its parent when the scene began.
TEST(ObjManagerStart, RecordsTheLocalPositionWhenTheSceneStarts) {
    test::Harness h;
    auto& panel = h.object("panel");
    panel.setPosition({10.0f, 20.0f, 0.0f});
    auto& data = h.script<game::ObjManager>("prop", &panel);
    // Set before the first frame, because the position is recorded when the script starts. Under
    // this panel the world position would be (11, 22, 3), so the check also shows that the local
    // one is stored.
    data.object().setLocalPosition({1.0f, 2.0f, 3.0f});
    h.frames(1);
    EXPECT_EQ(data.myStartPos, glm::vec3(1.0f, 2.0f, 3.0f));
    // The second move and frame show that the position is recorded once and not refreshed each
    // frame.
    data.object().setLocalPosition({7.0f, 7.0f, 7.0f});
    h.frames(1);
    EXPECT_EQ(data.myStartPos, glm::vec3(1.0f, 2.0f, 3.0f));
}

// ---- Money piles -----------------------------------------------------------------------------------------

struct MoneyFixture : ::testing::Test {
    // The harness has to be declared first: the members below are initialised from it in
    // declaration order, and they are destroyed before it.
    test::Harness h;
    eng::SceneObject& pile = h.object("pile");
    eng::SceneObject& original = imageObject(h, "money");
    // Each sprite has its own width, so the size of a made coin tells which sprite it was given.
    std::vector<const eng::Sprite*> sprs{sprite(h, "one", {10, 10}), sprite(h, "two", {20, 10}),
                                         sprite(h, "five", {50, 10})};
    void SetUp() override {
        original.add<game::ObjManager>();
        pile.setPosition({4.0f, 4.0f, 1.0f});
    }
};

TEST_F(MoneyFixture, LargestValuesAreTakenFirst) {
    // Seven is broken up from the largest value down: 5 leaves 2, and 2 leaves nothing. The name
    // of a copy is its value, and its group is the index of that value in the list, here 2 and
    // then 1.
    const ObjArray made = CommonManager::GenerateMoney(7, original, sprs, {1, 2, 5}, pile, 100.0f);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name, "5");
    EXPECT_EQ(made[0]->get<game::ObjManager>()->myGroup, 2);
    EXPECT_EQ(made[0]->get<eng::UiFrame>()->size, glm::vec2(50, 10));
    EXPECT_EQ(made[1]->name, "2");
    EXPECT_EQ(made[1]->get<game::ObjManager>()->myGroup, 1);
    for (const auto& m : made) {
        EXPECT_EQ(m->parent(), &pile);
        const glm::vec3 d = m->position() - pile.position();
        // Each coin is shifted by -1 or 0 on x and y. Exact comparison works because the pile
        // stands at small whole numbers, where 4 - 1 is exact in float.
        EXPECT_TRUE(d.x == -1.0f || d.x == 0.0f) << d.x;
        EXPECT_TRUE(d.y == -1.0f || d.y == 0.0f) << d.y;
        EXPECT_EQ(d.z, 0.0f);
    }
}

// A value that can never be taken away would break the total up for ever: it is refused
// before anything is made, and so is a list with fewer sprites than values.
TEST_F(MoneyFixture, ImpossibleBreakdownsCreateNothing) {
    struct Case {
        const char* name;
        std::vector<int> values;
        std::size_t sprites;
    };
    // Eight reaches the bad entries: 5 and 2 leave 1, which would then be reduced by 0 for ever,
    // and 5 leaves 3, which would grow with each -2 taken away.
    for (const Case& c : {Case{"zero value", {0, 2, 5}, 3}, Case{"negative value", {1, -2, 5}, 3},
                          Case{"too few sprites", {1, 2, 5}, 2}}) {
        SCOPED_TRACE(c.name);
        // Without this, the log line of the previous case would satisfy the check below.
        h.clearLog();
        const std::vector<const eng::Sprite*> some(sprs.begin(), sprs.begin() + static_cast<long>(c.sprites));
        // The guard turns the thrown error into a false result and a log line with the name given
        // here, so both can be checked.
        const bool ok = h.engine().guard(nullptr, "GenerateMoney",
                                         [&] { CommonManager::GenerateMoney(8, original, some, c.values, pile, 100.0f); });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(h.logContains("GenerateMoney"));
        EXPECT_EQ(pile.childCount(), 0);
    }
    // An unusable value the breakdown never reaches is no error.
    EXPECT_EQ(CommonManager::GenerateMoney(7, original, sprs, {0, 2, 5}, pile, 100.0f).size(), 2u);
}

// ---- Prop-button layout ------------------------------------------------------------------------------------

struct LayoutFixture : ::testing::Test {
    test::Harness h;
    eng::SceneObject& panel = h.object("panel3");
    eng::SceneObject& parent = h.object("resize", &panel);

    // These fields are static and outlive a test, so what the last test left in them has to be
    // overwritten, the pointers to its destroyed objects above all.
    void SetUp() override {
        panel.add<eng::UiFrame>();
        CommonManager::panel3 = &panel;
        CommonManager::resize = &parent;
        CommonManager::Btns.clear();
        CommonManager::parentStartY = 40.0f;
        CommonManager::btnHeight = 0.0f;
        CommonManager::btnSpace = 0.0f;
    }
    // Runs before the fixture's members are destroyed, so the references are dropped while the
    // harness still holds the buttons.
    void TearDown() override { CommonManager::Btns.clear(); }

    // Appends to Btns without emptying it, so a test that lays out twice has to clear the list in
    // between.
    void layout(float panelHeight, const std::vector<glm::vec2>& sizes) {
        panel.get<eng::UiFrame>()->size = {300.0f, panelHeight};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            auto& b = h.object("btn" + std::to_string(i), &parent);
            b.add<eng::UiFrame>().size = sizes[i];
            // An odd starting place that the layout would not produce; a button still at (5, 5, 5)
            // was never placed.
            b.setLocalPosition({5.0f, 5.0f, 5.0f});
            CommonManager::Btns.emplace_back(&b);
        }
    }
    glm::vec2 size(std::size_t i) const { return CommonManager::Btns[i]->get<eng::UiFrame>()->size; }
    glm::vec3 at(std::size_t i) const { return CommonManager::Btns[i]->localPosition(); }
};

TEST_F(LayoutFixture, ThreeButtonsInATallPanelAreStackedUnchanged) {
    layout(450.0f, {{100, 100}, {100, 100}, {100, 100}});
    CommonManager::checkHeight();
    EXPECT_FLOAT_EQ(CommonManager::btnHeight, 300.0f);
    // The panel has 450 - 77 - 300 = 73 units to spare, shared among four gaps, one more than
    // there are buttons: 18.25 each. The second button then stands 50 + 18.25 + 50 below the
    // first, at -168.25.
    EXPECT_FLOAT_EQ(CommonManager::btnSpace, 18.25f);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(size(i), glm::vec2(100, 100));
    EXPECT_EQ(at(0), glm::vec3(0.0f, -50.0f, 0.0f));
    EXPECT_FLOAT_EQ(at(1).y, -168.25f);
    EXPECT_FLOAT_EQ(at(2).y, -286.5f);
    EXPECT_FLOAT_EQ(parent.localPosition().y, 40.0f - 18.25f);
    EXPECT_EQ(CommonManager::pos[2].height, 100.0f);
}

TEST_F(LayoutFixture, ButtonsAreNarrowedOneUnitAPassUntilTheyFit) {
    // 236 - 77 - 3 * 3 leaves 150 for two buttons. Each pass takes one unit off the width and
    // rounds the height down from the current aspect, so the wide one drifts wider.
    layout(236.0f, {{100, 100}, {200, 100}});
    CommonManager::checkHeight();
    // Twenty-five passes bring the two heights from 200 down to 150. What remains, 236 - 77 - 150
    // = 9, makes three gaps of 3.
    EXPECT_FLOAT_EQ(CommonManager::btnHeight, 150.0f);
    EXPECT_EQ(size(0), glm::vec2(75, 75));
    EXPECT_EQ(size(1), glm::vec2(175, 75));
    EXPECT_FLOAT_EQ(at(0).y, -37.5f);
    EXPECT_FLOAT_EQ(at(1).y, -37.5f - (37.5f + 3.0f + 37.5f));
}

// One unit off the width, the height rounded down from the measured aspect.
TEST_F(LayoutFixture, ResizeButtonsNarrowsByOneKeepingTheAspect) {
    struct Case {
        eng::UiRect measured;
        glm::vec2 size;
    };
    layout(450.0f, {{1, 1}});
    // The new size comes from the measured rectangle, not from the frame. 200 by 100 gives 199 and
    // 99.5, rounded down to 99; a width of 0.5 stops at 0 instead of going negative; a width of 0
    // has no aspect, so the frame keeps its 1 by 1.
    for (const Case& c : {Case{{{}, 100, 100}, {99, 99}}, Case{{{}, 200, 100}, {199, 99}},
                          Case{{{}, 100, 0}, {99, 0}}, Case{{{}, 0.5f, 10}, {0, 0}}, Case{{{}, 0, 160}, {1, 1}}}) {
        SCOPED_TRACE(std::to_string(c.measured.width) + " x " + std::to_string(c.measured.height));
        CommonManager::Btns[0]->get<eng::UiFrame>()->size = {1, 1};
        CommonManager::resizeButtons(CommonManager::Btns[0], c.measured);
        EXPECT_EQ(size(0), c.size);
    }
}

// A panel that no narrowing can make room in, and buttons that cannot be narrowed, end the
// layout with a log line and the buttons as they are; a flat button divides by nothing.
TEST_F(LayoutFixture, LayoutsThatCannotFinishStopAndLog) {
    struct Case {
        const char* name;
        float panelHeight;
        std::vector<glm::vec2> sizes;
        bool logged;
        bool untouched;
    };
    // After 77 and gaps of 3, the first panel has 80 - 77 - 9 = -6 left, so nothing is touched,
    // and the second has 83 - 77 - 6 = 0, so its button is flattened. The last two have 150:
    // narrowing brings 200 down to that, but a height of 160 on a zero-width button stays above
    // it.
    const Case cases[] = {
        {"panel shorter than the room and gaps", 80.0f, {{100, 100}, {100, 100}}, true, true},
        {"panel with no room beyond the gaps: flattened", 83.0f, {{100, 100}}, false, false},
        {"flat button next to one that fits by narrowing", 236.0f, {{100, 0}, {200, 200}}, false, false},
        {"zero-width button that keeps its height", 236.0f, {{0, 160}, {100, 100}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clearLog();
        // The old buttons go, and a frame passes, before the list is cleared and filled again;
        // otherwise layout would add the new buttons behind the old ones.
        for (auto& b : CommonManager::Btns) eng::destroy(*b);
        h.frames(1);
        CommonManager::Btns.clear();
        layout(c.panelHeight, c.sizes);
        CommonManager::checkHeight();
        EXPECT_EQ(h.logContains("too short"), c.logged);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            // Checked apart from the sign because infinity would pass the comparison with 0.
            EXPECT_TRUE(std::isfinite(size(i).x) && std::isfinite(size(i).y));
            EXPECT_GE(size(i).y, 0.0f);
        }
        if (c.untouched) {
            for (std::size_t i = 0; i < c.sizes.size(); ++i) {
                EXPECT_EQ(size(i), c.sizes[i]);
                EXPECT_EQ(at(i), glm::vec3(5.0f));
            }
        }
    }
}

TEST_F(LayoutFixture, NoButtonOrMoreThanFourIsRefused) {
    layout(450.0f, {});
    EXPECT_THROW(CommonManager::checkHeight(), eng::ScriptError);
    // Five buttons of height 10 fit easily into 2000, so it is their number alone that is refused,
    // and the last check shows that this happens before any is placed.
    layout(2000.0f, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
    EXPECT_THROW(CommonManager::checkHeight(), eng::ScriptError);
    EXPECT_EQ(at(0), glm::vec3(5.0f));
}

}  // namespace
