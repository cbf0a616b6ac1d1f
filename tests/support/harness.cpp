/*
 * Wraps one engine for a test to build scenes in, and answers questions about the run by rereading
 * the engine's log on each call, with no copy kept between calls.
 */
#include "support/harness.hpp"

#include <algorithm>
#include <regex>

namespace test {

Harness::Harness(eng::EngineConfig config) : engine_(config) {
    // The empty scene is loaded at once, so object() has a running scene before a test loads its
    // own.
    engine_.registerScene("Fixture", [](eng::Engine&) {});
    engine_.loadSceneNow("Fixture");
}

void Harness::loadScene(const std::string& name, const std::function<void(eng::Engine&)>& builder) {
    engine_.registerScene(name, builder);
    engine_.loadSceneNow(name);
}

eng::SceneObject& Harness::object(const std::string& name, eng::SceneObject* parent) {
    return engine_.createObject(name, parent);
}

std::vector<std::string> Harness::log() const {
    return {engine_.logLines().begin(), engine_.logLines().end()};
}

bool Harness::logContains(const std::string& text) const { return logCount(text) > 0; }

std::vector<std::string> Harness::scriptErrors() const {
    std::vector<std::string> found;
    for (const std::string& line : engine_.logLines())
        if (isScriptError(line)) found.push_back(line);
    return found;
}

bool isScriptError(const std::string& line) {
    // Anchored at the line's start: `Door on "Lid" in Update: bad` matches, the same text after a
    // prefix does not.
    static const std::regex error(R"(^(\S+ on ".*"|engine) in [^:]+: )");
    return std::regex_search(line, error);
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int Harness::logCount(const std::string& text) const {
    return static_cast<int>(std::count_if(engine_.logLines().begin(), engine_.logLines().end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace test
