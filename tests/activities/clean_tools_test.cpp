// Rub-to-clean tools rubbed with the pointer: the plain rub and its end, plus mode, the
// rigid-body mode, skipped pieces, the once-per-event end check and the shampoo's finger phase.
#include <gtest/gtest.h>

#include "activities/clean_tools.hpp"
#include "activity_fixture.hpp"
#include "engine/physics.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using activitytest::Calls;
using eng::SceneObject;

// The sponge starts about 5.7 units from the dirt, far outside the 0.5 reach set in load, so
// pressing it and beginning the drag touch no piece.
const glm::vec3 kToolAt{-3.0f, -3.0f, 0.0f};
const glm::vec3 kDirtAt{1.0f, 1.0f, 0.0f};

// A sponge at kToolAt and `pieces` dirt pieces stacked at kDirtAt, each at `alpha`.
template <class T>
struct RubRig {
    // The body runs once the harness member exists and before a test can call load, so the script
    // types are registered by the time a scene is built from them.
    RubRig() { activitytest::registerScripts(); }
    test::Harness h;
    T* tool = nullptr;
    SceneObject *sponge = nullptr, *bar = nullptr, *loader = nullptr;
    std::vector<SceneObject*> dirt;
    eng::ParticleEmitter* spray = nullptr;
    Calls* calls = nullptr;

