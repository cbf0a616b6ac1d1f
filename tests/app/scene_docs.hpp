#pragma once
// The table "Scenes the game loads" of docs/scenes.md, read by the tests that walk and soak the
// shipped scenes.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace test {

// What the table names as the provider of a scene that no file provides yet.
inline constexpr const char* kSceneNotYet = "not part of the game yet";

// The rows of the table: scene name -> provider (a file path, or kSceneNotYet).
inline std::map<std::string, std::string> documentedScenes() {
    std::ifstream in(std::filesystem::path(KITCHEN_SOURCE_DIR) / "docs" / "scenes.md");
    std::map<std::string, std::string> rows;
    std::string line;
    bool inTable = false;
    static const std::regex row(R"(^\|\s*("[^|]*")\s*\|\s*([^|]*?)\s*\|)");
    static const std::regex name("\"([^\"]+)\"");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inTable = line == "## Scenes the game loads";
        std::smatch m;
        if (!inTable || !std::regex_search(line, m, row)) continue;
        std::string provider = m[2];
        if (provider.size() > 2 && provider.front() == '`' && provider.back() == '`')
            provider = provider.substr(1, provider.size() - 2);
        const std::string names = m[1];
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it)
            rows[(*it)[1]] = provider;
    }
    return rows;
}

}  // namespace test
