/*
 * Renders a contact sheet PNG for every model that ModelEntries lists. Each scene is drawn three
 * times side by side into a sheet three views wide. Positions pulls each node's vertex positions
 * out of the packed vertex bytes and moves them into the node's space. DrawView rotates them, fits
 * them to its square and fills triangles against a depth buffer. WriteModelPreviews supplies the
 * three rotations and writes one file per model.
 */
#include "preview/ModelPreview.h"

#include "core/Files.h"
#include "models/Models.h"
#include "pictures/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace media
{
namespace
{

// Side of each square view in pixels; the sheet is three of these wide.
constexpr int kView = 320;

std::vector<Vec3> Positions(const PsgScene& scene, int node)
{
    const PsgMesh& mesh = scene.meshes[static_cast<size_t>(scene.nodes[static_cast<size_t>(node)].mesh)];
    const Mat4& transform =
        scene.transforms[static_cast<size_t>(scene.nodes[static_cast<size_t>(node)].transform)];
    // A three-float TexCoord element carries a segment number in its third float, hence offset +
    // 8. If there are several, the last one wins, and -1 means there is none.
    int segmentOffset = -1;
    for (const PsgElement& element : mesh.elements)
        if (element.semantic == "TexCoord" && element.format == kPsgFloat3)
            segmentOffset = element.offset + 8;
    std::vector<Vec3> points;
    for (int i = 0; i < mesh.vertexCount; ++i)
    {
        const uint8_t* vertex = &mesh.vertexBytes[static_cast<size_t>(i) * mesh.stride];
        Vec3 p;
        // The position is always read from the first 12 bytes of a vertex, whatever the element
        // list says.
        std::memcpy(&p, vertex, 12);
        if (segmentOffset >= 0)
        {
            float segment;
            std::memcpy(&segment, vertex + segmentOffset, 4);
            // Spreads segment-space vertices back along -Z, 0.013 units per segment: segment 10
            // moves down 0.13.
            p.z -= segment * 0.013f;
        }
        points.push_back(transform.Point(p));
    }
    return points;
}

void DrawView(Image& sheet, int left, const PsgScene& scene, const Mat4& rotation)
{
    std::vector<std::vector<Vec3>> nodes;
    // The bounds cover every node after rotation, so each view fits the whole model.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t n = 0; n < scene.nodes.size(); ++n)
    {
        nodes.push_back(Positions(scene, static_cast<int>(n)));
        for (Vec3& p : nodes.back())
        {
            p = rotation.Point(p);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // Fits the larger of the x and y extents into 90% of the view: a 2-unit extent gives 0.9·320/2
    // = 144 pixels per unit. The 1e-6 floor avoids division by zero for a flat or one-point model.
    float scale = 0.9f * kView / std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    Vec3 mid = (lo + hi) * 0.5f;
    // A fresh depth buffer for each view, since views share the sheet but not their depth.
    std::vector<float> depth(kView * kView, std::numeric_limits<float>::max());
    const Color tints[5] = {
        {0.9f, 0.9f, 0.8f}, {0.6f, 0.9f, 1.0f}, {1.0f, 0.7f, 0.5f}, {0.7f, 1.0f, 0.6f}, {1.0f, 0.6f, 0.9f}};
    for (size_t n = 0; n < nodes.size(); ++n)
    {
        const PsgMesh& mesh = scene.meshes[static_cast<size_t>(scene.nodes[n].mesh)];
        auto screen = [&](Vec3 p) {
            // Screen y is flipped because image rows run downward. z passes through unchanged for
            // depth testing.
            return Vec3{(p.x - mid.x) * scale + kView / 2.0f, (mid.y - p.y) * scale + kView / 2.0f, p.z};
        };
        // t + 2 < size skips any incomplete trailing triangle.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        {
            Vec3 a = nodes[n][mesh.indices[t]], b = nodes[n][mesh.indices[t + 1]],
                 c = nodes[n][mesh.indices[t + 2]];
            // Two-sided lighting from |normal.z|: faces toward or away from the viewer get 1.0,
            // and faces seen edge-on get 0.25.
            float light = 0.25f + 0.75f * std::fabs(Normalized(Cross(b - a, c - a)).z);
            Vec3 sa = screen(a), sb = screen(b), sc = screen(c);
            // The +1 covers truncation toward zero, and the clamps keep the box inside the view.
            int x0 = std::max(0, static_cast<int>(std::min({sa.x, sb.x, sc.x}))),
                x1 = std::min(kView - 1, static_cast<int>(std::max({sa.x, sb.x, sc.x})) + 1);
            int y0 = std::max(0, static_cast<int>(std::min({sa.y, sb.y, sc.y}))),
                y1 = std::min(kView - 1, static_cast<int>(std::max({sa.y, sb.y, sc.y})) + 1);
            // Twice the signed screen area. Dividing the weights by it makes them positive inside
            // the triangle for either winding.
            float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
            if (std::fabs(area) < 1e-9f)
                continue;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                {
                    // Coverage is tested at pixel centres.
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    float w0 = ((sb.x - px) * (sc.y - py) - (sb.y - py) * (sc.x - px)) / area;
                    float w1 = ((sc.x - px) * (sa.y - py) - (sc.y - py) * (sa.x - px)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    // z is negated so that points with larger rotated z (toward the viewer looking
                    // down -Z) have smaller depth and win.
                    float z = -(w0 * sa.z + w1 * sb.z + w2 * sc.z);
                    float& d = depth[static_cast<size_t>(y) * kView + x];
                    if (z >= d)
                        continue;
                    d = z;
                    // Nodes are told apart by colour, cycling through five tints by node index.
                    Color tint = tints[n % 5];
                    sheet.Set(left + x, y, {tint.r * light, tint.g * light, tint.b * light, 1});
                }
        }
    }
}

} // namespace

void WriteModelPreviews(const std::string& outDir)
{
    // Looking down -Z of the rotated frame: front (from +Y, Z up), side (from +X, Z up), from above at an
    // angle.
    const Mat4 views[3] = {
        Mat4::Rotation({1, 0, 0}, -kPi / 2),
        Mat4::Rotation({1, 0, 0}, -kPi / 2) * Mat4::Rotation({0, 0, 1}, -kPi / 2),
        Mat4::Rotation({1, 0, 0}, -0.9f) * Mat4::Rotation({0, 0, 1}, -0.7f),
    };
    for (const ModelEntry& entry : ModelEntries())
    {
        PsgScene scene = entry.make();
        // One row of three views, cleared to a dark blue background.
        Image sheet(3 * kView, kView);
        sheet.Fill([](float, float) { return Color{0.1f, 0.12f, 0.2f, 1}; });
        for (int v = 0; v < 3; ++v)
            DrawView(sheet, v * kView, scene, views[v]);
        std::string name = entry.path;
        // Slashes become underscores so that an archive path such as a/b turns into the single
        // file name a_b.
        std::replace(name.begin(), name.end(), '/', '_');
        WriteFile(outDir + "/" + name + ".png", EncodePng(sheet));
    }
}

} // namespace media
