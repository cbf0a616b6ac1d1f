/*
 * Runs scripts' calls by method name after a delay, and their coroutines, against the engine's
 * clocks. A co_await records in the promise what the coroutine waits for, and each frame pass
 * compares that record with the clocks and resumes the coroutines whose wait is over. Stopping has
 * two steps: markStopped() unlinks and queues a routine, and sweep() destroys its frame once
 * depth_ is back to 0, so that no pass loses an entry it is working on. Delayed calls are likewise
 * only flagged, and erased at the end of their loop in runDue().
 */
#include "engine/scheduler.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace eng {

namespace {
// Clock comparisons allow for the rounding of summed frame deltas.
constexpr double kClockSlack = 1e-9;
}  // namespace

// The returned awaiter suspends even for a wait of 0 or less; waitOver() later reads what is
// stored here. The clock pointers are set by start() before the first resume.
std::suspend_always TimedRoutine::promise_type::await_transform(Wait w) {
    wait = WaitKind::Scaled;
    waitStart = *scaledClock;
    waitLength = w.seconds;
    waitFrame = *frameClock;
    return {};
}
std::suspend_always TimedRoutine::promise_type::await_transform(WaitRealtime w) {
    wait = WaitKind::Real;
    waitStart = *realClock;
    waitLength = w.seconds;
    waitFrame = *frameClock;
    return {};
}
// Only the frame number counts here, so the start and length of an earlier wait may stay in the
// promise.
std::suspend_always TimedRoutine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    waitFrame = *frameClock;
    return {};
}
std::suspend_always TimedRoutine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    waitFrame = *frameClock;
    return {};
}

// A frame freed by sweep() has left a null handle in its entry, so no frame is destroyed twice.
Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

// ---- DelayedCall ------------------------------------------------------------------

void Scheduler::invoke(SceneScript& script, const std::string& method, float delay, float period) {
    // The name is looked up when the call is scheduled, so a wrong one is logged at once and
    // nothing is queued.
    if (!script.type().method(method, ArgKind::None)) {
        engine_.log(script.type().name + " on \"" + script.object().name + "\": no method \"" + method +
                    "\" to invoke");
        return;
    }
    // A negative delay counts as 0, and notBeforeFrame keeps even that from running in the current
    // frame. At time 10 in frame 100, a delay of 0.5 gives due 10.5 and frame 101 at the earliest.
    Delayed d{&script, script.lifeToken(), method, engine_.timePrecise() + std::max(0.0f, delay),
              period < 0.0f ? -1.0 : static_cast<double>(period), engine_.frameCount() + 1};
    // The size before the push is the index the new entry gets, so this line must come first.
    delayedBy_[&script].push_back(delayed_.size());
    delayed_.push_back(std::move(d));
}

// Entries are flagged and not erased, because a delayed call may cancel others while runDue()
// walks the list by index. A null method cancels all calls of the script.
void Scheduler::cancelInvoke(const SceneScript& script, const std::string* method) {
    auto it = delayedBy_.find(&script);
    if (it == delayedBy_.end()) return;
    for (std::size_t i : it->second)
        if (Delayed& d = delayed_[i]; d.owner == &script && (!method || d.method == *method)) d.cancelled = true;
}

// A one-shot call is flagged before it runs, so from inside its own method this is false unless it
// was scheduled again; a repeating call still counts as pending.
bool Scheduler::isInvoking(const SceneScript& script, const std::string& method) const {
    if (script.isDestroying()) return false;
    auto it = delayedBy_.find(&script);
    if (it == delayedBy_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](std::size_t i) {
        const Delayed& d = delayed_[i];
        return !d.cancelled && d.owner == &script && d.ownerLife->alive && d.method == method;
    });
}

// Delayed calls are erased once a frame; their index follows.
void Scheduler::indexDelayed() {
    // Erasing shifts the later entries, so every stored index is rebuilt.
    delayedBy_.clear();
    for (std::size_t i = 0; i < delayed_.size(); ++i) delayedBy_[delayed_[i].owner].push_back(i);
}

// ---- TimedRoutine -----------------------------------------------------------------

