/*
 * Holds the built-in models to their shapes, sizes and triangle budgets, and checks how props are
 * fitted into the boxes that levels ask for. A table gives the figures for the meshes, and a
 * parameterised test builds each registered mesh and measures it against its row. The other tests
 * go one layer up: models must name a registered mesh and bring a material for each sub-mesh, and
 * props must pick a model by kind and scale it in a small test world. A new or resized mesh
 * therefore needs its row in the table changed along with it.
 */
#include "scenes/models/models.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/render/model_kit.hpp"
#include "mesh_checks.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

using models::meshSources;

// Builds the mesh anew on each call. An unknown name is recorded as a failure and gives an empty
// mesh, so the caller's own checks still run.
MeshData built(std::string_view name) {
    for (const models::MeshSource& s : meshSources())
        if (s.name == name) return s.build();
    ADD_FAILURE() << "no mesh " << name;
    return {};
}

// Each mesh's triangles at most, and the box it fills (its extent, and the height of its
// lowest point). A phone draws the busiest level's props many times over, and the scenes place
// the models by these sizes.
struct Figures {
    const char* mesh;
    std::size_t triangles;
    Vec3 size;
    // Negative when the mesh reaches below its origin. A tyre 2.0 high with its bottom at -1.0 has
    // the origin at its middle, where it turns.
    float bottom;
};

// Needs one row for each registered mesh, under exactly the same name. The sizes are compared with
// a tolerance, the triangle counts as upper limits.
constexpr Figures kFigures[] = {
    {"model/tractor1", 1050, {2.41f, 2.84f, 4.21f}, -0.45f}, {"model/tractor2", 1250, {2.79f, 3.4f, 5.29f}, -0.5f},
    {"model/tyre_front", 350, {1.0f, 2.0f, 2.0f}, -1.0f},    {"model/tyre_rear", 500, {1.0f, 2.0f, 2.0f}, -1.0f},
    {"model/car", 500, {1.96f, 1.36f, 4.1f}, 0.28f},         {"model/bale_load", 450, {1.6f, 1.0f, 1.6f}, -0.5f},
    {"model/crate_load", 300, {1.6f, 1.0f, 1.6f}, -0.5f},    {"model/bale_stack", 850, {2.2f, 1.6f, 2.8f}, 0.0f},
    {"model/barn", 450, {14.8f, 13.6f, 11.2f}, 0.0f},        {"model/silo", 600, {5.5f, 15.0f, 5.5f}, 0.0f},
    {"model/mill_tower", 250, {3.2f, 12.9f, 3.2f}, 0.0f},    {"model/mill_sails", 250, {0.4f, 9.2f, 9.2f}, -4.6f},
    {"model/turntable", 450, {7.0f, 0.31f, 7.0f}, -0.3f},    {"model/garage", 150, {40.0f, 12.6f, 30.0f}, -0.7f},
    {"model/scarecrow", 250, {1.5f, 2.46f, 0.6f}, 0.0f},     {"model/dog", 150, {0.26f, 0.79f, 1.2f}, 0.0f},
    {"model/crow", 150, {1.35f, 0.35f, 1.0f}, -0.16f},       {"model/fence", 60, {3.0f, 1.32f, 0.19f}, 0.0f},
    {"model/wall", 100, {3.0f, 1.12f, 0.7f}, 0.0f},          {"model/farm_gate", 150, {3.8f, 1.5f, 0.2f}, 0.0f},
    {"model/haystack", 200, {3.8f, 3.35f, 3.8f}, 0.0f},      {"model/round_bales", 400, {2.66f, 2.4f, 1.2f}, 0.0f},
    {"model/rock1", 100, {2.6f, 1.5f, 2.0f}, -0.3f},         {"model/rock2", 100, {2.6f, 1.5f, 2.0f}, -0.3f},
    {"model/rock3", 100, {2.6f, 1.5f, 2.0f}, -0.3f},         {"model/bush1", 350, {2.2f, 1.4f, 1.8f}, -0.15f},
    {"model/bush2", 350, {2.2f, 1.4f, 1.8f}, -0.15f},        {"model/tree_oak", 450, {4.9f, 7.0f, 4.0f}, 0.0f},
    {"model/tree_pine", 150, {3.8f, 7.1f, 3.8f}, 0.0f},      {"model/tree_birch", 250, {2.6f, 7.2f, 2.6f}, 0.0f},
    {"model/gate_post", 150, {0.72f, 5.0f, 0.72f}, 0.0f},    {"model/gate_banner", 50, {1.0f, 1.26f, 0.3f}, -0.63f},
};

// Points into the constant table, so the result stays valid; null when the mesh has no row.
const Figures* figuresOf(std::string_view mesh) {
    for (const Figures& s : kFigures)
        if (s.mesh == mesh) return &s;
    return nullptr;
}

TEST(Models, EveryMeshIsNamedOnceAndHasItsFigures) {
    std::set<std::string_view> names;
    for (const models::MeshSource& s : meshSources()) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
        EXPECT_NE(figuresOf(s.name), nullptr) << s.name;
    }
    // Each distinct name was found in the table above, so equal counts also mean that no row is
    // left over from a mesh that is gone.
    EXPECT_EQ(names.size(), std::size(kFigures));
}

