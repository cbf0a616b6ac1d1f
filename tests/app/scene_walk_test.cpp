// The walk through the shipped scenes: from the scene the game opens with, and then from every
// scene file the hub's roads do not reach, every binding that can load a scene is set off
// (button and other step events, clip events) and every scene name that a script holds in a
// field is taken, and every scene reached this way must load. The names the scripts' code
// loads are read from their sources and checked the same way. It registers the scripts of
// every built game library, so it follows the level scenes as they are added, and it keeps the
// list of scene names in docs/scenes.md true: a scene that no file provides is listed as not
// part of the game, with the reason.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_modules.hpp"
#include "app/options.hpp"
#include "app/sample_scripts.hpp"
#include "engine/media.hpp"
#include "engine/scene_file.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "scene_docs.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kScenes = fs::path(KITCHEN_SOURCE_DIR) / "scenes";
// A scene's own timers run this long on a visit (past the carousel's first turn) ...
constexpr float kVisitSeconds = 8.0f;
// ... and a trigger's load is due within this time (the pickers load 1.2 and 1.5 s after a tap).
constexpr float kSettleSeconds = 1.0f;
constexpr float kTriggerSeconds = 4.0f;
using test::documentedScenes;
constexpr const char* kNotYet = test::kSceneNotYet;

std::string pathOf(const eng::SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name : o.name;
}

eng::Value argumentOf(const json& j, const eng::Engine& engine) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("object"))
        return eng::Ref<eng::SceneObject>(eng::findByPath(engine, j.at("object").get<std::string>()));
    return {};
}

bool isBindingList(const json& j) {
    if (!j.is_array() || j.empty()) return false;
    for (const json& b : j)
        if (!b.is_object() || !b.contains("target") || !b.contains("method")) return false;
    return true;
}

// One thing in a scene that may load another: a step event of a component (all its bindings,
// as the event fires them), or one event of an animation clip, sent to the object that plays it.
struct Trigger {
    std::string holder;  // the object path
    std::string what;    // "Button.onClick", "clip Open event 0 (Opened)"
    json bindings;       // for a step event
    std::string clip;    // for a clip event
    int event = -1;

    std::string describe() const { return "\"" + holder + "\" " + what; }
};

// An engine over the shipped scenes that notes every scene name asked for.
struct Visit {
    test::Harness h;
    std::vector<std::string> asked;

    Visit() {
        eng::SceneSource files = eng::sceneFileSource(h.engine(), kScenes);
        h.engine().setSceneSource({.exists =
                                       [this, files](const std::string& name) {
                                           asked.push_back(name);
                                           return files.exists(name);
                                       },
                                   .prepare = files.prepare});
    }
    bool load(const std::string& scene) {
        const bool ok = h.engine().loadSceneNow(scene);
        asked.clear();
        return ok;
    }
    // Runs until a load was asked for, at most `seconds`.
    void runUntilAsked(float seconds) {
        for (float t = 0.0f; t < seconds && asked.empty(); t += h.engine().frameDelta()) h.frames(1);
    }
    void fire(const Trigger& t) {
        eng::Engine& e = h.engine();
        eng::SceneObject* holder = eng::findByPath(e, t.holder);
        // A button's handlers read the pressed button as the UI's selected object.
        e.ui().setSelected(holder);
        if (!t.clip.empty()) {
            const eng::MotionClip* clip = e.assets().findAnimationClip(t.clip);
            if (!holder || !clip || t.event >= static_cast<int>(clip->events.size())) return;
            const eng::AnimationEvent& ev = clip->events[static_cast<std::size_t>(t.event)];
            eng::Value arg;
            if (ev.hasStringArg) arg = ev.stringArg;
            else if (ev.hasFloatArg) arg = ev.floatArg;
            else if (ev.hasIntArg) arg = ev.intArg;
            eng::send(*holder, ev.method, arg);
            return;
        }
        for (const json& b : t.bindings)
            if (eng::SceneObject* target = eng::findByPath(e, b.at("target").get<std::string>()))
                eng::send(*target, b.at("method").get<std::string>(), argumentOf(b.value("arg", json()), e));
    }
};

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The step events of a scene file, and the string fields of its game scripts.
void scanObjects(const json& objects, const std::string& parentPath, std::vector<Trigger>& triggers,
                 std::vector<std::pair<std::string, std::string>>& stringFields) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        const std::string path = parentPath.empty() ? o.value("name", "") : parentPath + "/" + o.value("name", "");
        for (const json& c : o.value("components", json::array())) {
            const std::string type = c.value("type", "");
            const eng::ComponentType* registered = eng::ComponentRegistry::instance().find(type);
            const json fields = c.value("fields", json::object());
            for (const auto& [field, value] : fields.items()) {
                const std::string where = type + "." + field;
                if (isBindingList(value)) {
                    triggers.push_back({path, where, value, "", -1});
                } else if (value.is_array() && !value.empty() && isBindingList(value.front())) {
                    for (std::size_t i = 0; i < value.size(); ++i)
                        if (isBindingList(value[i]))
                            triggers.push_back({path, where + "[" + std::to_string(i) + "]", value[i], "", -1});
                }
                const eng::FieldInfo* info = registered ? registered->field(field) : nullptr;
                if (!info || (info->kind != "string" && info->kind != "array of string")) continue;
                if (value.is_string()) stringFields.emplace_back(path + " " + where, value.get<std::string>());
                if (value.is_array())
                    for (const json& v : value)
                        if (v.is_string()) stringFields.emplace_back(path + " " + where, v.get<std::string>());
            }
        }
        scanObjects(o.value("children", json::array()), path, triggers, stringFields);
    }
}

