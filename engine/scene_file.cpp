/*
 * Turns JSON scene text into a builder that creates the scene's objects in an engine, and finds
 * scene files by name below a directory. Text is first parsed into specs, then placed once on
 * trial under an inactive holder with its fields read; only if neither step recorded an error does
 * the caller get a builder. The builder shares ownership of the parsed scene and repeats the
 * placing and reading for real. In both passes the whole tree is placed before a field is read, so
 * a reference may point to an object that comes later in the file. Problems gather in one Errors
 * list, so a single attempt reports many of them.
 */
#include "engine/scene_file.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/fields.hpp"
#include "engine/input.hpp"
#include "engine/json_reader.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"

namespace eng {

void registerEngineComponents() {
    registerInputComponents();
    registerPhysicsComponents();
    registerUiComponents();
    registerMediaComponents();
}

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Limits that keep a hostile file from exhausting the stack or the log.
constexpr int kMaxObjectDepth = 256;
// Leaves room for the deepest allowed objects: an object at level n opens at bracket depth 2n + 1,
// so level 256 sits at 513 and its components and fields still fit below 1024.
constexpr int kMaxJsonDepth = 1024;
// Errors past this number are still counted, but their text is not kept.
constexpr std::size_t kMaxReportedErrors = 50;
// 64 * 2^20 = 67,108,864 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// ---- Parsed form ------------------------------------------------------------------------
// Pointers into the JSON document stay valid because the document lives as long as the
// parsed scene and is never changed after parsing.

struct ComponentSpec {
    // Not null in a spec that the parser has stored: component() returns early for an unknown
    // type.
    const ComponentType* type = nullptr;
    bool enabled = true;
    // Points into ParsedScene::doc; null when the component gives no fields, and loadFields then
    // skips it.
    const json* fields = nullptr;
};

// The initial values here are the defaults of the file format: a key that is absent, or whose
// value cannot be read, leaves them as they are.
struct ObjectSpec {
    std::string name;
    // Names from the root down joined by '/', as in "Room/Door"; a root's path is just its name.
    // References in fields are looked up by this text.
    std::string path;
    bool mapped = true;  // false below a duplicate path: such objects cannot be referenced
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

// During the check, fields receive pointers to these map entries themselves, so the entries must
// stay in place until the trial objects are done with.
struct DeclaredAssets {
    std::map<std::string, Sprite> sprites;
    std::map<std::string, SoundClip> audio;
    std::map<std::string, MotionClip> animations;
};

// Shared with the finished builder, which may run long after parsing returned. Placed records
// point into `roots`, and component specs into `doc`, so neither may be changed once parsing is
// over.
struct ParsedScene {
    std::string label;
    json doc;
    DeclaredAssets assets;
    std::vector<ObjectSpec> roots;
};

// ---- Error collection ---------------------------------------------------------------------

// A place in the file: `base` followed by `more` and `last`. Spelled out only when an error
// names it, so that checking a good file builds no text.
struct Where {
    // Holds views, not copies: the strings must outlive the Where. A temporary string passed in a
    // call lasts until that call ends, which is enough for an error check, but a named Where needs
    // named strings behind it.
    Where(const std::string& b) : base(b) {}  // NOLINT: implicit, as the text it stands for
    Where(const char* b) : base(b) {}         // NOLINT
    Where(std::string_view b, std::string_view m, std::string_view l = {}) : base(b), more(m), last(l) {}
    // For example "Room", ": transform." and "scale" give "Room: transform.scale".
    std::string text() const {
        std::string out(base);
        out += more;
        out += last;
        return out;
    }
    std::string_view base, more, last;
};

// Gathers messages instead of throwing, so that checking can go on past the first problem.
// Emptiness is judged by the count, not by the stored lines.
class Errors {
public:
    explicit Errors(std::string label) : label_(std::move(label)) {}