class ModelMesh : public ::testing::TestWithParam<models::MeshSource> {};

// Every part a closed solid facing out; every material slot in use; within its triangle budget
// and filling its box to within a few per cent (lumpy blobs to a tenth).
TEST_P(ModelMesh, IsClosedFacesOutKeepsToItsBudgetAndFillsItsBox) {
    const models::MeshSource& source = GetParam();
    const MeshData m = source.build();
    EXPECT_EQ(test::openEdges(m), 0);
    EXPECT_EQ(test::normalFault(m), "");
    // On a closed mesh the sign of the volume tells which way the triangles are wound, so one
    // turned inside out would come out negative.
    EXPECT_GT(test::signedVolume(m), 0.0);
    for (std::size_t i = 0; i < m.subMeshes.size(); ++i) EXPECT_GT(m.subMeshes[i].count, 0u) << "slot " << i;
    const Figures* want = figuresOf(source.name);
    ASSERT_NE(want, nullptr);
    EXPECT_LE(m.indices.size() / 3, want->triangles);
    // Decided by the name, so a new blob-like mesh must contain one of these words to get the
    // wider tolerance.
    const bool lumpy = source.name.find("rock") != std::string_view::npos ||
                       source.name.find("bush") != std::string_view::npos ||
                       source.name.find("tree") != std::string_view::npos;
    const float tolerance = lumpy ? 0.1f : 0.04f;
    const Vec3 extent = m.boundsMax - m.boundsMin;
    // The tolerance is a share of the wanted size: the barn's 14.8 may be off by 0.59.
    EXPECT_NEAR(extent.x, want->size.x, want->size.x * tolerance);
    EXPECT_NEAR(extent.y, want->size.y, want->size.y * tolerance);
    EXPECT_NEAR(extent.z, want->size.z, want->size.z * tolerance);
    // Measured against the height, because a bottom of 0 has no size to take a share of. The floor
    // helps flat models: the turntable's 0.31 would allow just 0.012, so 0.02 is used.
    EXPECT_NEAR(m.boundsMin.y, want->bottom, std::max(want->size.y * tolerance, 0.02f));
}

// Test names may hold letters, digits and underscores but no slash, so the six characters of
// "model/" are cut off.
INSTANTIATE_TEST_SUITE_P(All, ModelMesh, ::testing::ValuesIn(meshSources().begin(), meshSources().end()),
                         [](const auto& info) { return std::string(info.param.name.substr(6)); });

// A tractor, tyres and all, stays within a few thousand triangles: it is drawn close to the
// camera on every frame, and again for its shadow.
TEST(Models, AWholeTractorKeepsToItsBudget) {
    // Two tyres in front and two behind, counted in indices; the division by three comes once, at
    // the end.
    const std::size_t tyres = 2 * (built("model/tyre_front").indices.size() + built("model/tyre_rear").indices.size());
    for (const char* body : {"model/tractor1", "model/tractor2"})
        EXPECT_LE((built(body).indices.size() + tyres) / 3, 3000u) << body;
}

TEST(Models, EveryModelNamesAMeshWithAMaterialForEachSlot) {
    std::vector<models::Model> all{models::tractor(0),
                                   models::tractor(1),
                                   models::tractorTyre(0, true),
                                   models::tractorTyre(1, false),
                                   models::car({0, 0, 1, 1}),
                                   models::carWheel(),
                                   models::cargoLoad(true),
                                   models::cargoLoad(false),
                                   models::baleStack(),
                                   models::barn(),
                                   models::silo(),
                                   models::millTower(),
                                   models::millSails(),
                                   models::gatePost({1, 0, 0, 1}),
                                   models::gateBanner({1, 1, 0, 1}, 8.0f),
                                   models::turntable(),
                                   models::garage(),
                                   models::scarecrow(),
                                   models::dog(),
                                   models::crow()};
    // Trees come in three looks, and each has to bring materials for its own mesh.
    for (std::uint32_t v = 0; v < 3; ++v) all.push_back(models::tree(v));
    for (const models::Model& model : all) {
        const MeshData m = built(model.mesh);
        // Fatal, because the loop indexes both lists with the same number.
        ASSERT_EQ(model.materials.size(), m.subMeshes.size()) << model.mesh;
        for (std::size_t i = 0; i < m.subMeshes.size(); ++i) {
            // Only the first sub-mesh may take the palette, and then every uv of it is on a cell.
            if (model.materials[i].mainTexture.name != models::kPaletteTexture) continue;
            EXPECT_EQ(i, 0u) << model.mesh;
            EXPECT_EQ(model.materials[i].color, (Color{1, 1, 1, 1})) << model.mesh;
            // A sub-mesh is a range of the shared index list, so vertices are reached through the
            // indices and not directly.
            for (std::uint32_t k = m.subMeshes[i].first; k < m.subMeshes[i].first + m.subMeshes[i].count; ++k) {
                const Vec2 uv = m.vertices[m.indices[k]].uv;
                // The centre of cell c lies at (c + 0.5) / kColumns, so this gives c back: for
                // cell 3, 3.5 - 0.5 = 3. A result that is not whole means that the vertex has
                // strayed from a cell's centre.
                const float column = uv.x * static_cast<float>(palette::kColumns) - 0.5f;
                EXPECT_NEAR(column, std::round(column), 1e-4f) << model.mesh;
            }
        }
    }
}

