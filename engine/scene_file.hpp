#pragma once
// Scene files: a scene as JSON data in DIR/NAME.json, found by name (format: docs/scenes.md).
// A file is read and checked completely, against the component registrations, before the
// running scene is touched: a file with any error is not loaded, and the error text names
// every problem found by file, object path and field.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace eng {

// Registers every engine component type under its name, so that scene files can use them.
// Game modules register their own scripts with eng::registerComponent<T>().
void registerEngineComponents();

// Whether `name` may name a scene file. Names come from stored prefs and scripts, so they
// must not reach outside the scenes directory: empty names and names containing '/', '\\',
// ".." or a NUL are refused.
bool isValidSceneName(const std::string& name);

// Reads and checks a scene given as JSON text; `label` names it in error messages. Returns
// a builder that cannot fail, or nothing after setting `error` (one line per problem).
std::optional<SceneBuilder> prepareSceneText(Engine& engine, const std::string& text, const std::string& label,
                                             std::string& error);
std::optional<SceneBuilder> prepareSceneFile(Engine& engine, const std::filesystem::path& file, std::string& error);

// The object at a scene path ("Root/Child/Leaf", from a root object of the running scenes, as
// scene files write references); null when there is none.
SceneObject* findByPath(const Engine& engine, const std::string& path);

// The scene source over a directory: scene NAME is the file DIR/NAME.json.
SceneSource sceneFileSource(Engine& engine, std::filesystem::path dir);
void useSceneFiles(Engine& engine, std::filesystem::path dir);

}  // namespace eng