    void add(const Where& where, const std::string& message) {
        ++count_;
        if (lines_.size() < kMaxReportedErrors) {
            // An empty place marks a problem of the whole file; the message then follows the label
            // directly.
            const std::string place = where.text();
            lines_.push_back(label_ + ": " + (place.empty() ? std::string() : place + ": ") + message);
        }
    }
    bool empty() const { return count_ == 0; }
    std::string text() const {
        // A single error stands alone without a heading. With 53 errors the text is "53 errors:",
        // the first 50 lines, then "... and 3 more".
        std::string out = count_ > 1 ? std::to_string(count_) + " errors:" : std::string();
        for (const auto& l : lines_) {
            if (!out.empty()) out += '\n';
            out += l;
        }
        if (count_ > lines_.size()) out += "\n... and " + std::to_string(count_ - lines_.size()) + " more";
        return out;
    }

private:
    std::string label_;
    std::vector<std::string> lines_;
    std::size_t count_ = 0;
};

// Reads plain values (numbers, flags, vectors) through the same traits as component fields,
// so object settings and fields accept the same forms and give the same messages.
class ValueContext final : public LoadContext {
public:
    // Keeps references to both arguments, so it must not outlive the call that made it; readValue
    // uses it as a local.
    ValueContext(Errors& errors, const Where& where) : errors_(errors), where_(where) {}
    SceneObject* resolveObject(const std::string&) override { return refused(); }
    const Sprite* sprite(const std::string&) override { return refused(); }
    const SoundClip* audioClip(const std::string&) override { return refused(); }
    const MotionClip* animationClip(const std::string&) override { return refused(); }
    void error(const std::string& message) override {
        ok_ = false;
        errors_.add(where_, message);
    }
    bool ok() const { return ok_; }

private:
    // Returns nullptr_t because that converts to the pointer type of each of the four overrides
    // above.
    std::nullptr_t refused() {
        error("a reference is not allowed here");
        return nullptr;
    }
    Errors& errors_;
    const Where& where_;
    bool ok_ = true;
};

// Loads into a copy and writes it back only if no error was reported, so a bad value leaves the
// default in `out`. The result tells callers whether a range check on `out` makes sense: without
// it, a wrong type could bring a second, misleading message.
template <class T>
bool readValue(const json& j, T& out, Errors& errors, const Where& where) {
    ValueContext ctx(errors, where);
    T value = out;
    FieldTraits<T>::load(value, j, ctx);
    if (ctx.ok()) out = value;
    return ctx.ok();
}

bool expectObject(const json& j, Errors& errors, const Where& where) {
    if (j.is_object()) return true;
    errors.add(where, "expected a JSON object");
    return false;
}

// Makes a misspelt key an error instead of a silently ignored setting. `j` must already be known
// to be an object, since key() throws on iterators of other JSON values.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, Errors& errors, const Where& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) errors.add(where, "unknown key \"" + it.key() + "\"");
    }
}

// The deepest bracket nesting of a JSON text, stopping once past `limit`. Checked before
// parsing, so that no later step (copies of values included) meets a pathological depth.
int jsonDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at limit + 1, which is enough for the caller's comparison and saves scanning
            // the rest.
            if (deepest > limit) break;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

// ---- Parsing --------------------------------------------------------------------------------

class Parser {
public:
    // Records problems and carries on with the next key or item where it can. What it leaves in
    // the specs may therefore be partly defaults, and is fit for building only if `errors` stayed
    // empty.
    explicit Parser(Errors& errors) : errors_(errors) {}

    // An asset with a bad value is still stored under its name. Fields that refer to it then
    // resolve in the later check, and the one mistake is not reported again as a missing asset.
    void assets(const json& j, DeclaredAssets& out) {
        if (!expectObject(j, errors_, "assets")) return;
        checkKeys(j, {"sprites", "audio", "animations"}, errors_, "assets");
        eachAsset(j, "sprites", [&](const json& a, const std::string& name, const std::string& where) {
            Sprite s;
            s.name = name;
            checkKeys(a, {"size", "pixelsPerUnit"}, errors_, where);
            // The range test comes last in the condition, so it sees only a size that was present
            // and readable.
            if (auto it = a.find("size"); it != a.end() && readValue(*it, s.pixelSize, errors_, where + ".size") &&
                                          (s.pixelSize.x < 0.0f || s.pixelSize.y < 0.0f))
                errors_.add(where + ".size", "a size cannot be negative");
            // The finite-size test in the else branch also runs when pixelsPerUnit is absent,
            // using the sprite's default divisor, since a huge size alone can overflow too.
            if (auto it = a.find("pixelsPerUnit");
                it != a.end() && readValue(*it, s.pixelsPerUnit, errors_, where + ".pixelsPerUnit") &&
                s.pixelsPerUnit <= 0.0f)
                errors_.add(where + ".pixelsPerUnit", "must be positive");
            else if (!finiteSize(s))
                errors_.add(where + ".pixelsPerUnit", "too small for the size: the size in scene units is not finite");
            out.sprites[name] = s;
        });
        eachAsset(j, "audio", [&](const json& a, const std::string& name, const std::string& where) {
            SoundClip c;
            c.name = name;
            checkKeys(a, {"length", "loop"}, errors_, where);
            length(a, c.length, where);
            if (auto it = a.find("loop"); it != a.end()) readValue(*it, c.loop, errors_, where + ".loop");
            out.audio[name] = c;
        });
        eachAsset(j, "animations", [&](const json& a, const std::string& name, const std::string& where) {
            MotionClip c;
            c.name = name;
            checkKeys(a, {"length", "loop", "events"}, errors_, where);
            // Must come before the events: animationEvents compares each time with c.length, which
            // until here holds only the default.
            length(a, c.length, where);
            if (auto it = a.find("loop"); it != a.end()) readValue(*it, c.loop, errors_, where + ".loop");
            if (auto it = a.find("events"); it != a.end()) animationEvents(*it, c, where + ".events");
            out.animations[name] = std::move(c);
        });
    }

