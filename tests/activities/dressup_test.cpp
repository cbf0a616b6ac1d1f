// The dress-up steps with the pointer: the prop pages, the scroll arrows, dressing by sprite,
// colour and sticker, the done button, and the one-part panel.
#include <gtest/gtest.h>

#include <functional>

#include "activities/dressup.hpp"
#include "activity_fixture.hpp"
#include "core/obj_manager.hpp"
#include "engine/prefs.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// Three parts at y 3 (x 0, 3 and -3), each with a dummy; part 1 is dressed by colour. Ten
// props per part, paged 4-4-2 (part 0: one page of 3); four prop buttons stacked at x -5.
struct Wardrobe {
    // Registers the scripts before load() builds a scene from them. A test may also write stored
    // values between the two.
    Wardrobe() { activitytest::registerScripts(); }
    test::Harness h;
    game::DressupManagerWOVideoAd* manager = nullptr;
    // Null or empty until load() has run.
    SceneObject *step = nullptr, *up = nullptr, *down = nullptr, *done = nullptr, *sticker = nullptr;
    std::vector<SceneObject*> parts, dummies, buttons;
    Calls* calls = nullptr;

    void load(const std::function<void(eng::Engine&, game::DressupManagerWOVideoAd&)>& tune = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            step = &e.createObject("Step");
            manager = &step->add<game::DressupManagerWOVideoAd>();
            game::DressupManagerWOVideoAd& m = *manager;
            for (int p = 0; p < 3; ++p) {
                dummies.push_back(&activitytest::element(e, "Dummy" + std::to_string(p), nullptr, false));
                parts.push_back(&activitytest::element(e, "Part" + std::to_string(p)));
                // Neighbouring parts are 3 apart and the reach is 1, so a drop on one part cannot
                // count for another.
                const glm::vec3 at{p == 2 ? -3.0f : static_cast<float>(p) * 3.0f, 3.0f, 0.0f};
                parts.back()->setPosition(at);
                dummies.back()->setPosition(at);
                m.modelParts.emplace_back(parts.back());
                m.modelPartsDummy.emplace_back(dummies.back());
            }
            SceneObject& props = e.createObject("Props");
            props.add<eng::UiFrame>();
            props.setPosition({-5.0f, 0.0f, 0.0f});
            for (int i = 0; i < 4; ++i) {
                // The four buttons are reused for every page. They start with the same name, and
                // ShowPanel3Props renames the ones it shows to their prop index, which is what
                // shown() reads. The drag handlers live on the step's manager and are told which
                // button began.
                buttons.push_back(&activitytest::draggable(e, "Button", &props, step,
                                                           {.begin = "BeginDrag", .drag = "OnDrag", .end = "EndDrag",
                                                            .beginWithSelf = true}));
                buttons.back()->add<game::ObjManager>().btn = buttons.back();
            }
            // Prop i of part p has index p * 10 + i. The sprite name and the red value both carry
            // that index, so a test can tell from a part's look which prop dressed it.
            for (int k = 0; k < 30; ++k) {
                m.modelPropsSpr.push_back(activitytest::unitSprite(e, "Prop" + std::to_string(k)));
                m.modelPropsClrs.push_back(eng::Color{static_cast<float>(k), 0.0f, 0.0f, 255.0f});
            }
            m.panel3PropsSpr.assign(30, nullptr);
            m.Panel3PropsParent = &props;
            m.panel3 = &e.createObject("Panel3");
            up = &e.createObject("Up");
            down = &e.createObject("Down");
            done = &e.createObject("Done");
            done->setActive(false);
            m.p3BtnUp = up;
            m.p3BtnDown = down;
            m.doneBtn = done;
            // The stride between the parts' props in the flat lists: part 2 starts at 20.
            m.panel3PropsCount = 10;
            // One string per part and one digit per page: "442" is pages of 4, 4 and 2 props, and
            // "3" is a single page of 3.
            m.p3Groups = {"3", "442", "442"};
            m.propsGaps = {0.1f, 0.1f, 0.1f};
            m.IndividualPropSize = {100, 100, 100};
            m.colorPartIds = {1};
            m.hitValue = 1.0f;
            // Becomes part of the stored key, followed by the part number, as in DecorPartsLook0.
            m.levelMode = "Look";
            calls = &e.createObject("Recorder").add<Calls>();
            m.OnComplete.addBinding(&calls->object(), "Hit");
            // Runs last, so that a test can override the setup before the scene starts.
            if (tune) tune(e, m);
        });
    }
    // The names of the visible buttons in slot order. After a page has been shown these are prop
    // indices, so they tell both the page and its gaps.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (auto* b : buttons)
            if (b->isActiveSelf()) out.push_back(b->name);
        return out;
    }
    // The button is a slot on the current page, not a prop index: with part 2 open on its first
    // page, button 1 is prop 21. Open the part first, since opening it assigns the props.
    void dress(int button, int part) {
        activitytest::dragFromTo(h, *buttons[static_cast<std::size_t>(button)], parts[static_cast<std::size_t>(part)]->position());
    }
    // Gives an empty string for a part without a sprite, so that "not dressed" can be compared
    // like a name.
    std::string spriteOf(int part) const {
        const eng::Sprite* s = parts[static_cast<std::size_t>(part)]->get<eng::UiImage>()->sprite;
        return s ? s->name : "";
    }
};

