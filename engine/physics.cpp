#include "engine/physics.hpp"

#include <algorithm>
#include <bit>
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
            const glm::vec2 h = 0.5f * b.size.get();
            const glm::vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            addPolygon(s, pts, a, b.offset.get(), corners, 4);
            break;
        }
        case Collider::Shape::Polygon: {
            const auto& p = static_cast<const ColliderPolygon&>(c);
            addPolygon(s, pts, a, p.offset.get(), p.points->data(), p.points->size());
            break;
        }
        case Collider::Shape::Circle: {
            const auto& ci = static_cast<const ColliderCircle&>(c);
            s.kind = Collider::Shape::Circle;
            s.center = a.apply(ci.offset.get());
            s.radius = std::abs(ci.radius.get()) * std::max(glm::length(a.x), glm::length(a.y));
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

// `pa` and `pb` hold the points of a and b (at their `first`).
bool shapesMeet(const WorldShape& a, const glm::vec2* pa, const WorldShape& b, const glm::vec2* pb) {
    using S = Collider::Shape;
    if (!boxesMeet(a, b)) return false;
    const bool ca = a.kind == S::Circle, cb = b.kind == S::Circle;
    if ((!ca && a.count == 0) || (!cb && b.count == 0)) return false;
    if (ca && cb) {
        const glm::vec2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (ca) return polygonCircle(pb + b.first, b.count, a.center, a.radius);
    if (cb) return polygonCircle(pa + a.first, a.count, b.center, b.radius);
    return polygonPolygon(pa + a.first, a.count, pb + b.first, b.count);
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

// Broad phase: a dynamic tree of boxes. Each collider's leaf holds its bounding box grown by a
// margin, so a collider that moves a little stays in its leaf; the tree changes only when a
// collider leaves its grown box, changes shape, or is switched on or off. Inner nodes hold the
// union of their children and are kept balanced by height, so that inserting colliders in any
// order (a row of items, say) keeps queries logarithmic.
struct Box {
    glm::vec2 lo, hi;
};

bool boxesOverlap(const Box& a, const Box& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}
bool boxContains(const Box& outer, const Box& inner) {
    return outer.lo.x <= inner.lo.x && outer.lo.y <= inner.lo.y && inner.hi.x <= outer.hi.x &&
           inner.hi.y <= outer.hi.y;
}
Box unite(const Box& a, const Box& b) { return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)}; }
float perimeter(const Box& b) { return 2.0f * ((b.hi.x - b.lo.x) + (b.hi.y - b.lo.y)); }

class BoxTree {
public:
    std::int32_t insert(const Box& box, std::int32_t item) {
        const std::int32_t leaf = allocate();
        nodes_[leaf].box = box;
        nodes_[leaf].item = item;
        nodes_[leaf].height = 0;
        insertLeaf(leaf);
        ++leaves_;
        return leaf;
    }
    void remove(std::int32_t leaf) {
        removeLeaf(leaf);
        release(leaf);
        --leaves_;
    }
    // Takes the leaf's item out without reshaping the tree: queries pass it by, and the tree
    // is built again (at the next step) once the retired are as many as the others, so that a
    // scene unloading does not reshape the tree once per collider.
    void retire(std::int32_t leaf) {
        nodes_[leaf].item = -1;
        ++retired_;
        if (retired_ == leaves_) clear();
    }
    bool wantsRebuild() const { return retired_ > 0 && retired_ >= leaves_ - retired_; }
    const Box& box(std::int32_t leaf) const { return nodes_[leaf].box; }

    // Calls f(item) for every leaf whose box overlaps `box`. f must not change the tree.
    template <class F>
    void query(const Box& box, F&& f) {
        if (root_ < 0 || !boxesOverlap(nodes_[root_].box, box)) return;
        // Depth first, testing both children before going down (their loads overlap): the
        // stack holds at most one node per level below the root, and two.
        const auto depth = static_cast<std::size_t>(nodes_[root_].height) + 2;
        if (stack_.size() < depth) stack_.resize(depth);
        std::int32_t* stack = stack_.data();
        std::size_t top = 0;
        stack[top++] = root_;
        const Node* nodes = nodes_.data();
        while (top > 0) {
            const Node& n = nodes[stack[--top]];
            if (n.left < 0) {
                if (n.item >= 0) f(n.item);
                continue;
            }
            const bool right = boxesOverlap(nodes[n.right].box, box);
            const bool left = boxesOverlap(nodes[n.left].box, box);
            stack[top] = n.right;
            top += right;
            stack[top] = n.left;
            top += left;
        }
    }

    // Calls f(a, b) once for every two leaves whose boxes overlap (a before b in the tree's
    // order, or a in this tree and b in `other`). f must change neither tree.
    template <class F>
    void pairs(F&& f) {
        if (root_ < 0) return;
        join(nodes_.data(), nodes_.data(), {root_, root_}, pairStack_, f);
    }
    template <class F>
    void pairsWith(const BoxTree& other, F&& f) {
        if (root_ < 0 || other.root_ < 0 || !boxesOverlap(nodes_[root_].box, other.nodes_[other.root_].box)) return;
        join(nodes_.data(), other.nodes_.data(), {root_, other.root_}, pairStack_, f);
    }

private:
    struct Node;
    // Both trees at once, from pairs of nodes whose boxes overlap: down both sides (or the one
    // that is inner) until two leaves meet. Within one tree, (n, n) stands for the pairs inside n.
    template <class F>
    static void join(const Node* xs, const Node* ys, std::pair<std::int32_t, std::int32_t> first,
                     std::vector<std::pair<std::int32_t, std::int32_t>>& stack, F& f) {
        if (stack.empty()) stack.resize(16);
        stack[0] = first;
        std::size_t top = 1;
        auto push = [&](std::int32_t a, std::int32_t b) { stack[top++] = {a, b}; };
        while (top > 0) {
            if (stack.size() < top + 4) stack.resize(2 * stack.size() + 16);  // room for one pair's pairs
            const auto [a, b] = stack[--top];
            const Node& x = xs[a];
            if (xs == ys && a == b) {
                if (x.left < 0) continue;
                push(x.left, x.left);
                push(x.right, x.right);
                if (boxesOverlap(xs[x.left].box, xs[x.right].box)) push(x.left, x.right);
                continue;
            }
            const Node& y = ys[b];
            if (x.left < 0 && y.left < 0) {
                if (x.item >= 0 && y.item >= 0) f(x.item, y.item);
                continue;
            }
            if (x.left >= 0 && y.left >= 0) {
                const Box& xl = xs[x.left].box;
                const Box& xr = xs[x.right].box;
                const Box& yl = ys[y.left].box;
                const Box& yr = ys[y.right].box;
                if (boxesOverlap(xl, yl)) push(x.left, y.left);
                if (boxesOverlap(xl, yr)) push(x.left, y.right);
                if (boxesOverlap(xr, yl)) push(x.right, y.left);
                if (boxesOverlap(xr, yr)) push(x.right, y.right);
            } else if (y.left < 0) {
                if (boxesOverlap(xs[x.left].box, y.box)) push(x.left, b);
                if (boxesOverlap(xs[x.right].box, y.box)) push(x.right, b);
            } else {
                if (boxesOverlap(x.box, ys[y.left].box)) push(a, y.left);
                if (boxesOverlap(x.box, ys[y.right].box)) push(a, y.right);
            }
        }
    }

private:
    struct Node {
        Box box;
        std::int32_t parent = -1, left = -1, right = -1;  // left < 0: a leaf
        std::int32_t height = 0;
        std::int32_t item = -1;  // a leaf's item; the next free node of a free one
    };

    std::int32_t allocate() {
        if (free_ < 0) {
            nodes_.emplace_back();
            return static_cast<std::int32_t>(nodes_.size() - 1);
        }
        const std::int32_t n = free_;
        free_ = nodes_[n].item;
        nodes_[n] = Node{};
        return n;
    }
    void release(std::int32_t n) {
        nodes_[n].item = free_;
        nodes_[n].height = -1;
        free_ = n;
    }
    bool isLeaf(std::int32_t n) const { return nodes_[n].left < 0; }
    void replaceChild(std::int32_t parent, std::int32_t from, std::int32_t to) {
        if (parent < 0) root_ = to;
        else if (nodes_[parent].left == from) nodes_[parent].left = to;
        else nodes_[parent].right = to;
    }
    void refit(std::int32_t n) {
        Node& x = nodes_[n];
        x.height = 1 + std::max(nodes_[x.left].height, nodes_[x.right].height);
        x.box = unite(nodes_[x.left].box, nodes_[x.right].box);
    }

    void insertLeaf(std::int32_t leaf) {
        if (root_ < 0) {
            root_ = leaf;
            nodes_[leaf].parent = -1;
            return;
        }
        // The sibling whose box grows least, counting what the ancestors grow on the way down.
        const Box box = nodes_[leaf].box;
        std::int32_t at = root_;
        while (!isLeaf(at)) {
            const Node& n = nodes_[at];
            const float area = perimeter(n.box);
            const float combined = perimeter(unite(n.box, box));
            const float here = 2.0f * combined;
            const float inherited = 2.0f * (combined - area);
            auto descend = [&](std::int32_t child) {
                const float grown = perimeter(unite(box, nodes_[child].box));
                return (isLeaf(child) ? grown : grown - perimeter(nodes_[child].box)) + inherited;
            };
            const float left = descend(n.left), right = descend(n.right);
            if (here < left && here < right) break;
            at = left < right ? n.left : n.right;
        }
        const std::int32_t sibling = at;
        const std::int32_t oldParent = nodes_[sibling].parent;
        const std::int32_t joint = allocate();
        nodes_[joint].parent = oldParent;
        nodes_[joint].left = sibling;
        nodes_[joint].right = leaf;
        nodes_[sibling].parent = joint;
        nodes_[leaf].parent = joint;
        replaceChild(oldParent, sibling, joint);
        refitUp(joint);
    }

    void removeLeaf(std::int32_t leaf) {
        if (leaf == root_) {
            root_ = -1;
            return;
        }
        const std::int32_t parent = nodes_[leaf].parent;
        const std::int32_t grand = nodes_[parent].parent;
        const std::int32_t sibling = nodes_[parent].left == leaf ? nodes_[parent].right : nodes_[parent].left;
        replaceChild(grand, parent, sibling);
        nodes_[sibling].parent = grand;
        release(parent);
        if (grand >= 0) refitUp(grand);
    }

    // Refits and balances from `n` up; stops where a node comes out as it was, since nothing
    // above it changes then.
    void refitUp(std::int32_t n) {
        while (n >= 0) {
            const Node before = nodes_[n];
            const std::int32_t top = balance(n);
            refit(top);
            const Node& after = nodes_[top];
            if (top == n && after.height == before.height && after.box.lo == before.box.lo &&
                after.box.hi == before.box.hi)
                return;
            n = after.parent;
        }
    }

    // One rotation at `a` when its subtrees differ in height by more than one; returns the
    // node that now stands where `a` stood.
    std::int32_t balance(std::int32_t a) {
        if (isLeaf(a) || nodes_[a].height < 2) return a;
        const std::int32_t b = nodes_[a].left, c = nodes_[a].right;
        const std::int32_t lean = nodes_[c].height - nodes_[b].height;
        if (lean > 1) return rotateUp(a, c, b, false);
        if (lean < -1) return rotateUp(a, b, c, true);
        return a;
    }
    // Lifts `up` (a child of `a`) above `a`; `keep` is a's other child. `upWasLeft` tells on
    // which side of `a` it stood; `a` takes that place under `up`.
    std::int32_t rotateUp(std::int32_t a, std::int32_t up, std::int32_t keep, bool upWasLeft) {
        const std::int32_t f = nodes_[up].left, g = nodes_[up].right;
        nodes_[up].parent = nodes_[a].parent;
        replaceChild(nodes_[a].parent, a, up);
        nodes_[a].parent = up;
        // The taller grandchild stays with `up`; the other goes down to `a`.
        const bool fTaller = nodes_[f].height > nodes_[g].height;
        const std::int32_t stay = fTaller ? f : g, move = fTaller ? g : f;
        if (upWasLeft) {
            nodes_[up].left = a;
            nodes_[up].right = stay;
            nodes_[a].left = move;
            nodes_[a].right = keep;
        } else {
            nodes_[up].left = a;
            nodes_[up].right = stay;
            nodes_[a].left = keep;
            nodes_[a].right = move;
        }
        nodes_[move].parent = a;
        nodes_[stay].parent = up;
        refit(a);
        refit(up);
        return up;
    }

    void clear() {
        nodes_.clear();
        root_ = free_ = -1;
        leaves_ = retired_ = 0;
    }

public:
    // A leaf to be: its box and its item.
    struct Seed {
        Box box;
        std::int32_t item;
    };
    // A leaf's box changes in place, or the leaf is dropped, for a build that follows at once.
    void setLeafBox(std::int32_t leaf, const Box& box) { nodes_[leaf].box = box; }
    void dropLeaf(std::int32_t leaf) { nodes_[leaf].item = -1; }
    // Every living leaf as a seed.
    void collect(std::vector<Seed>& out) const {
        for (const Node& n : nodes_)
            if (n.height == 0 && n.left < 0 && n.item >= 0) out.push_back({n.box, n.item});
    }
    // Builds the tree afresh from `seeds` in one pass, calling placed(item, leaf) for each: the
    // seeds are put in the Morton order of their centres, and each inner node splits its run
    // where the order crosses the coarsest cell line inside it (in half where all share one
    // cell), so that neighbours in space share subtrees. Linear in the seeds but for their sort
    // (a radix sort). `keys` is working space.
    template <class F>
    void build(const std::vector<Seed>& seeds, std::vector<std::uint64_t>& keys, F&& placed) {
        if (seeds.empty()) {
            clear();
            return;
        }
        glm::vec2 lo(INFINITY), hi(-INFINITY);
        for (const Seed& s : seeds) {
            const glm::vec2 c = s.box.lo + s.box.hi;  // twice the centre: only the order counts
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // One scale for both axes: square cells, so that a long row of colliders is not cut
        // into thin slabs.
        const float scale = 65535.0f / std::max({hi.x - lo.x, hi.y - lo.y, 1e-30f});
        keys.resize(2 * seeds.size());
        std::uint64_t some = 0, all = ~std::uint64_t{0};
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const glm::vec2 c = (seeds[i].box.lo + seeds[i].box.hi - lo) * scale;
            const std::uint64_t code = interleave(quantize(c.x)) | (interleave(quantize(c.y)) << 1);
            keys[i] = (code << 32) | i;
            some |= keys[i];
            all &= keys[i];
        }
        std::uint64_t* from = keys.data();
        std::uint64_t* to = keys.data() + seeds.size();
        // The code's bytes, least significant first; a byte that all codes share is skipped. A
        // few seeds: a plain sort, the same order (the seeds' indices break ties).
        if (seeds.size() < kRadixLeast) std::sort(from, to);
        for (int shift = 32; shift < 64 && seeds.size() >= kRadixLeast; shift += 8) {
            if ((((some ^ all) >> shift) & 0xffu) == 0) continue;
            std::size_t count[257] = {};
            for (std::size_t i = 0; i < seeds.size(); ++i) ++count[((from[i] >> shift) & 0xffu) + 1];
            for (std::size_t d = 1; d < 257; ++d) count[d] += count[d - 1];
            for (std::size_t i = 0; i < seeds.size(); ++i) to[count[(from[i] >> shift) & 0xffu]++] = from[i];
            std::swap(from, to);
        }
        // The nodes are all written below (kept, not cleared, so that a tree built every step
        // does not write them twice).
        root_ = free_ = -1;
        retired_ = 0;
        nodes_.resize(2 * seeds.size() - 1);
        std::int32_t used = 0;
        root_ = buildRun(seeds, from, 0, seeds.size(), -1, used, placed);
        leaves_ = static_cast<std::int32_t>(seeds.size());
    }

private:
    static constexpr std::size_t kRadixLeast = 128;
    static std::uint32_t quantize(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 65535.0f)); }
    // The 16 bits of v spread to the even bits of the result.
    static std::uint64_t interleave(std::uint32_t v) {
        v = (v | (v << 8)) & 0x00ff00ffu;
        v = (v | (v << 4)) & 0x0f0f0f0fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    }
    template <class F>
    std::int32_t buildRun(const std::vector<Seed>& seeds, const std::uint64_t* keys, std::size_t from,
                          std::size_t to, std::int32_t parent, std::int32_t& used, F& placed) {
        const std::int32_t n = used++;
        Node& node = nodes_[n];
        node = Node{};
        node.parent = parent;
        if (to - from == 1) {
            const auto s = static_cast<std::size_t>(keys[from] & 0xffffffffu);
            node.box = seeds[s].box;
            node.item = seeds[s].item;
            placed(seeds[s].item, n);
            return n;
        }
        const std::uint64_t first = keys[from] >> 32, last = keys[to - 1] >> 32;
        std::size_t mid = from + (to - from) / 2;
        if (first != last) {
            // The highest bit in which the run's codes differ; the run is sorted, so the codes
            // with it set are its tail.
            const std::uint64_t bit = std::uint64_t{1} << (63 - std::countl_zero(first ^ last));
            mid = static_cast<std::size_t>(
                std::partition_point(keys + from, keys + to, [bit](std::uint64_t k) { return ((k >> 32) & bit) == 0; }) -
                keys);
        }
        const std::int32_t left = buildRun(seeds, keys, from, mid, n, used, placed);
        const std::int32_t right = buildRun(seeds, keys, mid, to, n, used, placed);
        nodes_[n].left = left;
        nodes_[n].right = right;
        refit(n);
        return n;
    }

