// The first activity scene "L1" as the game ships it, played with the pointer from the grade
// home: the intro, every step, the level end with the saved progress and the way back home.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "activities/drag_limit_control.hpp"
#include "activity_fixture.hpp"
#include "core/face.hpp"
#include "engine/services.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Plays the level as one long story: each step helper opens its pop-up with a tap, works it with
// presses, drags and waits, and ends by checking that the pop-up has closed. The helpers therefore
// run in step order on one Harness, each starting from the state the one before left. They reach
// objects by scene path through at() and compare active flags, sprites, texts, fills and positions
// with what the step should show. The waits are tuned to the scene's animations, so a changed
// duration there has to be matched here.
class L1Scene : public ::testing::Test {
protected:
    // gtest calls this once, before the suite's first SetUp. The frontend scripts go in beside the
    // activity ones because the first test begins and ends on the grade home.
    static void SetUpTestSuite() {
        activitytest::registerScripts();
        game::registerFrontendScripts();
    }

    // gtest builds a new fixture, and with it a new Harness, for each test. dressUp relies on
    // that, since it expects no stored looks in either test that reaches it.
    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

    // The object at a scene path ("Canvas/Steps/Step0").
    SceneObject& at(const std::string& path) {
        // "Canvas/Steps/Step0" splits into the root "Canvas" and the child path "Steps/Step0".
        // Without a slash substr(0, npos) keeps the whole path as the root's name.
        const auto slash = path.find('/');
        SceneObject* root = h.engine().find(path.substr(0, slash));
        // The npos check matters: slash + 1 would wrap to 0 for a bare root name, and the root
        // would be looked up among its own children.
        if (root && slash != std::string::npos) root = root->findChild(path.substr(slash + 1));
        // Throwing lets the helpers use the result without a null check, and the failure names the
        // path. Inactive objects are found too, which the many checks for hidden objects depend
        // on.
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
    eng::PrefsStore& prefs() { return h.engine().prefs(); }
    std::string sprite(const std::string& path) {
        // The object must carry a UiImage. An image with no sprite gives "", so a comparison fails
        // with a readable text instead of a null access.
        const eng::Sprite* s = at(path).get<eng::UiImage>()->sprite;
        return s ? s->name : "";
    }

    // Waits out the intro, then taps through every step of the level (up to the dress-up).
    void playThroughTheSteps(bool dress = true) {
        // The first test plays the level twice on one harness, so the log may already hold this
        // line. Counting from here keeps the check at exactly one intro per play.
        const int intros = h.logCount("Innn");
        h.seconds(2.5f);
        EXPECT_TRUE(test::Near(at("Canvas/Title").localScale(), glm::vec3(1.0f), 0.01f)) << "the title popped";
        EXPECT_TRUE(test::Near(at("Canvas/Tray").position(), at("Canvas/TrayTo").position()))
            << "the tray slid in after the title";
        EXPECT_EQ(h.logCount("Innn"), intros + 1);

        // Step 0: the cupboard, three taps.
        EXPECT_TRUE(test::Near(at("Canvas/Arrow").position(), at("Canvas/Steps/Step0").position()));
        // Step 1 is tapped while step 0 is current, so that a tap out of turn is seen to open
        // nothing.
        test::click(h, at("Canvas/Steps/Step1"));
        EXPECT_FALSE(at("Canvas/Popups/Popup1").isActiveSelf()) << "only the current step takes taps";
        test::click(h, at("Canvas/Steps/Step0"));
        ASSERT_TRUE(at("Canvas/Popups/Popup0").isActiveSelf());
        h.seconds(1.0f);
        // Each tap moves the cupboard on by one sprite. The third also closes the pop-up, yet its
        // sprite can still be read because at() finds objects under a closed pop-up.
        for (const char* frame : {"CupboardAjar", "CupboardOpen", "CupboardTidy"}) {
            test::click(h, at("Canvas/Popups/Popup0/Cupboard"));
            EXPECT_EQ(sprite("Canvas/Popups/Popup0/Cupboard"), frame);
        }
        EXPECT_FALSE(at("Canvas/Popups/Popup0").isActiveSelf());
        EXPECT_TRUE(test::Near(at("Canvas/Arrow").position(), at("Canvas/Steps/Step1").position()));
        // The button stays hidden between steps; the tests expect it after the dress-up, when the
        // whole level is done.
        EXPECT_FALSE(at("Canvas/NextBtn").isActiveSelf());

        // Step 1: the scissors cut along the line.
        test::click(h, at("Canvas/Steps/Step1"));
        ASSERT_TRUE(at("Canvas/Popups/Popup1").isActiveSelf());
        // This step needs no more input after the tap. One second in, the cut is under way: the
        // first mark is gone and the line is filled past 0.3. After 2.2 s in all the pop-up has
        // closed by itself.
        h.seconds(1.0f);
        EXPECT_FALSE(at("Canvas/Popups/Popup1/Marks/Mark0").isActiveSelf());
        EXPECT_GT(at("Canvas/Popups/Popup1/Line").get<eng::UiImage>()->fill(), 0.3f);
        h.seconds(1.2f);
        EXPECT_FALSE(at("Canvas/Popups/Popup1").isActiveSelf());

        // An ASSERT that fails inside a helper returns from that helper alone, so the later ones
        // still run and may fail in its wake. The first failure reported is the one to read.
        pourAndServe();
        buildAndCook();
        cleanUp();
        binSweetsAndShelf();
        if (dress) dressUp();
    }

    // Press on an object, drag it to a point in a few moves and release there.
    void dragOnto(const std::string& what, glm::vec3 to) {
        // The target point was worked out by the caller before this press, so a target that moves
        // during the drag is not followed.
        test::pressOn(h, at(what));
        test::dragTo(h, to, 4);
        test::release(h);
    }
    // Returns a copy, so a position kept before a drag stays the old one and can be compared after
    // the object has moved.
    glm::vec3 where(const std::string& path) { return at(path).position(); }

    // Step 2: milk from the jug into the bowl, three fruits onto the plate, two berries into
    // the cups with the spoon.
    void pourAndServe() {
        const std::string p = "Canvas/Popups/Popup2/";
        EXPECT_TRUE(test::Near(where("Canvas/Arrow"), where("Canvas/Steps/Step2")));
        test::click(h, at("Canvas/Steps/Step2"));
        ASSERT_TRUE(at("Canvas/Popups/Popup2").isActiveSelf());
        h.seconds(1.0f);

        // Taken before the first drag, as both the miss and the finished pour must bring the jug
        // back to this point.
        const glm::vec3 jugHome = where(p + "Jug");
        // 1.5 below the bowl's centre is out of reach, so the release must start no pour: the
        // sprite stays "Jug" and the milk stays hidden.
        dragOnto(p + "Jug", where(p + "Bowl") + glm::vec3(0.0f, -1.5f, 0.0f));
        EXPECT_TRUE(test::Near(where(p + "Jug"), jugHome)) << "a miss puts the jug back";
        EXPECT_EQ(sprite(p + "Jug"), "Jug");
        EXPECT_FALSE(at(p + "Bowl/Milk").isActiveSelf());
        dragOnto(p + "Jug", where(p + "Bowl"));
        // The pour starts with the release itself; the wait after it covers the draining and the
        // jug's way back.
        EXPECT_TRUE(at(p + "Bowl/Pour").isActiveSelf());
        h.seconds(1.1f);
        EXPECT_EQ(sprite(p + "Jug"), "JugEmpty") << "the empty jug is back at its place";
        EXPECT_TRUE(test::Near(where(p + "Jug"), jugHome));
        EXPECT_FLOAT_EQ(at(p + "MilkLevel").get<eng::UiImage>()->fill(), 0.0f) << "the milk drained";
        EXPECT_TRUE(at(p + "Bowl/Milk").isActiveSelf());
        EXPECT_FALSE(at(p + "Bowl/Pour").isActiveSelf());

        // The fruits, renamed by their index; one dropped on another's place first.
        const glm::vec3 strawberryHome = where(p + "Plate/0");
        // The places are hidden at this point, but a hidden object keeps its position, so it can
        // still serve as a target.
        dragOnto(p + "Plate/0", where(p + "Plate/Place1"));
        EXPECT_TRUE(at(p + "Plate/0").isActiveSelf()) << "another fruit's place does not take it";
        EXPECT_TRUE(test::Near(where(p + "Plate/0"), strawberryHome));
        EXPECT_FALSE(at(p + "Plate/Place1").isActiveSelf());
        // Fruit i belongs to place i: "Plate/1" goes onto "Plate/Place1". A hit swaps the two,
        // hiding the dragged fruit and showing the one lying in its place.
        for (int i = 0; i < 3; ++i) {
            const std::string fruit = p + "Plate/" + std::to_string(i), place = p + "Plate/Place" + std::to_string(i);
            dragOnto(fruit, where(place));
            EXPECT_FALSE(at(fruit).isActiveSelf());
            EXPECT_TRUE(at(place).isActiveSelf());
        }
        EXPECT_FALSE(at(p + "Serving/Spoon").isActiveSelf()) << "the spoon waits for the plate to leave";
        // The spoon appears within this wait, since the check just before finds it still hidden
        // after the last fruit.
        h.seconds(1.05f);
        ASSERT_TRUE(at(p + "Serving/Spoon").isActiveSelf());
        EXPECT_EQ(at(p + "Serving/Count").get<eng::UiText>()->text, "0/2");

        // The spoon: a missed drop while carrying, then both berries into the cups.
        test::pressOn(h, at(p + "Serving/Spoon"));
        // Reaching the cherry is enough to pick it up; the pointer stays down, and the release
        // decides about the drop.
        test::dragTo(h, where(p + "Serving/Cherry"), 4);
        // The cherry is picked and hidden by now but keeps its position, which is where the spoon
        // must end up after the miss.
        const glm::vec3 cherryAt = where(p + "Serving/Cherry");
        test::dragTo(h, where(p + "Serving/DropPos") + glm::vec3(0.0f, 2.0f, 0.0f), 4);
        test::release(h);
        EXPECT_FALSE(at(p + "Serving/Cherry").isActiveSelf());
        EXPECT_TRUE(at(p + "Serving/Spoon/Scoop").isActiveSelf()) << "still carrying";
        EXPECT_NEAR(where(p + "Serving/Spoon").x, cherryAt.x, 1e-4f) << "put where the cherry lay";
        // The spoon still carries the cherry from the missed drop, so it goes straight to the drop
        // point without a second pick.
        dragOnto(p + "Serving/Spoon", where(p + "Serving/DropPos"));
        // The cup takes over the sprite of the item dropped into it. Cups fill in the order of the
        // drops: cherry into Cup0, blueberry into Cup1.
        EXPECT_EQ(sprite(p + "Serving/Cup0"), "Cherry");
        EXPECT_EQ(at(p + "Serving/Count").get<eng::UiText>()->text, "1/2");
        test::pressOn(h, at(p + "Serving/Spoon"));
        // This time pick and drop happen in one press: over the berry first, then on to the drop
        // point.
        test::dragTo(h, where(p + "Serving/Blueberry"), 4);
        test::dragTo(h, where(p + "Serving/DropPos"), 4);
        test::release(h);
        EXPECT_EQ(sprite(p + "Serving/Cup1"), "Blueberry");
        EXPECT_EQ(at(p + "Serving/Count").get<eng::UiText>()->text, "2/2");
        EXPECT_FALSE(at(p + "Serving/Spoon").isActiveSelf()) << "the spoon is gone";
        // isActiveSelf reads an object's own flag, so the fruits on the plate still count as shown
        // although the plate has left and the pop-up is closed.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(at(p + "Plate/Place" + std::to_string(i)).isActiveSelf());
        EXPECT_FALSE(at("Canvas/Popups/Popup2").isActiveSelf());
    }

    // Step 3: a table from two legs and a top, screwed, then a pot cooked on the stove.
    void buildAndCook() {
        const std::string p = "Canvas/Popups/Popup3/";
        EXPECT_TRUE(test::Near(where("Canvas/Arrow"), where("Canvas/Steps/Step3")));
        test::click(h, at("Canvas/Steps/Step3"));
        ASSERT_TRUE(at("Canvas/Popups/Popup3").isActiveSelf());
        // The slots are named like the parts they take: slot-group.

        dragOnto(p + "Parts/0-1", where(p + "Slots/0-1"));
        EXPECT_TRUE(at(p + "Parts/0-1").isActiveSelf()) << "the top waits for both legs";
        EXPECT_FALSE(at(p + "Slots/0-1").isActiveSelf());
        dragOnto(p + "Parts/0-0", where(p + "Slots/0-0"));
        dragOnto(p + "Parts/1-0", where(p + "Slots/1-0"));
        dragOnto(p + "Parts/0-1", where(p + "Slots/0-1"));
        for (const char* slot : {"Slots/0-0", "Slots/1-0", "Slots/0-1"}) EXPECT_TRUE(at(p + slot).isActiveSelf()) << slot;

        h.seconds(1.0f);  // the screwdriver pops up
        SceneObject& driver = at(p + "Driver");
        // The driver is dragged by its own position but has to hit with its tip. Subtracting this
        // offset from the leg's position puts the tip on the leg: with the tip 1 below the driver,
        // the driver goes 1 above the leg. It is measured after the pop, when the driver has its
        // final size.
        const glm::vec3 tipOffset = where(p + "Driver/Tip") - driver.position();
        for (const char* leg : {"Slots/0-0", "Slots/1-0"}) {
            dragOnto(p + "Driver", where(p + leg) - tipOffset);
            EXPECT_FALSE(driver.isActiveSelf()) << leg << ": screwing";
            // This brackets the screwing time: the driver is still hidden after 1.9 s, and by 2.05
            // s it must be back, because the next leg begins with a press on it.
            h.seconds(1.9f);
            EXPECT_FALSE(driver.isActiveSelf());
            h.seconds(0.15f);
        }
        EXPECT_FALSE(at(p + "Slots/Screw1").isActiveSelf());

        h.seconds(1.0f);  // the pot pops up
        dragOnto(p + "Cooker/Pot", where(p + "Cooker/Stove/PotOn"));
        EXPECT_TRUE(at(p + "Cooker/Stove/PotOn").isActiveSelf());
        // The arrow points at things inside a pop-up too; here it moves from the step to the
        // button to press next.
        EXPECT_TRUE(test::Near(where("Canvas/Arrow"), where(p + "Cooker/StoveBtn")));
        test::click(h, at(p + "Cooker/StoveBtn"));
        EXPECT_TRUE(at(p + "Cooker/Stove/Flame").isActiveSelf());
        // The stove's run is tested in two parts: a tap after 2.0 s must change nothing, and after
        // 5.1 s in all the bar is full and the next tap turns the flame off and ends the step.
        h.seconds(2.0f);
        test::click(h, at(p + "Cooker/StoveBtn"));
        EXPECT_TRUE(at(p + "Cooker/Stove/Flame").isActiveSelf()) << "the button is deaf while the stove runs";
        h.seconds(3.1f);
        EXPECT_TRUE(test::Near(at(p + "Cooker/Bar").localScale(), glm::vec3(1.0f))) << "the bar is full";
        test::click(h, at(p + "Cooker/StoveBtn"));
        EXPECT_FALSE(at(p + "Cooker/Stove/Flame").isActiveSelf());
        EXPECT_FALSE(at("Canvas/Popups/Popup3").isActiveSelf());
    }

    // The object must carry a UiGroup. The dirt, stains, smudges and wet spots all fade through
    // its alpha.
    float alphaOf(const std::string& path) { return at(path).get<eng::UiGroup>()->alpha; }
    // Rubs with the pointer held: `events` moves around `around`, one drag event each.
    void rubAround(glm::vec3 around, int events) {
        // The x offset swaps between -0.05 and 0.05, so consecutive events lie 0.1 apart and each
        // one really moves the pointer. The callers count on one rub per event.
        for (int i = 0; i < events; ++i) test::dragTo(h, around + glm::vec3(i % 2 ? 0.05f : -0.05f, 0.0f, 0.0f), 1);
    }

    // Step 4: the sponge rubs the dirt away, the brush scrubs inside its frame, then the cloth
    // and the spray in turn.
    void cleanUp() {
        const std::string p = "Canvas/Popups/Popup4/";
        test::click(h, at("Canvas/Steps/Step4"));
        ASSERT_TRUE(at("Canvas/Popups/Popup4").isActiveSelf());
        eng::NativeBridge& bridge = h.engine().services().nativeBridge();
        // The service counters run on across steps and across a second play, so the checks below
        // compare with the values held before the rub.
        const int vibrations = h.engine().services().count("Vibrator", "vibrate");
        const int cancels = h.engine().services().count("Vibrator", "cancel");

        const glm::vec3 spongeHome = where(p + "Sponge");
        // Halfway between the first and the last patch, the sponge reaches all four at once, so
        // they fade together.
        const glm::vec3 dirt = (where(p + "Dirt/Dirt0") + where(p + "Dirt/Dirt3")) * 0.5f;
        test::pressOn(h, at(p + "Sponge"));
        // The drag is begun with a short move of its own, so the number of rubs below does not
        // depend on the event that starts it.
        test::dragTo(h, spongeHome + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        // The four rubs are split in two halves to look at the face midway, while the eyes are
        // still shut. The fourth rub ends the job, before any release.
        rubAround(dirt, 2);
        EXPECT_TRUE(at(p + "Face/Eyes").get<game::EyeBlinkControl>()->isEyeClose) << "the eyes close while rubbed";
        rubAround(dirt, 2);
        EXPECT_TRUE(test::Near(where(p + "Sponge"), spongeHome)) << "snapped back with the finger still down";
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(alphaOf(p + "Dirt/Dirt" + std::to_string(i)), 0.0f);
        // At the end of a rub the bar stands at 0.01 in x, not at 0; the cloth and the spray leave
        // it at the same value.
        EXPECT_FLOAT_EQ(at(p + "Bar").localScale().x, 0.01f);
        EXPECT_FALSE(at(p + "Face/Eyes").get<game::EyeBlinkControl>()->isEyeClose) << "the eyes open again";
        EXPECT_TRUE(at(p + "Bubble").isActiveSelf()) << "the thought bubble shows";
        // One start and one cancel for the whole rub, not one for each drag event.
        EXPECT_EQ(h.engine().services().count("Vibrator", "vibrate"), vibrations + 1);
        EXPECT_EQ(h.engine().services().count("Vibrator", "cancel"), cancels + 1);
        EXPECT_FALSE(bridge.isVibrating()) << "the vibration was cancelled";
        test::release(h);
        EXPECT_TRUE(test::Near(where(p + "Sponge"), spongeHome)) << "the release does nothing";

        // The brush: pushed past the frame's right edge it stops 0.1 inside.
        game::DragLimitControl& limit = *at(p + "Brush").get<game::DragLimitControl>();
        test::pressOn(h, at(p + "Brush"));
        test::dragTo(h, where(p + "Brush") + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        // The pointer goes 4 to the right but the brush is held back. With rightL at 2.0, for
        // example, it would stop at 1.9 while the pointer runs on.
        test::dragTo(h, where(p + "Brush") + glm::vec3(4.0f, 0.0f, 0.0f), 1);
        EXPECT_NEAR(where(p + "Brush").x, limit.rightL - 0.1f, 1e-4f);
        const glm::vec3 stains = (where(p + "Stains/Stain0") + where(p + "Stains/Stain1")) * 0.5f;
        // After being held at the edge the brush must follow the pointer again, or these two rubs
        // would not reach the stains.
        rubAround(stains, 2);
        test::release(h);
        EXPECT_FLOAT_EQ(alphaOf(p + "Stains/Stain0"), 0.0f);
        EXPECT_EQ(limit.activityCount, 1);

        // The cloth for the smudges, then the spray for the spots.
        h.seconds(0.8f);
        // Each tool is paired with the name stem of the marks it removes, and "0" and "1" are
        // appended below. The second pair takes its type from the first, which is why only the
        // first spells it out.
        for (const auto& [tool, set] : {std::pair<const char*, const char*>{"Tools/0", "Smudges/Smudge"}, {"Tools/1", "Spots/Spot"}}) {
            const std::string t = p + tool, s = p + set;
            ASSERT_TRUE(at(t).isActiveSelf()) << t;
            test::pressOn(h, at(t));
            test::dragTo(h, where(t) + glm::vec3(0.1f, 0.0f, 0.0f), 1);
            rubAround((where(s + "0") + where(s + "1")) * 0.5f, 4);
            test::release(h);
            EXPECT_FALSE(at(t).isActiveSelf()) << t << " ends once and goes";
            EXPECT_FLOAT_EQ(at(p + "Bar").localScale().x, 0.01f);
            // After the cloth this gives the spray time to appear for the next round; after the
            // spray the pop-up must have closed by the end of it.
            h.seconds(0.8f);
        }
        EXPECT_FALSE(at("Canvas/Popups/Popup4").isActiveSelf());
    }

    std::string textOf(const std::string& path) { return at(path).get<eng::UiText>()->text; }
    // Whether an object is turned by `z` degrees about the screen's axis.
    bool turnedTo(const std::string& path, float z) {
        // glm builds the quaternion from radians, so the degrees are converted first.
        const glm::quat want = glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, z)));
        // A quaternion and its negative are the same rotation, hence the abs. The dot product is
        // the cosine of half the angle between the two, so 0.99999 allows about half a degree.
        // Whole turns make no difference: -630 passes as 90.
        return std::abs(glm::dot(at(path).rotation(), want)) > 0.99999f;
    }

