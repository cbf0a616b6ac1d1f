/*
 * Updates progress strings and the coin total, copies template objects into a scene, breaks an
 * amount into money pieces and stacks the prop buttons on their panel. The creation calls that
 * take a sprite check sprite and components on the original first, then copy, activate and size,
 * so a bad argument leaves no stray object behind. The layout runs from checkHeight, which
 * measures and narrows, to setPosition, which reads the rectangles, height sum and gap that
 * checkHeight left in the static fields. A direct call of setPosition therefore works with the
 * last measurement.
 */
#include "core/common_manager.hpp"

#include <algorithm>
#include <cmath>

#include "core/obj_manager.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/prefs.hpp"

namespace game {

using detail::need;

namespace {

// Past the int range the total wraps round rather than overflowing.
void addToCoins(long long n) {
    auto& prefs = eng::prefs();
    // A missing key counts as 0. A stored 2147483647 plus 1 is summed as a long long and the cast
    // stores -2147483648.
    prefs.SetInt(CommonManager::kCoinKey, static_cast<int>(prefs.GetInt(CommonManager::kCoinKey, 0) + n));
}

// The copy of every CreateSceneObject form, up to (not including) its activation.
eng::SceneObject& makeCopy(eng::SceneObject& original, glm::vec3 position, eng::SceneObject& parent) {
    eng::SceneObject& copy = original.engine().instantiate(original, position);
    // The true keeps the world position under the new parent. The scale is written after that, so
    // the copy ends with the original's local scale whatever the reparenting did to it.
    copy.setParent(&parent, true);
    copy.setLocalScale(original.localScale());
    return copy;
}

// Looks up what sizeToSprite will need and drops the results. It is run on the original, so a
// missing component or sprite throws before a copy exists.
void checkSizable(eng::SceneObject& o, const eng::Sprite* spr) {
    need<eng::UiImage>(o);
    need<eng::UiFrame>(o);
    detail::needSprite(spr);
}

// The layout's buttons with their layout rectangles; throws before anything is changed when
// the layout has no button, more than it can measure, or a button without a rectangle.
std::vector<eng::UiFrame*> layoutButtons() {
    const auto& btns = CommonManager::Btns;
    // Both layout passes index pos by button number without a bounds check, and setPosition reads
    // rects[0], so neither an empty nor an oversized list may get past here.
    if (btns.empty() || btns.size() > CommonManager::pos.size())
        throw eng::ScriptError("prop-button layout: " + std::to_string(btns.size()) + " buttons (1 to " +
                               std::to_string(CommonManager::pos.size()) + " can be laid out)");
    std::vector<eng::UiFrame*> rects;
    rects.reserve(btns.size());
    // The order of Btns is kept: index i means the same button in Btns, in pos and in this list.
    for (const auto& b : btns) rects.push_back(&need<eng::UiFrame>(*ObjArg(b)));
    return rects;
}

float panelHeight() { return need<eng::UiFrame>(*ObjArg(CommonManager::panel3)).rect().height; }

}  // namespace

// ---- Progress strings and coins ---------------------------------------------------------------

std::string CommonManager::UpdateLevels(const std::string& str, int n) {
    std::string out = str;
    // "0000" with n = 2 becomes "0010".
    eng::at(out, n) = '1';
    return out;
}

void CommonManager::AddLevels(const std::string& levelName, int levelCount) {
    auto& prefs = eng::prefs();
    // Existing progress is kept in front: a stored "10" with levelCount 3 becomes "10000", and a
    // second call lengthens it again. A negative count is clamped to 0, since as a size_t it would
    // ask for a huge string.
    const std::string str =
        prefs.GetString(levelName, "") + std::string(static_cast<std::size_t>(std::max(levelCount, 0)), '0');
    prefs.SetString(levelName, str);
    eng::log("Add Level str " + str);
}

void CommonManager::AddCoins(int n) { addToCoins(n); }

// Widened before the sign change, because the negated lowest int does not fit an int.
void CommonManager::RemoveCoins(int n) { addToCoins(-static_cast<long long>(n)); }

std::vector<int>& CommonManager::GenerateRandArray1(std::vector<int>& ary, int maxN) {
    return detail::fillRandomOrder(ary, maxN, "GenerateRandArray1");
}

eng::StateAnimator* CommonManager::EyeControl(eng::StateAnimator* ac, const std::string& stateName) {
    if (!ac) eng::throwNullReference("StateAnimator");
    // Calls repeated with the same state name issue play only once the animator has moved to
    // another state.
    if (ac->currentStateName() != stateName) ac->play(stateName);
    return ac;
}

// ---- Sprites and objects ------------------------------------------------------------------------

eng::SceneObject* CommonManager::SetSprite(ObjArg obj, const eng::Sprite* spr, float ratio) {
    detail::sizeToSprite(*obj, spr, ratio);
    return obj.get();
}

eng::SceneObject* CommonManager::SetSpriteG(ObjArg obj, const eng::Sprite* spr, ObjArg, ObjArg, const ObjArray&) {
    eng::SceneObject& o = *obj;
    auto& image = need<eng::UiImage>(o);
    auto& rect = need<eng::UiFrame>(o);
    const eng::Sprite& sprite = detail::needSprite(spr);
    const glm::vec2 bounds = sprite.boundsSize();
    // The components and the sprite were all obtained above, so a failure leaves the object
    // unchanged. Bounds of 3 by 2 give a size of 130 by 86.
    image.sprite = &sprite;
    rect.size = {130.0f, std::floor(130.0f * bounds.y / bounds.x)};
    return &o;
}

eng::SceneObject* CommonManager::CreateSceneObject(ObjArg obj, const eng::Sprite* spr, glm::vec3 position,
                                                   ObjArg parentObj, float ratio) {
    eng::SceneObject& original = *obj;
    eng::SceneObject& parent = *parentObj;
    checkSizable(original, spr);
    eng::SceneObject& copy = makeCopy(original, position, parent);
    // SetSprite leaves the active flag alone, so without this the copy of an inactive template
    // would stay hidden.
    copy.setActive(true);
    return SetSprite(copy, spr, ratio);
}

eng::SceneObject* CommonManager::CreateSceneObject(ObjArg obj, const eng::Sprite* spr, glm::vec3 position,
                                                   ObjArg parentObj, int itemID, float ratio, int groupID) {
    eng::SceneObject& original = *obj;
    eng::SceneObject& parent = *parentObj;
    checkSizable(original, spr);
    need<ObjManager>(original);
    eng::SceneObject& copy = makeCopy(original, position, parent);
    auto& data = need<ObjManager>(copy);
    // With an inactive template, scripts that run on activation already find these ids and the
    // name in place.
    data.myID = itemID;
    data.myGroup = groupID;
    copy.name = std::to_string(itemID);
    copy.setActive(true);
    return SetSprite(copy, spr, ratio);
}

eng::SceneObject* CommonManager::CreateSceneObject(ObjArg obj, glm::vec3 position, ObjArg parentObj, float) {
    eng::SceneObject& original = *obj;
    eng::SceneObject& copy = makeCopy(original, position, *parentObj);
    copy.setActive(true);
    return &copy;
}

ObjArray CommonManager::GenerateMoney(int totalValue, ObjArg runTimeObj, const std::vector<const eng::Sprite*>& moneySprs,
                                      const std::vector<int>& moneyVal, ObjArg parentObj, float spriteRatio) {
    if (moneySprs.size() < moneyVal.size())
        throw eng::ScriptError("GenerateMoney: " + std::to_string(moneySprs.size()) + " sprites for " +
                               std::to_string(moneyVal.size()) + " values");
    eng::SceneObject& original = *runTimeObj;
    eng::SceneObject& parent = *parentObj;
    need<ObjManager>(original);

    // Work out the pieces first, so that a value that could never be taken away creates nothing.
    std::vector<std::size_t> pieces;
    int remaining = totalValue;
    // Values are expected in ascending order. For {1, 5, 10} and 27 the pieces are 10, 10, 5, 1,
    // 1, stored as indices 2, 2, 1, 0, 0. A rest below the smallest value yields no piece: {5, 10}
    // and 17 give 10 and 5.
    for (std::size_t i = moneyVal.size(); i-- > 0 && remaining >= 1;) {
        const int value = moneyVal[i];
        if (value < 1)
            throw eng::ScriptError("GenerateMoney: money value " + std::to_string(value) + " at " + std::to_string(i) +
                                   " is below 1");
        checkSizable(original, moneySprs[i]);
        for (; remaining >= value; remaining -= value) pieces.push_back(i);
    }

    ObjArray made;
    made.reserve(pieces.size());
    for (const std::size_t i : pieces) {
        const glm::vec3 p = parent.position();
        const int dx = eng::random::range(-1, 1);
        const int dy = eng::random::range(-1, 1);
        // The piece carries its value as myID and name, and the value's index as myGroup.
        made.emplace_back(CreateSceneObject(original, moneySprs[i],
                                            {p.x + static_cast<float>(dx), p.y + static_cast<float>(dy), p.z}, parent,
                                            moneyVal[i], spriteRatio, static_cast<int>(i)));
    }
    return made;
}

// ---- Prop-button layout ----------------------------------------------------------------------------

void CommonManager::checkHeight() {
    const std::vector<eng::UiFrame*> rects = layoutButtons();
    static_cast<void>(*ObjArg(resize));  // checked before anything is measured or narrowed
    const float room = panelHeight() - kPanelRoom;
    const auto n = static_cast<float>(rects.size());
    // The buttons fit once their heights sum to no more than this; heights never go below 0,
    // so a panel where this is negative can never be filled, however far they are narrowed.
    const float fits = room - kLeastGap * (n + 1.0f);
    // Each round measures all buttons and, if they are too tall, narrows each by one unit. With
    // room 300 and two buttons of 160 by 160, fits is 291; after 15 rounds they are 145 high, the
    // sum is 290 and btnSpace is 10 / 3, about 3.33.
    for (;;) {
        btnHeight = 0.0f;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            pos[i] = rects[i]->rect();
            btnHeight += pos[i].height;
        }
        btnSpace = (room - btnHeight) / (n + 1.0f);
        if (!(btnHeight > fits)) break;
        bool narrowed = false;
        if (fits >= 0.0f) {
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const glm::vec2 before = rects[i]->size;
                resizeButtons(Btns[i], pos[i]);
                // Comparing sizes shows whether the round changed anything; without it, buttons
                // that cannot shrink would keep the loop running forever.
                narrowed = narrowed || rects[i]->size != before;
            }
        }
        if (!narrowed) {
            eng::log("Prop panel \"" + panel3->name + "\" is too short for its " + std::to_string(rects.size()) +
                            " buttons; they are left as they are");
            return;
        }
    }
    setPosition();
}

