#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/engine.hpp"

namespace eng {

namespace {

// ---- World shapes -------------------------------------------------------------------------

// The object's local-to-world map, restricted to the x-y plane of the result. Composed in
// 3D so that a parent turned out of the plane still projects its children correctly.
struct Affine {
    glm::vec2 x{1.0f, 0.0f}, y{0.0f, 1.0f}, t{0.0f};
    float z = 0.0f;
    glm::vec2 apply(glm::vec2 p) const { return t + x * p.x + y * p.y; }
};

// Parents' world maps, remembered within one step (no callback runs while it is in use):
// colliders usually share a few parents.
struct ParentCache {
    static constexpr std::size_t kSlots = 256;
    const SceneObject* key[kSlots] = {};
    glm::mat3 m[kSlots];
    glm::vec3 t[kSlots];
    void clear() { std::fill(std::begin(key), std::end(key), nullptr); }
    static std::size_t slot(const SceneObject* o) {
        return (reinterpret_cast<std::uintptr_t>(o) >> 4) % kSlots;
    }
};

void worldMatrix(const SceneObject& o, glm::mat3& m, glm::vec3& t, ParentCache* cache) {
    const glm::quat& q = o.localRotation();
    const glm::vec3& s = o.localScale();
    glm::mat3 local(1.0f);
    if (q.w != 1.0f) local = glm::mat3_cast(q);
    local[0] *= s.x;
    local[1] *= s.y;
    local[2] *= s.z;
    const SceneObject* p = o.parent();
    if (!p) {
        m = local;
        t = o.localPosition();
        return;
    }
    glm::mat3 pm;
    glm::vec3 pt;
    if (!cache) {
        worldMatrix(*p, pm, pt, nullptr);
    } else if (const std::size_t k = ParentCache::slot(p); cache->key[k] == p) {
        pm = cache->m[k];
        pt = cache->t[k];
    } else {
        worldMatrix(*p, pm, pt, cache);
        cache->key[k] = p;
        cache->m[k] = pm;
        cache->t[k] = pt;
    }
    m = pm * local;
    t = pm * o.localPosition() + pt;
}

Affine worldAffine(const SceneObject& o, ParentCache* cache) {
    glm::mat3 m;
    glm::vec3 t;
    worldMatrix(o, m, t, cache);
    Affine a;
    a.x = {m[0].x, m[0].y};
    a.y = {m[1].x, m[1].y};
    a.t = {t.x, t.y};
    a.z = t.z;
    return a;
}

struct WorldShape {
    Collider::Shape kind = Collider::Shape::Polygon;
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    std::uint32_t first = 0, count = 0;  // polygon points in the shared buffer
    glm::vec2 lo{0.0f}, hi{0.0f};        // bounding box
    float z = 0.0f;
    const Collider* collider = nullptr;
};

void addPolygon(WorldShape& s, std::vector<glm::vec2>& pts, const Affine& a, glm::vec2 offset,
                const glm::vec2* local, std::size_t n) {
    s.kind = Collider::Shape::Polygon;
    s.first = static_cast<std::uint32_t>(pts.size());
    s.count = static_cast<std::uint32_t>(n);
    // No points: an empty box, which meets nothing.
    s.lo = glm::vec2(INFINITY);
    s.hi = glm::vec2(-INFINITY);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 w = a.apply(offset + local[i]);
        pts.push_back(w);
        s.lo = glm::min(s.lo, w);
        s.hi = glm::max(s.hi, w);
    }
}

void buildShape(const Collider& c, WorldShape& s, std::vector<glm::vec2>& pts, ParentCache* cache = nullptr) {
    const Affine a = worldAffine(c.object(), cache);
    s.z = a.z;
    s.collider = &c;
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const auto& b = static_cast<const ColliderBox&>(c);
            const glm::vec2 h = 0.5f * b.size;
            const glm::vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            addPolygon(s, pts, a, b.offset, corners, 4);
            break;
        }
        case Collider::Shape::Polygon: {
            const auto& p = static_cast<const ColliderPolygon&>(c);
            addPolygon(s, pts, a, p.offset, p.points.data(), p.points.size());
            break;
        }
        case Collider::Shape::Circle: {
            const auto& ci = static_cast<const ColliderCircle&>(c);
            s.kind = Collider::Shape::Circle;
            s.center = a.apply(ci.offset);
            s.radius = std::abs(ci.radius) * std::max(glm::length(a.x), glm::length(a.y));
            s.lo = s.center - glm::vec2(s.radius);
            s.hi = s.center + glm::vec2(s.radius);
            break;
        }
    }
}

// ---- Overlap tests (closed shapes: touching counts) --------------------------------------------

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool withinBox(glm::vec2 p, glm::vec2 q, glm::vec2 r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
}