private:
    std::vector<Node> nodes_;
    std::int32_t root_ = -1;
    std::int32_t free_ = -1;
    std::int32_t leaves_ = 0, retired_ = 0;
    std::vector<std::int32_t> stack_;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairStack_;
};

// Coordinates beyond this are kept out of the tree (their box sums would overflow).
constexpr float kFarCoordinate = 1e30f;
// The tree is built afresh in a step where at least one collider in kRebuildShare has to change
// its leaf (and at least kRebuildLeast do): measured, a build of N leaves costs about what
// N / kRebuildShare removals and insertions with their queries do (docs/engine.md).
constexpr std::size_t kRebuildShare = 8;
constexpr std::size_t kRebuildLeast = 16;
// A collider that left its grown box is kept out of the tree, among the moving, until it has
// stood still for this many steps: one that keeps moving then costs no tree updates at all.
constexpr std::uint32_t kRestSteps = 8;

}  // namespace

struct Physics::Broad {
    struct Proxy {
        Collider* collider = nullptr;  // null: a free entry
        WorldShape shape;              // where it stood when it last moved
        std::vector<glm::vec2> points;
        Box fat{};                  // its box in the tree: the shape's, grown by a margin
        std::int32_t leaf = -1;     // its leaf in the tree, if it is there
        std::int32_t slot = -1;     // its place among the moving, if it is there
        std::uint32_t rest = 0;     // steps it stood still while among the moving
        bool inTree = false;        // a bounded, non-empty shape: in the tree or among the moving
        bool unbounded = false;     // a box too far or too large for the tree
        bool dirty = false;         // listed in `dirty`
        std::uint32_t moverStamp = 0;  // == stamp: it moved before this step
        std::int32_t nextFree = -1;
    };