using Names = std::vector<std::string>;

TEST(Dressup, PagesFourFourTwoWithTheirArrowsAndAnEmptySlotHidden) {
    Wardrobe w;
    // Index 25 is the second slot on page 1 of part 2. An empty entry hides its own button and
    // does not pull the later props forward.
    w.load([](eng::Engine&, game::DressupManagerWOVideoAd& m) { m.modelPropsSpr[25] = nullptr; });
    w.manager->ShowPanel3Props(2);
    EXPECT_EQ(w.shown(), (Names{"20", "21", "22", "23"}));
    EXPECT_FALSE(w.up->isActiveSelf());
    EXPECT_TRUE(w.down->isActiveSelf());
    // With -1 the open part stays and the next page is shown, here from 20-23 to 24-27.
    w.manager->ShowPanel3Props(-1);
    EXPECT_EQ(w.shown(), (Names{"24", "26", "27"})) << "page 1 of part 2 starts at 24; 25 has no sprite";
    EXPECT_TRUE(w.up->isActiveSelf());
    EXPECT_TRUE(w.down->isActiveSelf());
    w.manager->ShowPanel3Props(-1);
    EXPECT_EQ(w.shown(), (Names{"28", "29"}));
    EXPECT_FALSE(w.down->isActiveSelf());
    // Hung one below the other, 0.1 apart, centred on the parent.
    EXPECT_NEAR(w.buttons[0]->position().y - w.buttons[1]->position().y, 1.1f, 1e-4f);
    // The last page has two buttons, so they hang at 0.55 above and 0.55 below the parent.
    EXPECT_NEAR(w.buttons[0]->position().y + w.buttons[1]->position().y, 0.0f, 1e-4f);
    w.manager->ShowPanel3Props(2);
    EXPECT_EQ(w.shown(), (Names{"20", "21", "22", "23"})) << "re-opening resets the page";
    w.manager->ShowPanel3Props(0);
    EXPECT_FALSE(w.up->isActiveSelf());
    EXPECT_FALSE(w.down->isActiveSelf()) << "a one-page part shows neither arrow";
}

