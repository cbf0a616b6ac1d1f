/*
 * Supplies small scene components and free helpers for activity steps: one applies a stored grade
 * to an object, others count taps, move an object between two places, pass on to the next event or
 * follow a path of markers. The timed ones continue through callbacks given as strings, such as
 * "Invoke" or "AddPathPoint", so the method names registered in each describe are part of the
 * control flow. Several helpers return a bool that says whether they acted, which lets the caller
 * choose another course.
 */
#include "activities/step_components.hpp"

#include <charconv>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"

namespace game {

using EM = ExtensionMethods;

// ---- GradeControl ------------------------------------------------------------------------------

void GradeControl::describe(eng::Describe<GradeControl>& d) {
    d.field("isVisible", &GradeControl::isVisible)
        .field("isEnable", &GradeControl::isEnable)
        .field("mySprs", &GradeControl::mySprs)
        .field("myPoses", &GradeControl::myPoses)
        .field("objs", &GradeControl::objs)
        .field("myClrs", &GradeControl::myClrs)
        .method("InitSetup", &GradeControl::InitSetup);
}

// Every array that is not empty needs an entry for the stored grade (0 when none is stored).
void GradeControl::InitSetup() {
    // The grade is a shared index into the arrays below, and an empty array means that this aspect
    // is not controlled. Grade 2 takes the third entry of each filled array.
    grade = eng::prefs().GetInt("Grade", 0);
    eng::SceneObject& self = object();
    if (!mySprs.empty())
        if (const eng::Sprite* spr = eng::at(mySprs, grade)) EM::SetSprite(self, spr, 100.0f, true);
    if (!myPoses.empty())
        if (const auto& marker = eng::at(myPoses, grade)) EM::SetPosition(self, marker);
    if (!isVisible.empty()) self.setActive(eng::at(isVisible, grade));
    if (!isEnable.empty()) EM::EnableDrag(self, eng::at(isEnable, grade));
    if (!myClrs.empty()) EM::SetColor(self, eng::at(myClrs, grade));
    if (!objs.empty()) {
        // All are hidden first, so exactly the grade's object remains, whatever was shown before.
        EM::Active(objs, false);
        eng::at(objs, grade)->setActive(true);
    }
}

// ---- Level end of a single step ------------------------------------------------------------------

void StepLevelEnd::LevelFinished1() {
    // `nextBtn` and `moreBtn` must be set, because they are used without a test; the house ad is
    // optional.
    nextBtn->setActive(true);
    sound::levelFinished();
    if (hAd) hAd->setActive(true);
    moreBtn->setActive(true);
}

// ---- MyClickControl ----------------------------------------------------------------------------

void MyClickControl::describe(eng::Describe<MyClickControl>& d) {
    describeLevelEnd(d);
    d.field("arrow", &MyClickControl::arrow)
        .field("doneBtn", &MyClickControl::doneBtn)
        .field("defaultStart", &MyClickControl::defaultStart)
        .field("isClickable", &MyClickControl::isClickable)
        .field("sprs", &MyClickControl::sprs)
        .field("OnComplete", &MyClickControl::OnComplete)
        .field("count", &MyClickControl::count)
        .method("StartClick", &MyClickControl::StartClick)
        .method("MyClick", &MyClickControl::MyClick);
}

void MyClickControl::OnStart() {
    // Switched off before the optional start, so that a step which waits for StartClick does not
    // take input early.
    EM::EnableDrag(object(), false);
    if (defaultStart) StartClick();
}

void MyClickControl::StartClick() {
    eng::SceneObject& self = object();
    self.setActive(true);
    // Grows to the object's own x scale instead of to 1, so an object set to 0.8 ends at 0.8. The
    // single value is enough for objects scaled evenly.
    if (defaultStart) EM::popUp(self, 0.0f, self.localScale().x, 1.0f);
    EM::VisibleObj(self, true);
    if (arrow) EM::SetPositionAndVisible(arrow, self, true);
    isClickable = true;
}

// n frames take n taps; the n-th shows the last frame and ends the step.
void MyClickControl::MyClick() {
    if (!isClickable) return;
    if (doneBtn) doneBtn->setActive(true);
    sound::drop();
    // With three sprites, the taps find `count` at 0, 1 and 2 and show those entries; the third
    // tap raises it to 3, which equals the size and ends the step.
    EM::SetSprite(object(), eng::at(sprs, count), 100.0f, true);
    ++count;
    if (count < static_cast<int>(sprs.size())) return;
    if (arrow) arrow->setActive(false);
    // The counter and the click state are reset before OnComplete fires, so a listener may call
    // StartClick again at once.
    count = 0;
    isClickable = false;
    EM::EnableDrag(object(), false);
    OnComplete.fire();
}

// ---- MyMoveControl -----------------------------------------------------------------------------

void MyMoveControl::describe(eng::Describe<MyMoveControl>& d) {
    describeLevelEnd(d);
    d.field("startPos", &MyMoveControl::startPos)
        .field("endPos", &MyMoveControl::endPos)
        .field("defaultStart", &MyMoveControl::defaultStart)
        .field("time", &MyMoveControl::time)
        .field("OnComplete", &MyMoveControl::OnComplete)
        .method("StartMove", &MyMoveControl::StartMove)
        .method("Invoke", &MyMoveControl::Invoke);
}

void MyMoveControl::OnStart() {
    if (defaultStart) StartMove();
}

// The move reports its arrival by calling Invoke by name, and that is what fires OnComplete.
void MyMoveControl::StartMove() { EM::moveTo(object(), startPos, endPos, time, object(), "Invoke"); }

void MyMoveControl::Invoke() {
    eng::log("Innn");
    OnComplete.fire();
}

// ---- ObjAnimControl ----------------------------------------------------------------------------

void ObjAnimControl::describe(eng::Describe<ObjAnimControl>& d) {
    d.field("NextStep", &ObjAnimControl::NextStep)
        .method("PlaySound", &ObjAnimControl::PlaySound)
        .method("GotoNextStep", &ObjAnimControl::GotoNextStep);
}

void ObjAnimControl::PlaySound(int n) { sound::oneShot(n); }

// Just the first entry of the list is fired, so the list must have one; further entries play no
// part here.
void ObjAnimControl::GotoNextStep() {
    // A copy, so that a binding that changes the list does not pull it from under the call.
    const eng::StepEvent next = eng::at(NextStep, 0);
    next.fire();
}

// ---- PathAnimControl ---------------------------------------------------------------------------

void PathAnimControl::describe(eng::Describe<PathAnimControl>& d) {
    d.field("isDefaultStart", &PathAnimControl::isDefaultStart)
        .field("isScissor", &PathAnimControl::isScissor)
        .field("soundId", &PathAnimControl::soundId)
        .field("animSpeed", &PathAnimControl::animSpeed)
        .field("lineStartFill", &PathAnimControl::lineStartFill)
        .field("lineEndFill", &PathAnimControl::lineEndFill)
        .field("line", &PathAnimControl::line)
        .field("poses", &PathAnimControl::poses)
        .field("Oncomplete", &PathAnimControl::Oncomplete)
        .method("StartAnimation", &PathAnimControl::StartAnimation)
        .method("GetTime", &PathAnimControl::GetTime)
        .method("AddPathPoint", &PathAnimControl::AddPathPoint)
        .method("OnAnim", &PathAnimControl::OnAnim)
        .method("FillUpdate", &PathAnimControl::FillUpdate)
        .method("DoInvoke", &PathAnimControl::DoInvoke);
}

void PathAnimControl::OnStart() {
    if (isDefaultStart) StartAnimation();
}

void PathAnimControl::StartAnimation() {
    eng::log("StartAnim");
    eng::SceneObject& self = object();
    self.setActive(true);
    eng::TweenSpec spec;
    // Marker positions are read once, at the start; moving a marker later does not change the
    // path.
    for (const auto& marker : poses) spec.path.push_back(ObjArg(marker)->position());
    // The move is given a speed, not a time, so its duration follows from the length of the path.
    // That is why GetTime asks the tweener for it afterwards.
    spec.speed = animSpeed;
    spec.easeType = eng::Ease::linear;
    spec.onUpdate = "OnAnim";
    spec.onUpdateTarget = &self;
    spec.onComplete = "DoInvoke";
    spec.onCompleteTarget = &self;
    engine().tweener().movePath(self, spec);
    callLater("GetTime", 0.1f);
}

// The travel must outlast 0.1 s: the duration is read from the running path move.
void PathAnimControl::GetTime() {
    eng::SceneObject& self = object();
    const std::optional<float> duration = engine().tweener().pathDuration(self);
    if (!duration) throw eng::ScriptError("PathAnimControl.GetTime: \"" + self.name + "\" has no path move running");
    // Checked before the division below, which uses the number of markers as its divisor.
    if (poses.empty()) throw eng::ScriptError("PathAnimControl.GetTime: \"" + self.name + "\" has no markers");
    // An equal share of the time per marker, whatever the distances between them: 6 s and three
    // markers give 2 s each. The markers therefore disappear by the clock, not at the moment the
    // object reaches them.
    timeTravel = *duration / static_cast<float>(poses.size());
    if (line) {
        line->setActive(true);
        EM::FillValue(line, 0.0f);
        // The fill lasts as long as the path move and reaches the line through FillUpdate, which
        // is called by name.
        EM::ValueUpdate(self, lineStartFill, lineEndFill, *duration, self, "FillUpdate");
    }
    callLater("AddPathPoint", timeTravel);
}

void PathAnimControl::AddPathPoint() {
    eng::log("Path Count " + std::to_string(pathCount));
    sound::particle(soundId);
    // Hides the marker that `pathCount` points at, then moves on. The method schedules itself
    // again while markers remain, so three markers take three calls.
    eng::at(poses, pathCount)->setActive(false);
    ++pathCount;
    if (pathCount < static_cast<int>(poses.size())) callLater("AddPathPoint", timeTravel);
}

void PathAnimControl::OnAnim() {
    // Runs on each update of the move. A scissor turns to the rotation of the marker due to be
    // hidden next, so its direction changes in steps when `pathCount` does.
    if (isScissor) object().setRotation(eng::at(poses, pathCount)->rotation());
}

void PathAnimControl::FillUpdate(float val) { EM::FillValue(line, val); }

void PathAnimControl::DoInvoke() {
    eng::SceneObject& self = object();
    engine().tweener().stop(self);
    sound::stopAll();
    // The marker calls are scheduled from 0.1 s after the start, so one can still be pending when
    // the path ends. Left in place, it would run with `pathCount` back at 0 and begin hiding
    // markers anew.
    cancelCalls();
    pathCount = 0;
    // Sets the line to full directly, since its fill started later than the move and may not have
    // finished.
    if (line) EM::FillValue(line, 1.0f);
    Oncomplete.fire();
    // Comes after the event, so the object ends up inactive even if a listener activated it.
    self.setActive(false);
}

void playReveal(const eng::Ref<eng::ParticleEmitter>& particles, eng::SceneObject* at) {
    // The sound plays even without particles; `at` is used just for placing the emitter, so it
    // matters only when there is one.
    sound::effect("RevealSnd", &SettingsManager::RevealSnd);
    if (!particles) return;
    particles->object().setPosition(ObjArg(at)->position());
    particles->play();
}

int toolNumber(const eng::SceneObject& o) {
    int v = 0;
    const char* end = o.name.data() + o.name.size();
    const auto [p, ec] = std::from_chars(o.name.data(), end, v);
    // The whole name must be a number that fits an int. "12" gives 12 and "-3" gives -3, while
    // "12a" stops before its end and is rejected, as are an empty name and a value that is too
    // large.
    if (o.name.empty() || ec != std::errc() || p != end)
        throw eng::ScriptError("\"" + o.name + "\" is not a tool number");
    return v;
}

// True means that the popup was opened, so the caller can leave out its usual action. An empty
// handle changes nothing and returns false.
bool showPopupInstead(const eng::Ref<eng::SceneObject>& popup) {
    if (!popup) return false;
    popup->setActive(true);
    return true;
}

bool growPasteBlob(const std::vector<eng::Ref<eng::SceneObject>>& blobs, std::size_t i, float seconds) {
    eng::SceneObject& blob = *ObjArg(eng::at(blobs, i));
    // An inactive blob is not grown, and the false result lets the caller tell this from a started
    // growth.
    if (!blob.isActiveSelf()) return false;
    EM::scaleTo(blob, 1.0f, 1.0f, 1.0f, seconds);
    return true;
}

bool walkToNextBlob(eng::SceneObject& walker, const std::vector<eng::Ref<eng::SceneObject>>& blobs, std::size_t i,
                    float seconds) {
    // The order of the tests matters: the range first, then the handle, then its state. With three
    // blobs and i = 2 there is no next one, so the walker stays and the result is false.
    if (i + 1 >= blobs.size() || !blobs[i + 1] || !blobs[i + 1]->isActiveSelf()) return false;
    // The walker is its own starting point, so the move begins wherever it stands now.
    EM::moveTo(walker, walker, blobs[i + 1], seconds);
    return true;
}

void switchAnimator(const eng::Ref<eng::SceneObject>& holder, bool on) {
    if (!holder) return;
    auto* anim = holder->get<eng::AnimatedComponent>();
    // A missing holder is accepted as nothing to switch, but a holder without an animator is a
    // setup error and is reported with its name.
    if (!anim) throw eng::ScriptError("\"" + holder->name + "\" has no animator");
    anim->setEnabled(on);
}

void registerStepComponents() {
    eng::registerComponent<GradeControl>();
    eng::registerComponent<MyClickControl>();
    eng::registerComponent<MyMoveControl>();
    eng::registerComponent<ObjAnimControl>();
    eng::registerComponent<PathAnimControl>();
}

}  // namespace game
