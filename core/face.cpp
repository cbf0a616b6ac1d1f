/*
 * Animates the drawn parts of a face by swapping sprites and moving transforms. A scheduled blink
 * is a chain of routines: a random wait starts the closing frames, these start the opening frames,
 * and those hide the overlay and schedule the next wait. The mouth plays the same frame tables in
 * a routine that restarts itself until it is stopped. Both read their frames from curSprs, so a
 * frame set has to be chosen before a frame is shown. The pupil has no frames; it is moved and
 * then clamped on each engine frame.
 */
#include "core/face.hpp"

#include <algorithm>
#include <span>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"

namespace game {

namespace {

constexpr float kSpriteRatio = 100.0f;

// A frame of a set and how long it holds.
struct FrameStep {
    // Index into the frame set in use, curSprs.
    int frame;
    // Seconds before the next step.
    float hold;
};
// The lids on their way down and up again. A syllable of the lips moves the mouth on the
// same timing: open through [1] to [2], and back through [1] to [0].
constexpr FrameStep kClosing[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.2f}};
constexpr FrameStep kOpening[] = {{1, 0.1f}, {0, 0.05f}};

}  // namespace

// ---- FaceOverlay ----------------------------------------------------------------------------

void FaceOverlay::SetSprite(int n) {
    myId = n;
    // Pointers, so that only the chosen list is copied. curSprs is a copy: a later change to one
    // of the five lists shows only after the set is chosen again.
    const SpriteList* sets[] = {&sprs0, &sprs1, &sprs2, &sprs3, &sprs4};
    if (n >= 0 && n < 5) curSprs = *sets[n];
}

void FaceOverlay::SetPosition(int n) {
    if (myPos.empty()) return;
    myId = n;
    // The slot picked for n must be filled, since it is dereferenced at once.
    eng::SceneObject& place = *eng::at(myPos, n);
    ExtensionMethods::SetPosition(object(), place);
    ExtensionMethods::SetScale(object(), place);
}

// ---- EyeBlinkControl ------------------------------------------------------------------------

void EyeBlinkControl::describe(eng::Describe<EyeBlinkControl>& d) {
    d.field("isScriptControl", &EyeBlinkControl::isScriptControl)
        .field("isEyeChange", &EyeBlinkControl::isEyeChange)
        .field("isBodyChange", &EyeBlinkControl::isBodyChange)
        .field("isEyeClose", &EyeBlinkControl::isEyeClose)
        .field("body", &EyeBlinkControl::body)
        .field("bodySprs", &EyeBlinkControl::bodySprs);
    describeOverlay(d);
    d.method("InitEyeSetup", &EyeBlinkControl::InitEyeSetup)
        .method("SetBodySprite", &EyeBlinkControl::SetBodySprite)
        .method("CloseEye", &EyeBlinkControl::CloseEye)
        .method("OpenEye", &EyeBlinkControl::OpenEye)
        .routine("StartEyeBlink", &EyeBlinkControl::StartEyeBlink)
        .routine("EyeCloseAnim", &EyeBlinkControl::EyeCloseAnim)
        .routine("EyeOpenAnim", &EyeBlinkControl::EyeOpenAnim);
}

void EyeBlinkControl::OnStart() {
    myImg = object().get<eng::UiImage>();
    mySpr = object().get<eng::SpriteView>();
    int set = myId;
    // The saved grade replaces the authored id; with nothing saved the id is 0.
    if (isEyeChange) set = myId = eng::prefs().GetInt("Grade", 0);
    // Fills curSprs, which showFrame reads.
    InitEyeSetup(set);
    hideOverlay();
}

void EyeBlinkControl::OnEnabled() {
    if (!isScriptControl) return;
    // Ends a chain that may still be pending; otherwise two chains would run side by side and hide
    // each other's frames.
    StopAllRoutines();
    scheduleBlink();
}

void EyeBlinkControl::OnDisabled() {
    if (!isScriptControl) return;
    hideOverlay();
    StopAllRoutines();
}