    std::vector<Proxy> proxies;
    std::int32_t freeProxy = -1;
    BoxTree tree;
    // Colliders that keep moving stay out of `tree`: they are listed here, and a tree of their
    // exact boxes is built afresh each step (cheaper than updating leaves that move each step).
    std::vector<std::int32_t> moving;
    BoxTree movingTree;
    bool movingChanged = false;  // since `movingTree` was built
    std::vector<std::int32_t> changing;  // this step's proxies whose leaf in `tree` has to change
    std::vector<std::int32_t> unbounded;
    std::vector<std::int32_t> dirty;         // proxies to look at again at the next step
    std::vector<Ref<SceneObject>> moved;     // objects whose transform changed since the last step
    std::vector<std::int32_t> movers;        // this step's
    std::uint32_t stamp = 0;
    std::vector<Contact> next, found;
    std::vector<std::size_t> endingAt;  // deliverExitsOf's working lists (it does not nest)
    std::vector<Contact> ending;
    std::vector<std::uint64_t> byHigh;       // (high serial << 32 | low serial) of contacts_, sorted
    std::size_t goneContacts = 0;            // entries of contacts_ that ended between steps
    ParentCache parents;
    std::vector<BoxTree::Seed> seeds;  // rebuild's working lists
    std::vector<std::uint64_t> keys;
    std::vector<std::int32_t> joining;  // proxies that take a leaf at the rebuild