RoutineHandle Scheduler::start(SceneScript& script, TimedRoutine routine, const std::string& name) {
    if (!routine.valid()) return {};
    if (!script.object().isActiveInTree() || script.object().isDestroying()) {
        engine_.log("Routine \"" + (name.empty() ? std::string("(unnamed)") : name) + "\" of " + script.type().name +
                    " not started: object \"" + script.object().name + "\" is inactive");
        return {};
    }
    auto r = std::make_unique<Routine>();
    r->handle = routine.release();
    r->owner = &script;
    r->ownerLife = script.lifeToken();
    r->name = name;
    r->id = nextId_++;
    auto& p = r->handle.promise();
    // Must precede the first resume: await_transform() dereferences these clocks at the first
    // wait.
    p.scaledClock = engine_.scaledClock();
    p.realClock = engine_.realClock();
    p.frameClock = engine_.frameClock();
    Routine& ref = *r;
    // The new routine becomes the head of its owner's list.
    ref.nextOfOwner = script.routines_;
    if (script.routines_) script.routines_->prevOfOwner = &ref;
    script.routines_ = &ref;
    routines_.push_back(std::move(r));
    // Taken before the resume, since a routine that finishes at once may have its entry erased by
    // the sweep below. stop() then finds no such id and does nothing.
    RoutineHandle h{ref.id};
    // Holds back sweeps while the routine runs to its first wait, as it may stop itself or others
    // and ref must stay valid.
    ++depth_;
    if (!resume(ref)) markStopped(ref);
    --depth_;
    sweepIfIdle();
    return h;
}

// Repeated calls are harmless: the flag keeps a routine from being queued for freeing twice.
void Scheduler::markStopped(Routine& r) {
    if (r.stopped) return;
    r.stopped = true;
    pendingFree_.push_back(&r);
    if (r.nextOfOwner) r.nextOfOwner->prevOfOwner = r.prevOfOwner;
    // Without a predecessor r is the head, so the owner's pointer moves on. The life token is
    // tested first because the owner may be gone already.
    if (r.prevOfOwner) r.prevOfOwner->nextOfOwner = r.nextOfOwner;
    else if (r.ownerLife->alive && r.owner->routines_ == &r) r.owner->routines_ = r.nextOfOwner;
    r.prevOfOwner = r.nextOfOwner = nullptr;
}

void Scheduler::stop(const SceneScript& script, const std::string& name) {
    for (Routine* r = script.routines_; r;) {
        Routine* next = r->nextOfOwner;  // marking unlinks r only
        if (r->name == name) markStopped(*r);
        r = next;
    }
    sweepIfIdle();
}

void Scheduler::stop(RoutineHandle handle) {
    // routines_ is in start order, and ids grow with it.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                               [](const std::unique_ptr<Routine>& r, unsigned long long id) { return r->id < id; });
    if (it != routines_.end() && (*it)->id == handle.id) markStopped(**it);
    sweepIfIdle();
}

// Each markStopped() moves the list head on, but only while the owner's life token is alive, so
// this has to run before the token is cleared.
void Scheduler::stopAll(const SceneScript& script) {
    while (script.routines_) markStopped(*script.routines_);
    sweepIfIdle();
}

void Scheduler::stopAllOn(const SceneObject& object) {
    for (const auto& c : object.components())
        if (const auto* s = dynamic_cast<const SceneScript*>(c.get())) stopAll(*s);
}

int Scheduler::routineCount(const SceneScript& script) const {
    if (script.isDestroying()) return 0;
    int n = 0;
    for (const Routine* r = script.routines_; r; r = r->nextOfOwner) ++n;
    return n;
}

void Scheduler::forget(const SceneScript& script) {
    stopAll(script);
    cancelInvoke(script, nullptr);
}

// Sweeps once at the end for the whole batch. Flagged delayed calls keep their index until
// runDue() erases them.
void Scheduler::forgetDestroying() {
    auto gone = [](const SceneScript* owner, const Life& life) { return !life.alive || owner->isDestroying(); };
    for (auto& r : routines_)
        if (!r->stopped && gone(r->owner, *r->ownerLife)) markStopped(*r);
    for (auto& d : delayed_)
        if (gone(d.owner, *d.ownerLife)) d.cancelled = true;
    sweepIfIdle();
}

// The exception is rethrown only to get at its message. The routine may have destroyed its own
// script, hence the null owner in the report. A routine stopped during its own run also returns
// false.
bool Scheduler::resume(Routine& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            engine_.reportError(r.ownerLife->alive ? r.owner : nullptr,
                                r.name.empty() ? "routine" : r.name.c_str(), e.what());
        } catch (...) {
            engine_.reportError(r.ownerLife->alive ? r.owner : nullptr, "routine", "unknown error");
        }
        return false;
    }
    return !r.handle.done() && !r.stopped;
}

