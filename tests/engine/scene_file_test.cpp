// Scene files: a valid round trip, malformed files, and scene names that must stay inside
// the scenes directory.
#include "engine/scene_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <glm/gtc/epsilon.hpp>

#include "engine/script.hpp"
#include "engine/tween.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"

namespace {

namespace fs = std::filesystem;
using eng::SceneObject;

// Writes JSON scenes into a temporary directory, loads them through the engine by name, and checks
// either the objects that result or the message that was logged. The two probe scripts are
// registered with the engine's own components before the tests run, since a file can name a
// component only by its registered type. Both add to this counter in OnCreated, so a test can tell
// whether a load ran script hooks; it belongs to the whole process, and the fixture sets it back
// to zero for each of its tests. The last test reads the shipped scenes instead of temporary ones.
int gCreated = 0;

// The receiving end of a scene: SfProbe refers to it as a component, and event bindings call its
// methods. It is also the plain valid component in files whose fault lies elsewhere.
class SfTarget : public eng::SceneScript {
    ENGINE_COMPONENT(SfTarget)
public:
    // Holds the method and its argument as one text, so a single comparison checks what was
    // called, with what, and in which order.
    std::vector<std::string> calls;
    void Hit(const std::string& s) { calls.push_back("Hit(" + s + ")"); }
    // A null object is written as "null" and not dereferenced.
    void Take(SceneObject* o) { calls.push_back(std::string("Take(") + (o ? o->name : "null") + ")"); }
    void OnCreated() override { ++gCreated; }
    // These strings are what a binding's "method" is matched against, so renaming one breaks the
    // JSON in the tests even though the C++ still compiles.
    static void describe(eng::Describe<SfTarget>& d) { d.method("Hit", &SfTarget::Hit).method("Take", &SfTarget::Take); }
};

// Has a field for each kind of value the tests load. The defaults differ from the values in
// kValid, so a field the loader skipped would show up as a failed check.
class SfProbe : public eng::SceneScript {
    ENGINE_COMPONENT(SfProbe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    // The zero default matters: kValid gives just {"y": 4}, and the test expects x to keep its 0.
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    eng::Color tint;
    // The three asset pointers are not owned here. The round trip compares them with what the
    // engine's asset lookups return, so they must point at the same asset and not at an equal
    // copy.
    const eng::Sprite* sprite = nullptr;
    const eng::SoundClip* clip = nullptr;
    const eng::MotionClip* anim = nullptr;
    eng::Ref<SceneObject> buddy;
    // The file names an object, but the reference resolves to the SfTarget on it. An object that
    // exists without that component is therefore an error of its own, as in the MissingComponent
    // row.
    eng::Ref<SfTarget> target;
    eng::StepEvent onDone;
    // A null element is legal and keeps its place as an empty reference, so later indexes do not
    // shift.
    std::vector<eng::Ref<SceneObject>> items;
    std::vector<float> weights;
    eng::Ease ease = eng::Ease::linear;
    void OnCreated() override { ++gCreated; }
    static void describe(eng::Describe<SfProbe>& d) {
        // flag has to stay the first field: the UnknownField row expects the list of known fields
        // in the message to begin with it.
        d.field("flag", &SfProbe::flag)
            .field("count", &SfProbe::count)
            .field("speed", &SfProbe::speed)
            .field("label", &SfProbe::label)
            .field("size", &SfProbe::size)
            .field("offset", &SfProbe::offset)
            .field("tint", &SfProbe::tint)
            .field("sprite", &SfProbe::sprite)
            .field("clip", &SfProbe::clip)
            .field("anim", &SfProbe::anim)
            .field("buddy", &SfProbe::buddy)
            .field("target", &SfProbe::target)
            .field("onDone", &SfProbe::onDone)
            .field("items", &SfProbe::items)
            .field("weights", &SfProbe::weights)
            .field("ease", &SfProbe::ease);
    }
};

// The lambda runs during static initialisation, which puts the registration ahead of the tests.
// The bool exists to give it something to initialise.
const bool kRegistered = [] {
    eng::registerEngineComponents();
    eng::registerComponent<SfTarget>();
    eng::registerComponent<SfProbe>();
    return true;
}();

using test::Near;

// Gives each test its own harness and its own scenes directory, already connected to each other.
// Tests write their files afterwards and then load them by name.
class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() {
        static int counter = 0;
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for tests within one process, as in scene_file_test-4711-3/scenes. The extra scenes
        // level leaves a place beside the directory where a test can put a file that must not be
        // reachable.
        dir = fs::temp_directory_path() /
              ("scene_file_test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)) / "scenes";
        fs::create_directories(dir);
        // Called while the directory is still empty. Files that tests add later must be found all
        // the same.
        eng::useSceneFiles(h.engine(), dir);
        // Hooks run by an earlier test in this process would otherwise be counted in this one.
        gCreated = 0;
    }
    // Removes the parent, so files placed beside the scenes directory go too.
    ~SceneFileTest() override { fs::remove_all(dir.parent_path()); }

    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the caller loads it. A second write under one name replaces the first.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    // The path as log messages spell it, with forward slashes on every platform. Valid just for
    // files directly in the scenes directory, as written by write().
    std::string label(const std::string& name) const { return (dir / (name + ".json")).generic_string(); }
    // back() on an empty log would be undefined, hence the check. Most tests use the result to
    // explain a failed assertion.
    std::string lastLog() const { return h.log().empty() ? std::string() : h.log().back(); }

