#pragma once
// Runs the scripts' DelayedCalls and TimedRoutines.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace eng {

class Engine;
class SceneScript;
class SceneObject;

struct ScheduledRoutine {
    TimedRoutine::Handle handle;  // null once the routine's frame is freed
    SceneScript* owner;
    std::shared_ptr<Life> ownerLife;
    std::string name;
    unsigned long long id;
    // The owner's routines that are not stopped, linked through the owner.
    ScheduledRoutine* prevOfOwner = nullptr;
    ScheduledRoutine* nextOfOwner = nullptr;
    bool stopped = false;
    bool running = false;
};

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    // DelayedCall
    void invoke(SceneScript& script, const std::string& method, float delay, float period);
    void cancelInvoke(const SceneScript& script, const std::string* method);
    bool isInvoking(const SceneScript& script, const std::string& method) const;

    // TimedRoutine
    RoutineHandle start(SceneScript& script, TimedRoutine routine, const std::string& name);
    void stop(const SceneScript& script, const std::string& name);
    void stop(RoutineHandle handle);
    void stopAll(const SceneScript& script);
    void stopAllOn(const SceneObject& object);
    int routineCount(const SceneScript& script) const;
    int routineCount() const { return static_cast<int>(routines_.size() - finished_); }

    // Frame phases.
    void runDue();        // delayed calls that are due, then routines whose wait is over
    void runEndOfFrame();  // routines waiting for the end of the frame
    // Drops everything of a script that is being destroyed.
    void forget(const SceneScript& script);
    // Drops everything of every script that is being destroyed (one pass for a whole batch).
    void forgetDestroying();

private:
    using Routine = ScheduledRoutine;
    struct Delayed {
        SceneScript* owner;
        std::shared_ptr<Life> ownerLife;
        std::string method;
        double due;
        double period;  // < 0: once
        long long notBeforeFrame;
        bool cancelled = false;
    };

    bool resume(Routine& r);  // false when the routine is finished (or failed)
    bool waitOver(const TimedRoutine::promise_type& p, bool endOfFrame) const;
    void runRoutines(bool endOfFrame);
    // Marks a routine stopped and takes it off its owner's list; its frame is freed by the
    // next sweep (at once when no routine is being iterated).
    void markStopped(Routine& r);
    void sweepIfIdle() {
        if (depth_ == 0 && !pendingFree_.empty()) sweep();
    }
    void sweep();
    void indexDelayed();

    Engine& engine_;
    // In start order, so ordered by id. Entries of freed routines stay until there are as many
    // of them as of the others, so that stopping many routines one by one stays linear.
    std::vector<std::unique_ptr<Routine>> routines_;
    std::size_t finished_ = 0;                 // entries of routines_ whose frame is freed
    std::vector<Routine*> pendingFree_;        // stopped, frame not yet freed
    std::vector<Routine*> freeing_;            // the batch being freed (keeps its capacity)
    std::vector<Delayed> delayed_;
    // The delayed calls of each script (indices into delayed_), so that what a script asks
    // about its own calls costs what it owns; its routines are listed through the script.
    std::unordered_map<const SceneScript*, std::vector<std::size_t>> delayedBy_;
    unsigned long long nextId_ = 1;
    int depth_ = 0;  // > 0 while routines are being iterated
    bool sweeping_ = false;
};

}  // namespace eng