    bool isMover(const Collider& c) const { return c.proxy_ >= 0 && proxies[c.proxy_].moverStamp == stamp; }

    void dropUnbounded(std::int32_t i) {
        Proxy& p = proxies[i];
        if (!p.unbounded) return;
        p.unbounded = false;
        std::erase(unbounded, i);
    }
    void joinMoving(std::int32_t i) {
        Proxy& p = proxies[i];
        p.slot = static_cast<std::int32_t>(moving.size());
        p.rest = 0;
        moving.push_back(i);
        movingChanged = true;
    }
    void leaveMoving(std::int32_t i) {
        Proxy& p = proxies[i];
        if (p.slot < 0) return;
        const std::int32_t last = moving.back();
        moving[static_cast<std::size_t>(p.slot)] = last;
        proxies[last].slot = p.slot;
        moving.pop_back();
        p.slot = -1;
        movingChanged = true;
    }
    // The collider goes: its leaf is retired rather than taken out.
    void retire(std::int32_t i) {
        Proxy& p = proxies[i];
        dropUnbounded(i);
        leaveMoving(i);
        p.inTree = false;
        if (p.leaf >= 0) tree.retire(std::exchange(p.leaf, -1));
    }
    static Box grown(const Box& box) {
        const glm::vec2 margin(0.1f * std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y) + 1e-4f);
        return {box.lo - margin, box.hi + margin};
    }
    // Builds the tree again in one pass: the leaves it has (with the boxes they have now) and
    // the proxies in `joining`.
    void rebuild() {
        seeds.clear();
        tree.collect(seeds);
        for (std::int32_t i : joining) seeds.push_back({proxies[static_cast<std::size_t>(i)].fat, i});
        joining.clear();
        tree.build(seeds, keys, [this](std::int32_t item, std::int32_t leaf) { proxies[item].leaf = leaf; });
    }
    void rebuildIfWorn() {
        if (tree.wantsRebuild()) rebuild();
    }
    // Decides where the proxy's new box belongs: the tree (its grown box kept while the new box
    // stays inside it), the moving (once it left its grown box), the unbounded list, or nowhere
    // for an empty shape. Returns whether its leaf in the tree has to change.
    bool settle(std::int32_t i) {
        Proxy& p = proxies[i];
        const Box box{p.shape.lo, p.shape.hi};
        const bool hadLeaf = p.leaf >= 0;
        if (!(box.lo.x <= box.hi.x && box.lo.y <= box.hi.y)) {  // empty, or not a number
            dropUnbounded(i);
            leaveMoving(i);
            p.inTree = false;
            return hadLeaf;
        }
        const bool bounded = std::abs(box.lo.x) < kFarCoordinate && std::abs(box.lo.y) < kFarCoordinate &&
                             std::abs(box.hi.x) < kFarCoordinate && std::abs(box.hi.y) < kFarCoordinate;
        if (!bounded) {
            p.inTree = false;
            leaveMoving(i);
            if (!p.unbounded) {
                p.unbounded = true;
                unbounded.push_back(i);
            }
            return hadLeaf;
        }
        dropUnbounded(i);
        p.inTree = true;
        if (p.slot >= 0) {
            p.rest = 0;
            movingChanged = true;
            return false;
        }
        if (hadLeaf && boxContains(p.fat, box)) return false;
        if (hadLeaf) joinMoving(i);  // it left its box: it is on the move
        else p.fat = grown(box);
        return true;
    }
    bool belongsInTree(const Proxy& p) const { return p.inTree && p.slot < 0; }
    // Puts a settled proxy's leaf in line with it, one removal and insertion.
    void replace(std::int32_t i) {
        Proxy& p = proxies[i];
        if (p.leaf >= 0) tree.remove(std::exchange(p.leaf, -1));
        if (belongsInTree(p)) p.leaf = tree.insert(p.fat, i);
    }
    // The moving that stood still long enough go back to the tree.
    void restMoving() {
        for (std::size_t k = moving.size(); k-- > 0;) {
            const std::int32_t i = moving[k];
            Proxy& p = proxies[static_cast<std::size_t>(i)];
            if (p.moverStamp == stamp || ++p.rest < kRestSteps) continue;
            leaveMoving(i);
            p.fat = grown({p.shape.lo, p.shape.hi});
            changing.push_back(i);
        }
    }
    void buildMovingTree() {
        if (!movingChanged) return;
        movingChanged = false;
        seeds.clear();
        for (std::int32_t i : moving) {
            const WorldShape& s = proxies[static_cast<std::size_t>(i)].shape;
            seeds.push_back({{s.lo, s.hi}, i});
        }
        movingTree.build(seeds, keys, [](std::int32_t, std::int32_t) {});
    }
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
void Collider::reshaped() {
    if (proxy_ >= 0) engine().physics().colliderReshaped(*this);
}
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

