// The trigger relay on a small kitchen: real contacts through the physics steps, and a spy on
// the level's object that hears which steps the relay calls.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kitchen_fixture.hpp"

namespace {

using eng::SceneObject;

// Hears the level's steps that the relay calls by name, next to the level on its object.
class StepSpy : public eng::SceneScript {
    ENGINE_COMPONENT(StepSpy)
public:
    // Static, so the test can read it without a pointer to the spy. It outlives each kitchen,
    // which is why every row clears it before its contact begins.
    static inline std::vector<std::string> heard;
    // The name is a template argument, so each instantiation is a separate member function that
    // takes no parameters and still knows which step it stands for.
    template <const char* N>
    void hear() {
        heard.push_back(N);
    }
    // The same for steps that receive an object. The object's name goes into the entry, as in
    // "colorApply3(s1)", so a row also checks which object was passed on.
    template <const char* N>
    void hearSpot(SceneObject& spot) {
        heard.push_back(std::string(N) + "(" + spot.name + ")");
    }

    // A string literal cannot be a template argument, but a static array with a name can, hence
    // these constants.
    static constexpr char waterPourFun[] = "waterPourFun", waterPourFun2[] = "waterPourFun2",
                          granderRub[] = "granderRub", granderRub2[] = "granderRub2", glitterApply4[] = "glitterApply4",
                          glitterApply5[] = "glitterApply5", colorApply3[] = "colorApply3",
                          colorApply4[] = "colorApply4", coneDecApply1[] = "coneDecApply1",
                          coneDecApply3[] = "coneDecApply3", shapeCPlaceFun[] = "shapeCPlaceFun";
    // Registers each recorder under the name of the level step it listens for. Steps without an
    // argument use hear and steps with an object use hearSpot, so the signatures match the way
    // they are called.
    static void describe(eng::Describe<StepSpy>& d) {
        d.method("waterPourFun", &StepSpy::hear<waterPourFun>)
            .method("waterPourFun2", &StepSpy::hear<waterPourFun2>)
            .method("granderRub", &StepSpy::hear<granderRub>)
            .method("granderRub2", &StepSpy::hear<granderRub2>)
            .method("glitterApply4", &StepSpy::hear<glitterApply4>)
            .method("glitterApply5", &StepSpy::hear<glitterApply5>)
            .method("colorApply3", &StepSpy::hearSpot<colorApply3>)
            .method("colorApply4", &StepSpy::hearSpot<colorApply4>)
            .method("coneDecApply1", &StepSpy::hearSpot<coneDecApply1>)
            .method("coneDecApply3", &StepSpy::hearSpot<coneDecApply3>)
            .method("shapeCPlaceFun", &StepSpy::hearSpot<shapeCPlaceFun>);
    }
};

struct Contact {
    const char* what;
    const char* scene;
    const char* self;   // carries the relay
    const char* other;
    const char* otherTag;
    // Puts the level into the turn the row needs. Left empty, the level stays as it was built.
    std::function<void(game::level1&)> state;
    // The calls of a single physics step. The test repeats them for a stay row, and an empty list
    // means that no step may be heard.
    std::vector<std::string> heard;  // the first calls heard
    bool hidesArrow = false;
    bool once = false;  // an enter row: one call per contact; a stay row calls on every step
    bool noRow = false;  // the pair is in no row: even the hint stays
    // GoogleTest finds this friend by argument lookup and prints the row's description instead of
    // its raw bytes.
    friend void PrintTo(const Contact& c, std::ostream* os) { *os << c.what; }
};

class Relay : public kt::Kitchen, public ::testing::WithParamInterface<Contact> {};

TEST_P(Relay, CallsTheStepOfTheRowAndHidesTheHint) {
    const Contact& c = GetParam();
    build(c.scene, [&](eng::Engine& e, game::level1& l) {
        l.object().add<StepSpy>();
        // Neither object is given a position, so the boxes overlap from the start and contact
        // needs no movement. Only this one carries the relay.
        SceneObject& self = e.createObject(c.self);
        self.add<eng::ColliderBox>();
        self.add<game::level1Collider>();
        SceneObject& other = e.createObject(c.other);
        other.tag = c.otherTag;
        other.add<eng::ColliderBox>();
    });
    // Calling an empty std::function would throw, so rows without a state are skipped here.
    if (c.state) c.state(*lvl);
    // Both are switched on first, otherwise a relay that never hides them would go unnoticed.
    lvl->handIndi->setActive(true);
    lvl->arrow->setActive(true);
    StepSpy::heard.clear();
    h.frames(10);  // eight physics steps of contact
    std::vector<std::string> expected;
    // Of the eight steps the first one sees the entry and the other seven see the stay. A stay row
    // with {"waterPourFun"} therefore expects that name seven times, an enter row expects its call
    // once.
    if (!c.heard.empty())
        for (int steps = c.once ? 1 : 7; steps > 0; --steps) expected.insert(expected.end(), c.heard.begin(), c.heard.end());
    EXPECT_EQ(StepSpy::heard, expected);
    // The hint goes away for a known pair even when no step is called, as with the cone in a grid
    // that is no cone decoration. It stays only for a pair without a row.
    EXPECT_EQ(lvl->handIndi->isActiveSelf(), c.noRow);
    EXPECT_EQ(lvl->arrow->isActiveSelf(), !c.hidesArrow);
}

void turn2(game::level1& l) { l.isBowlTurn2 = true; }

// The turn counters start at zero, so colorTurn 2 is the third turn and calls colorApply3, while 7
// lies past the turns and falls to colorApply4. The cone has no such fallback: decConeTurn 2 calls
// coneDecApply3, but 3 calls nothing. The spray over the first bowl appears twice because its
// outcome depends on the scene's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, Relay,
    ::testing::Values(
        Contact{"jug over the second bowl in the first turn pours into the first", "Level4N", "jug", "bowl2",
                "Untagged", {}, {"waterPourFun"}},
        Contact{"jug over the first bowl in the second turn pours into the second", "Level4N", "jug", "bowl",
                "Untagged", turn2, {"waterPourFun2"}},
        Contact{"grander over the second bowl's target in the first turn", "Level4N", "grander", "bowlCollider2",
                "Untagged", {}, {"granderRub"}, true},
        Contact{"grander in the second turn", "Level4N", "grander", "bowlCollider", "Untagged", turn2,
                {"granderRub2"}, true},
        Contact{"spray over the second bowl", "Level4N", "glitterCollider4", "bowl2", "Untagged", {},
                {"glitterApply4"}},
        Contact{"spray over the first bowl outside Level6N", "Level4N", "glitterCollider5", "bowl", "Untagged", {}, {},
                false, false, true},
        Contact{"spray over the first bowl in Level6N", "Level6N", "glitterCollider5", "bowl", "Untagged", {},
                {"glitterApply5"}},
        Contact{"brush on a spot in the third colour turn", "Level4N", "brushCollider", "s1", "mask",
                [](game::level1& l) { l.colorTurn = 2; }, {"colorApply3(s1)"}},
        Contact{"brush on a spot past the colour turns", "Level4N", "brushCollider", "s1", "mask",
                [](game::level1& l) { l.colorTurn = 7; }, {"colorApply4(s1)"}},
        Contact{"cone in the first grid", "Level4N", "coneCollider", "s2", "mask", {}, {"coneDecApply1(s2)"}},
        Contact{"cone in the third grid", "Level4N", "coneCollider", "s2", "mask",
                [](game::level1& l) { l.decConeTurn = 2; }, {"coneDecApply3(s2)"}},
        Contact{"cone in a grid that is no cone decoration", "Level4N", "coneCollider", "s2", "mask",
                [](game::level1& l) { l.decConeTurn = 3; }, {}},
        Contact{"shaped cake enter on the doll cake", "Level4N", "shapeC", "dollCake", "Untagged", {},
                {"shapeCPlaceFun(shapeC)"}, false, true},
        Contact{"shaped cake enter on the cake only hides the hint", "Level4N", "shapeC", "cake", "Untagged", {}, {}, false, true}),
    [](const ::testing::TestParamInfo<Contact>& p) { return "row" + std::to_string(p.index); });

