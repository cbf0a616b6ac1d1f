#pragma once
// The kitchen repair level: the door and the chef, the light switch, the shape cards, the
// cleaning phases, the fridge slices, the cement pop-up, the wall crack and the decoration.
// Its drag item (ItemsDrag) reports presses and drops; buttons of the scene and its own
// routines do the rest.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

class Level1Manager : public eng::SceneScript {
    ENGINE_COMPONENT(Level1Manager)
public:
    // The number of cards (and of slices) that completes its phase.
    static constexpr int kPiecesPerPhase = 5;

    eng::Ref<eng::SceneObject> Chef;
    eng::Ref<eng::SceneObject> LeftDoor, RightDoor;
    eng::Ref<eng::StateAnimator> ChefAnimator;
    eng::Ref<eng::SceneObject> chefParent;
    eng::Ref<eng::SceneObject> NightLayer;
    eng::Ref<eng::ParticleEmitter> StarEffect;
    std::vector<eng::Ref<eng::SceneObject>> Tools;
    eng::Ref<eng::SceneObject> HandParent;
    eng::Ref<eng::ParticleEmitter> FullScreenEffect;
    eng::Ref<eng::Button> DoorButton, switchButton;
    eng::Ref<eng::SceneObject> startPos;
    eng::Ref<eng::SceneObject> Switch;
    std::vector<eng::Ref<eng::SceneObject>> Cards;
    std::vector<eng::Ref<eng::SceneObject>> BlackCards;
    std::vector<const eng::Sprite*> CardSprite;
    int CardCounter = 0;
    eng::Ref<eng::SoundSource> ApplySound;
    eng::Ref<eng::SoundSource> PartCompletionSound;
    eng::Ref<eng::SceneObject> Grid;
    eng::Ref<eng::SceneObject> DustBin;
    std::vector<eng::Ref<eng::SceneObject>> Binitems;
    int BinCounter = 0;
    eng::Ref<eng::SceneObject> InnerBinItem;
    std::vector<eng::Ref<eng::SceneObject>> Dusts;
    eng::Ref<eng::Slider> statusSlider;
    float fillValue = 0.0f;
    float SliderSpeed = 0.0f;
    float alphaValue = 0.0f;
    eng::Color cl;
    int dustCounter = 0;
    float BarFinalVaue = 0.125f;
    std::vector<eng::Ref<eng::SceneObject>> Waters;
    eng::Ref<eng::SceneObject> cementWorkingPopUp;
    eng::Ref<eng::SoundSource> PopUpSound;
    eng::Ref<eng::SceneObject> CementKandi;
    eng::Ref<eng::ParticleEmitter> MixParticles;
    eng::Ref<eng::SoundSource> mixingSound;
    eng::Ref<eng::SceneObject> finalCement;
    eng::Ref<eng::SceneObject> wallCement;
    eng::Ref<eng::SceneObject> popUp;
    eng::Ref<eng::SceneObject> Kandi2;
    eng::Ref<eng::SceneObject> Bowl2;
    eng::Ref<eng::SceneObject> coloredCrack;
    eng::Ref<eng::SceneObject> Grid2;
    std::vector<eng::Ref<eng::SceneObject>> Tools2;
    eng::Ref<eng::SoundSource> BrushSound;
    std::vector<eng::Ref<eng::SceneObject>> Shadows;
    eng::Ref<eng::SceneObject> fridgePop;
    bool isFridge = false;
    int BinCounter2 = 0;
    eng::Ref<eng::SceneObject> bin2;
    eng::Ref<eng::SceneObject> baskit2;
    std::vector<eng::Ref<eng::SceneObject>> Shadows2;
    std::vector<eng::Ref<eng::SceneObject>> decGrids;
    eng::Ref<eng::SceneObject> gridPos;
    eng::Ref<eng::SceneObject> buttonGrid;
    eng::Ref<eng::SceneObject> deco1, deco2, deco4, deco5;
    eng::Ref<eng::SceneObject> deco3;

    // The level of the running scene; null once its scene has ended.
    static Level1Manager* Instance() { return instance.get(); }

    void OnCreated() override;
    void OnStart() override;

    // ---- Scene buttons ----------------------------------------------------------------
    void Home();
    void Next();
    void Repaly();

    // ---- Tweens every phase uses ----------------------------------------------------------
    // World move, linear, 2 s.
    void MoveTo(eng::SceneObject& object, glm::vec3 position);
    void ScaleTo(eng::SceneObject& object, glm::vec3 scale, float time);