    // `depth` is the level of the objects in this list, 1 for roots. `mapped` is false below a
    // duplicate, where paths are no longer unique. An item without a usable name is reported and
    // skipped together with its children, as no path could be given to them.
    void objectList(const json& list, const std::string& parentPath, const std::string& where, int depth,
                    bool mapped, std::vector<ObjectSpec>& out) {
        if (!list.is_array()) {
            errors_.add(where, "expected an array of objects");
            return;
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& j = list[i];
            // A lambda, so that the index text is built only for an item that has an error.
            auto itemWhere = [&] { return where + "[" + std::to_string(i) + "]"; };
            if (!j.is_object()) {
                errors_.add(itemWhere(), "expected a JSON object");
                continue;
            }
            const auto nameIt = j.find("name");
            if (nameIt == j.end() || !nameIt->is_string()) {
                errors_.add(itemWhere(), "an object needs a \"name\" string");
                continue;
            }
            ObjectSpec spec;
            spec.name = nameIt->get<std::string>();
            // '/' separates the names in a path: an object called "A/B" could not be told from a
            // child B of A.
            if (spec.name.empty() || spec.name.find('/') != std::string::npos) {
                errors_.add(itemWhere(), "object name \"" + spec.name + "\" must be non-empty and without '/'");
                continue;
            }
            spec.path = parentPath.empty() ? spec.name : parentPath + "/" + spec.name;
            spec.mapped = mapped;
            // Two siblings of one name would make their path ambiguous.
            if (mapped && !names.insert(spec.name).second) {
                // Says "Room/Door" when Room has two children called Door. The first keeps the
                // path.
                errors_.add(spec.path, "duplicate path: another object at the same place has this name");
                // Passed on to the children, which would otherwise repeat the paths below the
                // first object. The duplicate is still parsed and placed, so errors inside it are
                // found in the same run.
                spec.mapped = false;
            }
            // Fills the spec, children included, before it is moved into the list; object() uses
            // spec.path as the place for its errors and so needs the spec to stay put meanwhile.
            object(j, spec, depth);
            out.push_back(std::move(spec));
        }
    }

private:
    // Calls `read` with the value, name and place of each well-formed entry of one asset section.
    // A section that is absent is fine; one that is there but is not an object is an error, null
    // included.
    template <class F>
    void eachAsset(const json& j, const char* kind, F&& read) {
        const auto list = j.find(kind);
        if (list == j.end()) return;
        const std::string where = std::string("assets.") + kind;
        if (!expectObject(*list, errors_, where)) return;
        for (auto it = list->begin(); it != list->end(); ++it) {
            const std::string itemWhere = where + "." + it.key();
            if (it.key().empty()) errors_.add(where, "an asset name cannot be empty");
            else if (expectObject(it.value(), errors_, itemWhere)) read(it.value(), it.key(), itemWhere);
        }
    }

    // A divisor so small (1e-45, say) that the size in scene units overflows to infinity.
    static bool finiteSize(const Sprite& s) {
        const glm::vec2 size = s.boundsSize();
        return std::isfinite(size.x) && std::isfinite(size.y);
    }

    void length(const json& a, float& out, const std::string& where) {
        if (auto it = a.find("length"); it != a.end() && readValue(*it, out, errors_, where + ".length") &&
                                        out < 0.0f)
            errors_.add(where + ".length", "cannot be negative");
    }

    // Needs clip.length to be final. An event is appended even when part of it was wrong, which
    // does no harm because the recorded error already rules out a build.
    void animationEvents(const json& list, MotionClip& clip, const std::string& where) {
        if (!list.is_array()) {
            errors_.add(where, "expected an array of events");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string w = where + "[" + std::to_string(i) + "]";
            if (!expectObject(e, errors_, w)) continue;
            checkKeys(e, {"time", "method", "int", "float", "string"}, errors_, w);
            AnimationEvent ev;
            const auto time = e.find("time");
            if (time == e.end()) errors_.add(w, "an event needs a \"time\"");
            else if (readValue(*time, ev.time, errors_, w + ".time") && (ev.time < 0.0f || ev.time > clip.length))
                errors_.add(w + ".time", "outside the clip (0 to " + std::to_string(clip.length) + " s)");
            const auto method = e.find("method");
            if (method == e.end()) errors_.add(w, "an event needs a \"method\"");
            else if (readValue(*method, ev.method, errors_, w + ".method") && ev.method.empty())
                errors_.add(w + ".method", "cannot be empty");
            // The flag is set only when the key is present and its value was read, which keeps an
            // explicit 0 apart from no argument; the float and string flags work alike.
            if (auto it = e.find("int"); it != e.end()) ev.hasIntArg = readValue(*it, ev.intArg, errors_, w + ".int");
            if (auto it = e.find("float"); it != e.end())
                ev.hasFloatArg = readValue(*it, ev.floatArg, errors_, w + ".float");
            if (auto it = e.find("string"); it != e.end())
                ev.hasStringArg = readValue(*it, ev.stringArg, errors_, w + ".string");
            clip.events.push_back(std::move(ev));
        }
    }