TEST(Dressup, ScrollArrowsFollowTheBarExceptRightAfterAJump) {
    Wardrobe w;
    SceneObject *bar = nullptr, *content = nullptr, *p2Up = nullptr, *p2Down = nullptr;
    w.load([&](eng::Engine& e, game::DressupManagerWOVideoAd& m) {
        m.isScrollAvailable = true;
        content = &e.createObject("Content");
        content->add<eng::UiFrame>();
        m.panel2Content = content;
        bar = &e.createObject("Bar");
        bar->add<eng::ScrollBar>();
        m.p2BtnUp = p2Up = &e.createObject("P2Up");
        m.p2BtnDown = p2Down = &e.createObject("P2Down");
    });
    // Sets the bar silently and then calls the handler by hand, so each reading comes from exactly
    // one call. The pair is (up shown, down shown).
    const auto scrollTo = [&](float v) {
        bar->get<eng::ScrollBar>()->setValueWithoutNotify(v);
        w.manager->Scroll2(bar);
        return std::pair{p2Up->isActiveSelf(), p2Down->isActiveSelf()};
    };
    // Near the low end just the up arrow shows, in the middle both, near the high end just the
    // down arrow.
    EXPECT_EQ(scrollTo(0.2f), std::pair(true, false));
    EXPECT_EQ(scrollTo(0.5f), std::pair(true, true));
    EXPECT_EQ(scrollTo(0.9f), std::pair(false, true));
    // Jumping to an entry moves the content and sets the arrows itself. For a short time
    // afterwards the bar is ignored, so that its own change does not overwrite them.
    w.manager->ShowPanel2Content(1);
    EXPECT_FLOAT_EQ(content->get<eng::UiFrame>()->anchoredPosition().y, 500.0f);
    EXPECT_EQ(scrollTo(0.2f), std::pair(true, false)) << "the jump's arrows, not the bar's";
    w.h.seconds(0.1f);
    // By itself 0.9 would give (false, true), so the unchanged pair shows that the call was
    // ignored.
    EXPECT_EQ(scrollTo(0.9f), std::pair(true, false)) << "within 0.2 s the bar changes nothing";
    // Adds up to 0.25 s since the jump, past the 0.2 s pause, so the same bar value now counts.
    w.h.seconds(0.15f);
    EXPECT_EQ(scrollTo(0.9f), std::pair(false, true));
}