// The relay's names must reach the level's own steps: a misspelt one would be skipped silently.
TEST(RelayNames, EveryStepTheRelayCallsIsALevelMethod) {
    const auto& type = game::level1::staticType();
    // These steps are looked up as taking no argument; the second list holds those that receive
    // the touched object.
    for (const char* m : {"itemPlaceFun1", "itemPlaceFun", "knifeMoveFun", "itemPlaceFun2", "DoughMoveFun",
                          "putTrayInFridgeFun", "powderPourFun", "powderPourFun22", "waterPourFun", "waterPourFun2",
                          "powderPourFun2", "milkPourFun", "eggCrackFun", "sugarPourFun", "spoonRub", "granderRub",
                          "granderRub2", "doughRub", "BrushRRub", "BrushRRub2", "glitterApply4", "glitterApply5",
                          "glitterApply6", "putDoughInBowl2Fun"})
        EXPECT_NE(type.method(m, eng::ArgKind::None), nullptr) << m;
    for (const char* m : {"shapeCPlaceFun", "colorApply1", "colorApply2", "colorApply3", "colorApply4", "creamApply1",
                          "creamApply2", "cutterRub", "glitterApply1", "glitterApply2", "glitterApply3",
                          "coneDecApply1", "coneDecApply2", "coneDecApply3"}) {
        const eng::MethodInfo* info = type.method(m, eng::ArgKind::Object);
        // An assertion rather than an expectation, because the next check reads through the
        // pointer.
        ASSERT_NE(info, nullptr) << m;
        EXPECT_EQ(info->arg, eng::ArgKind::Object) << m;
    }
}

}  // namespace