// One id picks the lids, their place and, with isBodyChange, the matching body drawing.
void EyeBlinkControl::InitEyeSetup(int Id) {
    SetSprite(Id);
    SetPosition(Id);
    if (isBodyChange) SetBodySprite(Id);
}

void EyeBlinkControl::SetBodySprite(int n) {
    if (bodySprs.empty()) return;
    ExtensionMethods::SetSprite(*body, eng::at(bodySprs, n), kSpriteRatio, true);
}

void EyeBlinkControl::CloseEye() {
    // Must come first: a blink under way would otherwise go on to its opening frames and lift the
    // lids again. With no routine left, they stay shut until one is started, as OpenEye does.
    StopAllRoutines();
    if (myImg) myImg->setEnabled(true);
    if (mySpr) mySpr->setEnabled(true);
    showFrame(2);
    isEyeClose = true;
}

// Counterpart of CloseEye and relies on it having stopped the blink chain, as nothing is stopped
// here.
void EyeBlinkControl::OpenEye() {
    isEyeClose = false;
    StartRoutine(&EyeBlinkControl::EyeOpenAnim);
}

// The overlay can be a UI image or a world sprite; the frame goes to whichever component OnStart
// found.
void EyeBlinkControl::showFrame(int index) {
    const eng::Sprite* frame = eng::at(curSprs, index);
    if (myImg) ExtensionMethods::SetSprite(object(), frame, kSpriteRatio, true);
    if (mySpr) mySpr->sprite = frame;
}

void EyeBlinkControl::hideOverlay() {
    if (myImg) myImg->setEnabled(false);
    if (mySpr) mySpr->setEnabled(false);
}

void EyeBlinkControl::scheduleBlink() {
    // The wait is drawn anew for each blink. With the 0.55 s of the blink itself, blinks begin
    // roughly 2.55 to 3.55 s apart.
    StartRoutine(&EyeBlinkControl::StartEyeBlink, eng::random::range(2.0f, 3.0f));
}

eng::TimedRoutine EyeBlinkControl::StartEyeBlink(float delay) {
    co_await eng::Wait(delay);
    StartRoutine(&EyeBlinkControl::EyeCloseAnim);
}

eng::TimedRoutine EyeBlinkControl::EyeCloseAnim() {
    if (myImg) myImg->setEnabled(true);
    if (mySpr) mySpr->setEnabled(true);
    for (const FrameStep& step : kClosing) {
        showFrame(step.frame);
        co_await eng::Wait(step.hold);
    }
    // Started only after the shut frame has been held for its 0.2 s.
    StartRoutine(&EyeBlinkControl::EyeOpenAnim);
}

// Ends by scheduling the next blink whatever isScriptControl says: an overlay once opened
// blinks on its own from then on.
eng::TimedRoutine EyeBlinkControl::EyeOpenAnim() {
    // Only the image is switched on here; a sprite is already visible from EyeCloseAnim or
    // CloseEye.
    if (myImg) myImg->setEnabled(true);
    for (const FrameStep& step : kOpening) {
        showFrame(step.frame);
        co_await eng::Wait(step.hold);
    }
    hideOverlay();
    scheduleBlink();
}

// ---- EyeClose -------------------------------------------------------------------------------

void EyeClose::OnStart() { StartRoutine("CloseEye"); }

// One cycle: 1.7 to 2 s open, then 0.4 s shut. The lashes are optional, the closed-eye object is
// not.
eng::TimedRoutine EyeClose::CloseEye() {
    co_await eng::Wait(eng::random::range(1.7f, 2.0f));
    closeEye->setActive(true);
    if (EyeLashes) EyeLashes->setActive(false);
    co_await eng::Wait(0.4f);
    closeEye->setActive(false);
    if (EyeLashes) EyeLashes->setActive(true);
    // Restarts by the name registered in describe, so the two strings must stay equal.
    StartRoutine("CloseEye");
}

// ---- EyeMovement ----------------------------------------------------------------------------

