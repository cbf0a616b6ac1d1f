/*
 * Turns a text script of timed actions into pointer and back-key input for the engine. Parsing
 * goes line by line, stops at the first bad line, and yields events sorted by time. The player
 * then walks that list once, before each frame, with an index that only moves forward. Points
 * given as world positions or object paths are resolved to screen pixels when the event is
 * applied, not when it is parsed, so they follow objects that have moved. The pointer's position
 * and held state carry over from one event to the next.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/options.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/files.hpp"
#include "engine/input.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"

namespace app {

namespace {

// Absorbs rounding in the clock: an event due at 1.0 still plays when the clock reads
// 0.9999999999, rather than one frame late.
constexpr double kClockSlack = 1e-9;
// 16 << 20 is 16,777,216 bytes (16 MiB).
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

std::string trim(const std::string& s) {
    // The carriage return is trimmed as well, so scripts with Windows line ends parse the same.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "screen X Y", "world X Y" or "object PATH" (the path is the rest of the line).
std::optional<InputPoint> point(std::istringstream& in, std::string& error) {
    std::string kind;
    if (!(in >> kind)) {
        error = "expected a point: screen X Y, world X Y or object PATH";
        return std::nullopt;
    }
    InputPoint p;
    if (kind == "object") {
        // Taking the whole rest of the line lets an object path contain spaces.
        std::string rest;
        std::getline(in, rest);
        p.kind = InputPoint::Kind::Object;
        p.path = trim(rest);
        if (p.path.empty()) {
            error = "object needs a path";
            return std::nullopt;
        }
        return p;
    }
    if (kind != "screen" && kind != "world") {
        error = "unknown point \"" + kind + "\" (screen X Y, world X Y or object PATH)";
        return std::nullopt;
    }
    p.kind = kind == "screen" ? InputPoint::Kind::Screen : InputPoint::Kind::World;
    std::string xs, ys;
    in >> xs >> ys;
    const auto x = parseDecimal(xs), y = parseDecimal(ys);
    // A value can fit a double and still be too large for a float, such as 1e39, so the narrowing
    // is checked separately.
    const auto fx = x ? eng::finiteFloat(*x) : std::nullopt, fy = y ? eng::finiteFloat(*y) : std::nullopt;
    if (!fx || !fy) {
        error = kind + " needs two numbers (within float range)";
        return std::nullopt;
    }
    p.xy = {*fx, *fy};
    return p;
}

std::string describe(const InputPoint& p) {
    char buf[64];
    switch (p.kind) {
        case InputPoint::Kind::Current: return "where the pointer is";
        case InputPoint::Kind::Object: return "\"" + p.path + "\"";
        case InputPoint::Kind::Screen:
            std::snprintf(buf, sizeof buf, "screen (%g, %g)", static_cast<double>(p.xy.x), static_cast<double>(p.xy.y));
            return buf;
        case InputPoint::Kind::World:
            std::snprintf(buf, sizeof buf, "world (%g, %g)", static_cast<double>(p.xy.x), static_cast<double>(p.xy.y));
            return buf;
    }
    return {};
}

const char* actionName(InputEvent::Action a) {
    switch (a) {
        case InputEvent::Action::Press: return "press";
        case InputEvent::Action::Move: return "move";
        case InputEvent::Action::Release: return "release";
        case InputEvent::Action::Click: return "click";
        case InputEvent::Action::Back: return "back";
    }
    return "?";
}

}  // namespace

std::optional<std::vector<InputEvent>> parseInputScript(const std::string& text, const std::string& label,
                                                        std::string& error) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Adds the label and line number to the reason. The returned nullopt converts to the
        // function's optional result, so callers can write "return fail(...)".
        const auto fail = [&](const std::string& why) {
            error = label + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        std::istringstream in(line);
        std::string timeText, action;
        in >> timeText >> action;
        InputEvent e;
        e.line = lineNo;
        const auto time = parseDecimal(timeText);
        if (!time || *time < 0.0) return fail("a line starts with a time in seconds (0 or more)");
        e.time = *time;
        std::string why;
        if (action == "press" || action == "move") {
            e.action = action == "press" ? InputEvent::Action::Press : InputEvent::Action::Move;
            auto p = point(in, why);
            if (!p) return fail(why);
            e.at = *p;
        } else if (action == "release") {
            e.action = InputEvent::Action::Release;
            in >> std::ws;
            // A release may stand alone. Then its point stays Current and the pointer is let go
            // where it last was.
            if (in.peek() != std::char_traits<char>::eof()) {
                auto p = point(in, why);
                if (!p) return fail(why);
                e.at = *p;
            }
        } else if (action == "click") {
            e.action = InputEvent::Action::Click;
            std::string rest;
            std::getline(in, rest);
            e.at.kind = InputPoint::Kind::Object;
            e.at.path = trim(rest);
            if (e.at.path.empty()) return fail("click needs the path of a UI element");
        } else if (action == "back") {
            e.action = InputEvent::Action::Back;
        } else {
            return fail(action.empty() ? "expected an action after the time"
                                       : "unknown action \"" + action + "\" (press, move, release, click, back)");
        }
        // Object paths have already taken the rest of the line, so only the other forms can have
        // words left over: "2 press screen 10 20 30" fails on "30".
        if (std::string extra; e.at.kind != InputPoint::Kind::Object && (in >> extra))
            return fail("unexpected \"" + extra + "\" at the end of the line");
        events.push_back(std::move(e));
    }
    // The player stops at the first event that is not yet due, so an unsorted list would hold back
    // earlier events. The sort must be stable to keep a press before a release written at the same
    // time.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return events;
}

std::optional<std::vector<InputEvent>> readInputScript(const std::filesystem::path& file, std::string& error) {
    const std::string label = file.generic_string();
    std::string text;
    if (const eng::FileRead read = eng::readRegularFile(file, kMaxScriptBytes, text); !read.ok) {
        error = label + ": cannot read the input script: it " + read.problem;
        return std::nullopt;
    }
    return parseInputScript(text, label, error);
}

void InputPlayer::beforeFrame(eng::Engine& engine) {
    // A click is held for one whole frame, so the engine sees the pointer down before it goes up.
    // Its release comes ahead of this frame's own events, at the position of the last one applied.
    if (releaseClick_) {
        releaseClick_ = false;
        held_ = false;
        engine.input().setPointer(position_, false);
    }
    // Several events can fall in one frame and are applied in order. With the clock stepping from
    // 0.02 to 0.04, an event at 0.03 waits for the frame at 0.04.
    while (next_ < events_.size() && events_[next_].time <= engine.realTimePrecise() + kClockSlack)
        apply(engine, events_[next_++]);
}

namespace {
std::string pathOf(const eng::SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name : o.name;
}
}  // namespace

// Empty only when an object path finds nothing. Current gives the last applied position, which is
// (0, 0) before any event.
std::optional<glm::vec2> InputPlayer::screenPoint(eng::Engine& engine, const InputEvent& e) const {
    switch (e.at.kind) {
        case InputPoint::Kind::Current: return position_;
        case InputPoint::Kind::Screen: return e.at.xy;
        case InputPoint::Kind::World: return glm::vec2(engine.input().worldToScreen(glm::vec3(e.at.xy, 0.0f)));
        case InputPoint::Kind::Object: break;
    }
    eng::SceneObject* o = eng::findByPath(engine, e.at.path);
    if (!o) return std::nullopt;
    // A UI element is aimed at the middle of its rectangle, anything else at its position.
    const auto* rect = o->get<eng::UiFrame>();
    return glm::vec2(engine.input().worldToScreen(rect ? rect->worldCenter() : o->position()));
}

// The back key needs no point and is handled first. A skipped event changes neither position_ nor
// held_, so the pointer stays as the last applied event left it.
void InputPlayer::apply(eng::Engine& engine, const InputEvent& e) {
    std::string what = std::string("input line ") + std::to_string(e.line) + ": " + actionName(e.action);
    if (e.action == InputEvent::Action::Back) {
        engine.input().pressBackKey();
        report_(what);
        return;
    }
    const auto p = screenPoint(engine, e);
    if (!p) {
        report_(what + " skipped: no object \"" + e.at.path + "\"");
        return;
    }
    // A far-off point can print dozens of digits; snprintf then cuts the text to fit the buffer.
    char at[64];
    std::snprintf(at, sizeof at, " (screen %.1f, %.1f)", static_cast<double>(p->x), static_cast<double>(p->y));
    // No finger reaches a point off the screen (an object parked out of view, a typo, a world
    // point so far out that it maps to no number). The screen is [0, w) x [0, h).
    const glm::vec2 screen = engine.input().screenSize();
    // Comparisons with NaN are false, so testing for "inside" and negating the result also rejects
    // a point that is not a number.
    const bool onScreen = p->x >= 0.0f && p->y >= 0.0f && p->x < screen.x && p->y < screen.y;
    if (!onScreen) {
        report_(what + " skipped: " + describe(e.at) + at + " is off the screen");
        return;
    }
    position_ = *p;
    // A move leaves held_ alone: between a press and a release it drags, otherwise it only moves
    // the pointer.
    switch (e.action) {
        case InputEvent::Action::Press: held_ = true; break;
        case InputEvent::Action::Release: held_ = false; break;
        case InputEvent::Action::Click:
            held_ = true;
            releaseClick_ = true;
            break;
        default: break;
    }
    engine.input().setPointer(position_, held_);
    // A screen point's description already holds its coordinates, so they are not added again.
    std::string line = what + " at " + describe(e.at) + (e.at.kind == InputPoint::Kind::Screen ? "" : at);
    // Say so when something else lies on top of the element aimed at.
    if (e.action == InputEvent::Action::Click) {
        const eng::SceneObject* hit = engine.ui().hitTest(position_);
        const eng::SceneObject* aimed = eng::findByPath(engine, e.at.path);
        bool onAimed = false;
        // Walks up from the element hit, so landing on a child of the aimed element, such as a
        // button's label, counts as a hit.
        for (const eng::SceneObject* o = hit; o && !onAimed; o = o->parent()) onAimed = o == aimed;
        if (!onAimed) line += hit ? ", which lands on \"" + pathOf(*hit) + "\"" : ", which lands on no UI element";
    }
    report_(line);
}

}  // namespace app
