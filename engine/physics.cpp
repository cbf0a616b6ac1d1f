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
    return a;
}

struct WorldShape {
    Collider::Shape kind = Collider::Shape::Polygon;
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    std::uint32_t first = 0, count = 0;  // polygon points in the shared buffer
    glm::vec2 lo{0.0f}, hi{0.0f};        // bounding box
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

// Broad phase: colliders at rest are leaves of a dynamic tree of boxes (their bounding boxes);
// colliders that moved lately are kept out of it, in a loose list swept along one axis, so the
// tree changes only when a collider starts or stops moving, or is switched on or off. Inner
// nodes hold the union of their children and are kept balanced by height, so that inserting
// colliders in any order (a row of items, say) keeps queries logarithmic.
struct Box {
    glm::vec2 lo, hi;
};

bool boxesOverlap(const Box& a, const Box& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}
Box unite(const Box& a, const Box& b) { return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)}; }
float perimeter(const Box& b) { return 2.0f * ((b.hi.x - b.lo.x) + (b.hi.y - b.lo.y)); }

class BoxTree {
public:
    std::int32_t insert(const Box& box, std::int32_t item) {
        const std::int32_t leaf = allocate();
        nodes_[leaf].box = box;
        nodes_[leaf].right = item;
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
        nodes_[leaf].right = -1;
        ++retired_;
        if (retired_ == leaves_) clear();
    }
    bool wantsRebuild() const { return retired_ > 0 && retired_ >= leaves_ - retired_; }
    const Box& box(std::int32_t leaf) const { return nodes_[leaf].box; }

    // Calls f(item) for every leaf whose box overlaps `box`. f must not change the tree.
    // Children are tested before they are visited, and the walk keeps its stack on the call's
    // own stack while the tree is low enough (always but for pathological builds).
    template <class F>
    void query(const Box& box, F&& f) const {
        if (root_ < 0 || !boxesOverlap(nodes_[root_].box, box)) return;
        if (nodes_[root_].right < 0 && nodes_[root_].left < 0) return;  // a lone retired leaf
        if (nodes_[root_].left < 0) {
            f(nodes_[root_].right);
            return;
        }
        constexpr std::int32_t kLocal = 64;  // the walk holds at most height + 1 nodes
        if (nodes_[root_].height >= kLocal) {
            std::vector<std::int32_t> stack;
            walk(box, f, stack, root_);
            return;
        }
        std::int32_t stack[kLocal];
        std::int32_t top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            for (const std::int32_t c : {n.left, n.right}) {
                const Node& child = nodes_[c];
                if (!boxesOverlap(child.box, box)) continue;
                if (child.left >= 0) {
                    // Its children (side by side after a build) are read next: ask for them now.
                    __builtin_prefetch(&nodes_[static_cast<std::size_t>(child.left)]);
                    stack[top++] = c;
                }
                else if (child.right >= 0) f(child.right);
            }
        }
    }

