// The supermarket scene as the game ships it: the door, eleven items into the cart, eleven
// scans and the cash into the drawer, with the pointer.
#include <gtest/gtest.h>

#include "engine/tween.hpp"
#include "levels/kitchen_makeover/shop_drag.hpp"
#include "levels/kitchen_makeover/shop_manager.hpp"
#include "shipped_scene.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;

// Plays the supermarket level with presses, drags and waits, and checks the scene tree after each
// step. The steps must keep the level's own order: the door button is usable only after a wait, a
// shelf item can be taken only once it is offered, and scanning follows the shopping. The waits
// are part of what is checked, as many expectations hold only between two of them. The shorter
// tests use the helpers to start at the shelf, while the long one checks the way in itself.
class SupermarketScene : public test::ShippedScene {
protected:
    void SetUp() override {
        eng::clock::setTimeScale(1.3f);  // as the bakery leaves it
        open("Supermarket", {"Level2", "Selection"});
    }

    bool doorUsable() { return at("DoorButton").get<eng::Button>()->isInteractable(); }
    // The button must be shown as well as interactable, because it is hidden once the last item is
    // scanned.
    bool scanUsable() {
        SceneObject& b = at("PayWorking/ScannerButton");
        return b.isActiveInTree() && b.get<eng::Button>()->isInteractable();
    }
    // The result is dereferenced unchecked, so ask only while the item exists: a collected one is
    // gone 1.7 s after its drop.
    game::ShopDrag& drag(const std::string& path) { return *at(path).get<game::ShopDrag>(); }
    // The 6.1 s equal the three waits after the door click in the long test, 2.05 + 2.0 + 2.05,
    // after which Item0 is offered.
    void comeIn() {
        h.seconds(1.35f);
        test::click(h, at("DoorButton"));
        h.seconds(6.1f);
    }
    // Items must be taken in ascending order, because an item's collider comes on only after the
    // one before it was handed over. The drag leaves the pointer down, so the release is what
    // drops the item; its flight is not waited for.
    void collect(int i) {
        dragOnto("Shelf/Item" + std::to_string(i), at("Cart").position(), 2);
        test::release(h);
    }
};

