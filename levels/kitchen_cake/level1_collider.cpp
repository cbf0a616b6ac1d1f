#include "levels/kitchen_cake/level1_collider.hpp"

#include <span>
#include <string>

#include "engine/engine.hpp"
#include "levels/kitchen_cake/level1.hpp"

namespace game {

namespace {

// A name or a tag that an object must carry.
struct Key {
    enum By { Name, Tag } by;
    const char* value;
    bool matches(const eng::SceneObject& o) const { return (by == Name ? o.name : o.tag) == value; }
};
constexpr Key name(const char* v) { return {Key::Name, v}; }
constexpr Key tag(const char* v) { return {Key::Tag, v}; }

enum class Pass { Nothing, Other, Self };

// One row: this object, the other one (either of two keys), whether the arrow is hidden too,
// and the level's step to call, fixed or chosen from the level's state at the contact
// (null: no call, only the hint is hidden).
struct Row {
    Key self;
    Key other;
    Key otherToo{Key::Name, nullptr};
    bool hidesArrow = false;
    const char* call = nullptr;
    const char* (*choose)(const level1&) = nullptr;
    Pass pass = Pass::Nothing;
};

// ---- Enter table: drops -------------------------------------------------------------------

const Row kEnter[] = {
    {.self = tag("dummy1"), .other = name("basket"), .call = "itemPlaceFun1"},
    {.self = tag("pot"), .other = tag("Finish"), .call = "itemPlaceFun"},
    {.self = name("knife"), .other = tag("Done"), .call = "knifeMoveFun"},
    {.self = tag("band"), .other = tag("Finish"), .call = "itemPlaceFun2"},
    {.self = name("doughCake"), .other = name("dollCake"), .call = "DoughMoveFun"},
    {.self = name("tray2"), .other = name("fridge"), .call = "putTrayInFridgeFun"},
    {.self = name("shapeC"), .other = name("dollCake"), .call = "shapeCPlaceFun", .pass = Pass::Self},
    {.self = name("shapeC"), .other = name("cake")},
};

// ---- Stay table: work on every physics step of overlap ------------------------------------
// The flags are read at the contact: a pour follows the level's bowl turn, not the bowl touched.

const char* powderTurn(const level1& l) { return l.isBowlTurn2 ? "powderPourFun22" : "powderPourFun"; }
const char* jugTurn(const level1& l) { return l.isBowlTurn2 ? "waterPourFun2" : "waterPourFun"; }
const char* granderTurn(const level1& l) { return l.isBowlTurn2 ? "granderRub2" : "granderRub"; }
const char* creamTurn(const level1& l) { return l.isCreamTurn2 ? "creamApply2" : "creamApply1"; }
const char* colourTurn(const level1& l) {
    switch (l.colorTurn) {
        case 0: return "colorApply1";
        case 1: return "colorApply2";
        case 2: return "colorApply3";
        default: return "colorApply4";
    }
}
// Only the three cone decorations exist: any other open grid leaves the cone idle, rather
// than running the last colouring step again over shapes that are done.
const char* coneTurn(const level1& l) {
    switch (l.decConeTurn) {
        case 0: return "coneDecApply1";
        case 1: return "coneDecApply2";
        case 2: return "coneDecApply3";
        default: return nullptr;
    }
}

const Row kStay[] = {
    {.self = name("powder"), .other = name("bowl"), .otherToo = name("bowl2"), .choose = powderTurn},
    {.self = name("jug"), .other = name("bowl"), .otherToo = name("bowl2"), .choose = jugTurn},
    {.self = name("jug"), .other = name("jugJuicer"), .call = "waterPourFun"},
    {.self = name("powder2"), .other = name("bowl"), .call = "powderPourFun2"},
    {.self = name("milk"), .other = name("bowl"), .call = "milkPourFun"},
    {.self = name("milk"), .other = name("jugJuicer"), .call = "milkPourFun"},
    {.self = name("egg"), .other = name("bowl"), .call = "eggCrackFun"},
    {.self = name("sugar"), .other = name("bowl"), .call = "sugarPourFun"},
    {.self = name("sugar"), .other = name("jugJuicer"), .call = "sugarPourFun"},
    {.self = name("spoon"), .other = name("bowlCollider"), .hidesArrow = true, .call = "spoonRub"},
    {.self = name("grander"), .other = name("bowlCollider"), .otherToo = name("bowlCollider2"), .hidesArrow = true,
     .choose = granderTurn},
    {.self = name("roller"), .other = name("doughCake"), .hidesArrow = true, .call = "doughRub"},
    {.self = name("brushR"), .other = name("dollCake"), .hidesArrow = true, .call = "BrushRRub"},
    {.self = name("brushR2"), .other = name("tray2"), .call = "BrushRRub2"},
    {.self = name("brushCollider"), .other = tag("mask"), .choose = colourTurn, .pass = Pass::Other},
    {.self = name("knifeCollider"), .other = tag("mask"), .choose = creamTurn, .pass = Pass::Other},
    {.self = name("cutterCollider"), .other = tag("mask"), .call = "cutterRub", .pass = Pass::Other},
    {.self = name("glitterCollider1"), .other = tag("mask"), .call = "glitterApply1", .pass = Pass::Other},
    {.self = name("glitterCollider2"), .other = tag("mask"), .call = "glitterApply2", .pass = Pass::Other},
    {.self = name("glitterCollider3"), .other = tag("mask"), .call = "glitterApply3", .pass = Pass::Other},
    {.self = name("glitterCollider4"), .other = name("bowl2"), .call = "glitterApply4"},
    {.self = name("glitterCollider5"), .other = name("bowl2"), .call = "glitterApply5"},
    {.self = name("glitterCollider6"), .other = name("bowl2"), .call = "glitterApply6"},
    {.self = name("bowl2"), .other = name("tray2"), .call = "putDoughInBowl2Fun"},
    {.self = name("coneCollider"), .other = tag("mask"), .choose = coneTurn, .pass = Pass::Other},
};

// In "Level6N" the sprays of the second bowl also work over the first.
const Row kStayLevel6N[] = {
    {.self = name("glitterCollider4"), .other = name("bowl"), .call = "glitterApply4"},
    {.self = name("glitterCollider5"), .other = name("bowl"), .call = "glitterApply5"},
    {.self = name("glitterCollider6"), .other = name("bowl"), .call = "glitterApply6"},
};

// Runs every matching row in table order: the hint (and maybe the arrow) is hidden, then the
// step is called on the level, by name.
void runRows(std::span<const Row> rows, eng::SceneObject& self, eng::SceneObject& other) {
    for (const Row& row : rows) {
        if (!row.self.matches(self)) continue;
        if (!row.other.matches(other) && !(row.otherToo.value && row.otherToo.matches(other))) continue;
        level1& lvl = *level1::instance;
        lvl.handIndi->setActive(false);
        if (row.hidesArrow) lvl.arrow->setActive(false);
        const char* call = row.choose ? row.choose(lvl) : row.call;
        if (!call) continue;
        eng::Value arg;
        if (row.pass == Pass::Other) arg = eng::Ref<eng::SceneObject>(&other);
        if (row.pass == Pass::Self) arg = eng::Ref<eng::SceneObject>(&self);
        eng::send(lvl.object(), call, arg);
    }
}

}  // namespace

void level1Collider::OnTriggerEnter(eng::SceneObject& other) { runRows(kEnter, object(), other); }

void level1Collider::OnTriggerStay(eng::SceneObject& other) {
    runRows(kStay, object(), other);
    if (eng::activeSceneName() == "Level6N") runRows(kStayLevel6N, object(), other);
}

}  // namespace game
