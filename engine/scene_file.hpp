#pragma once
// Scene files: a scene as JSON data in a file NAME.json below DIR, found by name (format: docs/scenes.md).
// A file is read and checked completely, against the component registrations, before the
// running scene is touched: a file with any error is not loaded, and the error text names
// every problem found by file, object path and field.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The scene files below a directory, at any depth, by name: scene NAME is the file NAME.json
// in whichever folder holds it (matched exactly, letter case included). A name held by two
// files is a conflict: it names both paths, and that scene does not load.
struct SceneFileIndex {
    std::map<std::string, std::filesystem::path> files;
    std::map<std::string, std::string> duplicates;  // name -> message naming both files
};
SceneFileIndex indexSceneFiles(const std::filesystem::path& dir);
std::vector<std::string> sceneFileConflicts(const std::filesystem::path& dir);

// The scene source over a directory (see SceneFileIndex).
SceneSource sceneFileSource(Engine& engine, std::filesystem::path dir);
// Uses the scene files below `dir`, logging every conflict at once.
void useSceneFiles(Engine& engine, std::filesystem::path dir);

}  // namespace eng