TEST_F(SupermarketScene, FromTheDoorToThePaidCheckout) {
    // SetUp left the scale at 1.3, so 1.0 shows that opening the scene resets it.
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    EXPECT_FALSE(at("ChefSpot/Chef").isActiveSelf());
    EXPECT_FALSE(doorUsable());
    test::click(h, at("DoorButton"));
    EXPECT_TRUE(at("DoorButton").isActiveSelf()) << "the door waits for the chef";
    h.seconds(1.35f);
    EXPECT_TRUE(at("ChefSpot/Chef").isActiveSelf());
    ASSERT_TRUE(doorUsable());

    test::click(h, at("DoorButton"));
    EXPECT_FALSE(at("DoorButton").isActiveSelf());
    EXPECT_FALSE(at("RightDoor/Sign").isActiveSelf());
    h.seconds(2.05f);
    EXPECT_TRUE(test::Near(at("LeftDoor").position(), {1.22f, 0.676f, 0.0f}));
    EXPECT_TRUE(test::Near(at("RightDoor").position(), {5.57f, 0.676f, 0.0f}));
    EXPECT_EQ(at("LeftDoor").get<eng::SpriteView>()->drawOrder, 3);
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("ChefSpot/Chef").localPosition(), {-4.21f, -5.7f, 0.0f}));
    EXPECT_TRUE(test::Near(at("ChefSpot/Chef").localScale(), {2.0f, 2.0f, 1.0f}));
    h.seconds(2.05f);
    EXPECT_TRUE(test::Near(at("LeftDoor").position(), {2.68f, 0.676f, 0.0f}));
    EXPECT_TRUE(at("thinkCloud").isActiveSelf());
    EXPECT_TRUE(colliderOn("Shelf/Item0"));
    EXPECT_FALSE(colliderOn("Shelf/Item1")) << "only the offered entry";

    // Eleven items into the cart; the first flies to the cart's slot 1.
    collect(0);
    EXPECT_TRUE(drag("Shelf/Item0").handedOver());
    h.seconds(0.55f);
    EXPECT_TRUE(test::Near(at("Shelf/Item0").position(), at("Cart/Slot1").position()));
    EXPECT_TRUE(colliderOn("Shelf/Item1"));
    EXPECT_EQ(at("thinkCloud/Wish").get<eng::SpriteView>()->sprite, h.engine().assets().findSprite("Food1"));
    // Together with the 0.55 s above this makes 1.75 s, just past the item's removal.
    h.seconds(1.2f);
    EXPECT_FALSE(exists("Shelf/Item0")) << "gone 1.7 s after the drop";
    EXPECT_TRUE(at("CartPictures/Pic0").isActiveSelf());
    // No wait between these drops, so an item can be taken while earlier ones are still on their
    // way.
    for (int i = 1; i < 11; ++i) collect(i);
    EXPECT_FALSE(at("thinkCloud").isActiveSelf());
    EXPECT_FALSE(colliderOn("Cart"));
    EXPECT_TRUE(colliderOn("Shelf/Item11")) << "the last entry is offered";
    EXPECT_EQ(played("completionSound"), 12);
    collect(11);
    EXPECT_FALSE(drag("Shelf/Item11").handedOver()) << "but the cart takes it no more";
    h.seconds(1.8f);
    EXPECT_TRUE(at("CartPictures/Pic10").isActiveSelf());
    EXPECT_TRUE(test::Near(at("PayWorking").position(), glm::vec3(0.0f)));

    // Eleven scans; a second press during a scan does nothing.
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(scanUsable());
        EXPECT_TRUE(at("PayWorking/scannerHand").isActiveSelf());
        test::click(h, at("PayWorking/ScannerButton"));
        EXPECT_TRUE(at("PayWorking/ScannerLight").isActiveSelf());
        test::click(h, at("PayWorking/ScannerButton"));
        // Called directly, past the blocked button, to show that this route does not free the
        // scanner in mid-scan either.
        game::ShopManager::Instance()->pay1(at("Cash"));
        EXPECT_FALSE(scanUsable()) << "nothing makes the scanner usable during a scan";
        h.seconds(1.05f);
        EXPECT_FALSE(at("PayWorking/ScannerLight").isActiveSelf());
        // Pay10 is the last item, so after the scan with i = 10 no next one slides up.
        if (i < 10) {
            h.seconds(1.0f);
            EXPECT_TRUE(test::Near(at("PayWorking/Items/Pay" + std::to_string(i + 1)).localPosition(),
                                   {0.23f, 0.0f, 0.0f}));
        }
    }
    h.seconds(2.1f);
    EXPECT_FALSE(exists("PayWorking/Items/Pay10"));
    EXPECT_FALSE(at("PayWorking/ScannerButton").isActiveSelf());
    EXPECT_FALSE(at("PayWorking/payCollider").isActiveSelf());
    EXPECT_FALSE(at("CartPictures/Pic3").isActiveSelf());
    EXPECT_TRUE(at("Draz").get<eng::StateAnimator>()->flag("DrazOut"));
    EXPECT_TRUE(at("DarazHand").isActiveSelf());
    EXPECT_TRUE(test::Near(at("Cash").position(), {1.23f, -1.37f, 0.0f}));

    // The cash into the drawer, touching it twice.
    dragOnto("Cash", at("Draz/draz (2)").position(), 2);
    EXPECT_FALSE(at("DarazHand").isActiveSelf());
    // Leaves the drawer and returns with the pointer still down, a second touch that must not pay
    // again.
    test::dragTo(h, {4.0f, 4.0f, 0.0f}, 3);
    test::dragTo(h, at("Draz/draz (2)").position(), 3);
    test::release(h);
    // Switching the drawer off and on under the cash could count as one more touch; the effect
    // count below must still be 2.
    at("Draz/draz (2)").setActive(false);
    h.frames(2);
    at("Draz/draz (2)").setActive(true);
    h.seconds(2.1f);
    EXPECT_FALSE(at("Cash").isActiveSelf());
    EXPECT_EQ(played("FullSreenEffect"), 2) << "the shopping's end and the payment, once";
    EXPECT_FALSE(at("CompletePanel").isActiveSelf());
    h.seconds(1.0f);
    EXPECT_TRUE(at("CompletePanel").isActiveSelf());

    // Moved off 1.0 again, or the last check would pass on the value the scene has had since it
    // opened.
    eng::clock::setTimeScale(1.3f);
    test::click(h, at("CompletePanel/Next"));
    EXPECT_EQ(h.engine().activeSceneName(), "Level2");
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
}

TEST_F(SupermarketScene, APressAndReleaseWithoutAMoveKeepsTheItemWhereItIs) {
    comeIn();
    SceneObject& item = at("Shelf/Item0");
    const glm::vec3 shelf = item.position();
    test::pressOn(h, item);
    test::dragTo(h, shelf + glm::vec3(2.0f, -2.0f, 0.0f), 4);
    test::release(h);
    // Ten frames leave the item still sliding back. Were it already home, the final check would
    // prove nothing, hence the ASSERT_NE.
    h.frames(10);
    const glm::vec3 halfway = item.position();
    ASSERT_NE(halfway, shelf);
    test::pressAt(h, halfway);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(item.position(), halfway)) << "pressed while sliding back, it stays there";
    EXPECT_EQ(item.get<eng::SpriteView>()->drawOrder, game::ShopDrag::kHeldOrder);
}

TEST_F(SupermarketScene, DraggingStopsThePicturesAnimatorAndSkipsItemsWithoutOne) {
    comeIn();
    // Items 0 to 4 must go first so that item 5 is offered. Of these only item 1 has an animated
    // picture, so the log check at the end also covers dragging items 0, 2, 3 and 4 without one.
    for (int i = 0; i < 5; ++i) collect(i);
    h.seconds(1.0f);
    // Item 5 has a picture with an animator (every fourth from 1), item 6 none.
    test::pressOn(h, at("Shelf/Item5"));
    test::dragTo(h, {0.0f, 0.0f, 0.0f}, 2);
    EXPECT_FALSE(at("Shelf/Item5/Picture").get<eng::StateAnimator>()->enabled());
    EXPECT_TRUE(at("Shelf/Item5").get<eng::StateAnimator>()->enabled()) << "its own animator stays on";
    test::release(h);
    EXPECT_EQ(h.logCount("ShopDrag"), 0);
}

}  // namespace
