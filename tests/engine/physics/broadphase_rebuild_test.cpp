#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/broadphase_rebuild.hpp"

namespace furrow {
namespace {

// The same boxes inserted into two trees, one rebuilt by Bullet and one by us.
struct TwinTrees {
    btDbvt bullet;
    btDbvt ours;
    void add(btVector3 min, btVector3 max) {
        const btDbvtVolume v = btDbvtVolume::FromMM(min, max);
        void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(bullet.m_leaves + 1));
        bullet.insert(v, data);
        ours.insert(v, data);
    }
};

void expectSameTree(const btDbvtNode* a, const btDbvtNode* b, const std::string& path) {
    ASSERT_EQ(a->isleaf(), b->isleaf()) << path;
    EXPECT_TRUE(a->volume.Mins() == b->volume.Mins() && a->volume.Maxs() == b->volume.Maxs()) << path;
    if (a->isleaf()) {
        EXPECT_EQ(a->data, b->data) << path;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(a->childs[i]->parent, a) << path;
        ASSERT_EQ(b->childs[i]->parent, b) << path;
        expectSameTree(a->childs[i], b->childs[i], path + char('0' + i));
    }
}

// A small deterministic generator, so both trees see the same boxes on every platform.
struct Lcg {
    std::uint32_t state;
    float next(float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
    }
};

struct Layout {
    const char* name;
    int boxes;
    float spread;  // how far apart box corners fall
    int distinct;  // boxes repeat after this many, for ties in the sizes
};

TEST(BroadphaseRebuild, BuildsTheTreeBulletBuilds) {
    const Layout layouts[] = {
        {"one leaf", 1, 50.0f, 1},
        {"two leaves", 2, 50.0f, 2},
        {"bottom-up only", 90, 200.0f, 90},
        {"exactly the bottom-up limit", 128, 200.0f, 128},
        {"split top-down", 420, 400.0f, 420},
        {"repeated boxes", 300, 80.0f, 7},
        {"all in one place", 260, 0.0f, 1},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        TwinTrees t;
        for (int i = 0; i < l.boxes; ++i) {
            Lcg r{static_cast<std::uint32_t>(i % l.distinct) * 2654435761u + 1u};
            const btVector3 min(r.next(l.spread), r.next(l.spread * 0.1f), r.next(l.spread));
            const btVector3 size(1.0f + r.next(8.0f), 1.0f + r.next(4.0f), 1.0f + r.next(8.0f));
            t.add(min, min + size);
        }
        t.bullet.optimizeTopDown();
        rebuildTopDown(t.ours);
        ASSERT_EQ(t.bullet.m_leaves, t.ours.m_leaves);
        expectSameTree(t.bullet.m_root, t.ours.m_root, "root ");
        // Rebuilding a rebuilt tree, as every level load does, still matches.
        t.bullet.optimizeTopDown();
        rebuildTopDown(t.ours);
        expectSameTree(t.bullet.m_root, t.ours.m_root, "again ");
    }
}

TEST(BroadphaseRebuild, LeavesAnEmptyTreeEmpty) {
    btDbvt tree;
    rebuildTopDown(tree);
    EXPECT_EQ(tree.m_root, nullptr);
}

}  // namespace
}  // namespace furrow