    test::Harness h;
    fs::path dir;
};

// Makes five objects: Root, Child, Leaf, Second and Other. Root's fields name Leaf and Other,
// which come later in the text, so references can be resolved only once the whole tree is known.
// Child is inactive and its component disabled, which lets the test check that hooks are held
// back.
const char* kValid = R"({
  "assets": {
    "sprites": {"Cake": {"size": [200, 100], "pixelsPerUnit": 50}},
    "audio": {"Pop": {"length": 0.4, "loop": true}},
    "animations": {"Open": {"length": 1.0, "events": [{"time": 0.5, "method": "Opened", "int": 3}]}}
  },
  "objects": [
    {"name": "Root", "tag": "Player", "layer": 5,
     "transform": {"position": [1, 2, 0], "rotation": [0, 0, 90], "scale": [2, 2, 0]},
     "components": [{"type": "SfProbe", "fields": {
        "flag": true, "count": -7, "speed": 2.5, "label": "hi", "size": {"y": 4}, "offset": [1, 2, 3],
        "tint": [255, 128, 0, 255], "sprite": "Cake", "clip": "Pop", "anim": "Open",
        "buddy": "Root/Child/Leaf", "target": {"object": "Other"},
        "onDone": [{"target": "Other", "method": "Hit", "arg": "ready"},
                   {"target": "Other", "method": "Take", "arg": {"object": "Root/Child"}}],
        "items": ["Root", null, "Other"], "weights": [0.5, 1]}}],
     "children": [
       {"name": "Child", "active": false, "components": [{"type": "SfTarget", "enabled": false}],
        "children": [{"name": "Leaf", "transform": {"position": [1, 0, 0]}}]},
       {"name": "Second"}
     ]},
    {"name": "Other", "components": [{"type": "SfTarget"}]}
  ]
})";

