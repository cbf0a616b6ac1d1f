#pragma once
// The supermarket level: the chef comes in through sliding doors, the player fills the cart
// from a shopping list shown in a think cloud, scans eleven items at the checkout and pays by
// dragging the cash into the drawer.
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

class ShopManager : public eng::SceneScript {
    ENGINE_COMPONENT(ShopManager)
public:
    // The list entries collected before the checkout opens, and the items scanned there.
    static constexpr int kListEnd = 12;
    static constexpr int kPayItems = 11;

    eng::Ref<eng::SceneObject> HandParent;
    eng::Ref<eng::SceneObject> Chef;
    eng::Ref<eng::Button> DoorButton;
    eng::Ref<eng::SceneObject> LeftDoor, RightDoor;
    eng::Ref<eng::SpriteView> thinkCloud;
    std::vector<eng::Ref<eng::SceneObject>> MommyItemObjects;
    eng::Ref<eng::ParticleEmitter> FullSreenEffect;
    std::vector<eng::Ref<eng::SceneObject>> CartItems;
    eng::Ref<eng::SoundSource> completionSound;
    eng::Ref<eng::ParticleEmitter> starEffect;
    eng::Ref<eng::SceneObject> Cart;
    std::vector<eng::Ref<eng::SceneObject>> PayItems;
    eng::Ref<eng::SceneObject> CompletePanel;
    eng::Ref<eng::SceneObject> Cash;
    eng::Ref<eng::SceneObject> Draz;
    eng::Ref<eng::SceneObject> PayWorking;
    eng::Ref<eng::SceneObject> DarazHand;
    eng::Ref<eng::SceneObject> payCollider;
    eng::Ref<eng::SceneObject> scannerHand;
    eng::Ref<eng::SceneObject> ScannerLight;
    eng::Ref<eng::SpriteView> price;
    std::vector<const eng::Sprite*> prices;
    eng::Ref<eng::Button> ScannerButton;

    // The level of the running scene; null once its scene has ended.
    static ShopManager* Instance() { return instance.get(); }

    void OnCreated() override;
    void OnStart() override;

    void Menu();
    void Next();
    void Repaly();
    void ChefActive();
    void DoorClick();
    eng::TimedRoutine CloseDoor();
    void CollectNext(eng::SceneObject& obj, eng::SceneObject& collision);
    eng::TimedRoutine CartItemWait();
    eng::TimedRoutine destroyBin(eng::Ref<eng::SceneObject> obj);
    void pay1(eng::SceneObject& obj);
    void ScannerClick();
    eng::TimedRoutine ScannerWait();
    void DrazCollider();
    eng::TimedRoutine DrazClose();
    void MoveTo(eng::SceneObject& obj, glm::vec3 startPos);
    void ScaleTo(eng::SceneObject& obj, glm::vec3 scale, float time);

    static void describe(eng::Describe<ShopManager>& d);

private:
    void PayNext();
    void playStarAt(const eng::SceneObject& target);

    static inline eng::Ref<ShopManager> instance;
    eng::Ref<eng::SceneObject> chefParent;
    eng::Ref<eng::StateAnimator> ChefAnimator;
    eng::Ref<eng::SceneObject> startPos;
    int counter = 1;
    int cartCounter = 0;
    int payCounter = 0;
    int priceCounter = 0;
    bool scanning_ = false;
    bool paid_ = false;
};

}  // namespace game