    // Step 5: the rubbish into the bin, the scoop carries two sweets into the jar, then the
    // shelf is tidied and the spray wets its spots, under the wall clock.
    void binSweetsAndShelf() {
        const std::string p = "Canvas/Popups/Popup5/";
        test::click(h, at("Canvas/Steps/Step5"));
        ASSERT_TRUE(at("Canvas/Popups/Popup5").isActiveSelf());
        EXPECT_FALSE(at(p + "Scoop").isActiveSelf()) << "the sweets wait for the bin";
        h.seconds(1.05f);  // the bin slides in; it is named by its index now, the rubbish by group
        EXPECT_EQ(textOf(p + "BinCount"), "0 / 3");
        const std::string bin = p + "Bin/0", peel = p + "Rubbish/DragObjects-0-0";
        const auto lidAngle = [&] {
            // Brings the angle into -180 to 180, so a lid read as 320 becomes the -40 expected
            // below.
            const float z = at(bin + "/Lid").eulerAngles().z;
            return z > 180.0f ? z - 360.0f : z;
        };

        // The lid opens over the bin; the peel dropped far away glides back.
        const glm::vec3 peelHome = where(peel);
        test::pressOn(h, at(peel));
        // The offset (-1.5, 2.0) is 2.5 long: near enough to open the lid, yet not on the bin
        // itself. The pointer stays down during the wait so that the lid can finish turning.
        test::dragTo(h, where(bin) + glm::vec3(-1.5f, 2.0f, 0.0f), 4);
        h.seconds(1.05f);
        EXPECT_NEAR(lidAngle(), -40.0f, 0.01f) << "open while the peel hovers within 3";
        test::dragTo(h, {-2.0f, 2.0f, 0.0f}, 4);
        test::release(h);
        // Unlike the jug, the peel needs time to travel home, and the lid needs time to close, so
        // both are checked after the wait.
        h.seconds(1.05f);
        EXPECT_TRUE(test::Near(where(peel), peelHome));
        EXPECT_NEAR(lidAngle(), 0.0f, 0.01f);
        EXPECT_EQ(textOf(p + "BinCount"), "0 / 3");
        for (const char* item : {"Rubbish/DragObjects-0-0", "Rubbish/DragObjects-0-1", "Rubbish/DragObjects-0-2"}) {
            dragOnto(p + item, where(bin));
            EXPECT_FALSE(at(p + item).isActiveSelf()) << item;
            // The last character of the name is the item's index, so the count is compared after
            // the first item alone.
            if (item[std::strlen(item) - 1] == '0') {
                EXPECT_EQ(textOf(p + "BinCount"), "1 / 3");
            }
        }
        EXPECT_TRUE(at(bin + "/InBin/CanIn").isActiveSelf());
        h.seconds(1.05f);
        EXPECT_TRUE(test::Near(where(bin), where(p + "Bin/DustBinOutPos"))) << "the bin slid out";
        EXPECT_FALSE(at(p + "Bin").isActiveSelf());

        // The sweets.
        h.seconds(0.8f);  // the jar pops in; it is named by its index now, the sweets by group
        const glm::vec3 scoopHome = where(p + "Scoop");
        // "0" is the jar. A scoop that carries nothing must go home without changing the count.
        dragOnto(p + "Scoop", where(p + "0"));  // nothing carried yet
        EXPECT_TRUE(test::Near(where(p + "Scoop"), scoopHome));
        for (int i = 0; i < 2; ++i) {
            const std::string sweet = p + "Tray/DragObjects-0-" + std::to_string(i);
            test::pressOn(h, at(p + "Scoop"));
            test::dragTo(h, where(sweet), 4);
            EXPECT_FALSE(at(sweet).isActiveSelf()) << sweet << " is on the scoop";
            test::dragTo(h, where(p + "0"), 4);
            // The wall clock of the next part reads the device's clock as it starts.
            if (i == 1) h.engine().services().setLocalClock(eng::makeLocalDateTime(2026, 6, 1, 21, 10, 5));
            // In the second round this release drops the last sweet and starts the shelf part,
            // which is why the clock has to be set before it.
            test::release(h);
            if (i == 0) {
                EXPECT_EQ(textOf(p + "Count"), "1/2");
            }
        }
        EXPECT_TRUE(at(p + "0/In0").isActiveSelf());
        EXPECT_EQ(sprite(p + "0/In1"), "Lolly");
        EXPECT_EQ(textOf(p + "Count"), "2/2");

        // The shelf: the book dropped far away returns, then both go up.
        const std::string t = p + "Tidy/";
        ASSERT_TRUE(at(p + "Tidy").isActiveSelf());
        // The shelf part has just been switched on; its clock needs a frame or two to set the
        // hands.
        h.frames(2);
        // At 21:10:05 the hands stand at 5 x -6 = -30, 10 x -6 = -60 and 21 x -30 = -630 degrees.
        // The hour hand moves in whole hours: the ten minutes would otherwise add another -5.
        EXPECT_TRUE(turnedTo(t + "Clock/Second", -30.0f));
        EXPECT_TRUE(turnedTo(t + "Clock/Minute", -60.0f));
        EXPECT_TRUE(turnedTo(t + "Clock/Hour", -630.0f)) << "21 h on a clock of 12";
        h.seconds(2.05f);  // the panel pops in
        const std::string book = t + "Panel/DragObjects-0-0";
        const glm::vec3 bookHome = where(book);
        dragOnto(book, where(t + "Panel/0") + glm::vec3(0.0f, 2.5f, 0.0f));
        EXPECT_TRUE(test::Near(where(book), bookHome));
        // The count text stays empty until the first item is in place, so a miss must leave it
        // empty and not at zero.
        EXPECT_EQ(textOf(t + "Panel/TidyCount"), "");
        dragOnto(book, where(t + "Panel/0"));
        EXPECT_EQ(textOf(t + "Panel/TidyCount"), "1/15");
        dragOnto(t + "Panel/DragObjects-0-1", where(t + "Panel/0"));
        EXPECT_EQ(textOf(t + "Panel/TidyCount"), "2/15");
        EXPECT_TRUE(at(t + "Panel/0/VaseOn").isActiveSelf());

        // The spray wets both spots in five hits.
        h.seconds(0.8f);  // it pops in
        ASSERT_TRUE(at(t + "1").isActiveSelf());
        const glm::vec3 sprayHome = where(t + "1");
        const glm::vec3 spots = (where(t + "Wet/Wet0") + where(t + "Wet/Wet1")) * 0.5f;
        test::pressOn(h, at(t + "1"));
        test::dragTo(h, sprayHome + glm::vec3(0.1f, 0.0f, 0.0f), 1);
        rubAround(spots, 4);
        // Four hits give 0.8, so each adds 0.2 and the fifth reaches 1. The small tolerance is
        // there because 0.2 has no exact float value and the sum may be slightly off.
        EXPECT_NEAR(alphaOf(t + "Wet/Wet1"), 0.8f, 1e-5f);
        EXPECT_TRUE(at("Canvas/Popups/Popup5").isActiveSelf());
        rubAround(spots, 1);
        EXPECT_FLOAT_EQ(alphaOf(t + "Wet/Wet0"), 1.0f);
        // The fifth hit ends the spray while the pointer is still down; the later release must not
        // disturb the finished step.
        EXPECT_FALSE(at(t + "1").isActiveSelf());
        EXPECT_TRUE(test::Near(where(t + "1"), sprayHome));
        test::release(h);
        EXPECT_FALSE(at("Canvas/Popups/Popup5").isActiveSelf());
    }

