/*
 * Runs two dress-up steps in which the player drags a prop onto a part and the part takes the
 * prop's sprite or colour. In the larger one ShowPanel3Props picks a part and page, fillPage
 * writes prop indices into the buttons, and EndDrag reads the index back to find the new look.
 * Tween callbacks find their target through curPartID, so finishWipe has to run before it changes.
 * The smaller one drags a separate image and leaves through FromDone and DoLevelEnd. Both can
 * store the chosen index in the preferences and apply it in OnStart.
 */
#include "activities/dressup.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "activities/activity_sound.hpp"
#include "activities/step_components.hpp"
#include "core/common_manager.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"

namespace game {

using EM = ExtensionMethods;

namespace {

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

template <class T>
bool inRange(const std::vector<T>& list, int i) {
    // The sign is tested first and the size is cast to int, so a negative index is not turned into
    // a huge unsigned one that compares wrongly.
    return i >= 0 && i < static_cast<int>(list.size());
}

// Gives null for a null object, so callers can pass optional panels without testing them first.
eng::StateAnimator* animatorOf(const eng::Ref<eng::SceneObject>& o) { return o ? o->get<eng::StateAnimator>() : nullptr; }

void trigger(const eng::Ref<eng::SceneObject>& o, const char* name) {
    if (eng::StateAnimator* a = animatorOf(o)) a->setTrigger(name);
}

void setActive(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// fillPage names a button after its prop index, such as "14", and this reads that number back at
// the drop. A name that is not a number throws instead of dressing the part with a wrong prop.
int propIndexOf(const eng::SceneObject& o) {
    const auto v = eng::tryParseInt(o.name);
    if (!v) throw eng::ScriptError("\"" + o.name + "\" is not a prop index");
    return *v;
}

// A dragged copy takes the button's world rotation and local scale.
void takeLook(eng::SceneObject& copy, const eng::SceneObject& from) {
    copy.setRotation(from.rotation());
    copy.setLocalScale(from.localScale());
}

}  // namespace

// ---- DressupManagerWOVideoAd: set-up, stored look and panels ----------------------------------------

void DressupManagerWOVideoAd::describe(eng::Describe<DressupManagerWOVideoAd>& d) {
    using M = DressupManagerWOVideoAd;
    // The names given to callLater and ValueUpdate as strings, such as "EnableScroll" or
    // "HideDummy", are registered here. Renaming one of those methods means changing the string in
    // both places.
    d.field("isDummyLevel", &M::isDummyLevel)
        .field("nextBtn", &M::nextBtn)
        .field("doneBtn", &M::doneBtn)
        .field("winParticle", &M::winParticle)
        .field("panel2", &M::panel2)
        .field("panel2S", &M::panel2S)
        .field("panel3", &M::panel3)
        .field("panel3S", &M::panel3S)
        .field("p2BtnUp", &M::p2BtnUp)
        .field("p2BtnDown", &M::p2BtnDown)
        .field("p3BtnUp", &M::p3BtnUp)
        .field("p3BtnUpS", &M::p3BtnUpS)
        .field("p3BtnDown", &M::p3BtnDown)
        .field("p3BtnDownS", &M::p3BtnDownS)
        .field("panel2G1", &M::panel2G1)
        .field("panel2G2", &M::panel2G2)
        .field("Panel3PropsParent", &M::Panel3PropsParent)
        .field("extra", &M::extra)
        .field("panel2Content", &M::panel2Content)
        .field("panel3Content", &M::panel3Content)
        .field("panel3PropsCount", &M::panel3PropsCount)
        .field("runtimeObjPartId", &M::runtimeObjPartId)
        .field("eyeChangPartId", &M::eyeChangPartId)
        .field("hitValue", &M::hitValue)
        .field("runObjHitVal", &M::runObjHitVal)
        .field("levelMode", &M::levelMode)
        .field("isScrollAvailable", &M::isScrollAvailable)
        .field("defaultStart", &M::defaultStart)
        .field("isSpriteSetMode", &M::isSpriteSetMode)
        .field("isSpriteGetMode", &M::isSpriteGetMode)
        .field("AutoButtonPosition", &M::AutoButtonPosition)
        .field("isLastHide", &M::isLastHide)
        .field("isRuntimeObjCreateMode", &M::isRuntimeObjCreateMode)
        .field("isEyeClrChangeMode", &M::isEyeClrChangeMode)
        .field("isruntimePropSprChangeMode", &M::isruntimePropSprChangeMode)
        .field("isAdditionlDressup", &M::isAdditionlDressup)
        .field("rewardParticle", &M::rewardParticle)
        .field("modelParts", &M::modelParts)
        .field("modelPartsDummy", &M::modelPartsDummy)
        .field("extras", &M::extras)
        .field("extraDummyies", &M::extraDummyies)
        .field("p3Groups", &M::p3Groups)
        .field("propsGaps", &M::propsGaps)
        .field("nonDragableIds", &M::nonDragableIds)
        .field("IndividualPropSize", &M::IndividualPropSize)
        .field("dressPartIds", &M::dressPartIds)
        .field("colorPartIds", &M::colorPartIds)
        .field("modelPropsSpr", &M::modelPropsSpr)
        .field("panel3PropsSpr", &M::panel3PropsSpr)
        .field("modelPropsClrs", &M::modelPropsClrs)
        .field("eyeClrs", &M::eyeClrs)
        .field("OnComplete", &M::OnComplete)
        .field("bgMove", &M::bgMove)
        .method("StartDressup", &M::StartDressup)
        .method("ShowPanel2Group", &M::ShowPanel2Group)
        .method("ShowPanel2Content", &M::ShowPanel2Content)
        .method("ShowPanel3Content", &M::ShowPanel3Content)
        .method("Scroll2", &M::Scroll2)
        .method("Scroll3", &M::Scroll3)
        .method("ShowPanel3Props", &M::ShowPanel3Props)
        .method("EnableScroll", &M::EnableScroll)
        .method("BeginDrag", &M::BeginDrag)
        .method("OnDrag", &M::OnDrag)
        .method("EndDrag", &M::EndDrag)
        .method("OnClick", &M::OnClick)
        .method("BeginDragDublicateObj", &M::BeginDragDublicateObj)
        .method("OnDragDublicateObj", &M::OnDragDublicateObj)
        .method("EndDragDublicateObj", &M::EndDragDublicateObj)
        .method("LevelFinished", &M::LevelFinished)
        .method("HidePanels", &M::HidePanels)
        .method("LevelFinished1", &M::LevelFinished1)
        .method("FillUpdate", &M::FillUpdate)
        .method("FillUpdateExtra", &M::FillUpdateExtra)
        .method("HideDummy", &M::HideDummy)
        .method("HideExtrDummy", &M::HideExtrDummy)
        .method("HideDummyColor", &M::HideDummyColor);
}

// With levelMode "Bag" and part 2 the key is "DecorPartsBag2". Scenes that share a levelMode and
// part numbering therefore share the stored look; changing the format loses looks that are already
// stored.
std::string DressupManagerWOVideoAd::storeKey(int part) const { return "DecorParts" + levelMode + std::to_string(part); }

void DressupManagerWOVideoAd::OnStart() {
    // A dummy level just displays the stored character. It returns before the panels, counts and
    // completion flags are set up, so the dressing methods have no state to work on there.
    if (isDummyLevel) {
        if (isSpriteGetMode) applyStoredLook();
        return;
    }
    // One flag for each part, indexed by curPartID in checkDone.
    isPartsCompleted.assign(modelParts.size(), false);
    P3PropsCount = Panel3PropsParent ? Panel3PropsParent->childCount() : 0;
    p3ContentPropsCount = panel3Content ? panel3Content->childCount() : 0;
    // The panels are hidden before the defaultStart test below, so that StartDressup can open the
    // first one again.
    for (const auto* p : {&panel2, &panel2S, &panel3, &panel3S}) setActive(*p, false);
    if (isruntimePropSprChangeMode) Grade = eng::prefs().GetInt("Grade", 1);
    if (isSpriteGetMode) applyStoredLook();

    // The same choice of parent as in propButtons: the scroll content in scrolling mode, the paged
    // parent otherwise.
    const eng::Ref<eng::SceneObject>& buttons = isScrollAvailable ? panel3Content : Panel3PropsParent;
    panel3PropsImg.clear();
    if (buttons)
        for (eng::SceneObject* c : buttons->children()) panel3PropsImg.emplace_back(c->get<eng::UiImage>());
    if (isScrollAvailable) scrollable = true;
    // A prop without a picture of its own for the panel shows the sprite the model will wear. An
    // entry that is still null afterwards is treated by fillPage as not offered.
    for (std::size_t i = 0; i < panel3PropsSpr.size() && i < modelPropsSpr.size(); ++i)
        if (!panel3PropsSpr[i]) panel3PropsSpr[i] = modelPropsSpr[i];
    // CommonManager lays out the buttons in this mode, so its shared state is filled before any
    // page is shown. Panel3PropsParent must be set and have four children to hand over.
    if (AutoButtonPosition) {
        eng::SceneObject& parent = *ObjArg(Panel3PropsParent);
        CommonManager::parentStartY = parent.localPosition().y;
        CommonManager::Btns.clear();
        for (int i = 0; i < 4; ++i) CommonManager::Btns.emplace_back(eng::at(parent.children(), i));
        CommonManager::panel3 = panel3;
        CommonManager::resize = Panel3PropsParent;
    }
    if (defaultStart) StartDressup();
    // fillPage centres the column of buttons on the parent's origin, so the parent itself is moved
    // to zero. With AutoButtonPosition its place is left alone, as its starting height was
    // recorded above.
    if (!AutoButtonPosition && Panel3PropsParent) Panel3PropsParent->setLocalPosition(glm::vec3(0.0f));
}

// A stored index that an older scene left outside this one's props is skipped: the part keeps
// its authored look.
void DressupManagerWOVideoAd::applyStoredLook() {
    for (int p = 0; p < static_cast<int>(modelParts.size()); ++p) {
        // Without a stored value the part falls back to the first prop of its own block: with 6
        // props a part, part 2 starts at index 12. The index runs over the props of all parts, as
        // in fillPage.
        const int k = eng::prefs().GetInt(storeKey(p), p * panel3PropsCount);
        const bool colour = contains(colorPartIds, p);
        // A colour part is checked against the colours and any other part against the sprites,
        // because the stored number indexes whichever list EndDrag took the look from.
        if (colour ? !inRange(modelPropsClrs, k) : !inRange(modelPropsSpr, k)) {
            eng::log("DressupManagerWOVideoAd: stored prop " + std::to_string(k) + " of part " + std::to_string(p) +
                     " is not offered here; the part keeps its look");
            continue;
        }
        const eng::Ref<eng::SceneObject> dummy = entryOr(modelPartsDummy, p);
        // The dummy gets the same look as the part, so the first wipe of this session starts from
        // what the player already sees.
        if (colour) {
            const eng::Color c = modelPropsClrs[static_cast<std::size_t>(k)];
            if (dummy) EM::SetColor(dummy, c);
            EM::SetColor(eng::at(modelParts, p), c);
            continue;
        }
        const eng::Sprite* spr = modelPropsSpr[static_cast<std::size_t>(k)];
        if (dummy) EM::SetSprite(dummy, spr, 100.0f, false);
        EM::SetSprite(eng::at(modelParts, p), spr, 100.0f, true);
    }
}

void DressupManagerWOVideoAd::StartDressup() {
    // An additional dressing is optional, so the player may finish without placing anything.
    // Otherwise the button waits for checkDone.
    if (isAdditionlDressup) setActive(doneBtn, true);
    if (isScrollAvailable) {
        setActive(panel2S, true);
        setActive(panel2, false);
        return;
    }
    setActive(panel2S, false);
    setActive(panel2, true);
    trigger(panel2, "In");
}

// 0 shows the first group and 1 the second. Any other number leaves the groups as they are and
// still plays the click.
void DressupManagerWOVideoAd::ShowPanel2Group(int n) {
    if (n == 1) {
        setActive(panel2G1, false);
        setActive(panel2G2, true);
    } else if (n == 0) {
        setActive(panel2G1, true);
        setActive(panel2G2, false);
    }
    sound::click();
}

namespace {
// The content jumps to the top (n 0) or to `y`, and the arrows follow.
void jumpContent(eng::SceneObject& content, int n, float y, const eng::Ref<eng::SceneObject>& up,
                 const eng::Ref<eng::SceneObject>& down) {
    // The horizontal offset is kept and just the vertical one is replaced. After a jump to `y` the
    // down arrow goes and the up arrow stays; after a jump to the top it is the reverse.
    auto& frame = detail::need<eng::UiFrame>(content);
    const float x = frame.anchoredPosition().x;
    frame.setOffset({x, n != 0 ? y : 0.0f});
    setActive(n != 0 ? down : up, false);
    setActive(n != 0 ? up : down, true);
}
// The arrows overlap in the middle of the range. A bar value of 0.9 shows down alone, 0.5 shows
// both and 0.1 shows up alone, so at least one arrow stays visible for any value from 0 to 1.
void scrollArrows(eng::SceneObject* bar, const eng::Ref<eng::SceneObject>& up, const eng::Ref<eng::SceneObject>& down) {
    const float v = detail::need<eng::ScrollBar>(*ObjArg(bar)).value();
    setActive(down, v >= 0.3f);
    setActive(up, v <= 0.7f);
}
}  // namespace

void DressupManagerWOVideoAd::ShowPanel2Content(int n) {
    // Moving the content may move its scroll bar as well. Scroll2 ignores the bar until
    // EnableScroll runs 0.2 seconds later, so the arrows set by jumpContent are not overwritten at
    // once.
    scrollable = false;
    jumpContent(*ObjArg(panel2Content), n, kPartContentY, p2BtnUp, p2BtnDown);
    callLater("EnableScroll", kScrollDelay);
    sound::click();
}

void DressupManagerWOVideoAd::ShowPanel3Content(int n) {
    // The same pause as in ShowPanel2Content, here for Scroll3; both panels share the one flag.
    scrollable = false;
    jumpContent(*ObjArg(panel3Content), n, kPropContentY, p3BtnUpS, p3BtnDownS);
    callLater("EnableScroll", kScrollDelay);
    sound::click();
}

void DressupManagerWOVideoAd::Scroll2(eng::SceneObject* bar) {
    if (scrollable) scrollArrows(bar, p2BtnUp, p2BtnDown);
}

void DressupManagerWOVideoAd::Scroll3(eng::SceneObject* bar) {
    if (scrollable) scrollArrows(bar, p3BtnUpS, p3BtnDownS);
}

std::vector<eng::SceneObject*> DressupManagerWOVideoAd::propButtons() const {
    const eng::Ref<eng::SceneObject>& parent = isScrollAvailable ? panel3Content : Panel3PropsParent;
    return parent ? parent->children() : std::vector<eng::SceneObject*>{};
}

// A number from 0 up opens that part at its first page, -1 turns to the next page and -2 to the
// previous one. In paged mode the page index is not clamped here: the arrows are hidden at both
// ends, and fillPage throws on a page that does not exist.
void DressupManagerWOVideoAd::ShowPanel3Props(int partID) {
    if (partID >= 0) {
        finishWipe();  // a wipe of the part being left ends on that part
        curP3GID = 0;
        curPartID = partID;
        // The list may be empty, but when it is used it needs an entry for the part being opened.
        if (!bgMove.empty()) eng::at(bgMove, partID).fire();
    } else if (partID == -1) {
        ++curP3GID;
    } else if (partID == -2) {
        --curP3GID;
    }
    const std::vector<eng::SceneObject*> buttons = propButtons();
    // Every button is first made draggable and hidden, because the new page may use fewer buttons
    // than the last one. fillPage shows the ones it fills.
    for (eng::SceneObject* b : buttons) {
        ObjManager& m = detail::need<ObjManager>(*b);
        m.isDragable = true;
        EM::EnableDrag(m.btn, true);
        ObjArg(m.btn)->setActive(false);
    }
    fillPage();
    // This has to follow fillPage, which gives the buttons their prop indices. Before it the ids
    // would still be those of the previous page.
    for (const int id : nonDragableIds)
        for (eng::SceneObject* b : buttons) {
            ObjManager& m = detail::need<ObjManager>(*b);
            if (m.myID != id) continue;
            m.isDragable = false;
            break;
        }
    if (isScrollAvailable) {
        setActive(panel3S, true);
        if (eng::StateAnimator* a = animatorOf(panel3S)) a->play("Pane3Anim");
    } else {
        // The part's string holds one digit for each page, so its length is the page count. With
        // "332" the down arrow is hidden on page 2 and the up arrow on page 0.
        const int pages = static_cast<int>(eng::at(p3Groups, curPartID).size());
        setActive(p3BtnUp, curP3GID != 0);
        setActive(p3BtnDown, curP3GID != pages - 1);
        setActive(panel3, true);
        // The entry animation plays when a part is opened, not when the player turns a page of a
        // panel that is already there.
        if (partID >= 0) trigger(panel3, "In");
    }
    sound::click();
}

// Works out the first prop index and the number of props for the current part and page, loads them
// into the buttons from the top, then places the buttons. It relies on ShowPanel3Props having
// hidden the buttons beforehand.
void DressupManagerWOVideoAd::fillPage() {
    const std::vector<eng::SceneObject*> buttons = propButtons();
    int count = 0, first = 0;
    if (isScrollAvailable) {
        count = p3ContentPropsCount;
        // Scrolling mode has no pages: a part owns as many consecutive props as the content has
        // buttons, so with 10 buttons part 3 starts at index 30.
        first = curPartID * p3ContentPropsCount;
    } else {
        const std::string& digits = eng::at(p3Groups, curPartID);
        const auto digitAt = [&](int i) {
            // A page index outside the string reads as a blank and so throws just like a character
            // that is not a digit. One digit a page also means that a page holds at most 9 props.
            const char c = i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : ' ';
            if (c < '0' || c > '9') throw eng::ScriptError("\"" + digits + "\" is not a list of page sizes");
            return c - '0';
        };
        count = digitAt(curP3GID);
        // Skips the blocks of earlier parts and then the earlier pages of this one. With 8 props a
        // part and pages "332", part 2 on page 1 starts at 2 * 8 + 3 = 19 and shows 19, 20 and 21.
        first = curPartID * panel3PropsCount;
        for (int i = 0; i < curP3GID; ++i) first += digitAt(i);
    }
    curItemCount = count;
    const float gap = eng::at(propsGaps, curPartID);
    // Starting one gap below zero makes up for the gap added after the last button. Three buttons
    // of height 100 with a gap of 10 give -10 + 3 * 110 = 320, which is three heights and two
    // gaps.
    float total = -gap;
    for (int i = 0; i < count; ++i) {
        const int idx = first + i;
        const eng::Sprite* spr = eng::at(panel3PropsSpr, idx);
        if (!spr) continue;  // not offered
        eng::SceneObject& button = *eng::at(buttons, i);
        ObjManager& m = detail::need<ObjManager>(button);
        eng::SceneObject& shown = *ObjArg(m.btn);
        if (AutoButtonPosition) {
            CommonManager::SetSpriteG(shown, spr, panel3, Panel3PropsParent, CommonManager::Btns);
        } else {
            // Writes the size of part 2 into the list itself, before the lookup on the next line,
            // so it stays changed for later pages too. Grade is loaded from the preferences just
            // when isruntimePropSprChangeMode is set and is otherwise 0.
            if (levelMode == "Bag" && Grade == 4) eng::at(IndividualPropSize, 2) = 50;
            CommonManager::SetSprite(shown, spr, static_cast<float>(eng::at(IndividualPropSize, curPartID)));
        }
        // Colours share the index of the sprites, so a list that is not empty has to reach as far
        // as the props shown.
        if (!modelPropsClrs.empty()) EM::SetColor(shown, eng::at(modelPropsClrs, idx));
        m.myID = idx;
        // EndDrag gets the dropped prop's index from this name, so nothing else may rename the
        // button while it is in use.
        shown.name = std::to_string(idx);
        total += detail::need<eng::UiFrame>(button).size.y + gap;
        shown.setActive(true);
    }
    // The buttons were handed to CommonManager one by one above; it finishes the layout and the
    // column below is skipped.
    if (AutoButtonPosition) {
        CommonManager::checkHeight();
        return;
    }
    if (isScrollAvailable || count == 0) return;
    // Hung one below the other, `gap` apart, centred on the parent's origin.
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& b = *eng::at(buttons, i);
        auto& frame = detail::need<eng::UiFrame>(b);
        const float h = frame.size.y;
        // The first button's centre sits half its own height below the top edge of the column. In
        // the example of 320 that is (320 - 100) / 2 = 110, and the next two land at 0 and -110.
        if (i == 0) {
            frame.setOffset({0.0f, (total - h) / 2.0f});
            continue;
        }
        eng::SceneObject& prev = *buttons[static_cast<std::size_t>(i - 1)];
        // Taking over the previous button's world position first lets the anchored position be
        // read in this button's own frame. The step down is then half of both heights plus the
        // gap.
        b.setPosition(prev.position());
        const glm::vec2 at = frame.anchoredPosition();
        frame.setOffset({at.x, at.y - (h + detail::need<eng::UiFrame>(prev).size.y) / 2.0f - gap});
    }
}

// ---- DressupManagerWOVideoAd: dressing ----------------------------------------------------------------

void DressupManagerWOVideoAd::BeginDrag(eng::SceneObject* obj) {
    curObj = obj;
    curObjMngr = &detail::need<ObjManager>(*ObjArg(obj));
    // The start is recorded for draggable props alone; OnDrag and EndDrag make the same test, so a
    // fixed prop is neither moved nor sent back.
    if (curObjMngr->isDragable) startPos = curObj->position();
}

void DressupManagerWOVideoAd::OnDrag() {
    if (curObjMngr && curObjMngr->isDragable) EM::getMousePosition(curObj);
}

void DressupManagerWOVideoAd::OnClick(eng::SceneObject* obj) {
    curObj = obj;
    curObjMngr = &detail::need<ObjManager>(*ObjArg(obj));
    if (!curObjMngr->isDragable) eng::log("On click " + std::to_string(curObjMngr->myID));
}

void DressupManagerWOVideoAd::EndDrag() {
    // A release without a drag, or one of a fixed prop, changes nothing.
    if (!curObjMngr || !curObjMngr->isDragable || !curObj) return;
    eng::SceneObject& prop = *curObj;
    // The prop always goes back, whatever the drop did (or threw).
    struct Home {
        eng::SceneObject& prop;
        glm::vec3 at;
        ~Home() { prop.setPosition(at); }
    } home{prop, startPos};
    // The prop returns to the scroll content before anything can leave the method; its position is
    // restored at the very end by `home`.
    if (isScrollAvailable) prop.setParent(ObjArg(panel3Content).get(), true);
    sound::stopAll();
    const int a = propIndexOf(prop);
    eng::SceneObject& part = *ObjArg(eng::at(modelParts, curPartID));
    const float d = EM::getDistance(part, prop);
    // On this part a drop adds a new object made from the prop's sprite instead of changing the
    // part's look. It has its own reach, needs no wipe and is not stored.
    if (isRuntimeObjCreateMode && curPartID == runtimeObjPartId) {
        if (d >= runObjHitVal) return;
        CommonManager::CreateSceneObject(extra, EM::GetSprite(prop), prop.position(), part, 50.0f);
        playReveal(prop);
        checkDone();
        return;
    }
    // A distance equal to hitValue is already a miss. The early return still sends the prop home
    // through `home`.
    if (d >= hitValue) return;
    if (isEyeClrChangeMode && curPartID == eyeChangPartId) EM::SetColor(extra, eng::at(eyeClrs, a));
    // The new look is fetched before the running wipe is ended and the new one begins, so a lookup
    // that throws cannot leave a part half wiped.
    const bool colour = contains(colorPartIds, curPartID);
    const eng::Ref<eng::SceneObject> dummy = modelPartsDummy.empty() ? nullptr : entryOr(modelPartsDummy, curPartID);
    const eng::Color newColour = colour ? eng::at(modelPropsClrs, a) : eng::Color{};
    const eng::Sprite* newSprite = colour ? nullptr : eng::at(modelPropsSpr, a);
    // The old wipe is completed first, which also copies its look to the dummy. The new wipe then
    // uncovers its look over that one.
    finishWipe();
    if (dummy) {
        // The part is emptied while the dummy behind it shows the old look. The new sprite or
        // colour is put on the empty part, and the tween fills it from 0 to 1 in 0.3 seconds.
        EM::FillValue(part, 0.0f);
        dummy->setActive(true);
        const bool withExtra = !extras.empty();
        if (withExtra) {
            EM::FillValue(eng::at(extras, curPartID), 0.0f);
            ObjArg(eng::at(extraDummyies, curPartID))->setActive(true);
        }
        // Remembers which part is wiping and how it must end, so that finishWipe can complete it
        // after the player has moved on.
        wipePart_ = curPartID;
        wipeColor_ = colour;
        wipeExtra_ = withExtra && !colour;
        if (colour) {
            EM::SetColor(part, newColour);
            EM::ValueUpdate(part, 0.0f, 1.0f, kWipeSeconds, object(), "FillUpdate", "HideDummyColor");
        } else {
            EM::ValueUpdate(part, 0.0f, 1.0f, kWipeSeconds, object(), "FillUpdate", "HideDummy");
            if (withExtra)
                EM::ValueUpdate(eng::at(extras, curPartID), 0.0f, 1.0f, kWipeSeconds, object(), "FillUpdateExtra",
                                "HideExtrDummy");
        }
    } else {
        // Without a dummy there is no old look to wipe over, so the part pops in. Parts listed in
        // dressPartIds skip that and simply swap their sprite.
        if (!contains(dressPartIds, curPartID)) {
            EM::popUp(part, 0.0f, 1.0f, kPopSeconds);
            if (!extras.empty()) EM::popUp(eng::at(extras, curPartID), 0.0f, 1.0f, kPopSeconds);
        }
        // A colour part without a dummy takes its colour at once, as the player expects.
        if (colour) EM::SetColor(part, newColour);
    }
    // The dummy is left out on purpose: it keeps the old sprite until HideDummy copies the new one
    // at the end of the wipe.
    if (!colour) {
        EM::SetSprite(part, newSprite, 100.0f, true);
        if (!extras.empty()) EM::SetSprite(eng::at(extras, curPartID), newSprite, 100.0f, true);
    }
    // Switching the object off and on resets the emitter before playReveal moves it to the part
    // and plays it.
    if (rewardParticle) {
        rewardParticle->object().setActive(false);
        rewardParticle->object().setActive(true);
    }
    playReveal(part);
    // Stores the index over all parts that applyStoredLook expects, not the button's place on the
    // page. Dropping prop 14 on part 2 in "Bag" stores 14 under "DecorPartsBag2".
    if (isSpriteSetMode) eng::prefs().SetInt(storeKey(curPartID), a);
    if (isAdditionlDressup)
        setActive(doneBtn, true);
    else
        checkDone();
}

void DressupManagerWOVideoAd::playReveal(eng::SceneObject& at) {
    sound::effect("RevealSnd", &SettingsManager::RevealSnd);
    if (!rewardParticle) return;
    rewardParticle->object().setPosition(at.position());
    rewardParticle->play();
}

void DressupManagerWOVideoAd::checkDone() {
    // Dressing a part again sets a flag that is already set, so it counts once. With 5 parts, two
    // drops on part 0 and one on part 1 give 2, and the done button stays hidden.
    eng::at(isPartsCompleted, curPartID) = true;
    noOfPartCompleted = static_cast<int>(std::count(isPartsCompleted.begin(), isPartsCompleted.end(), true));
    if (noOfPartCompleted >= static_cast<int>(modelParts.size())) setActive(doneBtn, true);
}

// A wipe still running ends at once on its own part, so that its callbacks never act on
// another part, and a new wipe starts from a finished look.
void DressupManagerWOVideoAd::finishWipe() {
    if (wipePart_ < 0) return;
    const int part = wipePart_;
    // Cleared before the closing calls below, so the wipe already counts as over while they run.
    wipePart_ = -1;
    // The fill and hide methods act on curPartID, so it is pointed at the wiping part for the
    // moment and put back at the end.
    const int shown = curPartID;
    curPartID = part;
    eng::SceneObject& p = *ObjArg(eng::at(modelParts, part));
    engine().tweener().stop(p);
    FillUpdate(1.0f);
    if (wipeColor_) {
        HideDummyColor();
    } else {
        HideDummy();
        if (wipeExtra_) {
            // The extra is a second object with a tween of its own, which stopping the part's
            // tween does not cover.
            engine().tweener().stop(*ObjArg(eng::at(extras, part)));
            FillUpdateExtra(1.0f);
            HideExtrDummy();
        }
    }
    curPartID = shown;
}

// Called by the tween on every step and by finishWipe with 1. The part is looked up anew each
// time, so curPartID must stay on the wiping part while a tween runs.
void DressupManagerWOVideoAd::FillUpdate(float val) { EM::FillValue(eng::at(modelParts, curPartID), val); }
void DressupManagerWOVideoAd::FillUpdateExtra(float val) { EM::FillValue(eng::at(extras, curPartID), val); }

void DressupManagerWOVideoAd::HideDummy() {
    // If an extra is wiping as well, the record is kept until HideExtrDummy, so that finishWipe
    // can still end the extra.
    if (wipePart_ == curPartID && !wipeExtra_) wipePart_ = -1;
    // The dummy is not hidden here in spite of the name: it takes over the new sprite and becomes
    // the old look for the next wipe.
    EM::SetSprite(eng::at(modelPartsDummy, curPartID), EM::GetSprite(eng::at(modelParts, curPartID)), 100.0f, false);
}

void DressupManagerWOVideoAd::HideExtrDummy() {
    if (wipePart_ == curPartID) wipePart_ = -1;
    EM::SetSprite(eng::at(extraDummyies, curPartID), EM::GetSprite(eng::at(extras, curPartID)), 100.0f, false);
}

void DressupManagerWOVideoAd::HideDummyColor() {
    if (wipePart_ == curPartID) wipePart_ = -1;
    const eng::Ref<eng::SceneObject>& dummy = eng::at(modelPartsDummy, curPartID);
    // The colour is copied before the dummy is switched off. EndDrag switches it on again for the
    // next wipe, when it has to show this colour.
    EM::SetColor(dummy, EM::GetColor(eng::at(modelParts, curPartID)));
    ObjArg(dummy)->setActive(false);
}

void DressupManagerWOVideoAd::BeginDragDublicateObj(eng::SceneObject* obj) {
    sticker_ = obj;
    // Shares startPos with the prop drag, so the two kinds of drag must not overlap.
    startPos = ObjArg(obj)->position();
}

void DressupManagerWOVideoAd::OnDragDublicateObj() {
    if (sticker_) EM::getMousePosition(sticker_);
}

void DressupManagerWOVideoAd::EndDragDublicateObj() {
    if (!sticker_) return;
    eng::SceneObject& s = *sticker_;
    // Cleared before the distance is tested, so a second release without a new drag does nothing.
    sticker_ = nullptr;
    const glm::vec3 delta = ObjArg(eng::at(modelParts, runtimeObjPartId))->position() - s.position();
    // A copy dropped exactly at runObjHitVal stays where it is, while a prop dropped at that
    // distance in EndDrag misses. The depth difference counts too, since the whole
    // three-dimensional offset is measured.
    if (glm::length(delta) > runObjHitVal)
        s.setPosition(startPos);
    else
        sound::drop();
}

void DressupManagerWOVideoAd::HidePanels() {
    sound::click();
    setActive(doneBtn, false);
    trigger(panel2, "Out");
    trigger(panel3, "Out");
}

void DressupManagerWOVideoAd::LevelFinished() {
    HidePanels();
    EM::EnableDrag(object(), false);
    // The object is hidden before OnComplete fires, so whatever the event starts finds this step
    // already gone from view.
    if (isLastHide) object().setActive(false);
    OnComplete.fire();
}

void DressupManagerWOVideoAd::LevelFinished1() {
    setActive(nextBtn, true);
    setActive(winParticle, true);
    sound::levelFinished();
}

// ---- SimpleDressup --------------------------------------------------------------------------------------

void SimpleDressup::describe(eng::Describe<SimpleDressup>& d) {
    using M = SimpleDressup;
    // The tweens of this class call StartHand, FillUpdate, HideDummy, DoLevelEnd and DoInvoke by
    // these registered names.
    d.field("hand", &M::hand)
        .field("nextBtn", &M::nextBtn)
        .field("moreBtn", &M::moreBtn)
        .field("hAd", &M::hAd)
        .field("runObj", &M::runObj)
        .field("doneBtn", &M::doneBtn)
        .field("part", &M::part)
        .field("partDummy", &M::partDummy)
        .field("endAnimObj", &M::endAnimObj)
        .field("extra", &M::extra)
        .field("rewP", &M::rewP)
        .field("hitValue", &M::hitValue)
        .field("isDefaultStart", &M::isDefaultStart)
        .field("isSpriteGetMode", &M::isSpriteGetMode)
        .field("isSpriteSetMode", &M::isSpriteSetMode)
        .field("isLastHide", &M::isLastHide)
        .field("isPopMode", &M::isPopMode)
        .field("isSprChangeMode", &M::isSprChangeMode)
        .field("isFirstMove", &M::isFirstMove)
        .field("levelMode", &M::levelMode)
        .field("panelProps", &M::panelProps)
        .field("movePoses", &M::movePoses)
        .field("partSprs", &M::partSprs)
        .field("dragSprs", &M::dragSprs)
        .field("partTotalSprs", &M::partTotalSprs)
        .field("OnComplete", &M::OnComplete)
        .method("StartPanel", &M::StartPanel)
        .method("BeginDrag", &M::BeginDrag)
        .method("Drag", &M::Drag)
        .method("EndDrag", &M::EndDrag)
        .method("FromDone", &M::FromDone)
        .method("LevelEnd", &M::LevelEnd)
        .method("StartHand", &M::StartHand)
        .method("FillUpdate", &M::FillUpdate)
        .method("HideDummy", &M::HideDummy)
        .method("DoLevelEnd", &M::DoLevelEnd)
        .method("DoInvoke", &M::DoInvoke);
}

// A stored id outside the part's sprites (left by an older scene) keeps the authored look.
void SimpleDressup::OnStart() {
    // The step stays hidden until StartPanel shows it, either from the end of this method or
    // through a later call.
    object().setActive(false);
    if (isSpriteGetMode) {
        // The key carries no part number, as there is one part; EndDrag writes the same key. With
        // nothing stored, the first sprite is used.
        const int k = eng::prefs().GetInt("DecorParts" + levelMode, 0);
        if (inRange(partSprs, k)) {
            const eng::Sprite* spr = partSprs[static_cast<std::size_t>(k)];
            if (partDummy) EM::SetSprite(partDummy, spr, 100.0f, false);
            EM::SetSprite(part, spr, 100.0f, true);
        } else {
            eng::log("SimpleDressup: stored prop " + std::to_string(k) + " is not offered here; the part keeps its look");
        }
    }
    if (isDefaultStart) StartPanel();
}

void SimpleDressup::StartPanel() {
    object().setActive(true);
    const eng::SceneObject* panel = eng::find("SettingPanel");
    settingsMngr = panel ? panel->get<SettingsManager>() : nullptr;
    // With isFirstMove the panel travels to the second pose for a second and the hand hint waits
    // for its arrival; otherwise the hint starts at once.
    if (isFirstMove)
        EM::moveToEffect(object(), object(), eng::at(movePoses, 1), eng::Ease::spring, 1.0f, object(), "StartHand");
    else
        StartHand();
    if (!isSprChangeMode) return;
    const int n = static_cast<int>(panelProps.size());
    // Here levelMode alone is the key and holds a style number, apart from the stored look under
    // "DecorParts" + levelMode. Style 1 is the default.
    const int s = eng::prefs().GetInt(levelMode, 1);
    // A style the sprites do not hold leaves the buttons as they are.
    if (s < 0 || static_cast<long long>(s + 1) * n > static_cast<long long>(partTotalSprs.size())) {
        eng::log("SimpleDressup: style " + std::to_string(s) + " has no sprites");
        return;
    }
    partSprs.assign(static_cast<std::size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
        // partTotalSprs holds one run of n sprites after another, a run for each style. With 4
        // buttons, style 1 uses indices 4 to 7 and so needs at least 8 sprites.
        partSprs[static_cast<std::size_t>(i)] = partTotalSprs[static_cast<std::size_t>(s * n + i)];
        EM::SetSprite(panelProps[static_cast<std::size_t>(i)], partSprs[static_cast<std::size_t>(i)], 100.0f, true);
    }
}

void SimpleDressup::StartHand() { EM::arrowhandAnim(hand, object(), part, 1.0f); }

void SimpleDressup::BeginDrag(eng::SceneObject* obj) {
    EM::HideHand(hand);
    eng::SceneObject& button = *ObjArg(obj);
    curObj = &button;
    // The button stays in its place and turns invisible while runObj is dragged in its stead;
    // EndDrag makes it visible again.
    EM::setAlpha(button, 0.0f);
    curSpr = EM::GetSprite(button);
    // A button whose name does not pass the check leaves curId at its previous value.
    if (EM::NameCheck(button)) curId = *eng::tryParseInt(button.name);
    eng::SceneObject& copy = *ObjArg(runObj);
    takeLook(copy, button);
    // A prop may have a different picture while dragged. Where there is none, the button's own
    // sprite is used.
    const eng::Sprite* drag = entryOr(dragSprs, curId);
    EM::SetSprite(copy, drag ? drag : curSpr, 100.0f, true);
    // Set last, so a drag whose preparation threw is ignored by Drag and EndDrag.
    dragging_ = true;
}

void SimpleDressup::Drag() {
    if (dragging_) EM::getMousePosition(runObj);
}

void SimpleDressup::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // Shows the button and hides the dragged image on every way out, be it a miss, a placement or
    // an exception. It tests its pointers itself because a throwing destructor would end the
    // program.
    struct Restore {
        SimpleDressup& s;
        ~Restore() {  // never throws
            if (s.curObj)
                if (auto* g = s.curObj->get<eng::UiGroup>()) g->alpha = 1.0f;
            if (s.runObj) s.runObj->setActive(false);
        }
    } restore{*this};
    if (EM::getDistance(runObj, part) >= hitValue) return;
    // Looked up before the scene is touched, so an index without a sprite leaves the current look
    // standing.
    const eng::Sprite* look = eng::at(partSprs, curId);
    if (extra) extra->setActive(false);
    if (partDummy) {
        if (wiping_) {  // the running wipe ends on its own look first
            engine().tweener().stop(*part);
            FillUpdate(1.0f);
            HideDummy();
        }
        // False until the first placement, when the dummy still has its own look. From the second
        // one on, it takes the part's current sprite, which must happen before the new sprite is
        // set further down.
        if (isFirst)
            EM::SetSprite(partDummy, EM::GetSprite(part), 100.0f, true);
        else
            isFirst = true;
        // Emptied before it gets the new sprite, so the new look does not flash up whole before
        // the wipe starts.
        EM::FillValue(part, 0.0f);
        wiping_ = true;
        EM::ValueUpdate(part, 0.0f, 1.0f, kWipeSeconds, object(), "FillUpdate", "HideDummy");
    } else if (isPopMode) {
        EM::popUp(part, 0.0f, 1.0f, 0.7f);
    }
    if (endAnimObj) {
        EM::Play(endAnimObj, "Anim", true);
        // The animation shows the dragged picture, so with endAnimObj set dragSprs needs an entry
        // for each prop, without the fallback that BeginDrag has.
        EM::SetSprite(endAnimObj, eng::at(dragSprs, curId), 100.0f, true);
    }
    EM::SetSprite(part, look, 100.0f, true);
    if (isSpriteSetMode) eng::prefs().SetInt("DecorParts" + levelMode, curId);
    playReveal(rewP, part.get());
    // One placement is enough to finish, but the player may go on and replace it as often as
    // wanted.
    setActive(doneBtn, true);
}