// The dummy shows the old look while the part fills from 0 to 1 over it. Afterwards the dummy is
// hidden and takes over the new look, so that the next wipe starts from it.
TEST(Dressup, ASpriteWipesOverTheDummyAndTheDoneButtonWaitsForEveryPart) {
    Wardrobe w;
    w.load([](eng::Engine&, game::DressupManagerWOVideoAd& m) { m.isSpriteSetMode = true; });
    w.manager->ShowPanel3Props(0);
    // Read after the page was laid out, because showing a page moves the buttons.
    const glm::vec3 home = w.buttons[1]->position();
    // The drop is 1 below the part and the reach is 1. The comparison is strict, so this is a
    // miss.
    activitytest::dragFromTo(w.h, *w.buttons[1], w.parts[0]->position() + glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(w.spriteOf(0), "") << "exactly the reach dresses nothing";
    w.dress(1, 0);
    EXPECT_EQ(w.spriteOf(0), "Prop1");
    EXPECT_TRUE(test::Near(w.buttons[1]->position(), home)) << "the prop returns";
    EXPECT_TRUE(w.dummies[0]->isActiveSelf());
    EXPECT_FLOAT_EQ(w.parts[0]->get<eng::UiImage>()->fill(), 0.0f);
    // Long enough for the wipe to finish.
    w.h.seconds(0.35f);
    EXPECT_FLOAT_EQ(w.parts[0]->get<eng::UiImage>()->fill(), 1.0f);
    EXPECT_FALSE(w.dummies[0]->isActiveSelf());
    EXPECT_EQ(w.dummies[0]->get<eng::UiImage>()->sprite->name, "Prop1") << "ready for the next change";
    // The set mode stores the chosen prop index under the part's key, and -1 would mean that
    // nothing was stored.
    EXPECT_EQ(w.h.engine().prefs().GetInt("DecorPartsLook0", -1), 1);
    // If drops were counted instead of parts, this second one on part 0 would bring up the done
    // button one part too early.
    w.dress(0, 0);  // again: counts once
    w.manager->ShowPanel3Props(1);
    w.dress(0, 1);
    EXPECT_FALSE(w.done->isActiveSelf());
    w.manager->ShowPanel3Props(2);
    w.dress(0, 2);
    EXPECT_TRUE(w.done->isActiveSelf());
    // Called directly in place of pressing the done button, and it ends the step once.
    w.manager->LevelFinished();
    EXPECT_EQ(w.calls->got.size(), 1u);
}

// The colour is there at once under the wipe; opening another part while it runs ends it on
// its own part.
TEST(Dressup, AColourWipeEndsOnItsOwnPartWhenAnotherPartOpens) {
    Wardrobe w;
    w.load([](eng::Engine&, game::DressupManagerWOVideoAd& m) { m.isAdditionlDressup = true; });
    w.manager->ShowPanel3Props(1);
    // Button 2 on the first page of part 1 is prop 12, hence the red value 12 below.
    w.dress(2, 1);
    EXPECT_EQ(w.parts[1]->get<eng::UiImage>()->color, (eng::Color{12.0f, 0.0f, 0.0f, 255.0f}));
    EXPECT_TRUE(w.done->isActiveSelf()) << "with additional dressing, at the first drop";
    EXPECT_TRUE(w.dummies[1]->isActiveSelf());
    // The wipe is still running here, so opening the next part has to finish it first.
    w.h.seconds(0.1f);
    w.manager->ShowPanel3Props(2);
    // The wipe is completed at once on part 1: dummy hidden, its colour updated, part filled.
    EXPECT_FALSE(w.dummies[1]->isActiveSelf());
    EXPECT_EQ(w.dummies[1]->get<eng::UiImage>()->color, (eng::Color{12.0f, 0.0f, 0.0f, 255.0f}));
    EXPECT_FLOAT_EQ(w.parts[1]->get<eng::UiImage>()->fill(), 1.0f);
    // Past the time at which the wipe would have ended by itself, so a late step landing on the
    // newly opened part would show.
    w.h.seconds(0.3f);
    EXPECT_FLOAT_EQ(w.parts[2]->get<eng::UiImage>()->fill(), 1.0f) << "the other part untouched";
}

TEST(Dressup, StickersAreStuckOnAndANonDraggablePropOnlyLogsItsTap) {
    Wardrobe w;
    SceneObject* extra = nullptr;
    w.load([&](eng::Engine& e, game::DressupManagerWOVideoAd& m) {
        m.isRuntimeObjCreateMode = true;
        m.runtimeObjPartId = 2;
        m.runObjHitVal = 1.5f;
        // These are prop indices: 21 is the second button on the first page of part 2.
        m.nonDragableIds = {21};
        // Stickers have drag handlers of their own on the manager, apart from those of the prop
        // buttons, so they can be moved again once stuck.
        extra = &activitytest::draggable(e, "Sticker", nullptr, w.step,
                                         {.begin = "BeginDragDublicateObj", .drag = "OnDragDublicateObj",
                                          .end = "EndDragDublicateObj", .beginWithSelf = true});
        extra->setActive(false);
        m.extra = extra;
    });
    // The re-drop is measured in space: the part lies on the plane the pointer drags on.
    w.parts[2]->setPosition({-3.0f, 3.0f, 90.0f});
    w.manager->ShowPanel3Props(2);
    // Beside the centre but within the reach of 1, so the check shows that a sticker stays where
    // it was dropped and does not snap to the part.
    const glm::vec3 at = w.parts[2]->position() + glm::vec3(0.5f, 0.0f, 0.0f);
    activitytest::dragFromTo(w.h, *w.buttons[0], at);
    // Must stop the test on failure, because the next line takes the first child.
    ASSERT_EQ(w.parts[2]->childCount(), 1);
    SceneObject& stuck = *w.parts[2]->children()[0];
    EXPECT_TRUE(test::Near(stuck.position(), at));
    EXPECT_EQ(stuck.get<eng::UiImage>()->sprite->name, "Prop20");
    EXPECT_FALSE(test::Near(w.buttons[0]->position(), at)) << "the prop itself returns";
    // The sticker moved away farther than 1.5 goes back; near, it stays.
    activitytest::dragFromTo(w.h, stuck, at + glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(test::Near(stuck.position(), at));
    activitytest::dragFromTo(w.h, stuck, at + glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(test::Near(stuck.position(), at + glm::vec3(0.5f, 0.0f, 0.0f)));

    const glm::vec3 home = w.buttons[1]->position();
    // Called directly. The prop index comes from the button's current name, which is why part 2
    // has to be open.
    w.manager->OnClick(w.buttons[1]);
    EXPECT_TRUE(w.h.logContains("On click 21"));
    // Dropped right on the part, where a draggable prop would have stuck, so the refusal comes
    // from the list and not from the distance.
    activitytest::dragFromTo(w.h, *w.buttons[1], w.parts[2]->position());
    EXPECT_TRUE(test::Near(w.buttons[1]->position(), home));
    EXPECT_EQ(w.parts[2]->childCount(), 1) << "nothing stuck";
}

// Covers three stored states: an index outside the 30 props is logged and skipped, a missing one
// falls back to the part's first prop, and a valid one is shown without a wipe.
TEST(Dressup, TheStoredLookShowsAtStartAndAnIndexItDoesNotOfferIsSkipped) {
    Wardrobe w;
    // Written before load(), because the stored look is read when the scene starts.
    w.h.engine().prefs().SetInt("DecorPartsLook0", 99);
    // The stored number is the index in the whole list, not within the part: 27 is prop 7 of part
    // 2.
    w.h.engine().prefs().SetInt("DecorPartsLook2", 27);
    w.load([](eng::Engine&, game::DressupManagerWOVideoAd& m) { m.isSpriteGetMode = true; });
    EXPECT_EQ(w.spriteOf(0), "") << "keeps its authored look";
    EXPECT_TRUE(w.h.logContains("stored prop 99 of part 0"));
    // Nothing is stored for part 1, so it gets index 10, its first, as a colour because it is a
    // colour part.
    EXPECT_EQ(w.parts[1]->get<eng::UiImage>()->color, (eng::Color{10.0f, 0.0f, 0.0f, 255.0f})) << "its first prop";
    EXPECT_EQ(w.spriteOf(2), "Prop27");
    EXPECT_FALSE(w.dummies[2]->isActiveSelf());
}

// ---- The one-part panel ---------------------------------------------------------------------------

// A part at (0, 3) with a dummy; three buttons along y -3 named 0, 1 and "x"; a dragged copy.
struct HatPanel {
    HatPanel() { activitytest::registerScripts(); }
    test::Harness h;
    game::SimpleDressup* panel = nullptr;
    // Null until load() has run.
    SceneObject *part = nullptr, *dummy = nullptr, *copy = nullptr, *done = nullptr;
    std::vector<SceneObject*> buttons;
    Calls* calls = nullptr;

    void load(const std::function<void(eng::Engine&, game::SimpleDressup&)>& tune = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            SceneObject& p = activitytest::element(e, "Panel");
            panel = &p.add<game::SimpleDressup>();
            dummy = &activitytest::element(e, "Dummy");
            part = &activitytest::element(e, "Part");
            part->setPosition({0.0f, 3.0f, 0.0f});
            dummy->setPosition({0.0f, 3.0f, 0.0f});
            // A recognisable sprite, so that the first wipe can be told from later ones, which put
            // the part's last look here.
            dummy->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, "Authored");
            copy = &activitytest::element(e, "Copy", nullptr, false);
            // The copy is dragged along under the pointer, so it is kept from taking the pointer
            // itself.
            copy->add<eng::UiGroup>().takesPointer = false;
            done = &e.createObject("Done");
            done->setActive(false);
            for (const char* name : {"0", "1", "x"}) {
                buttons.push_back(&activitytest::draggable(e, name, &p, &p,
                                                           {.begin = "BeginDrag", .drag = "Drag", .end = "EndDrag",
                                                            .beginWithSelf = true}));
                // The size is read after the push and runs 1, 2, 3, which puts the buttons at x
                // -2, 0 and 2.
                buttons.back()->setPosition({static_cast<float>(buttons.size()) * 2.0f - 4.0f, -3.0f, 0.0f});
                buttons.back()->get<eng::UiImage>()->sprite = activitytest::unitSprite(e, std::string("Button") + name);
                panel->panelProps.emplace_back(buttons.back());
            }
            // Three looks, Hat0 to Hat2, so the valid ids are 0 to 2.
            for (int i = 0; i < 3; ++i) panel->partSprs.push_back(activitytest::unitSprite(e, "Hat" + std::to_string(i)));
            calls = &e.createObject("Recorder").add<Calls>();
            panel->hand = &e.createObject("Hand");
            panel->runObj = copy;
            panel->doneBtn = done;
            panel->part = part;
            panel->partDummy = dummy;
            panel->hitValue = 1.0f;
            panel->isDefaultStart = true;
            // With a single part the stored key is just DecorPartsHat, without a part number.
            panel->levelMode = "Hat";
            panel->OnComplete.addBinding(&calls->object(), "Hit");
            if (tune) tune(e, *panel);
        });
    }
    // Drops the button on the part's centre. The index is the button's place in the row, while the
    // look it gives follows from its name.
    void dress(int button) { activitytest::dragFromTo(h, *buttons[static_cast<std::size_t>(button)], part->position()); }
    // An empty string stands for a part that has no sprite yet.
    std::string look() const { return part->get<eng::UiImage>()->sprite ? part->get<eng::UiImage>()->sprite->name : ""; }
};