    eng::Color colourOf(const std::string& path) { return at(path).get<eng::UiImage>()->color; }

    // The hat panel of step 6: a hat onto the doll, then done; the cookie into the mouth.
    void hatAndBite(const std::string& hat) {
        const std::string p = "Canvas/Popups/Popup6/";
        // The hat's sprite is left to the callers to check, since the two plays choose different
        // hats.
        dragOnto(p + "HatPanel/" + hat, where(p + "Doll/Hat"));
        EXPECT_TRUE(at(p + "HatDone").isActiveSelf());
        EXPECT_FLOAT_EQ(alphaOf(p + "HatPanel/" + hat), 1.0f) << "the button never leaves the panel";
        EXPECT_FALSE(at(p + "Carry").isActiveSelf());
        h.seconds(1.05f);  // the wipe
        // The button is already active after the drop, but the tap waits until the wipe is over.
        test::click(h, at(p + "HatDone"));
        h.seconds(0.75f);  // the panel shrinks away
        ASSERT_TRUE(at(p + "Feed").isActiveSelf());
        dragOnto(p + "Feed/Foods/0", where(p + "Doll/Mouth"));
        EXPECT_FALSE(at(p + "Feed/Foods/0").isActiveSelf());
        EXPECT_TRUE(at(p + "Doll/Mouth/Bite").isActiveSelf()) << "a bite";
        // The bite must be gone and the outfit part up by the end of this wait; the callers go on
        // from there.
        h.seconds(5.05f);
        EXPECT_FALSE(at(p + "Doll/Mouth/Bite").isActiveSelf());
        ASSERT_TRUE(at(p + "Dressup").isActiveSelf());
    }