Physics::Physics(Engine& engine) : engine_(engine), broad_(std::make_unique<Broad>()) {}
Physics::~Physics() = default;

void Physics::addCollider(Collider& c) {
    if (c.serial_ != 0) return;
    // A fresh number each time: a collider switched off and on again starts new pairs.
    c.serial_ = nextSerial_++;
    ++colliderCount_;
    Broad& b = *broad_;
    std::int32_t i = b.freeProxy;
    if (i >= 0) {
        b.freeProxy = b.proxies[static_cast<std::size_t>(i)].nextFree;
    } else {
        i = static_cast<std::int32_t>(b.proxies.size());
        b.proxies.emplace_back();
    }
    Broad::Proxy& p = b.proxies[static_cast<std::size_t>(i)];
    p.collider = &c;
    p.shape = WorldShape{};
    p.points.clear();
    p.moverStamp = 0;
    p.inTree = false;
    p.slot = -1;
    c.proxy_ = i;
    markMoved(i);
}

void Physics::removeCollider(Collider& c) {
    if (c.serial_ != 0) {
        c.serial_ = 0;
        --colliderCount_;
        Broad& b = *broad_;
        const std::int32_t i = c.proxy_;
        b.retire(i);
        Broad::Proxy& p = b.proxies[static_cast<std::size_t>(i)];
        p.collider = nullptr;
        p.nextFree = b.freeProxy;
        b.freeProxy = i;
        c.proxy_ = -1;
    }
    // The collider is about to go: its pairs end now, while both objects still exist.
    if (c.isDestroying() && !delivering_) deliverExitsOf(c);
}

