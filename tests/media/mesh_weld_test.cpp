// Welding a model across u: the shapes keep every triangle where it was, with fewer vertices to
// shade.
#include "models/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using media::MeshData;
using media::Vec3;

// Each triangle's corners, in index order.
std::vector<Vec3> Corners(const MeshData& mesh)
{
    // Positions are listed by index, so two meshes with different vertex numbering give equal
    // lists when their triangles match.
    std::vector<Vec3> corners;
    for (uint32_t index : mesh.indices)
        corners.push_back(mesh.vertices[index].position);
    return corners;
}

TEST(MeshWeld, SeamsAndPolesMergeAndEveryTriangleStays)
{
    struct Case
    {
        const char* shape;
        MeshData mesh;
        std::size_t welded; // vertices left
    };
    const Case cases[] = {
        {"a tube: its seam", media::Tube([](float t) { return Vec3{2 * t, 0, 0}; }, [](float) { return 0.5f; }, 3, 6),
         3 * 7},
        {"an ellipsoid: its seam", media::Ellipsoid({0.3f, 0.3f, 0.45f}, 4, 2), 3 * 4},
        {"a leaf: nothing to merge", media::Surface(2, 2, [](float u, float v) { return Vec3{v, u, u * v}; }), 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        // A copy, so the unwelded mesh stays available to compare with.
        MeshData welded = c.mesh;
        welded.WeldAcrossU();
        EXPECT_EQ(welded.vertices.size(), c.welded);
        // Welding may drop vertices but must keep the same number of indices, which lets the
        // corners be compared one for one.
        ASSERT_EQ(welded.indices.size(), c.mesh.indices.size());
        const std::vector<Vec3> before = Corners(c.mesh), after = Corners(welded);
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            // A tolerance of 1e-4 lets merged vertices sit at slightly different places on either
            // side of the seam.
            EXPECT_NEAR(after[i].x, before[i].x, 1e-4f) << "corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-4f) << "corner " << i;
            EXPECT_NEAR(after[i].z, before[i].z, 1e-4f) << "corner " << i;
        }
    }
}
} // namespace