    // Step 6: a hat, a cookie, then the outfit: a top from the second page and a colour for
    // the shoes.
    void dressUp() {
        const std::string p = "Canvas/Popups/Popup6/", d = p + "Dressup/";
        test::click(h, at("Canvas/Steps/Step6"));
        ASSERT_TRUE(at("Canvas/Popups/Popup6").isActiveSelf());
        EXPECT_EQ(sprite(p + "Doll/Hat"), "HatRed") << "nothing stored: the first hat";
        h.seconds(0.1f);
        // "2" is both the button's name and the number stored under DecorPartsHat when the step
        // ends.
        hatAndBite("2");
        EXPECT_EQ(sprite(p + "Doll/Hat"), "HatGreen");
        EXPECT_EQ(sprite(p + "Doll/Top"), "TopRed") << "nothing stored: each part's first prop";
        EXPECT_TRUE(at(d + "PartPanel").isActiveSelf());

        test::click(h, at(d + "PartPanel/PartTop"));
        ASSERT_TRUE(at(d + "PropPanel").isActiveSelf());
        // On the first page there is nothing to go back to, and on the last nothing to go on to,
        // so the two page buttons swap when the page turns.
        EXPECT_FALSE(at(d + "PropPanel/PrevPage").isActiveSelf());
        EXPECT_TRUE(at(d + "PropPanel/Props/1").isActiveSelf());
        test::click(h, at(d + "PropPanel/NextPage"));
        EXPECT_TRUE(at(d + "PropPanel/PrevPage").isActiveSelf());
        EXPECT_FALSE(at(d + "PropPanel/NextPage").isActiveSelf());
        const std::string stripes = d + "PropPanel/Props/2";
        ASSERT_TRUE(at(stripes).isActiveSelf()) << "the second page holds one top";
        EXPECT_FALSE(at(d + "PropPanel/Props/1").isActiveSelf());
        const glm::vec3 propHome = where(stripes);
        // A drop at a distance of exactly 1.5 is refused, so the reach does not include its own
        // limit.
        dragOnto(stripes, where(p + "Doll/Top") + glm::vec3(0.0f, -1.5f, 0.0f));  // exactly the reach
        EXPECT_EQ(sprite(p + "Doll/Top"), "TopRed");
        EXPECT_TRUE(test::Near(where(stripes), propHome));
        dragOnto(stripes, where(p + "Doll/Top"));
        EXPECT_EQ(sprite(p + "Doll/Top"), "TopStripes");
        EXPECT_TRUE(test::Near(where(stripes), propHome)) << "the prop always returns";
        // The top alone does not finish the outfit; the button comes once the shoes have been
        // chosen too.
        EXPECT_FALSE(at(d + "OutfitDone").isActiveSelf());

        test::click(h, at(d + "PartPanel/PartShoes"));
        EXPECT_FALSE(at(d + "PropPanel/NextPage").isActiveSelf()) << "one page";
        dragOnto(d + "PropPanel/Props/4", where(p + "Doll/Shoes"));
        // A prop for the shoes changes the image's colour and not its sprite. The channels run to
        // 255, not to 1.
        EXPECT_EQ(colourOf(p + "Doll/Shoes"), (eng::Color{70.0f, 110.0f, 255.0f, 255.0f}));
        h.seconds(0.35f);  // the wipe over the dummy
        EXPECT_FALSE(at(p + "Doll/ShoesDummy").isActiveSelf());
        ASSERT_TRUE(at(d + "OutfitDone").isActiveSelf());
        test::click(h, at(d + "OutfitDone"));
        EXPECT_FALSE(at("Canvas/Popups/Popup6").isActiveSelf());
        // The default of -1 tells a key that was not written from a stored 0. Outfit0 holds the
        // top, prop 2, and Outfit1 the shoes, prop 4.
        EXPECT_EQ(prefs().GetInt("DecorPartsHat", -1), 2);
        EXPECT_EQ(prefs().GetInt("DecorPartsOutfit0", -1), 2);
        EXPECT_EQ(prefs().GetInt("DecorPartsOutfit1", -1), 4);
    }