bool segmentsMeet(glm::vec2 p1, glm::vec2 p2, glm::vec2 q1, glm::vec2 q2) {
    const float d1 = cross(q2 - q1, p1 - q1), d2 = cross(q2 - q1, p2 - q1);
    const float d3 = cross(p2 - p1, q1 - p1), d4 = cross(p2 - p1, q2 - p1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && withinBox(q1, q2, p1)) || (d2 == 0 && withinBox(q1, q2, p2)) ||
           (d3 == 0 && withinBox(p1, p2, q1)) || (d4 == 0 && withinBox(p1, p2, q2));
}

float distanceSquaredToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 d = p - (a + t * ab);
    return glm::dot(d, d);
}

bool insidePolygon(glm::vec2 p, const glm::vec2* v, std::uint32_t n) {
    bool inside = false;
    for (std::uint32_t i = 0, j = n - 1; i < n; j = i++)
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    return inside;
}

bool boxesMeet(const WorldShape& a, const WorldShape& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

bool polygonCircle(const glm::vec2* v, std::uint32_t n, glm::vec2 c, float r) {
    if (insidePolygon(c, v, n)) return true;
    const float r2 = r * r;
    for (std::uint32_t i = 0, j = n - 1; i < n; j = i++)
        if (distanceSquaredToSegment(c, v[j], v[i]) <= r2) return true;
    return false;
}

bool polygonPolygon(const glm::vec2* a, std::uint32_t na, const glm::vec2* b, std::uint32_t nb) {
    for (std::uint32_t i = 0, j = na - 1; i < na; j = i++)
        for (std::uint32_t k = 0, l = nb - 1; k < nb; l = k++)
            if (segmentsMeet(a[j], a[i], b[l], b[k])) return true;
    return insidePolygon(a[0], b, nb) || insidePolygon(b[0], a, na);
}

bool shapesMeet(const WorldShape& a, const WorldShape& b, const std::vector<glm::vec2>& pts) {
    using S = Collider::Shape;
    if (!boxesMeet(a, b)) return false;
    const bool ca = a.kind == S::Circle, cb = b.kind == S::Circle;
    if ((!ca && a.count == 0) || (!cb && b.count == 0)) return false;
    if (ca && cb) {
        const glm::vec2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (ca) return polygonCircle(&pts[b.first], b.count, a.center, a.radius);
    if (cb) return polygonCircle(&pts[a.first], a.count, b.center, b.radius);
    return polygonPolygon(&pts[a.first], a.count, &pts[b.first], b.count);
}

bool shapeHolds(const WorldShape& s, glm::vec2 p, const std::vector<glm::vec2>& pts) {
    if (s.kind == Collider::Shape::Circle) {
        const glm::vec2 d = p - s.center;
        return glm::dot(d, d) <= s.radius * s.radius;
    }
    return s.count > 0 && insidePolygon(p, &pts[s.first], s.count);
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

namespace {

// Broad phase: a uniform grid hashed into buckets. Each shape goes into every cell its
// bounding box covers; a pair is tested once, in the lowest cell the two boxes share.
// Shapes covering very many cells (backgrounds) are tested against every shape instead.
class Grid {
public:
    template <class Test>
    void pairs(const std::vector<WorldShape>& shapes, Test&& test) {
        entries_.clear();
        big_.clear();
        bigFlag_.assign(shapes.size(), false);
        float sum = 0.0f;
        int counted = 0;
        for (const WorldShape& w : shapes)
            if (const float extent = std::max(w.hi.x - w.lo.x, w.hi.y - w.lo.y); std::isfinite(extent)) {
                sum += extent;
                ++counted;
            }
        const float mean = counted == 0 ? 0.0f : sum / static_cast<float>(counted);
        cell_ = std::isfinite(mean) && mean > 0.0f ? 2.0f * mean : 1.0f;
        for (std::uint32_t i = 0; i < shapes.size(); ++i) place(shapes[i], i);
        std::size_t buckets = 64;
        while (buckets < 2 * entries_.size()) buckets *= 2;
        head_.assign(buckets, -1);
        mask_ = buckets - 1;
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            Entry& en = entries_[e];
            const std::size_t b = bucket(en.x, en.y);
            en.next = head_[b];
            head_[b] = static_cast<std::int32_t>(e);
            for (std::int32_t f = en.next; f >= 0; f = entries_[static_cast<std::size_t>(f)].next) {
                const Entry& other = entries_[static_cast<std::size_t>(f)];
                if (other.x != en.x || other.y != en.y) continue;
                // Tested only in the lowest cell both boxes cover.
                if (std::max(other.x0, en.x0) != en.x || std::max(other.y0, en.y0) != en.y) continue;
                test(other.shape, en.shape);
            }
        }
        for (std::uint32_t b : big_)
            for (std::uint32_t i = 0; i < shapes.size(); ++i)
                if (i != b && (!bigFlag_[i] || i < b)) test(std::min(i, b), std::max(i, b));
    }

private:
    static constexpr float kMaxCells = 64.0f;
    struct Entry {
        std::int32_t x, y, x0, y0;
        std::uint32_t shape;
        std::int32_t next;
    };
    bool isBig(const WorldShape& w) const {
        const float cx = std::floor(w.hi.x / cell_) - std::floor(w.lo.x / cell_) + 1.0f;
        const float cy = std::floor(w.hi.y / cell_) - std::floor(w.lo.y / cell_) + 1.0f;
        return !(cx * cy <= kMaxCells) || !(std::abs(w.lo.x) < 1e6f * cell_ && std::abs(w.hi.x) < 1e6f * cell_ &&
                                            std::abs(w.lo.y) < 1e6f * cell_ && std::abs(w.hi.y) < 1e6f * cell_);
    }
    void place(const WorldShape& w, std::uint32_t i) {
        if (!(w.lo.x <= w.hi.x && w.lo.y <= w.hi.y)) return;  // empty shape
        if (isBig(w)) {
            big_.push_back(i);
            bigFlag_[i] = true;
            return;
        }
        const auto x0 = static_cast<std::int32_t>(std::floor(w.lo.x / cell_));
        const auto x1 = static_cast<std::int32_t>(std::floor(w.hi.x / cell_));
        const auto y0 = static_cast<std::int32_t>(std::floor(w.lo.y / cell_));
        const auto y1 = static_cast<std::int32_t>(std::floor(w.hi.y / cell_));
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) entries_.push_back({x, y, x0, y0, i, -1});
    }
    std::size_t bucket(std::int32_t x, std::int32_t y) const {
        const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
        return h & mask_;
    }
    float cell_ = 1.0f;
    std::size_t mask_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::int32_t> head_;
    std::vector<std::uint32_t> big_;
    std::vector<bool> bigFlag_;
};

}  // namespace

struct Physics::Scratch {
    std::vector<WorldShape> shapes;
    std::vector<glm::vec2> points;
    std::vector<Contact> next;
    ParentCache parents;
    Grid grid;
};

// ---- Components ---------------------------------------------------------------------------------

bool Collider::overlapPoint(glm::vec2 world) const {
    WorldShape s;
    std::vector<glm::vec2> pts;
    buildShape(*this, s, pts);
    return shapeHolds(s, world, pts);
}

void Collider::OnEnabled() { engine().physics().addCollider(*this); }
void Collider::OnDisabled() { engine().physics().removeCollider(*this); }
void Collider::OnDestroyed() { engine().physics().removeCollider(*this); }
void Body::OnEnabled() { engine().physics().addBody(*this); }
void Body::OnDisabled() { engine().physics().removeBody(*this); }

Body& addRigidbody(SceneObject& object) {
    if (auto* b = object.get<Body>()) return *b;
    return object.add<Body>();
}

void registerPhysicsComponents() {
    registerComponent<ColliderBox>();
    registerComponent<ColliderCircle>();
    registerComponent<ColliderPolygon>();
    registerComponent<Body>();
}

// ---- Registry -----------------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine), scratch_(std::make_unique<Scratch>()) {}
Physics::~Physics() = default;

void Physics::addCollider(Collider& c) {
    if (c.serial_ != 0) return;
    // A fresh number each time: a collider switched off and on again starts new pairs.
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
}

void Physics::removeCollider(Collider& c) {
    if (c.serial_ != 0) {
        c.serial_ = 0;
        std::erase_if(colliders_, [&c](const Ref<Collider>& r) { return r.get() == &c || !r; });
    }
    // The collider is about to go: its pairs end now, while both objects still exist.
    if (c.isDestroying() && !delivering_) deliverExitsOf(c);
}

void Physics::addBody(Body& b) {
    if (std::none_of(bodies_.begin(), bodies_.end(), [&b](const Ref<Body>& r) { return r.get() == &b; }))
        bodies_.push_back(&b);
}

void Physics::removeBody(Body& b) {
    std::erase_if(bodies_, [&b](const Ref<Body>& r) { return r.get() == &b || !r; });
}

// ---- The step -------------------------------------------------------------------------------------

void Physics::step() {
    moveBodies();
    findContacts(scratch_->next);
    // From here on the pairs of this step are the current ones (queries inside callbacks see
    // them); the last step's are merged with them in key order: a key in both stays, a new
    // key enters, a key that is gone exits.
    contacts_.swap(scratch_->next);
    std::vector<Contact> previous;
    previous.swap(scratch_->next);
    const std::vector<Contact> current = contacts_;
    delivering_ = true;
    std::size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
            deliver(previous[i++], Event::Exit);
        } else if (i == previous.size() || current[j].key < previous[i].key) {
            deliver(current[j++], Event::Enter);
        } else {
            deliver(current[j++], Event::Stay);
            ++i;
        }
    }
    delivering_ = false;
    previous.clear();
    scratch_->next.swap(previous);  // keeps its capacity for the next step
}