TEST_F(SceneFileTest, ValidFileRoundTrips) {
    write("Valid", kValid);
    ASSERT_TRUE(h.engine().loadSceneNow("Valid")) << lastLog();
    auto& e = h.engine();
    EXPECT_EQ(e.activeSceneName(), "Valid");
    EXPECT_EQ(e.objects().size(), 5u);  // the check left nothing behind

    SceneObject* root = e.find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->layer, 5);
    EXPECT_TRUE(Near(root->localPosition(), {1, 2, 0}));
    EXPECT_TRUE(Near(root->localEulerAngles(), {0, 0, 90}));
    EXPECT_TRUE(Near(root->localScale(), {2, 2, 0}));
    ASSERT_EQ(root->childCount(), 2);
    // Children keep the order they have in the file.
    EXPECT_EQ(root->child(0).name, "Child");
    EXPECT_EQ(root->child(1).name, "Second");
    // These paths start below root, while the paths in the file start at a root object:
    // "Child/Leaf" here is "Root/Child/Leaf" there.
    SceneObject* child = root->findChild("Child");
    SceneObject* leaf = root->findChild("Child/Leaf");
    ASSERT_TRUE(child && leaf);
    EXPECT_FALSE(child->isActiveSelf());
    // Leaf says nothing about being active; it is off in the tree because its parent Child is.
    EXPECT_FALSE(leaf->isActiveInTree());
    // Leaf's (1, 0, 0) becomes (2, 0, 0) by Root's scale and (0, 2, 0) by its quarter turn about
    // z; adding Root's (1, 2, 0) gives (1, 4, 0). Child has no transform and changes nothing.
    EXPECT_TRUE(Near(leaf->position(), {1, 4, 0}));  // rotated 90 degrees, scaled by 2
    SceneObject* other = e.find("Other");
    ASSERT_NE(other, nullptr);

    auto* p = root->get<SfProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->size, glm::vec2(0, 4));
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->tint, (eng::Color{255, 128, 0, 255}));
    ASSERT_EQ(p->sprite, e.assets().findSprite("Cake"));
    EXPECT_EQ(p->sprite->pixelSize, glm::vec2(200, 100));
    // 200 and 100 pixels at 50 pixels per unit make 4 by 2 units.
    EXPECT_EQ(p->sprite->boundsSize(), glm::vec2(4, 2));
    ASSERT_EQ(p->clip, e.assets().findAudioClip("Pop"));
    EXPECT_FLOAT_EQ(p->clip->length, 0.4f);
    EXPECT_TRUE(p->clip->loop);
    ASSERT_EQ(p->anim, e.assets().findAnimationClip("Open"));
    ASSERT_EQ(p->anim->events.size(), 1u);
    EXPECT_EQ(p->anim->events[0].method, "Opened");
    EXPECT_TRUE(p->anim->events[0].hasIntArg);
    EXPECT_EQ(p->anim->events[0].intArg, 3);
    // An argument left out of the file must be marked as absent, not just be empty, so that the
    // event is known to carry an int and no string.
    EXPECT_FALSE(p->anim->events[0].hasStringArg);
    EXPECT_EQ(p->buddy.get(), leaf);
    EXPECT_EQ(p->target.get(), other->get<SfTarget>());
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), root);
    EXPECT_EQ(p->items[1].get(), nullptr);
    EXPECT_EQ(p->items[2].get(), other);
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.0f}));

    auto* disabled = child->get<SfTarget>();
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->enabled());
    // Hooks ran once, for the active objects only: the check before the load runs none.
    EXPECT_EQ(gCreated, 2);

    // Bindings run in file order. Being inactive does not keep Child from being passed as an
    // argument, and the recorded text is its own name, not its path.
    p->onDone.fire();
    EXPECT_EQ(other->get<SfTarget>()->calls, (std::vector<std::string>{"Hit(ready)", "Take(Child)"}));
}

// One row of the table: a file with a fault in it and the message that fault must give.
struct BadCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores; gtest rejects other names.
    const char* name;
    std::string text;
    // May be just the beginning of the message. The Empty row, for example, leaves out the
    // parser's own wording.
    std::string message;  // expected after "<file>: "
    // gtest finds this by argument lookup when it prints a parameter. Without it, a failure would
    // show the bytes of the struct in place of the row's name.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// Puts the given keys into an otherwise valid scene, so the part under test is the one thing wrong
// with it. The body is a list of key and value pairs without outer braces or a leading comma.
// Other, with its SfTarget, and the sprite Cake are there for fields to refer to.
std::string withRoot(const std::string& rootBody) {
    return R"({"assets": {"sprites": {"Cake": {}}}, "objects": [{"name": "Root", )" + rootBody +
           R"(}, {"name": "Other", "components": [{"type": "SfTarget"}]}]})";
}
// Goes one step deeper than withRoot: the text becomes the fields of an SfProbe on Root.
std::string probeFields(const std::string& fields) {
    return withRoot(R"("components": [{"type": "SfProbe", "fields": {)" + fields + "}}]");
}
// Builds a single chain in which each object is the child of the one before; the innermost has an
// empty children array. All share the name "n", which is allowed since their paths differ. Each
// level costs two levels of JSON and the outside two more, so nested(300) is 602 deep: beyond the
// limit of 256 objects but below the 1024 for JSON, and thus the object limit is what gets
// reported.
std::string nested(int levels) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}
// The path of the object at that depth in nested(): 3 gives "n/n/n". The loop begins at 1 because
// the first name has no slash before it.
std::string nestedPath(int levels) {
    std::string s = "n";
    for (int i = 1; i < levels; ++i) s += "/n";
    return s;
}

