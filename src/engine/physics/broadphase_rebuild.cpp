#include "engine/physics/broadphase_rebuild.hpp"

#include <new>
#include <utility>

namespace furrow {

namespace {

// Groups of at most this many leaves are joined bottom-up, as Bullet's default.
constexpr int kBottomUpLeaves = 128;

using Leaves = btAlignedObjectArray<btDbvtNode*>;

// The boxes of a bottom-up group by axis, so that a row of pair sizes is worked out in one sweep.
struct Boxes {
    btScalar lo[3][kBottomUpLeaves];
    btScalar hi[3][kBottomUpLeaves];
    void set(int i, const btDbvtVolume& v) {
        for (int k = 0; k < 3; ++k) {
            lo[k][i] = v.Mins()[k];
            hi[k][i] = v.Maxs()[k];
        }
    }
    void copy(int to, int from) {
        for (int k = 0; k < 3; ++k) {
            lo[k][to] = lo[k][from];
            hi[k][to] = hi[k][from];
        }
    }
    // Volume plus edge lengths of the box around i and j, as Bullet ranks pairs: its Merge(i, j),
    // then Lengths(), to the bit.
    [[nodiscard]] btScalar mergedSize(int i, int j) const {
        btScalar e[3];
        for (int k = 0; k < 3; ++k) {
            const btScalar low = lo[k][i] < lo[k][j] ? lo[k][i] : lo[k][j];
            const btScalar high = hi[k][i] > hi[k][j] ? hi[k][i] : hi[k][j];
            e[k] = high - low;
        }
        return e[0] * e[1] * e[2] + e[0] + e[1] + e[2];
    }
};

// Nodes come from, and go back to, the tree's one spare node first, as in Bullet.
btDbvtNode* takeNode(btDbvt& tree) {
    btDbvtNode* node = tree.m_free;
    if (node)
        tree.m_free = nullptr;
    else
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = nullptr;
    node->data = nullptr;
    node->childs[1] = nullptr;
    return node;
}

void giveNode(btDbvt& tree, btDbvtNode* node) {
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

void collectLeaves(btDbvt& tree, btDbvtNode* node, Leaves& leaves) {
    if (node->isleaf()) {
        leaves.push_back(node);
        return;
    }
    collectLeaves(tree, node->childs[0], leaves);
    collectLeaves(tree, node->childs[1], leaves);
    giveNode(tree, node);
}

btDbvtNode* join(btDbvt& tree, btDbvtNode* a, btDbvtNode* b) {
    btDbvtNode* p = takeNode(tree);
    Merge(a->volume, b->volume, p->volume);
    p->childs[0] = a;
    p->childs[1] = b;
    a->parent = p;
    b->parent = p;
    return p;
}

// Joins the pair of smallest merged size first, the first such pair in (i, j) order on ties; the
// joined node takes i's place and the last leaf j's.
void bottomUp(btDbvt& tree, btDbvtNode** leaves, int count) {
    Boxes boxes;
    for (int i = 0; i < count; ++i) boxes.set(i, leaves[i]->volume);
    btScalar bestSize[kBottomUpLeaves];
    int best[kBottomUpLeaves];
    btScalar row[kBottomUpLeaves];
    btScalar toA[kBottomUpLeaves];
    btScalar toB[kBottomUpLeaves];
    auto refresh = [&](int i) {
        for (int j = i + 1; j < count; ++j) row[j] = boxes.mergedSize(i, j);
        bestSize[i] = SIMD_INFINITY;
        best[i] = -1;
        for (int j = i + 1; j < count; ++j)
            if (row[j] < bestSize[i]) {
                bestSize[i] = row[j];
                best[i] = j;
            }
    };
    // Row k meets a leaf now at `at`, their size `s`: it wins on a smaller size, or an equal one
    // earlier on.
    auto offer = [&](int k, int at, btScalar s) {
        if (s < bestSize[k] || (s == bestSize[k] && at < best[k])) {
            bestSize[k] = s;
            best[k] = at;
        }
    };
    for (int i = 0; i < count; ++i) refresh(i);
    while (count > 1) {
        int a = -1;
        btScalar least = SIMD_INFINITY;
        for (int i = 0; i + 1 < count; ++i)
            if (bestSize[i] < least) {
                least = bestSize[i];
                a = i;
            }
        const int b = best[a];
        const int last = count - 1;
        leaves[a] = join(tree, leaves[a], leaves[b]);
        leaves[b] = leaves[last];
        boxes.set(a, leaves[a]->volume);
        boxes.copy(b, last);
        --count;
        const bool moved = b != last;  // the last leaf now stands at b
        for (int k = 0; k < a; ++k) toA[k] = boxes.mergedSize(k, a);
        if (moved)
            for (int k = 0; k < b; ++k) toB[k] = boxes.mergedSize(k, b);
        for (int k = 0; k < count; ++k) {
            // A row whose best partner was joined, moved or dropped looks again; b > a always.
            if (k == a || (moved && k == b) || best[k] == last || (k < b && best[k] == b) || (k < a && best[k] == a)) {
                refresh(k);
                continue;
            }
            if (k < a) offer(k, a, toA[k]);
            if (k < b && moved) offer(k, b, toB[k]);
        }
    }
}

bool leftOf(const btDbvtNode* node, const btVector3& origin, const btVector3& axis) {
    return btDot(axis, node->volume.Center() - origin) <= 0;
}

// Leaves left of the plane first, by swapping from both ends as Bullet does.
int split(btDbvtNode** leaves, int count, const btVector3& origin, const btVector3& axis) {
    int begin = 0;
    int end = count;
    for (;;) {
        while (begin != end && leftOf(leaves[begin], origin, axis)) ++begin;
        if (begin == end) break;
        while (begin != end && !leftOf(leaves[end - 1], origin, axis)) --end;
        if (begin == end) break;
        --end;
        std::swap(leaves[begin], leaves[end]);
        ++begin;
    }
    return begin;
}

btDbvtNode* topDown(btDbvt& tree, btDbvtNode** leaves, int count) {
    if (count <= 1) return leaves[0];
    if (count <= kBottomUpLeaves) {
        bottomUp(tree, leaves, count);
        return leaves[0];
    }
    static const btVector3 axes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    btDbvtVolume box = leaves[0]->volume;
    for (int i = 1; i < count; ++i) Merge(box, leaves[i]->volume, box);
    const btVector3 origin = box.Center();
    int sides[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < count; ++i) {
        const btVector3 x = leaves[i]->volume.Center() - origin;
        for (int j = 0; j < 3; ++j) ++sides[j][btDot(x, axes[j]) > 0 ? 1 : 0];
    }
    int axis = -1;
    int imbalance = count;
    for (int i = 0; i < 3; ++i) {
        if (sides[i][0] == 0 || sides[i][1] == 0) continue;
        const int d = static_cast<int>(btFabs(btScalar(sides[i][0] - sides[i][1])));
        if (d < imbalance) {
            axis = i;
            imbalance = d;
        }
    }
    const int partition = axis >= 0 ? split(leaves, count, origin, axes[axis]) : count / 2 + 1;
    btDbvtNode* node = takeNode(tree);
    node->volume = box;
    node->childs[0] = topDown(tree, leaves, partition);
    node->childs[1] = topDown(tree, leaves + partition, count - partition);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    return node;
}

}  // namespace

void rebuildTopDown(btDbvt& tree) {
    if (!tree.m_root) return;
    Leaves leaves;
    leaves.reserve(tree.m_leaves);
    collectLeaves(tree, tree.m_root, leaves);
    tree.m_root = topDown(tree, &leaves[0], leaves.size());
}

}  // namespace furrow