// The clip events that the scene's clip players and animators can play.
void scanClips(eng::Engine& engine, std::vector<Trigger>& triggers) {
    for (eng::Component* c : engine.allComponents()) {
        if (!c) continue;
        std::vector<const eng::MotionClip*> clips;
        if (auto* player = dynamic_cast<eng::ClipPlayer*>(c)) {
            clips = player->clips;
            clips.push_back(player->clip);
        } else if (auto* animator = dynamic_cast<eng::StateAnimator*>(c)) {
            clips = animator->states;
        }
        for (const eng::MotionClip* clip : clips)
            for (std::size_t i = 0; clip && i < clip->events.size(); ++i)
                triggers.push_back({pathOf(c->object()),
                                    "clip " + clip->name + " event " + std::to_string(i) + " (" +
                                        clip->events[i].method + ")",
                                    json(), clip->name, static_cast<int>(i)});
    }
}

class SceneWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        app::registerSampleScripts();
        app::registerGameScripts();
    }
};

TEST_F(SceneWalk, EveryBindingOfEveryShippedSceneLeadsToASceneThatLoadsOrIsListedAsNotYetPartOfTheGame) {
    const eng::SceneFileIndex index = eng::indexSceneFiles(kScenes);
    ASSERT_TRUE(index.duplicates.empty()) << index.duplicates.begin()->second;
    const std::map<std::string, std::string> documented = documentedScenes();
    ASSERT_FALSE(documented.empty()) << "docs/scenes.md has no table \"Scenes the game loads\"";

    std::vector<std::string> problems;
    std::map<std::string, std::string> reachedFrom{{app::kDefaultScene, "the app's default scene"}};
    std::deque<std::string> queue{app::kDefaultScene};
    std::ostringstream walk;
    const auto reach = [&](const std::string& scene, const std::string& from) {
        if (scene.empty() || reachedFrom.count(scene)) return;
        reachedFrom[scene] = from;
        queue.push_back(scene);
    };

    // The scenes the hub's roads reach, once the walk from the hub is done.
    std::set<std::string> fromTheHub;
    const auto nextUnreachedFile = [&] {
        if (fromTheHub.empty())
            for (const auto& [name, from] : reachedFrom) fromTheHub.insert(name);
        for (const auto& [name, file] : index.files)
            if (!reachedFrom.count(name)) {
                reach(name, "its own file (no road from the hub reaches it)");
                return true;
            }
        return false;
    };

    while (!queue.empty() || nextUnreachedFile()) {
        const std::string scene = queue.front();
        queue.pop_front();
        const std::string& from = reachedFrom[scene];
        const auto file = index.files.find(scene);
        const auto doc = documented.find(scene);
        if (doc == documented.end()) {
            problems.push_back("\"" + scene + "\" (from " + from + ") is not listed in docs/scenes.md");
        } else if (file == index.files.end() && doc->second != kNotYet) {
            problems.push_back("\"" + scene + "\" (from " + from + "): docs/scenes.md names " + doc->second +
                               ", which is not there");
        } else if (file != index.files.end()) {
            const std::string relative = fs::relative(file->second, KITCHEN_SOURCE_DIR).generic_string();
            if (doc->second != relative)
                problems.push_back("\"" + scene + "\" is provided by " + relative + ", but docs/scenes.md says \"" +
                                   doc->second + "\"");
        }
        if (file == index.files.end()) {
            walk << "\"" << scene << "\": no file (from " << from << ")\n";
            continue;
        }

        // The visit: the scene loads, runs on its own, and shows what can set off a load.
        std::vector<Trigger> triggers;
        std::vector<std::pair<std::string, std::string>> stringFields;
        {
            Visit v;
            if (!v.load(scene)) {
                problems.push_back("\"" + scene + "\" (from " + from + ") does not load: " + v.h.log().back());
                continue;
            }
            scanObjects(readJson(file->second).value("objects", json::array()), "", triggers, stringFields);
            scanClips(v.h.engine(), triggers);
            v.runUntilAsked(kVisitSeconds);
            for (const std::string& next : v.asked) reach(next, "\"" + scene + "\" on its own");
        }
        walk << "\"" << scene << "\" (from " << from << "): " << triggers.size() << " triggers\n";
        for (const auto& [where, value] : stringFields)
            if (index.files.count(value) || documented.count(value)) {
                walk << "  " << where << " names \"" << value << "\"\n";
                reach(value, "\"" + scene + "\" " + where);
            }
        for (const Trigger& t : triggers) {
            Visit v;
            if (!v.load(scene)) break;
            v.h.seconds(kSettleSeconds);
            v.asked.clear();
            v.fire(t);
            v.runUntilAsked(kTriggerSeconds);
            // A load is asked for twice: when it is requested and when it is carried out.
            for (const std::string& next : std::set<std::string>(v.asked.begin(), v.asked.end())) {
                walk << "  " << t.describe() << " -> " << (next.empty() ? "no scene name" : "\"" + next + "\"") << "\n";
                reach(next, "\"" + scene + "\" " + t.describe());
            }
        }
    }
    std::cout << walk.str();

    for (const std::string& p : problems) ADD_FAILURE() << p;
    // Every menu scene is reachable from the hub.
    for (const auto& [name, file] : index.files) {
        if (file.parent_path().filename() == "menus") {
            EXPECT_TRUE(fromTheHub.count(name)) << "no binding leads to the menu scene \"" << name << "\"";
        }
    }
}