    // Reads one object into `spec`, which already has its name and path, and descends into the
    // children through objectList. The two functions call each other, and `depth` is what bounds
    // that recursion.
    void object(const json& j, ObjectSpec& spec, int depth) {
        const std::string& where = spec.path;
        checkKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children"}, errors_, where);
        if (auto it = j.find("tag"); it != j.end()) readValue(*it, spec.tag, errors_, {where, ": tag"});
        if (auto it = j.find("layer"); it != j.end()) readValue(*it, spec.layer, errors_, {where, ": layer"});
        if (auto it = j.find("active"); it != j.end()) readValue(*it, spec.active, errors_, {where, ": active"});
        if (auto it = j.find("transform"); it != j.end() && expectObject(*it, errors_, {where, ": transform"})) {
            checkKeys(*it, {"position", "rotation", "scale"}, errors_, {where, ": transform"});
            // Each part is read by itself, so giving only a position leaves the rotation at 0 and
            // the scale at 1.
            const std::pair<const char*, glm::vec3*> parts[] = {
                {"position", &spec.position}, {"rotation", &spec.rotation}, {"scale", &spec.scale}};
            for (auto [key, value] : parts)
                if (auto p = it->find(key); p != it->end())
                    readValue(*p, *value, errors_, {where, ": transform.", key});
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) errors_.add({where, ": components"}, "expected an array of components");
            else
                for (std::size_t i = 0; i < it->size(); ++i) component((*it)[i], spec, i);
        }
        if (auto it = j.find("children"); it != j.end()) {
            // An object at level 256 may still carry an empty children array; a non-empty one is
            // reported and not entered. A value that is no array goes on to objectList, which
            // reports it.
            if (depth >= kMaxObjectDepth && it->is_array() && !it->empty())
                errors_.add(where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            else if (!it->is_array() || !it->empty())
                objectList(*it, spec.path, where + ": children", depth + 1, spec.mapped, spec.children);
        }
    }

    void component(const json& j, ObjectSpec& spec, std::size_t index) {
        // A named string because `where` below only views it; a temporary would be gone by the
        // time an error is written.
        const std::string place = std::to_string(index) + "]";
        const Where where{spec.path, ": components[", place};
        if (!expectObject(j, errors_, where)) return;
        checkKeys(j, {"type", "enabled", "fields"}, errors_, where);
        const auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            errors_.add(where, "a component needs a \"type\" string");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        ComponentSpec c;
        // Looked up while parsing, so a component type must be registered before a scene that uses
        // it is prepared.
        c.type = ComponentRegistry::instance().find(typeName);
        if (!c.type) {
            errors_.add(where, "unknown component type \"" + typeName + "\"");
            return;
        }
        // A type can be registered without a factory; place() calls make() unconditionally, so
        // such a type is turned away here.
        if (!c.type->make) {
            errors_.add(where, "component type \"" + typeName + "\" cannot be made from a scene file");
            return;
        }
        if (auto it = j.find("enabled"); it != j.end()) readValue(*it, c.enabled, errors_, where.text() + ".enabled");
        if (auto it = j.find("fields"); it != j.end() && (it->is_object() || !expectObject(*it, errors_, where.text() + ".fields"))) {
            for (auto f = it->begin(); f != it->end(); ++f)
                if (!c.type->field(f.key())) errors_.add(spec.path + ": " + typeName + "." + f.key(), unknownField(*c.type));
            c.fields = &*it;
        }
        spec.components.push_back(c);
    }

    // Lists the names that would have been accepted, for example "unknown field (Lamp has: color,
    // range)".
    static std::string unknownField(const ComponentType& type) {
        if (type.fields.empty()) return "unknown field (" + type.name + " has no fields)";
        std::string known;
        for (const auto& f : type.fields) known += (known.empty() ? "" : ", ") + f.name;
        return "unknown field (" + type.name + " has: " + known + ")";
    }

    Errors& errors_;
};

