// The multi-tool cleaning step and the bounded tool, rubbed with the pointer.
#include <gtest/gtest.h>

#include "activities/clean_control.hpp"
#include "activities/drag_limit_control.hpp"
#include "activity_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// Three tools "0", "1", "2" along y -3; tool 0 wipes dustMinus at (-2, 1), tool 1 dustMinus1
// at (0, 1); tool 2 rubs nothing (it only follows the pointer).
struct MultiTool {
    // Scripts must be registered before load adds any of them to a scene.
    MultiTool() { activitytest::registerScripts(); }
    test::Harness h;
    game::CleanControl* clean = nullptr;
    std::vector<SceneObject*> tools;
    std::vector<SceneObject*> dirt0, dirt1;
    Calls* calls = nullptr;

    // `order` is read digit by digit, each digit naming a tool by its index, so "10" offers tool 1
    // and then tool 0. It is set before the scene wakes because the first tool is offered during
    // loading.
    void load(const std::string& order) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& step = e.createObject("Step");
            clean = &step.add<game::CleanControl>();
            for (int i = 0; i < 3; ++i) {
                tools.push_back(&activitytest::draggable(e, std::to_string(i), nullptr, &step,
                                                         {.beginWithSelf = true}));
                tools.back()->setPosition({static_cast<float>(i) * 2.0f - 2.0f, -3.0f, 0.0f});
                clean->cleanObjs.push_back(tools.back());
            }
            // Both pieces of a set lie on the same spot, so one rub reaches them together and they
            // become clean in the same drag event. This is what puts the single advance per tool
            // to the test.
            for (int i = 0; i < 2; ++i) {
                for (auto* set : {&dirt0, &dirt1}) {
                    SceneObject& d = activitytest::element(e, "Dirt");
                    d.add<eng::UiGroup>();
                    d.setPosition({set == &dirt0 ? -2.0f : 0.0f, 1.0f, 0.0f});
                    set->push_back(&d);
                    (set == &dirt0 ? clean->dustMinus : clean->dustMinus1).push_back(&d);
                }
            }
            clean->cleaningOrder = order;
            clean->hitValues = {0.5f, 0.5f, 0.5f};
            // Each drag event in reach takes 0.25 from a piece's alpha, so four events clear a
            // piece that starts at 1. The tests rub four times for this reason.
            clean->fadeValues = {0.25f, 0.25f, 0.25f};
            clean->isParticleOnTypes = {false, false, false};
            clean->soundIds = {0, 1, 0};
            clean->hand = &e.createObject("Hand");
            clean->loader = &e.createObject("Loader");
            clean->bar = &e.createObject("Bar");
            clean->isDefaultStart = true;
            calls = &e.createObject("Recorder").add<Calls>();
            clean->OnComplete.addBinding(&calls->object(), "Hit");
        });
    }
    // Rubs with tool `t` over `at`: press, a small move to begin, then `events` drag events.
    void rubWith(int t, glm::vec3 at, int events) {
        SceneObject& tool = *tools[static_cast<std::size_t>(t)];
        test::pressOn(h, tool);
        // This short move only begins the drag. It happens down at y -3, far from the dirt at y 1,
        // so it does not use up one of the counted rubs.
        test::dragTo(h, tool.position() + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        // The target swings 0.05 to either side of the dirt, so the pointer really moves for each
        // event while staying well within the 0.5 reach.
        for (int i = 0; i < events; ++i) test::dragTo(h, at + glm::vec3(i % 2 ? 0.05f : -0.05f, 0.0f, 0.0f), 1);
        test::release(h);
    }
};

TEST(CleanControl, TheOrderOffersOneToolAtATimeAndEachEndsOnce) {
    {
        // The inner scope tears this scene down before the next one is built, so the two harnesses
        // do not overlap.
        MultiTool m;
        m.load("201");
        EXPECT_TRUE(m.tools[2]->isActiveSelf()) << "tool 2 is offered first";
        EXPECT_FALSE(m.tools[0]->isActiveSelf());
        EXPECT_FALSE(m.tools[1]->isActiveSelf());
    }
    MultiTool m;
    m.load("10");
    m.h.seconds(0.8f);
    // Tool 0 is hidden at this point and the pointer could not press it. Calling the handler
    // directly shows that the component itself refuses a tool whose turn has not come.
    m.clean->BeginDrag(m.tools[0]);
    EXPECT_EQ(m.clean->curObj.get(), nullptr) << "a tool not offered takes no drag";
    m.rubWith(1, {0.0f, 1.0f, 0.0f}, 4);
    EXPECT_FALSE(m.tools[1]->isActiveSelf());
    EXPECT_TRUE(m.tools[0]->isActiveSelf()) << "after tool 1, tool 0";
    EXPECT_EQ(m.clean->curStep, 1) << "one advance, though both pieces were in reach";
    m.h.seconds(0.8f);
    m.rubWith(0, {-2.0f, 1.0f, 0.0f}, 4);
    EXPECT_EQ(m.calls->got.size(), 1u);
    // After the last tool the step position returns to 0, and the completion event has fired once
    // for the whole order, not once per tool.
    EXPECT_EQ(m.clean->curStep, 0);
    EXPECT_EQ(m.h.engine().media().count("particleSrc1", "play"), 2) << "sound by step position: 0 then 1";
}

TEST(CleanControl, ADigitThatNamesNoToolIsSkipped) {
    MultiTool m;
    // With three tools the valid digits are 0 to 2. The 9 is passed over while loading, so tool 0
    // is offered straight away and the step does not stall.
    m.load("90");
    EXPECT_TRUE(m.h.logContains("step 0 of \"90\" names no tool; skipped"));
    EXPECT_TRUE(m.tools[0]->isActiveSelf());
}