void SimpleDressup::FillUpdate(float val) { EM::FillValue(part, val); }

void SimpleDressup::HideDummy() {
    // Reached at the end of the tween or directly from EndDrag; either way the next drop finds no
    // wipe to end.
    wiping_ = false;
    setActive(partDummy, false);
    setActive(endAnimObj, false);
}

void SimpleDressup::FromDone() {
    // Hidden before the shrinking starts, so the button cannot be pressed a second time during
    // those 0.7 seconds.
    setActive(doneBtn, false);
    EM::popUp(object(), 1.0f, 0.0f, kShrinkSeconds, object(), "DoLevelEnd");
}

void SimpleDressup::DoLevelEnd() {
    EM::EnableDrag(object(), false);
    // OnComplete fires once on either way: here at once, or from DoInvoke after the panel has
    // moved to the first pose and been hidden.
    if (!isLastHide) {
        OnComplete.fire();
        return;
    }
    EM::moveToEffect(object(), object(), eng::at(movePoses, 0), eng::Ease::spring, 1.0f, object(), "DoInvoke");
}

void SimpleDressup::DoInvoke() {
    object().setActive(false);
    OnComplete.fire();
}

void SimpleDressup::LevelEnd() {
    setActive(nextBtn, true);
    sound::levelFinished();
    setActive(hAd, true);
    setActive(moreBtn, true);
}

void registerDressup() {
    eng::registerComponent<DressupManagerWOVideoAd>();
    eng::registerComponent<SimpleDressup>();
}

}  // namespace game
