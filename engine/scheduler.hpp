#pragma once
// Runs the scripts' DelayedCalls and TimedRoutines.
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace eng {

class Engine;
class SceneScript;
class SceneObject;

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
    int routineCount() const { return static_cast<int>(routines_.size()); }

    // Frame phases.
    void runDue();        // delayed calls that are due, then routines whose wait is over
    void runEndOfFrame();  // routines waiting for the end of the frame
    // Drops everything of a script that is being destroyed.
    void forget(const SceneScript& script);
    // Drops everything of every script that is being destroyed (one pass for a whole batch).
    void forgetDestroying();

private:
    struct Routine {
        TimedRoutine::Handle handle;
        SceneScript* owner;
        std::shared_ptr<Life> ownerLife;
        std::string name;
        unsigned long long id;
        bool stopped = false;
        bool running = false;
    };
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
    void sweep();

    Engine& engine_;
    std::vector<std::unique_ptr<Routine>> routines_;
    std::vector<Delayed> delayed_;
    unsigned long long nextId_ = 1;
    int depth_ = 0;  // > 0 while routines are being iterated
    bool needSweep_ = false;
};

}  // namespace eng