TEST(Props, EveryKindMapsToAModelOfItsSizeWithoutCaseOrSpacing) {
    for (const std::string_view kind : models::propKinds())
        for (std::uint32_t variety = 0; variety < 3; ++variety) {
            const auto prop = models::propModel(kind, variety);
            ASSERT_TRUE(prop) << kind;
            const MeshData m = built(prop->model.mesh);
            EXPECT_EQ(prop->model.materials.size(), m.subMeshes.size()) << kind;
            // The size a prop is fitted by is its mesh's own, to within the lumps of a blob.
            const Vec3 extent = m.boundsMax - m.boundsMin;
            for (const auto& [got, want] : {std::pair{extent.x, prop->size.x}, std::pair{extent.y, prop->size.y},
                                            std::pair{extent.z, prop->size.z}})
                EXPECT_NEAR(got, want, want * 0.12f) << kind << " " << variety;
        }
    // Case, spaces, underscores and hyphens are ignored, so level data may write a kind in any of
    // these ways.
    for (const char* spelling : {"Hay stack", "hay_stack", "HAYSTACK", "hay-stack"})
        EXPECT_EQ(models::propModel(spelling)->model.mesh, "model/haystack") << spelling;
    // An unknown or empty kind gives no prop, so callers must look before they dereference.
    EXPECT_FALSE(models::propModel("teapot"));
    EXPECT_FALSE(models::propModel(""));
}

TEST(Props, RocksBushesAndTreesComeInLooksAndTheRestInOne) {
    auto looks = [](std::string_view kind) {
        std::set<std::string> meshes;
        // Twelve varieties are more than any kind here has looks, so the numbers must wrap or
        // otherwise map onto an existing mesh; the set then counts the distinct ones.
        for (std::uint32_t v = 0; v < 12; ++v) meshes.insert(models::propModel(kind, v)->model.mesh);
        return meshes.size();
    };
    EXPECT_EQ(looks("rock"), 3u);
    EXPECT_EQ(looks("bush"), 2u);
    EXPECT_EQ(looks("tree"), 3u);
    EXPECT_EQ(looks("fence"), 1u);
}

struct Shown {
    int parts;
    Vec3 partScale;
};

// Uses a world of its own for each call and hands back plain values, since the objects are gone
// when it returns.
Shown show(std::string_view kind, Vec3 size) {
    test::TestWorld t;
    SceneObject parent = t.create("Prop");
    EXPECT_TRUE(models::showProp(t.world(), parent, kind, size));
    Shown s{parent.transform().childCount(), {}};
    // Looks at the first part alone, which is enough because the sections of a fence are meant to
    // be equal.
    if (s.parts > 0) s.partScale = parent.transform().child(0).localScale();
    return s;
}

TEST(Props, FencesAreLaidInWholeSectionsAndOtherKindsFitTheirBox) {
    // 10 m of fence: three sections, each stretched to a third of it, at the height and depth asked.
    const Shown fence = show("fence", {10.0f, 1.32f, 0.38f});
    EXPECT_EQ(fence.parts, 3);
    // A section of the mesh is 3 long and has to cover 10 / 3 = 3.33, which is a scale of 1.11.
    EXPECT_NEAR(fence.partScale.x, 10.0f / 3.0f / 3.0f, 1e-5f);
    // The depth asked for, 0.38, is twice the mesh's 0.19.
    EXPECT_NEAR(fence.partScale.z, 2.0f, 1e-5f);
    // Shorter than a section: one, squeezed.
    EXPECT_EQ(show("wall", {1.0f, 1.12f, 0.7f}).parts, 1);
    // A rock stretched to its box; a tree scaled alike every way, to the height asked.
    const Shown rock = show("rock", {5.2f, 1.5f, 1.0f});
    EXPECT_EQ(rock.parts, 1);
    // Each axis has its own scale: 5.2 / 2.6 = 2 across and 1.0 / 2.0 = 0.5 in depth.
    EXPECT_NEAR(rock.partScale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(rock.partScale.z, 0.5f, 1e-5f);
    const Shown tree = show("tree", {1.2f, 14.0f, 1.2f});
    // Height alone decides: 14 over a tree of 7 gives 2 on x as well, although the box asked for
    // is just 1.2 wide.
    EXPECT_NEAR(tree.partScale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(tree.partScale.y, 2.0f, 1e-5f);
    test::TestWorld t;
    // An unknown kind is reported by the return value, which leaves it to the caller to show
    // something else.
    EXPECT_FALSE(models::showProp(t.world(), t.create("Nothing"), "teapot", {1, 1, 1}));
}

}  // namespace
}  // namespace furrow