// The scene names in the scripts' code: `eng::loadScene("Name")` (or a script's own
// `LoadScene`), or a named constant (`kHomeScene = "HomeTitle"`) handed to it. Names the code computes (the active scene, a
// field, a stored pref) are the scene files' and the prefs' business, walked above.
std::map<std::string, std::string> scenesLoadedByCode() {
    static const std::regex literal(R"re([lL]oadScene\(\s*"([^"]+)"\s*\))re");
    static const std::regex named(R"re([lL]oadScene\(\s*(k\w+)\s*\))re");
    static const std::regex constant(R"re((k\w+)\s*=\s*"([^"]+)")re");
    std::map<std::string, std::string> constants, loads;
    std::vector<std::pair<std::string, std::string>> namedLoads;  // constant, where
    for (const char* folder : {"core", "frontend", "activities", "levels"}) {
        const fs::path root = fs::path(KITCHEN_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            std::ifstream in(entry.path());
            const std::string where = fs::relative(entry.path(), KITCHEN_SOURCE_DIR).generic_string();
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string at = where + ":" + std::to_string(n);
                std::smatch m;
                if (std::regex_search(line, m, literal)) loads.emplace(m[1], at);
                if (std::regex_search(line, m, named)) namedLoads.emplace_back(m[1], at);
                if (std::regex_search(line, m, constant)) constants.emplace(m[1], m[2]);
            }
        }
    }
    for (const auto& [name, at] : namedLoads) {
        const auto c = constants.find(name);
        loads.emplace(c == constants.end() ? "constant " + name + " (not found)" : c->second, at);
    }
    return loads;
}

TEST_F(SceneWalk, EverySceneTheScriptsLoadByNameIsListedAndLoadsOrIsNotPartOfTheGame) {
    const eng::SceneFileIndex index = eng::indexSceneFiles(kScenes);
    const std::map<std::string, std::string> documented = documentedScenes();
    const std::map<std::string, std::string> loads = scenesLoadedByCode();
    EXPECT_TRUE(loads.count("HomeTitle")) << "the source scan found the grade home's load";
    for (const auto& [scene, at] : loads) {
        SCOPED_TRACE(at);
        const auto doc = documented.find(scene);
        ASSERT_NE(doc, documented.end()) << "\"" << scene << "\" is not listed in docs/scenes.md";
        if (doc->second == kNotYet) {
            EXPECT_FALSE(index.files.count(scene)) << "\"" << scene << "\" has a file now: docs/scenes.md must name it";
            continue;
        }
        ASSERT_TRUE(index.files.count(scene)) << "\"" << scene << "\": docs/scenes.md names " << doc->second
                                              << ", which is not there";
        Visit v;
        EXPECT_TRUE(v.load(scene)) << "\"" << scene << "\" does not load: " << v.h.log().back();
    }
}

TEST_F(SceneWalk, EverySceneThatIsNotPartOfTheGameSaysWhy) {
    const eng::SceneFileIndex index = eng::indexSceneFiles(kScenes);
    const std::map<std::string, std::string> reasons = test::notAuthoredReasons();
    int notYet = 0;
    for (const auto& [scene, provider] : documentedScenes()) {
        if (provider != kNotYet) continue;
        ++notYet;
        const auto reason = reasons.find(scene);
        EXPECT_TRUE(reason != reasons.end() && !reason->second.empty())
            << "docs/scenes.md lists \"" << scene << "\" as " << kNotYet << " but gives no reason (\""
            << test::kNotAuthoredBecause << "...\" in its \"loaded by\" cell)";
        if (const auto file = index.files.find(scene); file != index.files.end())
            ADD_FAILURE() << "\"" << scene << "\" is provided by " << file->second.generic_string()
                          << ": its row in docs/scenes.md must name the file";
    }
    EXPECT_EQ(reasons.size(), static_cast<std::size_t>(notYet));
}

}  // namespace