TEST(SimpleDressup, PlacementsWipeOverTheDummyAndANameThatIsNoNumberKeepsThePreviousId) {
    HatPanel p;
    p.load();
    // 1 below the part with a reach of 1, so it misses: the copy is hidden again and the button is
    // fully opaque.
    activitytest::dragFromTo(p.h, *p.buttons[1], p.part->position() + glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(p.look(), "") << "exactly the reach";
    EXPECT_FALSE(p.copy->isActiveSelf());
    EXPECT_FLOAT_EQ(p.buttons[1]->get<eng::UiGroup>()->alpha, 1.0f);
    p.dress(1);
    EXPECT_EQ(p.look(), "Hat1");
    EXPECT_EQ(p.dummy->get<eng::UiImage>()->sprite->name, "Authored") << "the first wipe is over the authored dummy";
    EXPECT_TRUE(p.done->isActiveSelf());
    // Lets the wipe end before the next drop, so that the dummy is seen hidden first.
    p.h.seconds(1.05f);
    EXPECT_FALSE(p.dummy->isActiveSelf());
    p.dress(0);
    EXPECT_EQ(p.dummy->get<eng::UiImage>()->sprite->name, "Hat1") << "later ones copy the current look first";
    // The third button would give Hat2 if its place in the row counted. Its name is no number, so
    // the id 0 of the previous drag stays and the look is Hat0.
    p.dress(2);  // named "x": the id of the drag before
    EXPECT_EQ(p.look(), "Hat0");
    EXPECT_EQ(p.h.engine().prefs().GetInt("DecorPartsHat", -1), -1) << "stored only with the set mode";

    // Closing shrinks the panel to scale 0 and ends the step once. The panel object itself stays
    // active.
    p.panel->FromDone();
    p.h.seconds(0.75f);
    EXPECT_EQ(p.calls->got.size(), 1u);
    EXPECT_TRUE(p.panel->object().isActiveSelf());
    EXPECT_TRUE(test::Near(p.panel->object().localScale(), glm::vec3(0.0f)));
}

TEST(SimpleDressup, StyleOneWithNothingStoredAndAStoredIdItDoesNotHold) {
    HatPanel p;
    // Has to be stored before load(), since the panel reads it at the start.
    p.h.engine().prefs().SetInt("DecorPartsHat", 7);
    p.load([](eng::Engine& e, game::SimpleDressup& s) {
        s.isSprChangeMode = true;
        s.isSpriteGetMode = true;
        // Nine sprites are three styles of three: style 1 covers the indices 3 to 5.
        s.partTotalSprs.clear();
        for (int i = 0; i < 9; ++i) s.partTotalSprs.push_back(activitytest::unitSprite(e, "Style" + std::to_string(i)));
    });
    // There is a Style7 in the full list, but the id is checked against the three looks on offer,
    // so it does not count.
    EXPECT_EQ(p.look(), "") << "the stored id 7 is not offered: the part keeps its look";
    // No style is stored, so the panel uses style 1 and button i shows the sprite 3 + i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.buttons[static_cast<std::size_t>(i)]->get<eng::UiImage>()->sprite->name, "Style" + std::to_string(3 + i));
    // Id 1 within style 1 is sprite 3 + 1, so the part gets the same look as the button shows.
    p.dress(1);
    EXPECT_EQ(p.look(), "Style4");
}

}  // namespace