    // Builds the scene with the defaults of a plain rub. `more` runs last inside the same
    // callback, so a test can overwrite a default such as fadeValue or add objects the tool needs
    // while the scene is still being built.
    void load(int pieces, float alpha, const std::function<void(eng::Engine&, T&)>& more = {}) {
        activitytest::loadWithSound(h, [&](eng::Engine& e) {
            activitytest::addCamera(e);
            sponge = &activitytest::draggable(e, "Sponge");
            sponge->setPosition(kToolAt);
            tool = &sponge->add<T>();
            // The pieces share one position, so a single drag event reaches them together. `dirt`
            // and the tool's own list are filled in the same order, which lets tests speak of
            // piece 0 and piece 1.
            for (int i = 0; i < pieces; ++i) {
                dirt.push_back(&activitytest::element(e, "Dirt" + std::to_string(i)));
                dirt.back()->setPosition(kDirtAt);
                dirt.back()->add<eng::UiGroup>().alpha = alpha;
                tool->dust.push_back(dirt.back());
            }
            bar = &e.createObject("Bar");
            bar->setLocalScale({0.0f, 1.0f, 1.0f});
            loader = &e.createObject("Loader");
            // Loader and spray start switched off, so finding the loader active after a rub shows
            // that the tool switched it on.
            loader->setActive(false);
            SceneObject& sprayer = e.createObject("Spray", sponge);
            spray = &sprayer.add<eng::ParticleEmitter>();
            sprayer.setActive(false);
            calls = &e.createObject("Recorder").add<Calls>();
            tool->bar = bar;
            tool->loader = loader;
            tool->hand = &e.createObject("Hand");
            tool->cleanParticle = spray;
            tool->particleEmitRate = 3;
            // The 0.05 wobble used for rubbing stays well inside this reach, so each rub event
            // counts as a hit.
            tool->hitValue = 0.5f;
            tool->fadeValue = 0.1f;
            tool->defaultStart = true;
            // Each completion adds one entry to calls->got, so its size tells both whether the
            // tool ended and how often.
            tool->OnComplete.addBinding(&calls->object(), "Hit");
            if (more) more(e, *tool);
        });
    }
    // Presses on the sponge, begins the drag with a small move, then rubs `events` times at
    // `at` (one drag event each), keeping the pointer down.
    void rub(int events, glm::vec3 at = kDirtAt) {
        test::pressOn(h, *sponge);
        test::dragTo(h, kToolAt + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        rubMore(events, at);
    }
    void rubMore(int events, glm::vec3 at = kDirtAt) {
        // The offset alternates between -0.05 and +0.05 so that successive events within a call
        // move the pointer.
        for (int i = 0; i < events; ++i) test::dragTo(h, at + glm::vec3(i % 2 ? 0.05f : -0.05f, 0.0f, 0.0f), 1);
    }
    // Needs a UiGroup on each piece, which load adds. The sum is compared with a share of the
    // piece count: for four pieces, 98 percent cleaned leaves 0.08.
    float sum() const {
        float s = 0.0f;
        for (SceneObject* d : dirt) s += d->get<eng::UiGroup>()->alpha;
        return s;
    }
};

TEST(RubClean, APlainRubEndsAtNinetyEightPercentAndSnapsTheToolBackWhileHeld) {
    RubRig<game::CleanToolControl> r;
    r.load(4, 1.0f);
    r.rub(1);  // the first move begins the drag, the next ones rub
    EXPECT_TRUE(r.loader->isActiveSelf());
    // Starts at 1 because rub(1) has already delivered one event at -0.05. The odd value makes the
    // next one land at +0.05, keeping the alternation going.
    int events = 1;
    // The limit of 20 stops the loop if the completion does not come; the exact count is checked
    // afterwards.
    while (r.calls->got.empty() && events < 20) {
        // Four full pieces sum to 4, and 2 percent of that is 0.08. Nine events leave about 0.4,
        // so only the tenth crosses the limit; 1e-4 absorbs rounding.
        EXPECT_GT(r.sum(), 0.08f - 1e-4f) << "still rubbing";
        test::dragTo(r.h, kDirtAt + glm::vec3(events % 2 ? 0.05f : -0.05f, 0.0f, 0.0f), 1);
        ++events;
    }
    ASSERT_EQ(r.calls->got.size(), 1u);
    EXPECT_EQ(events, 10) << "each drag event takes 0.1 off each of the four pieces";
    // The comparison with zero leaves practically no tolerance, so a rounding remainder from ten
    // subtractions of 0.1 would fail here.
    EXPECT_FLOAT_EQ(r.sum(), 0.0f) << "the rest is cleared";
    EXPECT_TRUE(test::Near(r.sponge->position(), kToolAt)) << "back at its place with the finger still down";
    EXPECT_FLOAT_EQ(r.bar->localScale().x, 0.01f);
    EXPECT_FALSE(r.loader->isActiveSelf());
    EXPECT_FALSE(r.tool->isCleanStart);
    // The finishing event counts in full: 3 particles for each of 4 pieces over 10 events make
    // 120.
    EXPECT_EQ(r.spray->emittedCount(), 3 * 4 * 10) << "three particles per piece hit";
    // The pointer is still down after the end, so another drag event and then the release must
    // neither move the tool nor report a second completion.
    test::dragTo(r.h, kDirtAt + glm::vec3(0.2f, 0.0f, 0.0f), 1);
    test::release(r.h);
    EXPECT_TRUE(test::Near(r.sponge->position(), kToolAt)) << "the release does nothing";
    EXPECT_EQ(r.calls->got.size(), 1u);
}

// Two empty pieces gain 0.3 per event. Three events give 0.9 each, a sum of 1.8 and still under 98
// percent of 2, which is 1.96, so the end falls in the fourth.
TEST(RubClean, PlusModeFillsInAndIsNotForcedToFull) {
    RubRig<game::CleanToolControl> r;
    r.load(2, 0.0f, [](eng::Engine&, game::CleanToolControl& t) {
        t.isPlusMode = true;
        t.fadeValue = 0.3f;
    });
    r.rub(4);
    ASSERT_EQ(r.calls->got.size(), 1u) << "ends once, though the second piece of the last event is also in reach";
    // This alone would accept 1.71 to 2.21. The last check raises the lower bound to 1.95, and the
    // one between keeps the second piece from passing 1.
    EXPECT_NEAR(r.sum(), 2.0f * 0.98f, 0.25f);
    EXPECT_LT(r.dirt[1]->get<eng::UiGroup>()->alpha, 1.0f + 1e-4f);
    EXPECT_GT(r.sum(), 1.95f);
}

TEST(RubClean, PiecesAlreadyCleanAreSkippedWithoutParticles) {
    RubRig<game::CleanToolControl> r;
    r.load(2, 1.0f);
    // Changed after load, so the tool meets one clean and one dirty piece at the same spot.
    // Hitting both would emit 6 particles instead of 3.
    r.dirt[0]->get<eng::UiGroup>()->alpha = 0.0f;
    r.rub(1);
    EXPECT_EQ(r.spray->emittedCount(), 3) << "only the dirty piece is hit";
    EXPECT_FLOAT_EQ(r.dirt[0]->get<eng::UiGroup>()->alpha, 0.0f);
}

TEST(RubClean, RigidBodyPiecesFallOneByOneAndGoOffASecondLaterEvenWhenTheToolHides) {
    // Both settings of isLastHide run the same steps, because the delayed switching off of the
    // pieces must not depend on the tool's object staying active.
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "isLastHide" : "tool stays");
        RubRig<game::CleanToolControl> r;
        r.load(2, 1.0f, [&](eng::Engine&, game::CleanToolControl& t) {
            t.isRigBodyMode = true;
            t.fadeValue = 0.5f;
            t.isLastHide = hide;
            // The bodies start unsimulated so that the switch to simulated marks the moment a
            // piece falls.
            for (const auto& d : t.dust) d->add<eng::Body>().simulated = false;
            // Two units away is outside the 0.5 reach, so rubbing at kDirtAt works on piece 0
            // alone.
            t.dust[1]->setPosition(kDirtAt + glm::vec3(2.0f, 0.0f, 0.0f));
        });
        r.rub(2);  // two rubs bring piece 0's time to 1; the next event makes it fall
        EXPECT_FALSE(r.dirt[0]->get<eng::Body>()->simulated);
        r.rubMore(1);
        EXPECT_TRUE(r.dirt[0]->get<eng::Body>()->simulated);
        EXPECT_FLOAT_EQ(r.bar->localScale().x, 0.5f) << "one piece of two";
        EXPECT_EQ(r.spray->emittedCount(), 0) << "no particles in this mode";
        EXPECT_TRUE(r.calls->got.empty());
        // The second piece needs the same three events: two of 0.5 to reach 1, and one more to
        // fall and end the step.
        r.rubMore(3, r.dirt[1]->position());
        ASSERT_EQ(r.calls->got.size(), 1u);
        EXPECT_EQ(r.sponge->isActiveSelf(), !hide);
        // The extra 0.05 s carries the clock safely past the one-second delay of the piece that
        // fell last.
        r.h.seconds(1.05f);
        EXPECT_FALSE(r.dirt[0]->isActiveSelf());
        EXPECT_FALSE(r.dirt[1]->isActiveSelf());
        EXPECT_TRUE(r.h.logContains("2"));
    }
}

