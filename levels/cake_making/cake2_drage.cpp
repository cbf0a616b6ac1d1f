/*
 * Moves a held item with the pointer, slides it back to where the press found it, and turns
 * trigger contacts into MakingManager steps. A press stores the home position and sprite order, a
 * drag writes the pointer position, and a release raises isDone so that OnFrame walks the item
 * home. isStop blocks the drag and isDone2 blocks the return after a release, so Place and LetGo
 * switch the three flags together. Where the object also carries a MakingDrag, the pointer and
 * frame handlers step back and the contact handlers alone stay active.
 */
#include "levels/cake_making/cake2_drage.hpp"

#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/tween.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "levels/cake_making/making_manager.hpp"

namespace game {

namespace {

constexpr glm::vec3 kToppingParentAway{-4.667f, -1.35f, 0.0f};
constexpr glm::vec3 kPlacedTinScale{0.9f, 0.9f, 0.9f};

template <class T>
void switchOff(eng::SceneObject& o) {
    if (T* c = o.get<T>()) c->setEnabled(false);
}

eng::SceneObject* firstChild(eng::SceneObject& o) { return o.childCount() > 0 ? &o.child(0) : nullptr; }

// The bin contact sets these items' alpha to 0 and the arrival at home raises it again, so this
// list and the `bins` table in OnTriggerEnter must name the same tags.
bool isDecorationTag(const std::string& tag) { return tag == "GarnishItem" || tag == "pasteItem" || tag == "TopItem"; }

}  // namespace

bool Cake2Drage::movedByMakingDrag() const { return object().get<MakingDrag>() != nullptr; }

void Cake2Drage::setAlpha(float alpha) {
    if (auto* sprite = object().get<eng::SpriteView>()) sprite->color.a = alpha;
}

// Closes each way the item could move: isStop ends the drag updates, clearing isDone ends a slide
// under way, and isDone2 keeps the next release from starting one.
void Cake2Drage::Place() {
    isStop = true;
    isDone = false;
    isDone2 = true;
}

// The slide begins on the next OnFrame without a release; its target is still the startPos of the
// last press.
void Cake2Drage::LetGo() {
    isStop = false;
    isDone = true;
    isDone2 = false;
}

void Cake2Drage::OnPointerPress() {
    if (movedByMakingDrag()) return;
    eng::SceneObject& self = object();
    isDone = false;
    startPos = self.position();
    if (auto* sprite = self.get<eng::SpriteView>()) {
        order = sprite->drawOrder;
        sprite->drawOrder = kHeldOrder;
    }
    switchOff<ScaleHelper>(self);
    if (self.name == "cream") self.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // -1 means the item opens no decoration page. The three names map to pages 0, 1 and 2, so a
    // press on "PastingSelection" calls ShowDecotion(1).
    int category = -1;
    if (self.name == "GarnishSelection") category = 0;
    else if (self.name == "PastingSelection") category = 1;
    else if (self.name == "topSelection") category = 2;
    if (category >= 0)
        if (MakingManager* level = MakingManager::Instance()) level->ShowDecotion(category);
}

void Cake2Drage::OnPointerDrag() {
    if (movedByMakingDrag()) return;
    eng::SceneObject& self = object();
    isDone = false;
    if (isStop) return;
    const glm::vec3 pointer = engine().input().pointerWorld();
    // Keeps the item's own z, so dragging does not change its depth.
    self.setPosition({pointer.x, pointer.y, self.position().z});
    if (auto* clip = self.get<eng::ClipPlayer>()) clip->stop();
    // An item with an animator animates through its first child; without one there is nothing
    // to stop, and the remaining steps still run.
    if (self.get<eng::StateAnimator>())
        if (eng::SceneObject* child = firstChild(self)) switchOff<eng::StateAnimator>(*child);
    switchOff<ScaleHelper2>(self);
}

void Cake2Drage::OnPointerRelease() {
    if (movedByMakingDrag()) return;
    if (!isDone2) isDone = true;
    if (auto* sprite = object().get<eng::SpriteView>()) sprite->drawOrder = order;
}

void Cake2Drage::OnFrame() {
    if (!isDone || movedByMakingDrag()) return;
    eng::SceneObject& self = object();
    // stepTowards reports arrival; until then isDone stays set and the slide goes on in the next
    // frame.
    if (!stepTowards(self, startPos, kReturnSpeed)) return;
    isDone = false;
    if (isDecorationTag(self.tag)) setAlpha(255.0f);
}

void Cake2Drage::OnTriggerEnter(eng::SceneObject& other) {
    MakingManager* level = MakingManager::Instance();
    if (!level) return;
    eng::SceneObject& self = object();
    // Taken before a step runs: a Ref turns false once its object is destroyed, which the plain
    // references could not show.
    const eng::Ref<eng::SceneObject> selfRef(&self), otherRef(&other);
    // A step may end the level or destroy either object; the later rows then have nothing to
    // work on.
    auto gone = [&] { return !selfRef || !otherRef || MakingManager::Instance() != level; };

    if (other.tag == "MakingBowl") {
        using Step = void (MakingManager::*)();
        struct PourRow {
            const char* name;
            Step step;
        };
        static const PourRow pours[] = {
            {"floor", &MakingManager::FloorCollide},
            {"waterJug", &MakingManager::JugCollide},
            {"Sugar", &MakingManager::SugarCollide},
            {"caramel", &MakingManager::CaramelCollide},
        };
        // BoolSetting has to follow the level's step, because its own flight to kPourPoint
        // replaces the move that the step started for the same item.
        for (const PourRow& row : pours) {
            if (self.name != row.name) continue;
            (level->*row.step)();
            if (gone()) return;
            BoolSetting();
        }
        if (self.name == "Mixture") {
            level->MixingCollide();
            if (gone()) return;
            if (mixingParticles) mixingParticles->play();
        }
    }
    if (other.tag == "ShappedBowl" && self.name == "CompleteLayer") {
        setAlpha(0.0f);
        if (eng::SceneObject* batter = firstChild(other)) batter->setActive(true);
        // MakingDrag ignores the pointer while isStop is set, so clearing it is what lets the
        // filled tin be carried to the oven.
        if (auto* tin = other.get<MakingDrag>()) tin->isStop = false;
        else eng::log("Cake2Drage: the tin \"" + other.name + "\" has no MakingDrag to unlock");
        // The batter is used up: left on, the invisible batter could fill another tin.
        switchOff<eng::ColliderBox>(self);
        level->Oven();
        if (gone()) return;
    }
    if (other.name == "Oven" && self.tag == "ShappedBowl") {
        self.setPosition(other.position());
        // These flags belong to this script; the tin's MakingDrag keeps its own isStop and isDone,
        // which need setting as well.
        isStop = true;
        isDone = false;
        isDone2 = true;
        // The tin's own MakingDrag moves it: locked, it no longer pulls the tin out of the oven.
        if (auto* tin = self.get<MakingDrag>()) {
            tin->isStop = true;
            tin->isDone = false;
        }
        self.setLocalScale(kPlacedTinScale);
        level->Oven2();
        if (gone()) return;
    }
    // Cake1Collide starts the cream's move over the layer, so the slide home is blocked here to
    // keep a release from pulling against that move.
    if (other.tag == "ShappedBowl" && self.name == "cream") {
        level->Cake1Collide(&other);
        if (gone()) return;
        isDone = false;
        isDone2 = true;
    }
    if (other.name == "Cake1" && (self.tag == "cloude" || self.tag == "bird")) {
        const bool cloud = self.tag == "cloude";
        if (cloud) level->Cake1Layer1(&other);
        else level->Cake1Layer2(&other);
        if (gone()) return;
        if (eng::SceneObject* parent = self.parent()) {
            parent->setActive(false);
            parent->setPosition(kToppingParentAway);
        }
        if (cloud) switchOff<eng::ColliderBox>(self);
    }
    if (other.tag != "Bin") return;
    if (self.name == "Candy") {
        level->CandyLayer(&other);
        if (gone()) return;
        self.setActive(false);
    }
    using Change = void (MakingManager::*)(eng::SceneObject*, eng::SceneObject*);
    struct BinRow {
        const char* tag;
        Change change;
    };
    static const BinRow bins[] = {
        {"GarnishItem", &MakingManager::changeGarlish},
        {"pasteItem", &MakingManager::changePaste},
        {"TopItem", &MakingManager::changeTop},
    };
    // The used item only turns transparent. It stays active, can slide home after the release and
    // gets its alpha back there, ready to be dropped again.
    for (const BinRow& row : bins) {
        if (self.tag != row.tag) continue;
        (level->*row.change)(&self, &other);
        if (gone()) return;
        setAlpha(0.0f);
    }
}

// Contact adds whisking ticks for as long as it lasts; progress therefore follows contact time,
// not the distance the pointer travels.
void Cake2Drage::OnTriggerStay(eng::SceneObject& other) {
    if (other.tag != "MakingBowl" || object().name != "Mixture") return;
    if (MakingManager* level = MakingManager::Instance()) level->MixingCollide();
}

void Cake2Drage::OnTriggerExit(eng::SceneObject& other) {
    if (other.tag == "MakingBowl" && object().name == "Mixture" && mixingParticles) mixingParticles->stop();
}

// Starts the flight and the stream together and leaves the second half to ReturnTool. The collider
// goes off so that the flight causes no further contacts, and Place keeps a release during the
// pour from sending the item home.
void Cake2Drage::BoolSetting() {
    eng::SceneObject& self = object();
    engine().tweener().moveTo(self, {.position = kPourPoint, .time = 1.0f, .easeType = eng::Ease::linear});
    switchOff<eng::ColliderBox>(self);
    Place();
    if (eng::SceneObject* stream = firstChild(self)) stream->setActive(true);
    StartRoutine(&Cake2Drage::ReturnTool);
}

// The 4 seconds count from the start of the 1-second flight, so about 3 remain at the pouring
// point. The rotation is reset because the level's pour tilted the item.
eng::TimedRoutine Cake2Drage::ReturnTool() {
    co_await eng::Wait(kPourSeconds);
    eng::SceneObject& self = object();
    if (eng::SceneObject* stream = firstChild(self)) stream->setActive(false);
    LetGo();
    self.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void registerCake2DrageScripts() { eng::registerComponent<Cake2Drage>(); }

}  // namespace game
