#pragma once
// Static services of the activity scenes: the progress-string update, the coin counter,
// object creation with a sprite, money piles, an animation guard, two sprite-sizing rules
// and the vertical layout of the dress-up prop buttons. No instance is ever made; the
// layout works on the static fields below, which the dress-up manager fills and which live
// for the whole run (a later dress-up scene overwrites them).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/extension_methods.hpp"
#include "engine/media.hpp"
#include "engine/ui.hpp"

namespace game {

struct CommonManager {
    static constexpr const char* kCoinKey = "CoinCount";
    // Prop-button layout: room kept free on the panel, and the least gap per button.
    static constexpr float kPanelRoom = 77.0f;
    static constexpr float kLeastGap = 3.0f;

    // ---- Layout state, filled by the dress-up manager ----------------------------------
    static inline eng::Ref<eng::SceneObject> panel3;  // its height bounds the layout
    static inline eng::Ref<eng::SceneObject> resize;  // the buttons' parent, moved by the layout
    static inline ObjArray Btns;                      // at most pos.size() buttons
    static inline float btnHeight = 0.0f;             // sum of the buttons' heights
    static inline float btnSpace = 0.0f;              // gap between buttons
    static inline float parentStartY = 0.0f;          // local y of `resize` when the dress-up starts
    static inline std::vector<eng::UiRect> pos = std::vector<eng::UiRect>(4);  // measured rectangles

    // ---- Progress strings and coins ------------------------------------------------------
    // `str` with character n set to '1'; stores nothing. n outside the string throws.
    static std::string UpdateLevels(const std::string& str, int n);
    // Appends levelCount '0's to the string stored under levelName (absent: empty) and stores it.
    static void AddLevels(const std::string& levelName, int levelCount);
    static void AddCoins(int n);
    static void RemoveCoins(int n);  // the total may go below 0

    // As ExtensionMethods::GenerateRandArray, but maxN 0 fills nothing.
    static std::vector<int>& GenerateRandArray1(std::vector<int>& ary, int maxN);
    // Plays stateName unless it is the state playing already.
    static eng::StateAnimator* EyeControl(eng::StateAnimator* ac, const std::string& stateName);

    // ---- Sprites and objects ---------------------------------------------------------------
    // Sprite and size (bounds × ratio); unlike ExtensionMethods::SetSprite the active flag stays.
    static eng::SceneObject* SetSprite(ObjArg obj, const eng::Sprite* spr, float ratio);
    // Sprite and size: width 130, height ⌊130 × bounds height / bounds width⌋. The last three
    // parameters are not read.
    static eng::SceneObject* SetSpriteG(ObjArg obj, const eng::Sprite* spr, ObjArg _panel3, ObjArg _resize,
                                        const ObjArray& _Btns);
    // A copy of obj at world `position` with no rotation, under parentObj (world position kept),
    // with obj's local scale, active, then sized to spr.
    static eng::SceneObject* CreateSceneObject(ObjArg obj, const eng::Sprite* spr, glm::vec3 position,
                                               ObjArg parentObj, float ratio);
    // As above; before it is activated its ObjManager takes itemID and groupID and the copy is
    // named with the decimal text of itemID.
    static eng::SceneObject* CreateSceneObject(ObjArg obj, const eng::Sprite* spr, glm::vec3 position,
                                               ObjArg parentObj, int itemID, float ratio, int groupID);
    // The first form without the sprite; ratio is not read.
    static eng::SceneObject* CreateSceneObject(ObjArg obj, glm::vec3 position, ObjArg parentObj, float ratio);
    // totalValue broken into coins and notes, largest value (last index) first, one object per
    // piece around parentObj. Fewer sprites than values, or a value below 1 that would be used,
    // throws before anything is created.
    static ObjArray GenerateMoney(int totalValue, ObjArg runTimeObj, const std::vector<const eng::Sprite*>& moneySprs,
                                  const std::vector<int>& moneyVal, ObjArg parentObj, float spriteRatio);

    // ---- Prop-button layout ------------------------------------------------------------------
    // Measures the buttons, narrows them until they fit the panel, then stacks them. A panel
    // too short for any narrowing to help is logged and the buttons are left as they are.
    static void checkHeight();
    // Narrows the button by one unit, keeping its aspect ratio (height rounded down).
    static eng::SceneObject* resizeButtons(ObjArg obj, eng::UiRect rect);
    // Stacks the buttons from the top of their parent and moves the parent.
    static void setPosition();
};

}  // namespace game