// The bottle lays three blobs, then the finger rubs them; the finger phase ends once.
TEST(RubClean, TheFingerPhaseRunsFromThePasteToItsOwnEndOnce) {
    RubRig<game::CleanToolControl> r;
    SceneObject *bottle = nullptr, *paste = nullptr, *finger = nullptr, *arrow = nullptr;
    r.load(0, 1.0f, [&](eng::Engine& e, game::CleanToolControl& t) {
        // Bottle and paste send their drag events by handler name to the tool's object, so
        // renaming one of those methods means changing these strings too.
        bottle = &activitytest::draggable(e, "Bottle", nullptr, &t.object(),
                                          {.begin = "BeginDragShamp", .drag = "onDragShamp", .end = "EndDragShamp",
                                           .beginWithSelf = true});
        bottle->setPosition({-3.0f, 2.0f, 0.0f});
        paste = &activitytest::draggable(e, "Paste", nullptr, &t.object(),
                                         {.begin = "BeginDragfinger", .drag = "onDragFinger", .end = "EndDragFinger"});
        paste->setPosition(kDirtAt);
        // Wide enough that the rubbing points 0.3 left and right of the centre stay on the paste.
        paste->get<eng::UiFrame>()->size = {3.0f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            SceneObject& blob = activitytest::element(e, "Blob" + std::to_string(i), paste);
            blob.setPosition(kDirtAt + glm::vec3(0.3f * static_cast<float>(i - 1), 0.0f, 0.0f));
            blob.setLocalScale(glm::vec3(0.2f));
            // The blobs lie on top of the paste. Taking no pointer input themselves, they let the
            // press reach the paste, which carries the finger handlers.
            blob.add<eng::UiGroup>().takesPointer = false;
        }
        finger = &e.createObject("Finger");
        arrow = &e.createObject("Arrow");
        arrow->setActive(false);
        t.cleanId = 1;
        t.shamppastParent = paste;
        t.animShamp = &e.createObject("Walker");
        t.runObj = finger;
        t.arrow = arrow;
        t.fadeValue = 0.5f;
        // From a rubbing point at -0.3 the farthest blob, at +0.3, is 0.6 away, so one position
        // reaches the three of them.
        t.hitValue = 1.0f;
        t.isLastHide = true;
        EXPECT_TRUE(paste->isActiveSelf());
    });
    activitytest::dragFromTo(r.h, *bottle, kDirtAt);
    EXPECT_FALSE(activitytest::takesPointer(*bottle));
    // Waits 3.6 s for the laying to run through. The blobs start at scale 0.2 and are checked at
    // full size below.
    r.h.seconds(0.7f * 5 + 0.1f);
    EXPECT_TRUE(arrow->isActiveSelf()) << "the finger phase begins";
    EXPECT_EQ(r.tool->cleanId, 2);
    EXPECT_TRUE(r.calls->got.empty()) << "laying the paste does not end the step";
    EXPECT_TRUE(test::Near(paste->child(2).localScale(), glm::vec3(1.0f)));

    test::pressOn(r.h, *paste);
    // Each sweep is split into two moves, giving more events than the phase needs, so the single
    // completion also shows that the surplus is ignored.
    for (int i = 0; i < 4; ++i) test::dragTo(r.h, kDirtAt + glm::vec3(i % 2 ? 0.3f : -0.3f, 0.0f, 0.0f), 2);
    ASSERT_EQ(r.calls->got.size(), 1u);
    EXPECT_FALSE(activitytest::takesPointer(*paste)) << "the paste takes no more rubbing";
    test::release(r.h);
    // Called directly because the paste no longer takes the pointer, so no real drag could bring
    // these handlers into play after the end.
    r.tool->onDragFinger();  // a finger drag after the end
    r.tool->BeginDragfinger();
    EXPECT_EQ(r.calls->got.size(), 1u);
    EXPECT_FALSE(arrow->isActiveSelf());
}

// The tool has two angles: 40 degrees from rotZ while it is held, and the 15 degrees it was placed
// with, restored on release. One rub of 0.5 half fills the only piece, and the part is then at
// 0.5.
TEST(RubClean, SetupRestsAtItsOwnAngleAndFadesItsPartAsThePiecesFillIn) {
    RubRig<game::CleanToolSetup> r;
    SceneObject* part = nullptr;
    r.load(1, 0.0f, [&](eng::Engine& e, game::CleanToolSetup& t) {
        t.object().setEulerAngles({0.0f, 0.0f, 15.0f});
        t.isPlusMode = true;
        t.fadeValue = 0.5f;
        t.rotZ = 40.0f;
        part = &e.createObject("Shine");
        part->add<eng::UiGroup>();
        t.myPart = part;
    });
    r.rub(1);
    EXPECT_NEAR(r.sponge->eulerAngles().z, 40.0f, 0.01f);
    EXPECT_NEAR(part->get<eng::UiGroup>()->alpha, 0.5f, 1e-4f);
    test::release(r.h);
    EXPECT_NEAR(r.sponge->eulerAngles().z, 15.0f, 0.01f);
}

}  // namespace