// A rectangle from (-2, -2) to (2, 2); the brush at (0, 0); pieces at (1, 1).
struct Bounded {
    Bounded() { activitytest::registerScripts(); }
    test::Harness h;
    game::DragLimitControl* limit = nullptr;
    SceneObject* brush = nullptr;
    std::vector<SceneObject*> pieces, group;
    Calls* calls = nullptr;

    void load(int startActivity = 0) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            brush = &activitytest::draggable(e, "Brush", nullptr, nullptr,
                                             {.begin = "BeginDragObj", .drag = "DragObj", .end = "EndDragObj",
                                              .beginWithSelf = true});
            limit = &brush->add<game::DragLimitControl>();
            for (auto* set : {&pieces, &group}) {
                SceneObject& p = activitytest::element(e, "Piece");
                // The two sets start at opposite ends: the pieces are fully visible and get rubbed
                // away, while the group is invisible and gets filled in when the tool runs in plus
                // mode.
                p.add<eng::UiGroup>().alpha = set == &pieces ? 1.0f : 0.0f;
                p.setPosition({1.0f, 1.0f, 0.0f});
                set->push_back(&p);
            }
            limit->dust = {pieces[0]};
            limit->dustGroup = {group[0]};
            limit->leftL = limit->downL = -2.0f;
            limit->rightL = limit->upL = 2.0f;
            limit->hitValue = 0.5f;
            limit->fadeValue = 0.5f;
            limit->defaultStart = true;
            // The starting activity is set before the scene wakes, because the component picks its
            // set and its mode from this number when it starts.
            limit->activityCount = startActivity;
            limit->hand = &e.createObject("Hand");
            limit->loader = &e.createObject("Loader");
            limit->bar = &e.createObject("Bar");
            calls = &e.createObject("Recorder").add<Calls>();
            limit->activities.resize(2);
            limit->activities[0].addBinding(&calls->object(), "Hit", 0);
            // StartTool is called from inside the completion event of activity 0, while the drag
            // is still held. The tool therefore has to move its count on before firing the event,
            // or it would be given the same set again.
            limit->activities[0].addBinding(brush, "StartTool");
            limit->activities[1].addBinding(&calls->object(), "Hit", 1);
        });
    }
};

TEST(BoundedTool, ItStaysInsideTheRectangleAndADragBegunOutsideDoesNotMoveIt) {
    Bounded b;
    b.load();
    test::pressOn(b.h, *b.brush);
    test::dragTo(b.h, {0.2f, 0.0f, 0.0f}, 1);
    // The pointer goes to x 5, past the right edge at 2, and the brush ends at 2 - 0.1 = 1.9. The
    // y of -0.5 is inside the rectangle and passes through unchanged.
    test::dragTo(b.h, {5.0f, -0.5f, 0.0f}, 1);
    EXPECT_TRUE(test::Near(b.brush->position(), {1.9f, -0.5f, 90.0f})) << "0.1 inside the edge it was pushed past";
    test::dragTo(b.h, {0.0f, -0.5f, 0.0f}, 1);
    EXPECT_NEAR(b.brush->position().x, 0.0f, 1e-4f) << "and can be dragged again";
    test::release(b.h);

    // The brush is placed beyond the right edge before the press. Moving the pointer to x 0, well
    // inside the rectangle, must still leave it at x 3.
    b.brush->setPosition({3.0f, 0.0f, 0.0f});
    test::pressOn(b.h, *b.brush);
    test::dragTo(b.h, {3.1f, 0.0f, 0.0f}, 1);
    test::dragTo(b.h, {0.0f, 0.0f, 0.0f}, 1);
    EXPECT_NEAR(b.brush->position().x, 3.0f, 1e-4f);
    test::release(b.h);
}

TEST(BoundedTool, AnActivityThatStartsTheToolAgainGetsTheNextSet) {
    Bounded b;
    b.load();
    test::pressOn(b.h, *b.brush);
    test::dragTo(b.h, {0.2f, 0.0f, 0.0f}, 1);
    // With a fade of 0.5 this move and the next clear the piece: 1 to 0.5 to 0. The first move
    // ended about 1.3 away from it, outside the 0.5 reach, and so did not count.
    test::dragTo(b.h, {1.0f, 1.0f, 0.0f}, 1);
    test::dragTo(b.h, {1.05f, 1.0f, 0.0f}, 1);
    EXPECT_EQ(b.calls->got, std::vector<std::string>{"Hit 0"});
    EXPECT_EQ(b.limit->activityCount, 1);
    EXPECT_TRUE(b.limit->isPlusMode) << "activity 1: the group fills in";
    // The component's working list now holds the group's element in place of the piece, so further
    // rubbing in this same drag acts on the new set.
    EXPECT_EQ(b.limit->dust[0].get(), b.group[0]);
    EXPECT_FLOAT_EQ(b.pieces[0]->get<eng::UiGroup>()->alpha, 0.0f);
    test::release(b.h);
}

TEST(BoundedTool, FromActivityFourOnTheSetAndModeStay) {
    Bounded b;
    // Starting at 4 leaves the list and the mode as the scene set them. Activity 1, by contrast,
    // swaps in the group and turns plus mode on.
    b.load(4);
    EXPECT_FALSE(b.limit->isPlusMode);
    EXPECT_EQ(b.limit->dust[0].get(), b.pieces[0]);
}

}  // namespace