void Physics::markMoved(std::int32_t i) {
    Broad::Proxy& p = broad_->proxies[static_cast<std::size_t>(i)];
    if (p.dirty) return;
    p.dirty = true;
    broad_->dirty.push_back(i);
}

void Physics::colliderReshaped(Collider& c) {
    if (c.proxy_ >= 0) markMoved(c.proxy_);
}

void Physics::objectMoved(SceneObject& o) {
    // Looked at the next step: the object may move many times before it.
    if (colliderCount_ > 0) broad_->moved.push_back(&o);
    else o.moved_ = false;
}

void Physics::objectsFreed() {
    // A held life token pins a small block among the freed ones (see deliverExitsOf).
    std::erase_if(broad_->moved, [](const Ref<SceneObject>& r) { return !r; });
}

void Physics::addBody(Body& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(&b);
}

void Physics::removeBody(Body& b) {
    if (b.slot_ < 0) return;
    const auto i = static_cast<std::size_t>(b.slot_);
    if (i < bodies_.size() && bodies_[i].get() == &b) {
        bodies_[i] = nullptr;
        ++leftBodies_;
    }
    b.slot_ = -1;
    // The order of the others is kept (they move in the order they came).
    if (2 * leftBodies_ > bodies_.size()) {
        std::erase_if(bodies_, [](const Ref<Body>& r) { return !r; });
        for (std::size_t k = 0; k < bodies_.size(); ++k) bodies_[k]->slot_ = static_cast<std::int32_t>(k);
        leftBodies_ = 0;
    }
}

namespace {
bool stillPaired(const Collider* c, std::uint64_t key, bool low) {
    if (!c || !c->participates()) return false;
    const auto serial = static_cast<std::uint32_t>(low ? key >> 32 : key & 0xffffffffu);
    return c->serial() == serial;
}
}  // namespace

// ---- The step -------------------------------------------------------------------------------------