// Joins the fixture to the table, so each row gets a fresh directory and engine.
class MalformedScene : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedScene, IsRefusedWithAPreciseMessageAndTheGameGoesOn) {
    // A scene built in code is running first, so there is something a failed load could damage.
    h.loadScene("Kitchen", [](eng::Engine& e) { e.createObject("Keeper").add<SfTarget>(); });
    // Keeper's own SfTarget may already have been counted, and the check below is about the bad
    // file alone.
    gCreated = 0;
    write("Bad", GetParam().text);
    EXPECT_FALSE(h.engine().loadSceneNow("Bad"));
    // The message must begin with the path of the file, followed at once by the place of the
    // fault.
    EXPECT_TRUE(h.logContains(label("Bad") + ": " + GetParam().message)) << lastLog();
    EXPECT_EQ(h.engine().activeSceneName(), "Kitchen");
    // Many rows also hold valid objects, such as Other. Not even their hooks may run when the file
    // as a whole is refused.
    EXPECT_EQ(gCreated, 0);
    // Steps the game once before counting, so damage that shows up only in the next frame is
    // caught as well.
    h.frames(1);
    ASSERT_EQ(h.engine().objects().size(), 1u);
    EXPECT_EQ(h.engine().objects()[0]->name, "Keeper");
}