// The end-of-frame pass takes only end-of-frame waits, and the normal pass leaves those alone.
// Timed waits also need a later frame, so a wait of 0 lasts until the next one. A scaled wait of
// 0.5 begun at time 2.0 is over in the first later frame whose time reaches 2.5, less the slack.
bool Scheduler::waitOver(const TimedRoutine::promise_type& p, bool endOfFrame) const {
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::Scaled:
            return engine_.frameCount() > p.waitFrame && engine_.timePrecise() - p.waitStart >= p.waitLength - kClockSlack;
        case WaitKind::Real:
            return engine_.frameCount() > p.waitFrame &&
                   engine_.realTimePrecise() - p.waitStart >= p.waitLength - kClockSlack;
        case WaitKind::NextFrame:
            return engine_.frameCount() > p.waitFrame;
        case WaitKind::None:
            return true;
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void Scheduler::runRoutines(bool endOfFrame) {
    ++depth_;
    // Routines started during this pass have run to their first wait already.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference survives a growing routines_, because the entries are allocated one by one
        // and the vector holds only pointers.
        Routine& r = *routines_[i];
        if (r.stopped) continue;
        // An inactive object ends its routines for good: they do not continue when it is switched
        // on again.
        if (!r.ownerLife->alive || r.owner->isDestroying() || !r.owner->object().isActiveInTree()) {
            markStopped(r);
            continue;
        }
        if (!waitOver(r.handle.promise(), endOfFrame)) continue;
        if (!resume(r)) markStopped(r);
    }
    --depth_;
    sweepIfIdle();
}

void Scheduler::runDue() {
    // Calls scheduled from inside this loop land behind n and wait for a later frame. They may
    // also reallocate delayed_, so entries are reached by index and the owner and method are
    // copied before the call.
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (delayed_[i].cancelled) continue;
        if (!delayed_[i].ownerLife->alive || delayed_[i].owner->isDestroying()) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (engine_.frameCount() < delayed_[i].notBeforeFrame ||
            engine_.timePrecise() < delayed_[i].due - kClockSlack)
            continue;
        SceneScript* owner = delayed_[i].owner;
        std::string method = delayed_[i].method;
        // The entry is updated before the call, so the method may cancel or reschedule itself.
        // With due 1.0 and period 0.5, running at 1.02 gives due 1.5 and keeps the rhythm; running
        // late at 3.0 gives 3.0, so missed calls are not made up one by one.
        if (delayed_[i].period < 0.0) {
            delayed_[i].cancelled = true;
        } else {
            // Never more than once a frame, even with a period of 0.
            delayed_[i].due = std::max(delayed_[i].due + delayed_[i].period, engine_.timePrecise());
            delayed_[i].notBeforeFrame = engine_.frameCount() + 1;
        }
        if (const MethodInfo* m = owner->type().method(method, ArgKind::None))
            engine_.guard(owner, method.c_str(), [&] { m->call(*owner, Value{}); });
    }
    const std::size_t before = delayed_.size();
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
    if (delayed_.size() != before) indexDelayed();
    runRoutines(false);
}

void Scheduler::runEndOfFrame() { runRoutines(true); }

void Scheduler::sweep() {
    if (sweeping_) return;  // a frame's destructor stopped routines: this pass takes them too
    sweeping_ = true;
    std::vector<Routine*> running;
    while (!pendingFree_.empty()) {
        std::vector<Routine*>& batch = freeing_;
        // Destroying a frame runs destructors that may stop more routines. Those go into the
        // emptied pendingFree_, not the batch being walked, and the outer loop picks them up.
        batch.swap(pendingFree_);
        for (Routine* r : batch) {
            if (r->running) {
                running.push_back(r);  // freed once it suspends
            } else if (r->handle) {
                std::exchange(r->handle, {}).destroy();
                ++finished_;
            }
        }
        batch.clear();
    }
    if (!running.empty()) pendingFree_.swap(running);
    // With 10 entries, 4 freed ones stay (8 < 10) and the fifth triggers the erase (10 >= 10).
    if (finished_ > 0 && 2 * finished_ >= routines_.size()) {
        std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return !r->handle; });
        finished_ = 0;
    }
    sweeping_ = false;
}

}  // namespace eng