// Null means the text could not be read as a JSON object at all. A non-null scene may still have
// errors recorded against it, so callers have to look at `errors` as well.
std::shared_ptr<ParsedScene> parseScene(const std::string& text, Errors& errors) {
    // Comes before parsing because the parser and later copies would otherwise meet the deep
    // nesting first.
    if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        errors.add("", "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return nullptr;
    }
    auto scene = std::make_shared<ParsedScene>();
    std::vector<DuplicateKey> duplicates;
    try {
        scene->doc = parseJsonReportingDuplicates(text, duplicates);
    } catch (const json::exception& e) {
        // Drops the library's own prefix: "[json.exception.parse_error.101] parse error at ..."
        // becomes "parse error at ...". The +2 covers the bracket and the space after it.
        std::string what = e.what();
        if (auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        errors.add("", "not valid JSON: " + what);
        return nullptr;
    }
    // Not fatal to parsing: the rest of the document is still checked, but the recorded errors
    // prevent a build.
    for (const DuplicateKey& d : duplicates) errors.add(d.where, "duplicate key " + quote(d.key));
    const json& doc = scene->doc;
    if (!doc.is_object()) {
        errors.add("", "a scene file is a JSON object with \"objects\" and optional \"assets\"");
        return nullptr;
    }
    checkKeys(doc, {"assets", "objects"}, errors, "");
    Parser parser(errors);
    // The order of these two does not matter, as names of assets inside fields are resolved only
    // after placing. Both keys may be absent, which gives an empty scene.
    if (auto it = doc.find("assets"); it != doc.end()) parser.assets(*it, scene->assets);
    if (auto it = doc.find("objects"); it != doc.end()) parser.objectList(*it, "", "objects", 1, true, scene->roots);
    return scene;
}

// ---- Placing objects and loading fields --------------------------------------------------------

using PathMap = std::unordered_map<std::string, SceneObject*>;

// Ties an attached component to the specs it came from. The pointers are borrowed: the component
// belongs to its scene object and the specs to the ParsedScene.
struct Placed {
    Component* component;
    const ComponentSpec* spec;
    const ObjectSpec* object;
};

// What loadFields needs from a finished placement. Only mapped objects have an entry in `paths`;
// components stand in placing order, those of a parent before those of its children.
struct PlacedTree {
    PathMap paths;
    std::vector<Placed> components;
};

// Creates the object, its components and then its children, but reads no fields: a field may name
// an object that does not exist yet. The recursion goes no deeper than the object levels the
// parser let through.
void place(Engine& engine, const ObjectSpec& spec, SceneObject* parent, PlacedTree& tree) {
    SceneObject& o = engine.createObject(spec.name, parent);
    o.tag = spec.tag;
    o.layer = spec.layer;
    o.setLocalPosition(spec.position);
    o.setLocalEulerAngles(spec.rotation);
    o.setLocalScale(spec.scale);
    // Done before components are attached, so they join an object that is already inactive.
    if (!spec.active) o.setActive(false);
    if (spec.mapped) tree.paths.emplace(spec.path, &o);
    for (const ComponentSpec& c : spec.components) {
        std::unique_ptr<Component> made = c.type->make();
        // During the check this is caught and becomes an error of the file; during a build it
        // passes to whoever runs the builder.
        if (!made) throw ScriptError(spec.path + ": " + c.type->name + " could not be made");
        Component& attached = o.attach(std::move(made));
        if (!c.enabled) attached.setEnabled(false);
        // Takes addresses inside the parsed scene, whose vectors must not grow or move while the
        // tree is in use.
        tree.components.push_back({&attached, &c, &spec});
    }
    for (const ObjectSpec& child : spec.children) place(engine, child, &o, tree);
}

// Resolves references and assets for the fields being read, and names the field (and the
// element and key inside it) in each error.
class FieldContext final : public LoadContext {
public:
    // Without a library (the check before a load), assets resolve to the declarations.
    FieldContext(const DeclaredAssets& declared, AssetLibrary* library, const PathMap& paths, Errors& errors)
        : declared_(declared), library_(library), paths_(paths), errors_(errors) {}

    // The field being read, and its element when one is read alone.
    void at(const Placed& p, const std::string& key, const json* value, std::size_t element = kWhole) {
        // Has to be called before a load, since where() follows these pointers without a test.
        // They are borrowed: the key and value live in the JSON document, not in this object.
        placed_ = &p;
        key_ = &key;
        element_ = element;
        value_ = value;
    }
    // Gives for instance "Room/Door: Lamp.bulbs[2]", or the same without "[2]" when the field is
    // read whole.
    std::string where() const {
        std::string out = placed_->object->path + ": " + placed_->spec->type->name + "." + *key_;
        if (element_ != kWhole) out += "[" + std::to_string(element_) + "]";
        return out;
    }
    // While probing, a problem is only noted: the caller reads again, naming each element.
    void probe(bool on) {
        probing_ = on;
        // Cleared on switching probing off as well as on, so failed() must be asked before
        // probe(false).
        failed_ = false;
    }
    bool failed() const { return failed_; }

    // The text must match a full path from the root, such as "Room/Door"; "Door" alone finds only
    // a root of that name.
    SceneObject* resolveObject(const std::string& path) override {
        if (auto it = paths_.find(path); it != paths_.end()) return it->second;
        report(keyHolding(path), [&] { return "no object \"" + path + "\""; });
        return nullptr;
    }
    const Sprite* sprite(const std::string& name) override {
        return asset(declared_.sprites, &AssetLibrary::sprite, "sprite", name);
    }
    const SoundClip* audioClip(const std::string& name) override {
        return asset(declared_.audio, &AssetLibrary::audioClip, "audio clip", name);
    }
    const MotionClip* animationClip(const std::string& name) override {
        return asset(declared_.animations, &AssetLibrary::animationClip, "animation clip", name);
    }
    void error(const std::string& message) override {
        report({}, [&] { return message; });
    }

    // The largest size_t, which no array index reaches, so it can stand for "no element".
    static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

private:
    // The message comes as a callable, so while probing no text is built, only the flag is set.
    template <class Message>
    void report(const std::string& suffix, Message&& message) {
        if (probing_) {
            failed_ = true;
            return;
        }
        errors_.add(where() + suffix, message());
    }

    // The scene's own declarations decide whether a name exists, even when the library knows it
    // from elsewhere. Only then is the pointer taken: from the library in a build, from the
    // declaration in the check.
    template <class T>
    const T* asset(const std::map<std::string, T>& declared, T& (AssetLibrary::*get)(const std::string&),
                   const char* kind, const std::string& name) {
        const auto it = declared.find(name);
        if (it == declared.end()) {
            report({}, [&] { return std::string("no ") + kind + " \"" + name + "\" in the scene's assets"; });
            return nullptr;
        }
        return library_ ? &(library_->*get)(name) : &it->second;
    }

    // The key of the value being read that holds `path` ("target" of a binding, say).
    std::string keyHolding(const std::string& path) const {
        // Both {"target": "Room/Door"} and {"target": {"object": "Room/Door"}} yield ".target".
        // The first key with a matching string wins; a value that is no object yields nothing.
        if (!value_ || !value_->is_object()) return {};
        for (auto it = value_->begin(); it != value_->end(); ++it) {
            const json* v = &it.value();
            if (v->is_object())
                if (auto o = v->find("object"); o != v->end()) v = &*o;
            if (v->is_string() && v->get_ref<const std::string&>() == path) return "." + it.key();
        }
        return {};
    }

    const DeclaredAssets& declared_;
    AssetLibrary* library_;
    const PathMap& paths_;
    Errors& errors_;
    const Placed* placed_ = nullptr;
    const std::string* key_ = nullptr;
    std::size_t element_ = kWhole;
    const json* value_ = nullptr;
    bool probing_ = false;
    bool failed_ = false;
};

// rfind with position 0 is a prefix test: it can match only at the start of the kind.
bool isSequence(const FieldInfo& f) { return f.kind == "step event" || f.kind.rfind("array of ", 0) == 0; }

// Reads every field of every placed component. `perElement` names the element of an array in
// each error: the check reads an array whole first, and again one element at a time only when
// that found a problem; the build reads whole values.
void loadFields(const PlacedTree& tree, FieldContext& ctx, Errors& errors, bool perElement) {
    // Expects every object and component to be in place already. An exception from one field is
    // recorded and reading goes on with the next field.
    for (const Placed& p : tree.components) {
        if (!p.spec->fields) continue;
        for (auto it = p.spec->fields->begin(); it != p.spec->fields->end(); ++it) {
            const FieldInfo* field = p.spec->type->field(it.key());
            if (!field) continue;  // reported while parsing
            const json& value = it.value();
            ctx.at(p, it.key(), &value);
            try {
                bool byElement = perElement && value.is_array() && isSequence(*field);
                if (byElement) {
                    ctx.probe(true);
                    try {
                        field->load(*p.component, value, ctx);
                    } catch (const std::exception&) {
                        // A throw counts as a failed probe: the error call sets the flag, and
                        // probing keeps it out of the report.
                        ctx.probe(true);
                        ctx.error({});  // read again below, where the error is named
                    }
                    // Taken before probe(false) clears it. From here `byElement` means that the
                    // array has a problem and must be read again piece by piece.
                    byElement = ctx.failed();
                    ctx.probe(false);
                }
                if (byElement) {
                    for (std::size_t i = 0; i < value.size(); ++i) {
                        // The field's loader expects a whole sequence, so each element is wrapped
                        // in an array of its own. For three elements it runs three times, with
                        // places [0], [1] and [2]. This overwrites the component's field, which is
                        // acceptable on the trial objects only.
                        json one = json::array();
                        one.push_back(value[i]);
                        ctx.at(p, it.key(), &value[i], i);
                        field->load(*p.component, one, ctx);
                    }
                } else {
                    field->load(*p.component, value, ctx);
                }
            } catch (const std::exception& e) {
                // An element read may have thrown; going back to the whole value makes where()
                // name the field without an index.
                ctx.at(p, it.key(), &value);
                errors.add(ctx.where(), e.what());
            }
        }
    }
}

// Every event of a clip that an object's clip player or animator can play must reach a method
// on that object, as bindings must: a misspelt event name is found at load, not at the frame
// the clip passes it.
void checkClipEvents(const PlacedTree& tree, Errors& errors) {
    // Runs after loadFields, because it reads the clip pointers that the fields have put into the
    // components.
    for (const Placed& p : tree.components) {
        std::vector<const MotionClip*> clips;
        const char* field = nullptr;
        if (const auto* player = dynamic_cast<const ClipPlayer*>(p.component)) {
            clips = player->clips;
            // May be null when no single clip is set; the loop below skips null entries here and
            // in the lists.
            clips.push_back(player->clip);
            field = "clips";
        } else if (const auto* animator = dynamic_cast<const StateAnimator*>(p.component)) {
            // For an animator, the states themselves are the list of clips it can play.
            clips = animator->states;
            field = "states";
        } else {
            continue;
        }
        for (const MotionClip* clip : clips) {
            if (!clip) continue;
            for (const AnimationEvent& ev : clip->events)
                if (!respondsTo(p.component->object(), ev.method))
                    errors.add(p.object->path + ": " + p.spec->type->name + "." + field,
                               "clip \"" + clip->name + "\": no method \"" + ev.method + "\" on \"" + p.object->path + "\"");
        }
    }
}

// Builds the scene once under an inactive holder, so that every field is read exactly as the
// real build will read it (component references need the components in place), without any
// hook running; the holder is then destroyed.
void checkByPlacing(Engine& engine, const ParsedScene& scene, Errors& errors) {
    SceneObject& holder = engine.createObject("(scene file check)");
    // Set before anything is placed below it; the inactive parent is what keeps the trial objects'
    // hooks from running.
    holder.setActive(false);
    PlacedTree tree;
    try {
        for (const ObjectSpec& root : scene.roots) place(engine, root, &holder, tree);
        // Without a library the fields point to the declared assets, and the engine's own assets
        // stay untouched by a scene that may yet be refused.
        FieldContext ctx(scene.assets, nullptr, tree.paths, errors);
        loadFields(tree, ctx, errors, true);
        checkClipEvents(tree, errors);
    } catch (const std::exception& e) {
        // Ends the trial at the first failed placement; errors recorded up to then are kept and
        // this one is added.
        errors.add("", e.what());
    }
    // Outside the try block, so a half-placed tree is removed as well.
    engine.destroy(holder);
}

void build(Engine& engine, const ParsedScene& scene) {
    // Assets go in first because loadFields hands out pointers to the library's entries. Assigning
    // through the returned reference replaces the contents of an entry that already has that name.
    for (const auto& [name, s] : scene.assets.sprites) engine.assets().sprite(name) = s;
    for (const auto& [name, c] : scene.assets.audio) engine.assets().audioClip(name) = c;
    for (const auto& [name, a] : scene.assets.animations) engine.assets().animationClip(name) = a;
    PlacedTree tree;
    // The roots get no parent here, whereas the check puts them under its holder. Paths are the
    // same in both, since they come from the specs and not from the engine's tree.
    for (const ObjectSpec& root : scene.roots) place(engine, root, nullptr, tree);
    Errors errors(scene.label);
    FieldContext ctx(scene.assets, &engine.assets(), tree.paths, errors);
    loadFields(tree, ctx, errors, false);
    // The check read the same data the same way; anything here is an engine fault.
    if (!errors.empty()) engine.log(errors.text());
}

}  // namespace