void EyeMovement::OnCreated() { StartPos = object().localPosition(); }

void EyeMovement::OnFrame() {
    eng::SceneObject& eye = object();
    const eng::Input& input = engine().input();
    if (input.pointerHeld()) {
        clickPosition = input.pointerWorld();
        // Keeps the target in the z = 0 plane, so that depth takes no part in the distance.
        clickPosition.z = 0.0f;
        const glm::vec3 from = eye.position();
        const glm::vec3 to = clickPosition - from;
        // Half a world unit per second: a frame of 0.02 s allows a step of 0.01.
        const float step = 0.5f * eng::clock::delta();
        const float dist = glm::length(to);
        // Landing when the target is within one step prevents overshoot, and also covers a
        // distance of zero, which must not reach the division.
        eye.setPosition(dist <= step ? clickPosition : from + to / dist * step);
    } else {
        // Requested on every frame without a press; the tweener drops a request equal to a tween
        // already running, so the way home is not restarted each time.
        eng::TweenSpec home;
        home.position = StartPos;
        home.isLocal = true;
        home.easeType = eng::Ease::linear;
        home.time = 0.5f;
        engine().tweener().moveTo(eye, home);
    }
    // Clamped after the move and in local space, so the box travels with the parent. With a rest x
    // of 0.3, a local x of 0.55 becomes 0.4.
    const glm::vec3 local = eye.localPosition();
    x = std::clamp(local.x, StartPos.x - 0.1f, StartPos.x + 0.1f);
    y = std::clamp(local.y, StartPos.y - 0.1f, StartPos.y + 0.1f);
    eye.setLocalPosition({x, y, 0.0f});
}

// ---- LipControl -----------------------------------------------------------------------------

void LipControl::describe(eng::Describe<LipControl>& d) {
    d.field("isScriptControl", &LipControl::isScriptControl);
    describeOverlay(d);
    d.method("StartAnim", &LipControl::StartAnim)
        .method("StopAnimation", &LipControl::StopAnimation)
        .method("InitLipSetup", &LipControl::InitLipSetup)
        .routine("StartLipAnim", &LipControl::StartLipAnim);
}

void LipControl::OnStart() {
    myImg = object().get<eng::UiImage>();
    InitLipSetup();
    eng::log("LipStart");
}

void LipControl::StartAnim() {
    if (!isScriptControl) return;
    // Without this a second call would leave two mouth loops running at once.
    StopAllRoutines();
    StartRoutine(&LipControl::StartLipAnim, 0.0f);
}

void LipControl::StopAnimation() {
    if (!isScriptControl) return;
    // Returns the mouth to rest, as the loop may be cut off at any frame.
    showFrame(0);
    StopAllRoutines();
}

void LipControl::InitLipSetup() {
    // Set here as well because SetPosition leaves myId alone when there are no places.
    myId = 0;
    curSprs = sprs0;
    SetPosition(0);
}

void LipControl::showFrame(int index) {
    ExtensionMethods::SetSprite(object(), eng::at(curSprs, index), kSpriteRatio, true);
}

eng::TimedRoutine LipControl::StartLipAnim(float /*delay*/) {
    co_await eng::NextFrame();
    myImg->setEnabled(true);
    // Spans let tables of three and two steps sit in one array. The five steps together take 0.55
    // s.
    const std::span<const FrameStep> syllable[] = {kClosing, kOpening};
    for (const auto& steps : syllable) {
        for (const FrameStep& step : steps) {
            showFrame(step.frame);
            co_await eng::Wait(step.hold);
        }
    }
    // Loops by starting itself anew; it ends only when the routines are stopped.
    StartRoutine(&LipControl::StartLipAnim, 0.0f);
}

// ---- Registration ---------------------------------------------------------------------------

void registerFaceScripts() {
    eng::registerComponent<EyeBlinkControl>();
    eng::registerComponent<EyeClose>();
    eng::registerComponent<EyeMovement>();
    eng::registerComponent<LipControl>();
}

}  // namespace game