    // The looks stored by the play before show when each manager starts, not at the load.
    void dressUpAgain() {
        const std::string p = "Canvas/Popups/Popup6/";
        // Right after the load the doll still wears the scene file's own sprite, although a hat is
        // stored.
        EXPECT_EQ(sprite(p + "Doll/Hat"), "HatPlain");
        test::click(h, at("Canvas/Steps/Step6"));
        EXPECT_EQ(sprite(p + "Doll/Hat"), "HatGreen");
        EXPECT_EQ(sprite(p + "Doll/Top"), "TopPlain") << "the outfit's manager has not started";
        h.seconds(0.1f);
        // Another hat is chosen but no prop is dragged, so the striped top and the blue shoes
        // below can come from the stored numbers 2 and 4 alone.
        hatAndBite("1");
        EXPECT_EQ(sprite(p + "Doll/Top"), "TopStripes");
        EXPECT_EQ(colourOf(p + "Doll/Shoes"), (eng::Color{70.0f, 110.0f, 255.0f, 255.0f}));
    }

    // Owns the engine, the scene, the log and the prefs. In the first test it lives through both
    // plays, which is how the second one finds the stored looks.
    test::Harness h;
};

// Goes the full round: home, level, saved progress, home again with the new locks, then a second
// play that must pick up what the first one stored.
TEST_F(L1Scene, AFirstRunPlaysGradeZeroThroughAndOpensTheNextGrade) {
    ASSERT_TRUE(h.engine().loadSceneNow("HomeTitle")) << h.log().back();
    h.seconds(2.0f);
    test::click(h, at("Canvas/Grades/Grade0"));
    ASSERT_EQ(h.engine().activeSceneName(), "L1");
    EXPECT_EQ(sprite("Canvas/Background"), "L1Background0");
    EXPECT_EQ(sprite("Canvas/Character"), "Kid0");
    for (const char* popup : {"Canvas/Popups/Popup0", "Canvas/Popups/Popup1", "Canvas/Popups/Popup2",
                              "Canvas/Popups/Popup3", "Canvas/Popups/Popup4", "Canvas/Popups/Popup5",
                              "Canvas/Popups/Popup6"})
        EXPECT_FALSE(at(popup).isActiveSelf()) << popup << ": no pop-up before its tap";

    playThroughTheSteps();
    EXPECT_TRUE(at("WinParticles").isActiveSelf());
    EXPECT_TRUE(at("Canvas/NextBtn").isActiveSelf());
    EXPECT_EQ(h.engine().media().count("LevelFinish", "play"), 1) << "heard through the home's player";
    // Each string has one character per grade. Finishing grade 0 gives "1000"; "1100" means that
    // grades 0 and 1 are open. The badge on grade 0, the missing lock on grade 1 and the lock on
    // grade 2 show the same on the home below.
    EXPECT_EQ(prefs().GetString("levelFin", ""), "1000");
    EXPECT_EQ(prefs().GetString("level", ""), "1100");

    test::click(h, at("Canvas/NextBtn"));
    EXPECT_EQ(h.engine().media().count("Special1", "playOnce", "DoorOpen"), 1);
    // This brackets the delay before the scene changes: still L1 after 0.9 s, home after 1.1 s.
    h.seconds(0.9f);
    EXPECT_EQ(h.engine().activeSceneName(), "L1");
    h.seconds(0.2f);
    ASSERT_EQ(h.engine().activeSceneName(), "HomeTitle");
    h.seconds(2.0f);
    EXPECT_FALSE(at("Canvas/Grades/Grade1/Lock").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade0/Badge").isActiveSelf());
    EXPECT_TRUE(at("Canvas/Grades/Grade2/Lock").isActiveSelf());

    // Again, up to the dress-up.
    test::click(h, at("Canvas/Grades/Grade0"));
    ASSERT_EQ(h.engine().activeSceneName(), "L1");
    // dressUp is left out because it expects nothing to be stored, which no longer holds;
    // dressUpAgain takes its place.
    playThroughTheSteps(false);
    dressUpAgain();
}

TEST_F(L1Scene, TheLastGradeMarksItselfFinishedAndUnlocksNothing) {
    // Both values are set before the load, so that the level starts as grade 3, the last of the
    // four characters in levelFin.
    prefs().SetInt("Grade", 3);
    prefs().SetString("levelFin", "1110");
    ASSERT_TRUE(h.engine().loadSceneNow("L1")) << h.log().back();
    EXPECT_EQ(sprite("Canvas/Background"), "L1Background3");
    EXPECT_EQ(sprite("Canvas/Character"), "Kid3");

    playThroughTheSteps();
    EXPECT_TRUE(at("Canvas/NextBtn").isActiveSelf());
    // Character 3 turns from 0 to 1, "1110" into "1111", and the other grades keep theirs.
    EXPECT_EQ(prefs().GetString("levelFin", ""), "1111");
    // The key was not set above, so its absence shows that nothing was written at all; comparing
    // the value with a default could not tell.
    EXPECT_FALSE(prefs().HasKey("level"));
}

// Whichever scene opens the game, its player is the one that lives on, so L1's must be the grade
// home's: the same sources and clip lists, with the same assets.
TEST(L1SceneFile, HoldsTheSamePlayerAsTheGradeHome) {
    const std::filesystem::path scenes = std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes";
    const auto read = [&](const std::filesystem::path& file) {
        std::ifstream in(scenes / file);
        // parse throws on a file that is absent or malformed, which fails the test before anything
        // is compared.
        return nlohmann::json::parse(in);
    };
    const nlohmann::json l1 = read("activities/L1.json"), home = read("menus/HomeTitle.json");
    const auto player = [](const nlohmann::json& scene) {
        // Finds the player by name, wherever it stands in the list. Objects without a name are
        // passed over, as value() falls back to "".
        for (const auto& o : scene.at("objects"))
            if (o.value("name", "") == "AudioManager") return o;
        return nlohmann::json();
    };
    // Without this check two scenes that both lack the player would compare null with null and
    // pass.
    ASSERT_FALSE(player(l1).is_null());
    EXPECT_EQ(player(l1), player(home));
    // The check runs one way: each of the home's audio assets must be in L1 with the same value,
    // while L1 may hold more. A clip absent there reads as null, so the failure names the clip
    // instead of throwing.
    for (const auto& [clip, value] : home.at("assets").at("audio").items())
        EXPECT_EQ(l1.at("assets").at("audio").value(clip, nlohmann::json()), value) << clip;
}

}  // namespace
