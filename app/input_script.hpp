#pragma once
// The input script of the kitchen executable (format: docs/app.md): pointer presses, moves
// and releases, UI clicks and the back key, each at a time in seconds of real time.
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct InputPoint {
    enum class Kind { Current, Screen, World, Object };
    Kind kind = Kind::Current;
    glm::vec2 xy{0.0f};
    std::string path;  // Object: scene path of the object
};

struct InputEvent {
    enum class Action { Press, Move, Release, Click, Back };
    double time = 0.0;
    Action action = Action::Press;
    InputPoint at;
    int line = 0;
};

// Parses a whole script; `label` names it in the error, which gives the line. The events
// come back in time order (lines of equal time in file order).
std::optional<std::vector<InputEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                        std::string& error);
std::optional<std::vector<InputEvent>> readInputScript(const std::filesystem::path& file, std::string& error);

// Feeds the events to the engine's pointer and keys as their time comes.
class InputPlayer {
public:
    using Report = std::function<void(const std::string&)>;
    InputPlayer(std::vector<InputEvent> events, Report report)
        : events_(std::move(events)), report_(std::move(report)) {}

    // Before each frame: applies every event due by the frame's start.
    void beforeFrame(eng::Engine& engine);

private:
    void apply(eng::Engine& engine, const InputEvent& e);
    std::optional<glm::vec2> screenPoint(eng::Engine& engine, const InputEvent& e) const;

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    Report report_;
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool releaseClick_ = false;  // a click's release, due on the next frame
};

}  // namespace app