// Refuses separators, the NUL character and any "..", so even "a..b" is invalid. The length 3 is
// needed: without it the string constructor would stop at the NUL and leave it out of the set.
bool isValidSceneName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

// On failure fills `error` with the collected report and returns nothing; on success `error` is
// left as it was. The engine is used here already, for the trial placement.
std::optional<SceneBuilder> prepareSceneText(Engine& engine, const std::string& text, const std::string& label,
                                             std::string& error) {
    Errors errors(label);
    std::shared_ptr<ParsedScene> scene = parseScene(text, errors);
    if (scene) {
        scene->label = label;
        // Runs even if parsing recorded errors, so that one report covers both mistakes of form
        // and references that lead nowhere.
        checkByPlacing(engine, *scene, errors);
    }
    if (!errors.empty()) {
        error = errors.text();
        return std::nullopt;
    }
    // The captured pointer keeps the specs and the JSON document alive for as long as the builder
    // exists. build() takes the scene as const, so running it does not use it up.
    return SceneBuilder([scene](Engine& e) { build(e, *scene); });
}

// Problems with reading the file are reported under its path; once the text is in memory,
// prepareSceneText does the rest with that path as label.
std::optional<SceneBuilder> prepareSceneFile(Engine& engine, const fs::path& file, std::string& error) {
    const std::string label = file.generic_string();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = label + ": cannot read the file: " + ec.message();
        return std::nullopt;
    }
    // Tested before the buffer is allocated, since the buffer takes the size the file claims.
    if (size > kMaxFileBytes) {
        error = label + ": file too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    // One read of the size the file has; a file that changed meanwhile is read to its end.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what arrived: a file that shrank leaves no trailing zeros, and one that
    // did not open leaves an empty text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in && in.peek() != std::ifstream::traits_type::eof()) {
        // The file grew after it was measured. The rest is appended and the limit tested again,
        // because the first test spoke of the old size.
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (text.size() > kMaxFileBytes) {
            error = label + ": file too large (" + std::to_string(text.size()) + " bytes)";
            return std::nullopt;
        }
    }
    // A short read sets the end flag along with the failure flag and is let through; a failed open
    // sets failure without end and is caught here.
    if (in.bad() || (!in && !in.eof())) {
        error = label + ": cannot read the file";
        return std::nullopt;
    }
    return prepareSceneText(engine, text, label, error);
}