void Physics::step() {
    moveBodies();
    Broad& br = *broad_;
    findContacts(br.next);
    // From here on the pairs of this step are the current ones (queries inside callbacks see
    // them); the last step's are merged with them in key order: a key in both stays, a new
    // key enters, a key that is gone exits.
    contacts_.swap(br.next);
    std::vector<Contact> previous;
    previous.swap(br.next);
    br.goneContacts = 0;
    br.byHigh.clear();
    for (const Contact& k : previous)
        for (Collider* c : {k.a.get(), k.b.get()})
            if (c) c->contacts_ = 0;
    for (const Contact& k : contacts_) {
        br.byHigh.push_back((k.key << 32) | (k.key >> 32));
        k.a.get()->contactSerial_ = static_cast<std::uint32_t>(k.key >> 32);
        k.b.get()->contactSerial_ = static_cast<std::uint32_t>(k.key & 0xffffffffu);
        ++k.a.get()->contacts_;
        ++k.b.get()->contacts_;
    }
    std::sort(br.byHigh.begin(), br.byHigh.end());
    const std::vector<Contact> current = contacts_;
    delivering_ = true;
    std::size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (i < previous.size() && previous[i].gone) {
            ++i;  // its exit came as its collider went
        } else if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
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
    br.next.swap(previous);  // keeps its capacity for the next step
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

namespace {
bool isCollider(const Component& c) {
    const ComponentType* t = &c.type();
    return t == &ColliderBox::staticType() || t == &ColliderCircle::staticType() ||
           t == &ColliderPolygon::staticType();
}
}  // namespace

// The colliders to look at again in this step: those switched on since the last step and those
// on (or below) an object whose transform changed.
void Physics::collectMovers() {
    Broad& br = *broad_;
    std::vector<SceneObject*> stack;
    for (const Ref<SceneObject>& ref : br.moved) {
        SceneObject* top = ref.get();
        if (!top || !top->moved_) continue;
        stack.push_back(top);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->moved_ = false;  // its own entry, if any, has nothing left to do
            for (const auto& comp : o->components())
                if (isCollider(*comp))
                    if (const auto* c = static_cast<const Collider*>(comp.get()); c->proxy_ >= 0) markMoved(c->proxy_);
            for (SceneObject* child : o->children()) stack.push_back(child);
        }
    }
    br.moved.clear();
    ++br.stamp;
    br.movers.clear();
    for (std::int32_t i : br.dirty) {
        Broad::Proxy& p = br.proxies[static_cast<std::size_t>(i)];
        if (!p.dirty) continue;
        p.dirty = false;
        if (!p.collider) continue;
        p.moverStamp = br.stamp;
        br.movers.push_back(i);
    }
    br.dirty.clear();
}