private:
    struct Node {
        Box box;
        std::int32_t parent = -1, left = -1;  // left < 0: a leaf
        std::int32_t right = -1;  // a leaf's item (-1: retired); the next free node of a free one
        std::int32_t height = 0;
    };
    // The same walk for a tree too high for query's own stack.
    template <class F>
    void walk(const Box& box, F& f, std::vector<std::int32_t>& stack, std::int32_t from) const {
        stack.push_back(from);
        while (!stack.empty()) {
            const Node& n = nodes_[stack.back()];
            stack.pop_back();
            if (!boxesOverlap(n.box, box)) continue;
            if (n.left >= 0) {
                stack.push_back(n.left);
                stack.push_back(n.right);
            } else if (n.right >= 0) {
                f(n.right);
            }
        }
    }

    std::int32_t allocate() {
        if (free_ < 0) {
            nodes_.emplace_back();
            return static_cast<std::int32_t>(nodes_.size() - 1);
        }
        const std::int32_t n = free_;
        free_ = nodes_[n].right;
        nodes_[n] = Node{};
        return n;
    }
    void release(std::int32_t n) {
        nodes_[n].right = free_;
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
    // The leaf is dropped, for a build that follows at once.
    void dropLeaf(std::int32_t leaf) { nodes_[leaf].right = -1; }
    // Every living leaf as a seed.
    void collect(std::vector<Seed>& out) const {
        for (const Node& n : nodes_)
            if (n.height == 0 && n.left < 0 && n.right >= 0) out.push_back({n.box, n.right});
    }
    // Builds the tree afresh from `seeds` in one pass, calling placed(item, leaf) for each: the
    // seeds are put in the Morton order of their centres, and each inner node splits its run
    // where the order crosses the coarsest cell line inside it (in half where all share one
    // cell), so that neighbours in space share subtrees. Linear in the seeds but for their sort
    // (a radix sort). `keys` is working space.
    template <class F>
    void build(const std::vector<Seed>& seeds, std::vector<std::uint64_t>& keys, F&& placed) {
        clear();
        if (seeds.empty()) return;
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
        nodes_.resize(2 * seeds.size() - 1);
        std::int32_t used = 1;
        root_ = 0;
        buildRun(seeds, from, 0, seeds.size(), root_, -1, used, placed);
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
    // Fills node n with the run; its two children take the next two free places, side by side,
    // so that a walk that tests both finds them in one cache line or two neighbouring ones.
    void buildRun(const std::vector<Seed>& seeds, const std::uint64_t* keys, std::size_t from, std::size_t to,
                  std::int32_t n, std::int32_t parent, std::int32_t& used, F& placed) {
        Node& node = nodes_[n];
        node = Node{};
        node.parent = parent;
        if (to - from == 1) {
            const auto s = static_cast<std::size_t>(keys[from] & 0xffffffffu);
            node.box = seeds[s].box;
            node.right = seeds[s].item;
            placed(seeds[s].item, n);
            return;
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
        const std::int32_t left = used, right = used + 1;
        used += 2;
        buildRun(seeds, keys, from, mid, left, n, used, placed);
        buildRun(seeds, keys, mid, to, right, n, used, placed);
        nodes_[n].left = left;
        nodes_[n].right = right;
        refit(n);
    }

private:
    std::vector<Node> nodes_;
    std::int32_t root_ = -1;
    std::int32_t free_ = -1;
    std::int32_t leaves_ = 0, retired_ = 0;
};

// Coordinates beyond this are kept out of the tree (their box sums would overflow).
constexpr float kFarCoordinate = 1e30f;
// The tree is built afresh in a step where at least one collider in kRebuildShare has to join
// or leave it (and at least kRebuildLeast do): measured, a build of N leaves costs about what
// N / kRebuildShare removals and insertions do (docs/engine.md).
constexpr std::size_t kRebuildShare = 8;
constexpr std::size_t kRebuildLeast = 16;
// A collider that moved stays out of the tree, in the loose list, until it has not moved for
// this many steps: something that moves keeps moving, and the tree then changes only when a
// collider starts or stops moving (docs/engine.md).
constexpr std::uint32_t kRestSteps = 16;

}  // namespace

struct Physics::Broad {
    // What a pair test reads comes first, within one cache line.
    struct alignas(64) Proxy {
        Collider* collider = nullptr;  // null: a free entry
        std::uint32_t moverStamp = 0;  // the last step it moved in (== stamp: this one)
        WorldShape shape;              // where it stood when it last moved
        std::vector<glm::vec2> points;
        std::int32_t leaf = -1;        // its leaf in the tree (a collider at rest)
        std::int32_t loose = -1;       // its place in `loose` (a collider that moved lately)
        bool unbounded = false;        // a box too far or too large for the tree
        bool dirty = false;            // listed in `dirty`
        bool swept = false;            // listed in sweepOrder (kept as the entry is reused)
        std::int32_t nextFree = -1;
        Box box() const { return {shape.lo, shape.hi}; }
    };
    // A loose collider along the sweep's axis (lo, hi) and the other one (lo2, hi2).
    struct Span {
        float lo, hi, lo2, hi2;
        std::int32_t proxy;
        bool mover;  // moved in this step and takes part
    };

    std::vector<Proxy> proxies;
    std::int32_t freeProxy = -1;
    BoxTree tree;                            // colliders at rest
    std::vector<std::int32_t> loose;         // colliders that moved in the last kRestSteps steps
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
    std::vector<std::int32_t> joining;  // proxies that take a leaf in this step
    std::vector<std::int32_t> leaving;  // proxies that give their leaf up in this step
    std::vector<Span> spans;            // the sweep's working list
    std::vector<std::int32_t> sweepOrder;  // the loose colliders in the order of the last sweep
    int sweepAxis = -1;                    // the axis of the last sweep (0: x, 1: y)

    bool isMover(const Collider& c) const { return c.proxy_ >= 0 && proxies[c.proxy_].moverStamp == stamp; }

    void dropUnbounded(std::int32_t i) {
        Proxy& p = proxies[i];
        if (!p.unbounded) return;
        p.unbounded = false;
        std::erase(unbounded, i);
    }
    void addLoose(std::int32_t i) {
        Proxy& p = proxies[i];
        if (p.loose >= 0) return;
        p.loose = static_cast<std::int32_t>(loose.size());
        loose.push_back(i);
    }
    void dropLoose(std::int32_t i) {
        Proxy& p = proxies[i];
        if (p.loose < 0) return;
        const std::int32_t last = loose.back();
        loose[static_cast<std::size_t>(p.loose)] = last;
        proxies[last].loose = p.loose;
        loose.pop_back();
        p.loose = -1;
    }
    // The collider goes: its leaf is retired rather than taken out.
    void retire(std::int32_t i) {
        Proxy& p = proxies[i];
        dropUnbounded(i);
        dropLoose(i);
        if (p.leaf >= 0) tree.retire(std::exchange(p.leaf, -1));
    }
    // Builds the tree again in one pass: the leaves it has and the proxies in `joining`.
    void rebuild() {
        seeds.clear();
        tree.collect(seeds);
        for (std::int32_t i : joining) seeds.push_back({proxies[static_cast<std::size_t>(i)].box(), i});
        joining.clear();
        tree.build(seeds, keys, [this](std::int32_t item, std::int32_t leaf) { proxies[item].leaf = leaf; });
    }
    void rebuildIfWorn() {
        if (tree.wantsRebuild()) rebuild();
    }
    // A mover with its new shape: loose while its box is bounded, in the unbounded list when it
    // is too far or too large, nowhere when it is empty. Its leaf, if any, is given up.
    void place(std::int32_t i) {
        Proxy& p = proxies[i];
        const Box box = p.box();
        if (p.leaf >= 0) leaving.push_back(i);
        if (!(box.lo.x <= box.hi.x && box.lo.y <= box.hi.y)) {  // empty, or not a number
            dropUnbounded(i);
            dropLoose(i);
            return;
        }
        const bool bounded = std::abs(box.lo.x) < kFarCoordinate && std::abs(box.lo.y) < kFarCoordinate &&
                             std::abs(box.hi.x) < kFarCoordinate && std::abs(box.hi.y) < kFarCoordinate;
        if (!bounded) {
            dropLoose(i);
            if (!p.unbounded) {
                p.unbounded = true;
                unbounded.push_back(i);
            }
            return;
        }
        dropUnbounded(i);
        addLoose(i);
    }
    // Loose colliders that have rested long enough join the tree.
    void collectRested() {
        for (std::size_t k = loose.size(); k-- > 0;) {
            const std::int32_t i = loose[k];
            if (stamp - proxies[i].moverStamp < kRestSteps) continue;
            dropLoose(i);  // the entry moved into k was looked at already
            joining.push_back(i);
        }
    }
    // Applies this step's `leaving` and `joining`: one build of the whole tree when they are
    // many, else one removal or insertion each.
    void updateTree(std::size_t colliders) {
        const std::size_t changes = leaving.size() + joining.size();
        if (changes * kRebuildShare >= colliders && changes >= kRebuildLeast) {
            for (std::int32_t i : leaving) tree.dropLeaf(std::exchange(proxies[i].leaf, -1));
            rebuild();
        } else {
            for (std::int32_t i : leaving) tree.remove(std::exchange(proxies[i].leaf, -1));
            for (std::int32_t i : joining) proxies[i].leaf = tree.insert(proxies[i].box(), i);
        }
        leaving.clear();
        joining.clear();
    }
    // Calls pair(mover, other) for every two loose colliders whose boxes overlap, at least one of
    // them a mover that takes part; when both are, the mover is the one of the lower index.
    // Sweeps along the axis on which the loose colliders spread most (kept until the other
    // spreads clearly more). The order of the last sweep is kept and mended by shifting: loose
    // colliders move a little from step to step, so that costs about a pass over the list.
    template <class F>
    void sweepLoose(F&& pair) {
        if (loose.size() < 2) return;
        glm::vec2 lo(INFINITY), hi(-INFINITY);
        for (std::int32_t i : loose) {
            lo = glm::min(lo, proxies[i].shape.lo);
            hi = glm::max(hi, proxies[i].shape.lo);
        }
        const glm::vec2 spread = hi - lo;
        bool resort = false;
        if (sweepAxis < 0 || spread[1 - sweepAxis] > 1.25f * spread[sweepAxis]) {
            const int axis = spread.x >= spread.y ? 0 : 1;
            resort = axis != sweepAxis;
            sweepAxis = axis;
        }
        const int a = sweepAxis, b = 1 - a;
        spans.clear();
        auto add = [&](std::int32_t i) {
            const Proxy& p = proxies[i];
            const bool mover = p.moverStamp == stamp && p.collider->participates();
            spans.push_back({p.shape.lo[a], p.shape.hi[a], p.shape.lo[b], p.shape.hi[b], i, mover});
        };
        for (std::int32_t i : sweepOrder) {
            if (proxies[i].loose >= 0) add(i);
            else proxies[i].swept = false;
        }
        for (std::int32_t i : loose)
            if (!std::exchange(proxies[i].swept, true)) add(i);
        if (resort || !mendOrder()) std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
        sweepOrder.clear();
        const std::size_t n = spans.size();
        for (std::size_t x = 0; x < n; ++x) {
            const Span s = spans[x];
            sweepOrder.push_back(s.proxy);
            for (std::size_t y = x + 1; y < n && spans[y].lo <= s.hi; ++y) {
                const Span& t = spans[y];
                if (!(s.mover || t.mover) || t.lo2 > s.hi2 || s.lo2 > t.hi2) continue;
                if (s.mover && (!t.mover || s.proxy < t.proxy)) pair(s.proxy, t.proxy);
                else pair(t.proxy, s.proxy);
            }
        }
    }
    // Sorts `spans` by shifting each out-of-place entry back; gives up (spans then still hold
    // every entry, in some order) once that has cost about what a full sort would.
    bool mendOrder() {
        const std::size_t n = spans.size();
        const std::size_t budget = 2 * n * static_cast<std::size_t>(std::bit_width(n));
        std::size_t shifts = 0;
        for (std::size_t k = 1; k < n; ++k) {
            if (!(spans[k].lo < spans[k - 1].lo)) continue;
            const Span x = spans[k];
            std::size_t j = k;
            do {
                spans[j] = spans[j - 1];
                --j;
            } while (j > 0 && x.lo < spans[j - 1].lo);
            spans[j] = x;
            shifts += k - j;
            if (shifts > budget) return false;
        }
        return true;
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
    // Movers take their new shapes and leave the tree; a collider being destroyed keeps its old
    // shape and place until it goes. Loose colliders that rested long enough join the tree.
    br.parents.clear();
    for (std::int32_t i : br.movers) {
        Broad::Proxy& p = br.proxies[static_cast<std::size_t>(i)];
        if (!p.collider->participates()) continue;
        p.points.clear();
        buildShape(*p.collider, p.shape, p.points, &br.parents);
        br.place(i);
    }
    br.collectRested();
    br.updateTree(static_cast<std::size_t>(colliderCount_));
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
    // Pairs with a mover are tested afresh, each once: a loose mover against the tree (where
    // no mover is) and, by the sweep, against the other loose colliders; the unbounded against
    // every collider, a pair of two movers by the one of the lower index.
    br.found.clear();
    auto consider = [&](std::int32_t m, std::int32_t o) {
        if (o == m) return;
        const Broad::Proxy& p = br.proxies[static_cast<std::size_t>(m)];
        const Broad::Proxy& q = br.proxies[static_cast<std::size_t>(o)];
        Collider* self = p.collider;
        Collider* other = q.collider;
        if (!other || (q.moverStamp == br.stamp && o < m) || !other->participates()) return;
        if (&other->object() == &self->object()) return;
        if (!shapesMeet(p.shape, p.points.data(), q.shape, q.points.data())) return;
        Collider* ca = self;
        Collider* cb = other;
        if (ca->serial_ > cb->serial_) std::swap(ca, cb);
        br.found.push_back({pairKey(ca->serial_, cb->serial_), ca, cb});
    };
    for (std::int32_t m : br.movers) {
        const Broad::Proxy& p = br.proxies[static_cast<std::size_t>(m)];
        if (!p.collider->participates() || (p.loose < 0 && !p.unbounded)) continue;
        if (p.unbounded) {
            for (std::size_t o = 0; o < br.proxies.size(); ++o) consider(m, static_cast<std::int32_t>(o));
        } else {
            br.tree.query(p.box(), [&](std::int32_t o) { consider(m, o); });
            for (std::int32_t u : br.unbounded) consider(m, u);
        }
    }
    if (!br.movers.empty()) br.sweepLoose(consider);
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