// Maps each scene name to a file at any depth below `dir`. A directory that cannot be opened gives
// an empty index rather than an exception, and an error on the way ends the walk with what was
// found so far.
SceneFileIndex indexSceneFiles(const fs::path& dir) {
    SceneFileIndex index;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        // Separate from `ec`, so an entry whose type cannot be read is skipped without ending the
        // walk.
        std::error_code fileEc;
        if (file.extension() != ".json" || !it->is_regular_file(fileEc)) continue;
        // The name is the file's own name as the directory lists it, so "Level2" never finds
        // "level2.json", whatever the file system's idea of case.
        const std::string name = file.stem().string();
        auto [at, added] = index.files.emplace(name, file);
        if (!added) {
            fs::path first = at->second, second = file;
            // Puts the smaller path first, so for two files the message is the same whichever the
            // directory walk met first.
            if (second < first) std::swap(first, second);
            index.duplicates[name] = "scene \"" + name + "\" is in two files: " + first.generic_string() + " and " +
                                     second.generic_string();
        }
    }
    return index;
}

std::vector<std::string> sceneFileConflicts(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& [name, message] : indexSceneFiles(dir).duplicates) out.push_back(message);
    return out;
}

// The source keeps a reference to the engine, which must outlive it, and its own copy of the
// directory. Its two functions share one remembered look-up through a shared pointer, so copies of
// them go on sharing it.
SceneSource sceneFileSource(Engine& engine, fs::path dir) {
    // Looked up afresh at each question: scenes are few, loads are rare, and a file added
    // while the game runs (a test, an author) is found without a restart. A load asks whether
    // the scene exists and then prepares it: the second question uses the first one's look-up.
    struct LastLookUp {
        std::string name;
        std::optional<SceneFileIndex> index;
    };
    auto last = std::make_shared<LastLookUp>();
    SceneSource source;
    source.exists = [dir, last](const std::string& name) {
        if (!isValidSceneName(name)) return false;
        last->name = name;
        last->index = indexSceneFiles(dir);
        // A name found in two files also counts as existing; prepare then refuses it with a
        // message that says why.
        return last->index->files.count(name) > 0;
    };
    source.prepare = [&engine, dir, last](const std::string& name, std::string& error) -> std::optional<SceneBuilder> {
        if (!isValidSceneName(name)) {
            error = "not a valid scene name";
            return std::nullopt;
        }
        // The remembered index is used only for the same name, and only once: exchange empties it,
        // so a second prepare without a new exists call scans the directory again.
        const SceneFileIndex index =
            last->index && last->name == name ? *std::exchange(last->index, std::nullopt) : indexSceneFiles(dir);
        if (auto d = index.duplicates.find(name); d != index.duplicates.end()) {
            error = d->second;
            return std::nullopt;
        }
        const auto f = index.files.find(name);
        if (f == index.files.end()) {
            error = "no file " + name + ".json below " + dir.generic_string();
            return std::nullopt;
        }
        return prepareSceneFile(engine, f->second, error);
    };
    return source;
}

// For "Room/Door/Key" it looks for a root called Room and asks it for "Door/Key". If several roots
// share the name, those that lack the rest are passed over and the next is tried. Returns null
// when nothing matches.
SceneObject* findByPath(const Engine& engine, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto& o : engine.objects()) {
        // Roots only, and none that is being destroyed, so an object on its way out does not hide
        // a new one of the same name.
        if (o->parent() || o->isDestroying() || o->name != rootName) continue;
        if (slash == std::string::npos) return o.get();
        if (SceneObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void useSceneFiles(Engine& engine, fs::path dir) {
    // Reports name conflicts at start-up instead of at the first load of such a scene. They do not
    // stop the source from being installed, and other scenes stay loadable.
    for (const std::string& conflict : sceneFileConflicts(dir)) engine.log(conflict);
    engine.setSceneSource(sceneFileSource(engine, std::move(dir)));
}

}  // namespace eng
