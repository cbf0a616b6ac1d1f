#pragma once
// The table "Scenes the game loads" of docs/scenes.md, read by the tests that walk and soak the
// shipped scenes.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace test {

// What the table names as the provider of a scene that no file provides yet.
inline constexpr const char* kSceneNotYet = "not part of the game yet";
// How the "loaded by" cell of such a row gives the reason: "... Not authored: <why>."
inline constexpr const char* kNotAuthoredBecause = "Not authored: ";

// One row of the table: the scene names it lists, their provider (a file path without its
// backticks, or kSceneNotYet) and its "loaded by" cell.
struct SceneRow {
    std::vector<std::string> names;
    std::string provider;
    std::string loadedBy;
};

inline std::vector<SceneRow> sceneTableRows() {
    std::ifstream in(std::filesystem::path(KITCHEN_SOURCE_DIR) / "docs" / "scenes.md");
    std::vector<SceneRow> rows;
    std::string line;
    bool inTable = false;
    static const std::regex row(R"(^\|\s*("[^|]*")\s*\|\s*([^|]*?)\s*\|\s*(.*?)\s*\|\s*$)");
    static const std::regex name("\"([^\"]+)\"");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inTable = line == "## Scenes the game loads";
        std::smatch m;
        if (!inTable || !std::regex_search(line, m, row)) continue;
        SceneRow r{{}, m[2], m[3]};
        if (r.provider.size() > 2 && r.provider.front() == '`' && r.provider.back() == '`')
            r.provider = r.provider.substr(1, r.provider.size() - 2);
        const std::string names = m[1];
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it)
            r.names.push_back((*it)[1]);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The rows of the table: scene name -> provider (a file path, or kSceneNotYet).
inline std::map<std::string, std::string> documentedScenes() {
    std::map<std::string, std::string> providers;
    for (const SceneRow& r : sceneTableRows())
        for (const std::string& n : r.names) providers[n] = r.provider;
    return providers;
}

// The reasons the table gives for the scenes no file provides: scene name -> the text after
// kNotAuthoredBecause in its "loaded by" cell (empty when the cell gives none).
inline std::map<std::string, std::string> notAuthoredReasons() {
    std::map<std::string, std::string> reasons;
    for (const SceneRow& r : sceneTableRows()) {
        if (r.provider != kSceneNotYet) continue;
        const std::size_t at = r.loadedBy.find(kNotAuthoredBecause);
        std::string reason = at == std::string::npos ? "" : r.loadedBy.substr(at + std::string(kNotAuthoredBecause).size());
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
        for (const std::string& n : r.names) reasons[n] = reason;
    }
    return reasons;
}

}  // namespace test