    // ---- Door, chef and light switch ---------------------------------------------------------
    void DoorClick();
    void switchClick();
    eng::TimedRoutine CloseDoor();
    eng::TimedRoutine CloseDoor1();
    eng::TimedRoutine ChefMove();
    eng::TimedRoutine ChefMove1();
    void ChefActive();

    // ---- Shape cards and fridge slices ----------------------------------------------------
    void ShadowOn(eng::SceneObject& item);
    void ShadowOff(eng::SceneObject& item);
    void ShadowOn2(eng::SceneObject& item);
    void ShadowOff2(eng::SceneObject& item);
    void CardCollide(eng::SceneObject& target);
    void CardCollide2(eng::SceneObject& target);
    void startFridgeWorking();
    eng::TimedRoutine ShowGrid();
    eng::TimedRoutine fridgeWait();

    // ---- Bin clearing and plates ------------------------------------------------------------
    void Bin();
    void BinItem(eng::SceneObject& item, eng::SceneObject& bin);
    void BinItem2(eng::SceneObject& item, eng::SceneObject& bin);
    eng::TimedRoutine destroyBin(eng::Ref<eng::SceneObject> item, eng::Ref<eng::SceneObject> bin);
    eng::TimedRoutine destroyBin2(eng::Ref<eng::SceneObject> item, eng::Ref<eng::SceneObject> bin);

    // ---- Dust, water and cloth ------------------------------------------------------------------
    void DustCollider(eng::SceneObject& piece);
    void waterCollider(eng::SceneObject& piece);
    void ClothCollider(eng::SceneObject& piece);
    eng::TimedRoutine HandDustAnimation();

    // ---- Cement -----------------------------------------------------------------------------------
    void Kandi();
    eng::TimedRoutine handi();
    // Offers the mixing tool: its idle pulse and its collider on.
    void KandiScale();
    void BowlCollider();
    eng::TimedRoutine CementComplete();

    // ---- Wall crack and colour crack ------------------------------------------------------------
    void hande123();
    void WallCrack(eng::SceneObject& crack, eng::SceneObject& tool);
    void ColorCrack(eng::SceneObject& crack, eng::SceneObject& brush);
    // Stops the brush sound (a scene button).
    void ColorCrack();

    // ---- Decoration -------------------------------------------------------------------------------
    void startDeco();
    void ShowDeco();
    void changeDeco1();
    void changeDeco2();
    void changeDeco3();
    void changeDeco4();
    void changeDeco5();

    // One member of the wipe steps: how fast a piece fades per contact, the alpha at which it
    // is removed, the bar's step per removal, the pieces to remove and the index of its tool
    // in Tools.
    struct WipeMember {
        float fadeRate;
        float removeAt;
        float barStep;
        int pieces;
        int tool;
    };
    static const WipeMember kDust, kWater, kCloth;

    static void describe(eng::Describe<Level1Manager>& d);

private:
    // Shows the hand at a fixed place. The hand root's own tweens are stopped first: a hint
    // that is still ping-ponging would otherwise carry the hand away from the new place.
    void pointHand(glm::vec3 position, std::optional<glm::vec3> rotation = {});
    void stopHandHint();
    void playStarAt(const eng::SceneObject& target);
    // The highlight of `item` in `shadows`, indexed by the item's name.
    eng::SceneObject& shadowOf(const std::vector<eng::Ref<eng::SceneObject>>& shadows,
                               const eng::SceneObject& item) const;
    // Sound, star, the target turned white and its collider off: one placed piece.
    void placePiece(eng::SceneObject& target);

    void switchHandClip(bool on);
    void lockIntoBin(eng::SceneObject& item, const eng::SceneObject& bin);
    void dropIntoBin(eng::SceneObject& item, const eng::SceneObject& bin);
    // Lerps the sprite's alpha towards `target` by `rate`; returns the new alpha.
    float fadeTowards(eng::SceneObject& o, float target, float rate);
    bool wipe(eng::SceneObject& piece, const WipeMember& member);
    void moveDecoGrids(glm::vec3 offset, int shown);
    eng::SceneObject& pressedButton() const;
    void punch(eng::SceneObject& button);
    void decorate(const eng::Ref<eng::SceneObject>& place, bool asSprite);

    static inline eng::Ref<Level1Manager> instance;
    bool cementMixed_ = false;
    bool cardHint_ = false;  // the hint from the first card to its silhouette is running
};

}  // namespace game