void Physics::findContacts(std::vector<Contact>& out) {
    Broad& br = *broad_;
    br.rebuildIfWorn();
    collectMovers();
    // Movers take their new shapes; a collider being destroyed keeps its old one until it goes.
    br.parents.clear();
    br.changing.clear();
    for (std::int32_t i : br.movers) {
        Broad::Proxy& p = br.proxies[static_cast<std::size_t>(i)];
        if (!p.collider->participates()) continue;
        p.points.clear();
        buildShape(*p.collider, p.shape, p.points, &br.parents);
        if (br.settle(i)) br.changing.push_back(i);
    }
    br.restMoving();
    // Many leaves to change: one build of the whole tree costs less than their removals and
    // insertions, and leaves a tree that answers queries faster (see docs/engine.md).
    const std::size_t changed = br.changing.size();
    if (changed * kRebuildShare >= static_cast<std::size_t>(colliderCount_) && changed >= kRebuildLeast) {
        for (std::int32_t i : br.changing) {
            Broad::Proxy& p = br.proxies[static_cast<std::size_t>(i)];
            if (p.leaf >= 0 && br.belongsInTree(p)) br.tree.setLeafBox(p.leaf, p.fat);
            else if (p.leaf >= 0) br.tree.dropLeaf(std::exchange(p.leaf, -1));
            else if (br.belongsInTree(p)) br.joining.push_back(i);
        }
        br.rebuild();
    } else {
        for (std::int32_t i : br.changing) br.replace(i);
    }
    br.buildMovingTree();
    // A pair where neither side moved is as it was: in contact if it was.
    out.clear();
    for (const Contact& k : contacts_) {
        if (k.gone) continue;
        const Collider* a = k.a.get();
        const Collider* b = k.b.get();
        if (!a || !b || br.isMover(*a) || br.isMover(*b)) continue;
        if (!stillPaired(a, k.key, true) || !stillPaired(b, k.key, false)) continue;
        out.push_back({k.key, k.a, k.b});
    }
    // Pairs with a mover are tested afresh, each found once: the movers in the tree query it (a
    // pair of two by the one listed first), the moving meet one another and the tree's colliders
    // through the pairs of the two trees' overlapping leaves, and the unbounded meet everyone.
    br.found.clear();
    auto test = [&](const Broad::Proxy& p, const Broad::Proxy& q) {
        Collider* ca = p.collider;
        Collider* cb = q.collider;
        if (&ca->object() == &cb->object()) return;
        if (!shapesMeet(p.shape, p.points.data(), q.shape, q.points.data())) return;
        if (ca->serial_ > cb->serial_) std::swap(ca, cb);
        br.found.push_back({pairKey(ca->serial_, cb->serial_), ca, cb});
    };
    bool movingMoved = false;  // one of the moving moved: pairs among them may have changed
    for (std::int32_t m : br.movers) {
        const Broad::Proxy& p = br.proxies[static_cast<std::size_t>(m)];
        if (!p.collider->participates() || !(p.inTree || p.unbounded)) continue;
        movingMoved = movingMoved || p.slot >= 0;
        auto consider = [&](std::int32_t o) {
            if (o == m) return;
            const Broad::Proxy& q = br.proxies[static_cast<std::size_t>(o)];
            if (!q.collider || (q.moverStamp == br.stamp && o < m) || !q.collider->participates()) return;
            test(p, q);
        };
        if (p.unbounded) {
            for (std::size_t o = 0; o < br.proxies.size(); ++o) consider(static_cast<std::int32_t>(o));
        } else {
            if (p.slot < 0) br.tree.query({p.shape.lo, p.shape.hi}, consider);
            for (std::int32_t u : br.unbounded) consider(u);
        }
    }
    auto testPair = [&](std::int32_t a, std::int32_t b) {
        const Broad::Proxy& p = br.proxies[static_cast<std::size_t>(a)];
        const Broad::Proxy& q = br.proxies[static_cast<std::size_t>(b)];
        if (p.moverStamp != br.stamp && q.moverStamp != br.stamp) return;  // neither moved: carried over
        if (!p.collider || !q.collider || !p.collider->participates() || !q.collider->participates()) return;
        test(p, q);
    };
    if (movingMoved) br.movingTree.pairs(testPair);
    if (!br.movers.empty()) br.movingTree.pairsWith(br.tree, testPair);
    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    std::sort(br.found.begin(), br.found.end(), byKey);
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    std::move(br.found.begin(), br.found.end(), std::back_inserter(out));
    std::inplace_merge(out.begin(), out.begin() + middle, out.end(), byKey);
}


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
    // The collider's pairs of the last step: those where it is the lower serial are one run of
    // keys; the others are found through the index by the higher serial.
    const std::uint64_t serial = c.contactSerial_;
    if (serial == 0 || c.contacts_ == 0 || contacts_.empty()) return;
    Broad& br = *broad_;
    auto keyAt = [this](std::uint64_t key) {
        return std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                [](const Contact& k, std::uint64_t v) { return k.key < v; });
    };
    c.contactSerial_ = 0;  // all its pairs end here
    std::vector<std::size_t>& mine = br.endingAt;
    mine.clear();
    for (auto it = keyAt(serial << 32); it != contacts_.end() && (it->key >> 32) == serial; ++it)
        if (!it->gone && it->a.get() == &c) mine.push_back(static_cast<std::size_t>(it - contacts_.begin()));
    for (auto h = std::lower_bound(br.byHigh.begin(), br.byHigh.end(), serial << 32);
         h != br.byHigh.end() && (*h >> 32) == serial; ++h) {
        const std::uint64_t key = ((*h & 0xffffffffu) << 32) | serial;
        if (auto it = keyAt(key); it != contacts_.end() && it->key == key && !it->gone && it->b.get() == &c)
            mine.push_back(static_cast<std::size_t>(it - contacts_.begin()));
    }
    std::sort(mine.begin(), mine.end());  // in key order, as the step delivers
    std::vector<Contact>& ending = br.ending;
    ending.clear();
    for (std::size_t i : mine) {
        contacts_[i].gone = true;
        ++br.goneContacts;
        for (Collider* side : {contacts_[i].a.get(), contacts_[i].b.get()})
            if (side && side->contacts_ > 0) --side->contacts_;
        // The entry lets go of the colliders' life tokens: a token held after its collider is
        // freed pins a small block between freed ones, and a scene unloaded with its contacts
        // still held leaves the allocator a free list of holes that scatters the next scene.
        ending.push_back({contacts_[i].key, std::move(contacts_[i].a), std::move(contacts_[i].b)});
    }
    delivering_ = true;
    for (const Contact& k : ending) deliver(k, Event::Exit);
    delivering_ = false;
    ending.clear();  // lets the objects' life tokens go
}

int Physics::contactCount() const { return static_cast<int>(contacts_.size() - broad_->goneContacts); }

// ---- Queries --------------------------------------------------------------------------------------

bool Physics::overlaps(const Collider& a, const Collider& b) const {
    WorldShape sa, sb;
    std::vector<glm::vec2> pts;
    buildShape(a, sa, pts);
    buildShape(b, sb, pts);
    return shapesMeet(sa, pts.data(), sb, pts.data());
}

std::vector<Collider*> Physics::overlapPointAll(glm::vec2 world) const {
    std::vector<Collider*> out;
    WorldShape s;
    std::vector<glm::vec2> pts;
    for (const Broad::Proxy& p : broad_->proxies) {
        Collider* c = p.collider;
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
    return it != contacts_.end() && it->key == key && !it->gone && it->a && it->b;
}

}  // namespace eng