eng::SceneObject* CommonManager::resizeButtons(ObjArg obj, eng::UiRect rect) {
    auto& layout = need<eng::UiFrame>(*obj);
    // A zero-width button has nothing left to narrow; a flat one narrows and stays flat.
    if (!(rect.width > 0.0f)) return obj.get();
    const float w = std::max(rect.width - 1.0f, 0.0f);
    // The ratio comes from the rectangle passed in: 100 by 50 becomes 99 by 49, and the next round
    // starts from that rounded shape.
    const float h = rect.height > 0.0f ? std::floor(w / (rect.width / rect.height)) : 0.0f;
    layout.size = {w, h};
    return obj.get();
}

void CommonManager::setPosition() {
    const std::vector<eng::UiFrame*> rects = layoutButtons();
    eng::SceneObject& parent = *ObjArg(resize);
    const float room = panelHeight() - kPanelRoom;
    const std::size_t n = rects.size();

    eng::SceneObject* prev = &rects[0]->object();
    prev->setLocalPosition({0.0f, -0.5f * pos[0].height, 0.0f});
    for (std::size_t j = 1; j < n; ++j) {
        eng::SceneObject& b = rects[j]->object();
        // The anchored position is the object's local x and y.
        const float y = prev->localPosition().y;
        // Positions are treated as button centres, so the step is half of each neighbour plus the
        // gap. Heights of 145 and a gap of 3.33 put the centres at -72.5 and -220.83.
        b.setLocalPosition({0.0f, y - (0.5f * pos[j - 1].height + btnSpace + 0.5f * pos[j].height), 0.0f});
        prev = &b;
    }
    const float used = btnHeight + btnSpace * static_cast<float>(n - 1);
    // Half of the unused room goes above the stack; 300 - 293.33 moves the parent down by 3.33,
    // the same as the inner gap. Starting from parentStartY keeps repeated calls from drifting.
    parent.setLocalPosition({0.0f, parentStartY - 0.5f * (room - used), 0.0f});
}

}  // namespace game