void Physics::moveBodies() {
    const float dt = Engine::kFixedStep;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Body* b = bodies_[i].get();
        if (!b || !b->simulated || !b->isLive() || b->isDestroying()) continue;
        b->velocity.y += kGravity * b->gravity * dt;
        SceneObject& o = b->object();
        o.setPosition(o.position() + glm::vec3(b->velocity * dt, 0.0f));
    }
}

void Physics::findContacts(std::vector<Contact>& out) {
    auto& s = *scratch_;
    s.shapes.clear();
    s.points.clear();
    s.parents.clear();
    for (auto& ref : colliders_) {
        const Collider* c = ref.get();
        if (!c || !c->participates()) continue;
        buildShape(*c, s.shapes.emplace_back(), s.points, &s.parents);
    }
    out.clear();
    s.grid.pairs(s.shapes, [&](std::uint32_t i, std::uint32_t j) {
        const WorldShape& sa = s.shapes[i];
        const WorldShape& sb = s.shapes[j];
        if (&sa.collider->object() == &sb.collider->object() || !shapesMeet(sa, sb, s.points)) return;
        Collider* ca = const_cast<Collider*>(sa.collider);
        Collider* cb = const_cast<Collider*>(sb.collider);
        if (ca->serial_ > cb->serial_) std::swap(ca, cb);
        out.push_back({pairKey(ca->serial_, cb->serial_), ca, cb});
    });
    std::sort(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

namespace {
bool stillPaired(const Collider* c, std::uint64_t key, bool low) {
    if (!c || !c->participates()) return false;
    const auto serial = static_cast<std::uint32_t>(low ? key >> 32 : key & 0xffffffffu);
    return c->serial() == serial;
}
}  // namespace

void Physics::deliver(const Contact& pair, Event e) {
    const char* name = e == Event::Enter ? "OnTriggerEnter" : e == Event::Stay ? "OnTriggerStay" : "OnTriggerExit";
    // Enter and stay go on only while both colliders still take part in this pair; an exit
    // goes to both sides while both objects exist.
    auto valid = [&] {
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (!a || !b) return false;
        if (e == Event::Exit) return true;
        return stillPaired(a, pair.key, true) && stillPaired(b, pair.key, false);
    };
    if (!valid()) return;
    for (int side = 0; side < 2; ++side) {
        SceneObject* self = side == 0 ? &pair.a.get()->object() : &pair.b.get()->object();
        for (std::size_t k = 0; k < self->components().size(); ++k) {
            if (!valid()) return;
            Component* c = self->components()[k].get();
            if (!c->isLive() || c->isDestroying()) continue;
            SceneObject& other = side == 0 ? pair.b.get()->object() : pair.a.get()->object();
            engine_.guard(c, name, [&] {
                if (e == Event::Enter) c->OnTriggerEnter(other);
                else if (e == Event::Stay) c->OnTriggerStay(other);
                else c->OnTriggerExit(other);
            });
        }
    }
}

void Physics::deliverExitsOf(Collider& c) {
    std::vector<Contact> ending;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.a.get() != &c && k.b.get() != &c) return false;
        ending.push_back(k);
        return true;
    });
    delivering_ = true;
    for (const Contact& k : ending) deliver(k, Event::Exit);
    delivering_ = false;
}

// ---- Queries --------------------------------------------------------------------------------------

bool Physics::overlaps(const Collider& a, const Collider& b) const {
    WorldShape sa, sb;
    std::vector<glm::vec2> pts;
    buildShape(a, sa, pts);
    buildShape(b, sb, pts);
    return shapesMeet(sa, sb, pts);
}

std::vector<Collider*> Physics::overlapPointAll(glm::vec2 world) const {
    std::vector<Collider*> out;
    WorldShape s;
    std::vector<glm::vec2> pts;
    for (auto& ref : colliders_) {
        Collider* c = ref.get();
        if (!c || !c->participates()) continue;
        pts.clear();
        buildShape(*c, s, pts);
        if (shapeHolds(s, world, pts)) out.push_back(c);
    }
    return out;
}

bool Physics::inContact(const Collider& a, const Collider& b) const {
    if (a.serial_ == 0 || b.serial_ == 0) return false;
    const std::uint64_t key = pairKey(a.serial_, b.serial_);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key && it->a && it->b;
}

}  // namespace eng