// Rows go roughly from the file as a whole, through objects, components and fields, to assets and
// limits. In Truncated the text has 25 characters, so the parser stops at column 26, just past the
// end. 4294967296 is 2 to the 32nd and does not fit an int; 1e39 is a valid double but lies above
// the largest float, about 3.4e38. Paths in fields count from the root, which is why RelativePath
// fails with "C" although Root has such a child.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScene,
    ::testing::Values(
        BadCase{"Truncated", R"({"objects": [{"name": "A")", "not valid JSON: parse error at line 1, column 26"},
        BadCase{"Empty", "", "not valid JSON: "},
        BadCase{"NotAnObject", "[1, 2]", "a scene file is a JSON object"},
        BadCase{"UnknownTopKey", R"({"objets": []})", "unknown key \"objets\""},
        BadCase{"ObjectsNotArray", R"({"objects": {}})", "objects: expected an array of objects"},
        BadCase{"MissingName", R"({"objects": [{"tag": "x"}]})", "objects[0]: an object needs a \"name\" string"},
        BadCase{"NameWithSlash", R"({"objects": [{"name": "a/b"}]})", "objects[0]: object name \"a/b\" must be"},
        BadCase{"UnknownObjectKey", withRoot(R"("childs": [])"), "Root: unknown key \"childs\""},
        BadCase{"WrongTagType", withRoot(R"("tag": 3)"), "Root: tag: expected a string"},
        BadCase{"WrongActiveType", withRoot(R"("active": 1)"), "Root: active: expected a bool"},
        BadCase{"BadPosition", withRoot(R"("transform": {"position": [1, "x", 0]})"),
                "Root: transform.position: expected a number"},
        BadCase{"ShortScale", withRoot(R"("transform": {"scale": [1, 2]})"), "Root: transform.scale: expected 3 numbers"},
        BadCase{"UnknownTransformKey", withRoot(R"("transform": {"pos": [0, 0, 0]})"),
                "Root: transform: unknown key \"pos\""},
        BadCase{"DuplicateChild", withRoot(R"("children": [{"name": "A"}, {"name": "A"}])"),
                "Root/A: duplicate path"},
        BadCase{"DuplicateRoot", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "A: duplicate path"},
        BadCase{"UnknownComponent", withRoot(R"("components": [{"type": "SfPrboe"}])"),
                "Root: components[0]: unknown component type \"SfPrboe\""},
        BadCase{"ComponentWithoutType", withRoot(R"("components": [{"fields": {}}])"),
                "Root: components[0]: a component needs a \"type\" string"},
        BadCase{"WrongEnabledType", withRoot(R"("components": [{"type": "SfTarget", "enabled": "yes"}])"),
                "Root: components[0].enabled: expected a bool"},
        BadCase{"UnknownField", probeFields(R"("cuont": 1)"), "Root: SfProbe.cuont: unknown field (SfProbe has: flag,"},
        BadCase{"WrongFieldType", probeFields(R"("count": "three")"), "Root: SfProbe.count: expected an int"},
        BadCase{"IntOutOfRange", probeFields(R"("count": 4294967296)"), "Root: SfProbe.count: int out of 32-bit"},
        BadCase{"FloatForInt", probeFields(R"("count": 1.5)"), "Root: SfProbe.count: expected an int"},
        BadCase{"DanglingObject", probeFields(R"("buddy": "Root/Nope")"), "Root: SfProbe.buddy: no object \"Root/Nope\""},
        BadCase{"RelativePath", withRoot(R"("children": [{"name": "C"}], "components": [{"type": "SfProbe",
                 "fields": {"buddy": "C"}}])"),
                "Root: SfProbe.buddy: no object \"C\""},
        BadCase{"MissingComponent", probeFields(R"("target": "Root")"),
                "Root: SfProbe.target: object \"Root\" has no SfTarget"},
        BadCase{"DanglingBindingTarget", probeFields(R"("onDone": [{"target": "Other", "method": "Hit"},
                 {"target": "Othr", "method": "Hit"}])"),
                "Root: SfProbe.onDone[1].target: no object \"Othr\""},
        BadCase{"DanglingBindingArg", probeFields(R"("onDone": [{"target": "Other", "method": "Take",
                 "arg": {"object": "Gone"}}])"),
                "Root: SfProbe.onDone[0].arg: no object \"Gone\""},
        BadCase{"UnknownBindingMethod", probeFields(R"("onDone": [{"target": "Other", "method": "Hti"}])"),
                "Root: SfProbe.onDone[0]: no method \"Hti\" on \"Other\""},
        BadCase{"RetiredSetActiveName", probeFields(R"("onDone": [{"target": "Other", "method": "SetActive",
                 "arg": false}])"),
                "Root: SfProbe.onDone[0]: no method \"SetActive\" on \"Other\""},
        BadCase{"ClipEventWithoutMethod", R"({"assets": {"animations": {"Open": {"length": 1, "events": [{"time": 0.5,
                 "method": "Opend"}]}}}, "objects": [{"name": "Door", "components": [{"type": "SfTarget"},
                 {"type": "ClipPlayer", "fields": {"clip": "Open"}}]}]})",
                "Door: ClipPlayer.clips: clip \"Open\": no method \"Opend\" on \"Door\""},
        BadCase{"BindingWithoutMethod", probeFields(R"("onDone": [{"target": "Other"}])"),
                "Root: SfProbe.onDone[0]: a binding needs \"target\" and \"method\""},
        BadCase{"BadArrayElement", probeFields(R"("items": ["Root", 5])"), "Root: SfProbe.items[1]: expected an object path"},
        BadCase{"UndeclaredSprite", probeFields(R"("sprite": "Cak")"),
                "Root: SfProbe.sprite: no sprite \"Cak\" in the scene's assets"},
        BadCase{"UndeclaredClip", probeFields(R"("clip": "Cake")"),
                "Root: SfProbe.clip: no audio clip \"Cake\" in the scene's assets"},
        BadCase{"BadSpriteSize", R"({"assets": {"sprites": {"Cake": {"size": [1]}}}})",
                "assets.sprites.Cake.size: expected 2 numbers"},
        BadCase{"BadPixelsPerUnit", R"({"assets": {"sprites": {"Cake": {"pixelsPerUnit": 0}}}})",
                "assets.sprites.Cake.pixelsPerUnit: must be positive"},
        BadCase{"NegativeLength", R"({"assets": {"audio": {"Pop": {"length": -1}}}})",
                "assets.audio.Pop.length: cannot be negative"},
        BadCase{"EventOutsideClip", R"({"assets": {"animations": {"Open": {"length": 1, "events": [{"time": 2,
                 "method": "Opened"}]}}}})",
                "assets.animations.Open.events[0].time: outside the clip"},
        BadCase{"UnknownAssetKind", R"({"assets": {"sounds": {}}})", "assets: unknown key \"sounds\""},
        // Values must be finite as floats, not only as the doubles the file holds.
        BadCase{"PositionBeyondFloat", withRoot(R"("transform": {"position": [1e39, 0, 0]})"),
                "Root: transform.position: expected a finite number within float range"},
        BadCase{"ColourBeyondFloat", probeFields(R"("tint": {"a": -4e38})"),
                "Root: SfProbe.tint: expected a finite number within float range"},
        BadCase{"BindingArgBeyondFloat", probeFields(R"("onDone": [{"target": "Other", "method": "Hit", "arg": 1e300}])"),
                "Root: SfProbe.onDone[0]: expected a finite number within float range"},
        BadCase{"EventTimeBeyondFloat", R"({"assets": {"animations": {"Open": {"length": 1, "events": [{"time": 1e39,
                 "method": "Opened"}]}}}})",
                "assets.animations.Open.events[0].time: expected a finite number within float range"},
        BadCase{"PixelsPerUnitTooSmall", R"({"assets": {"sprites": {"Cake": {"pixelsPerUnit": 1e-45}}}})",
                "assets.sprites.Cake.pixelsPerUnit: too small for the size"},
        BadCase{"IntBeyondSigned64", probeFields(R"("count": 18446744073709551615)"),
                "Root: SfProbe.count: int out of 32-bit range"},
        BadCase{"UnknownEase", probeFields(R"("ease": "easeOutExp")"),
                "Root: SfProbe.ease: \"easeOutExp\" is not an ease curve"},
        BadCase{"DuplicateObjects", R"({"objects": [{"name": "A", "layer": "bad"}], "objects": [{"name": "B"}]})",
                "duplicate key \"objects\""},
        BadCase{"DuplicateField", probeFields(R"("count": 1, "count": 2)"),
                "objects[0].components[0].fields: duplicate key \"count\""},
        BadCase{"DeepObjects", nested(300), nestedPath(256) + ": objects nest deeper than 256 levels"},
        BadCase{"DeepJson", std::string(5000, '[') + std::string(5000, ']'), "JSON nested deeper than 1024 levels"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

TEST_F(SceneFileTest, EveryErrorIsReportedNotOnlyTheFirst) {
    std::string fields;
    // Gives "bad0": 1, "bad1": 1 and so on, with a comma before all but the first, as JSON allows
    // no trailing one.
    for (int i = 0; i < 60; ++i) fields += (i ? ", " : "") + std::string("\"bad") + std::to_string(i) + "\": 1";
    write("Many", R"({"objects": [{"name": "A", "tag": 1, "components": [{"type": "Nope"}]},
                                  {"name": "B", "components": [{"type": "SfProbe", "fields": {)" +
                      fields + "}}]}]}");
    EXPECT_FALSE(h.engine().loadSceneNow("Many"));
    // All errors of one load are expected in a single log entry, so the last one holds the full
    // report.
    const std::string log = lastLog();
    // 60 unknown fields, the wrong tag and the unknown component make 62. With 50 of them written
    // out, 12 are left for the closing line checked below.
    EXPECT_NE(log.find("62 errors:"), std::string::npos) << log;
    EXPECT_NE(log.find("A: tag: expected a string"), std::string::npos);
    EXPECT_NE(log.find("A: components[0]: unknown component type \"Nope\""), std::string::npos);
    EXPECT_NE(log.find("B: SfProbe.bad0: unknown field"), std::string::npos);
    EXPECT_NE(log.find("... and 12 more"), std::string::npos);  // the report itself stays bounded
}

TEST_F(SceneFileTest, DeferredLoadOfABrokenFileKeepsTheRunningScene) {
    h.loadScene("Kitchen", [](eng::Engine& e) { e.createObject("Keeper"); });
    write("Broken", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    // Unlike loadSceneNow, this only asks for the scene; the file is tried during the frames that
    // follow, when no caller is there to receive a result.
    h.engine().loadScene("Broken");
    h.frames(2);
    EXPECT_EQ(h.engine().activeSceneName(), "Kitchen");
    EXPECT_NE(h.engine().find("Keeper"), nullptr);
    // The log is the one place where a deferred failure shows, so the message also names the scene
    // that was asked for.
    EXPECT_TRUE(h.logContains("Scene \"Broken\" cannot be loaded: " + label("Broken") + ": A: components[0]"));
}

// The other side of the DeepObjects row: exactly 256 levels must still load, so an off-by-one in
// the limit fails here.
TEST_F(SceneFileTest, ObjectsMayNestUpToTheLimit) {
    write("Deep", nested(256));
    ASSERT_TRUE(h.engine().loadSceneNow("Deep")) << lastLog();
    EXPECT_EQ(h.engine().objects().size(), 256u);
}

TEST_F(SceneFileTest, SceneNamesCannotLeaveTheScenesDirectory) {
    write("Fine", R"({"objects": [{"name": "Here"}]})");
    // A real, well-formed scene just outside the directory. If "../Secret" were followed it would
    // load, so the refusal cannot be put down to a missing file.
    std::ofstream(dir.parent_path() / "Secret.json") << R"({"objects": [{"name": "Outside"}]})";
    // "sub/../Fine" would lead back to a scene that exists, and is refused all the same: a name is
    // not a path. The last entry needs its explicit length of 6 to keep the zero byte; without it
    // the string would end at "Fine", which is a valid name.
    const std::vector<std::string> refused = {"", "../Secret", "..", "a/b", "a\\b", "sub/../Fine",
                                              std::string("Fine\0x", 6)};
    for (const std::string& name : refused) {
        EXPECT_FALSE(eng::isValidSceneName(name)) << name;
        // The rule has to hold at each way in: the name check itself, the question whether a scene
        // exists, and the load.
        EXPECT_FALSE(h.engine().hasScene(name)) << name;
        EXPECT_FALSE(h.engine().loadSceneNow(name)) << name;
    }
    EXPECT_EQ(h.engine().find("Outside"), nullptr);
    // Shows that the directory is in use and that a plain name works, so the refusals above come
    // from the names.
    EXPECT_TRUE(h.engine().hasScene("Fine"));
    EXPECT_FALSE(h.engine().hasScene("Missing"));
    EXPECT_TRUE(h.engine().loadSceneNow("Fine"));
    EXPECT_NE(h.engine().find("Here"), nullptr);
}

TEST_F(SceneFileTest, EveryEngineComponentCanBeMadeFromAFile) {
    // kRegistered has already made this call, so registering the same types twice has to be
    // harmless.
    eng::registerEngineComponents();
    // Kept by hand: a new engine component is covered here once its name is added.
    const std::vector<std::string> types = {
        "Camera", "ColliderBox", "ColliderCircle", "ColliderPolygon", "Body", "UiGroup",
        "UiFrame", "UiImage", "UiText", "Button", "Toggle", "Slider", "ScrollBar", "PointerEvents",
        "SpriteView", "MaskView", "ParticleEmitter", "ClipPlayer", "StateAnimator", "SoundSource"};
    std::string objects;
    // Makes one object per type, named after the type, so the loop below can find it by that name.
    // All are in one scene, and a single failing type fails the load.
    for (const auto& t : types)
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "components": [{"type": ")" +
                   t + "\"}]}";
    write("Everything", R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(h.engine().loadSceneNow("Everything")) << lastLog();
    for (const auto& t : types) {
        SceneObject* o = h.engine().find(t);
        ASSERT_NE(o, nullptr) << t;
        // Exactly one, so a component made from a file must not bring others along.
        ASSERT_EQ(o->components().size(), 1u) << t;
        EXPECT_EQ(o->components()[0]->type().name, t);
    }
}

TEST_F(SceneFileTest, CodeBuiltScenesStillWorkBesideFiles) {
    // The name is deliberately the same as that of the file written next. The scene registered in
    // code must win.
    h.engine().registerScene("Coded", [](eng::Engine& e) { e.createObject("FromCode"); });
    write("Coded", R"({"objects": [{"name": "FromFile"}]})");
    ASSERT_TRUE(h.engine().loadSceneNow("Coded"));
    EXPECT_NE(h.engine().find("FromCode"), nullptr);
    EXPECT_EQ(h.engine().find("FromFile"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneFileTest, ScenesAreFoundInAnyFolderByTheirExactName) {
    fs::create_directories(dir / "menus");
    fs::create_directories(dir / "kitchen_cake");
    fs::create_directories(dir / "bakery");
    std::ofstream(dir / "menus" / "Home.json") << R"({"objects": [{"name": "Hub"}]})";
    // This name and the one below differ only in the case of the L. They are in separate folders,
    // so both files can exist on a disk that ignores case, and each must load under its own
    // spelling.
    std::ofstream(dir / "kitchen_cake" / "Level2N.json") << R"({"objects": [{"name": "Upper"}]})";
    std::ofstream(dir / "bakery" / "level2N.json") << R"({"objects": [{"name": "Lower"}]})";
    EXPECT_TRUE(h.engine().hasScene("Home"));
    EXPECT_FALSE(h.engine().hasScene("home"));
    // Subfolders are searched, but they are no part of a scene's name.
    EXPECT_FALSE(h.engine().hasScene("menus/Home"));
    ASSERT_TRUE(h.engine().loadSceneNow("Level2N")) << lastLog();
    EXPECT_NE(h.engine().find("Upper"), nullptr);
    ASSERT_TRUE(h.engine().loadSceneNow("level2N")) << lastLog();
    EXPECT_NE(h.engine().find("Lower"), nullptr);
}

TEST_F(SceneFileTest, TwoFilesOfOneNameAreReportedAtStartAndNeitherLoads) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    std::ofstream(dir / "a" / "Twin.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "b" / "Twin.json") << R"({"objects": [{"name": "B"}]})";
    // The message must list the file in folder a before the one in b.
    const std::string both = "scene \"Twin\" is in two files: " + (dir / "a" / "Twin.json").generic_string() +
                             " and " + (dir / "b" / "Twin.json").generic_string();
    // Empties the log so that the report found below must come from the next call. The fixture
    // connected the directory while it was empty and had no conflict to report.
    h.engine().clearLog();
    eng::useSceneFiles(h.engine(), dir);
    EXPECT_TRUE(h.logContains(both)) << lastLog();
    EXPECT_FALSE(h.engine().loadSceneNow("Twin"));
    EXPECT_TRUE(h.logContains(both));
    EXPECT_EQ(h.engine().find("A"), nullptr);
    EXPECT_EQ(h.engine().find("B"), nullptr);
}

// The shipped scenes must check out on a disk that ignores case: no folder may hold two
// scene files whose names differ only in case, and no name may be used twice anywhere.
TEST(ShippedSceneFiles, NoFolderHoldsNamesThatDifferOnlyInCaseAndNoNameRepeats) {
    // Reads the source tree. If the directory does not exist, the iterator below throws and the
    // test fails, where an empty loop would have passed.
    const fs::path root = fs::path(KITCHEN_SOURCE_DIR) / "scenes";
    // For each folder, maps the lower-case name to the name as written, so a failure can quote
    // both spellings.
    std::map<fs::path, std::map<std::string, std::string>> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().filename().string(), lower = name;
        // tolower is undefined for negative values, which a plain char can have for letters
        // outside ASCII; hence the unsigned parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // emplace leaves an existing entry alone. With Level2N.json stored under level2n.json,
        // adding level2N.json gives added as false, and at points to the earlier name.
        auto [at, added] = folders[entry.path().parent_path()].emplace(lower, name);
        EXPECT_TRUE(added) << entry.path().parent_path() << " holds " << at->second << " and " << name;
    }
    // The loop compares names within one folder; this call covers a name used again in another.
    EXPECT_TRUE(eng::sceneFileConflicts(root).empty());
}

}  // namespace
