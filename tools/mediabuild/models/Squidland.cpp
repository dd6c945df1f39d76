// Squidland: the reef where the squid hunts. Three nodes, Z up, in units ten times the world's (the
// demo draws node k with translation (200, 0, 10) · scaling 0.1 · node k's transform):
//   node 0: a rocky mound about 3000 units across (identity transform),
//   node 1: rock pillars and an arch (placed by its transform, 600 units along +X),
//   node 2: clusters of tube sponges (placed by its transform, 1200 along +X, 500 along -Y).
// The reef reaches from the origin towards +X, under the squid's path (world x 280 to 520). Standard
// vertex layout.
#include "core/Noise.h"
#include "core/Rng.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{
namespace
{

MeshData Mound()
{
    MeshData mound = Surface(
        48, 16,
        [](float u, float v)
        {
            float around = u * 2 * kPi, r = 1500 * v;
            float height = 320 * std::pow(std::fmax(1 - v * v, 0.0f), 1.5f);
            return Vec3{r * std::cos(around) * 1.3f, r * std::sin(around), height - 40};
        },
        true);
    mound.Displace([](Vec3 p) { return 90 * Noise3(p.x / 300, p.y / 300, p.z / 300, 5101); });
    return mound;
}

// A rock pillar: a leaning, knobbly column, widest at its foot (which sinks below the mound).
MeshData Pillar(Rng& rng, float radius, float height)
{
    Vec3 lean{rng.Range(-0.2f, 0.2f), rng.Range(-0.2f, 0.2f), 1};
    MeshData rock = Tube(
        [=](float t) {
            return lean * (height * t) - Vec3{0, 0, 100};
        },
        [=](float t) { return radius * (1.1f - 0.6f * t) * (t > 0.97f ? 0.3f : 1.0f); }, 12, 14);
    uint32_t seed = rng.Next();
    rock.Displace(
        [radius, seed](Vec3 p)
        { return radius * 0.3f * Noise3(p.x / radius * 1.5f, p.y / radius * 1.5f, p.z / radius, seed); });
    return rock;
}

MeshData PillarsAndArch()
{
    Rng rng(52);
    MeshData rocks;
    const Vec3 pillars[4] = {{-300, 400, 0}, {500, -300, 0}, {1400, 300, 0}, {2200, -200, 0}};
    for (Vec3 base : pillars)
    {
        float height = rng.Range(450, 900);
        rocks.Append(Pillar(rng, rng.Range(120, 200), height), Mat4::Translation(base));
    }
    MeshData arch = Tube(
        [](float t) {
            return Vec3{800 + 700 * t, 600 * (0.5f - t) * 0.3f, 620 * std::sin(kPi * t) - 60};
        },
        [](float t) { return 110 - 40 * std::sin(kPi * t); }, 10, 20);
    arch.Displace([](Vec3 p) { return 35 * Noise3(p.x / 120, p.y / 120, p.z / 120, 5102); });
    rocks.Append(arch);
    return rocks;
}

MeshData Sponges()
{
    Rng rng(53);
    MeshData sponges;
    for (int cluster = 0; cluster < 9; ++cluster)
    {
        Vec3 centre{rng.Range(-1500, 1800), rng.Range(-700, 900), 0};
        for (int k = 0; k < 5; ++k)
        {
            float height = rng.Range(150, 450), radius = rng.Range(30, 60);
            Vec3 foot = centre + Vec3{rng.Range(-80, 80), rng.Range(-80, 80), 0};
            Vec3 lean{rng.Range(-0.25f, 0.25f), rng.Range(-0.25f, 0.25f), 1};
            // A tube sponge: a slightly flared cylinder, its rim turned in to show the opening.
            sponges.Append(
                Tube([=](float t) { return foot + lean * (height * std::fmin(t, 0.95f)); },
                     [=](float t) { return t < 0.95f ? radius * (0.8f + 0.4f * t) : radius * 0.7f; }, 10, 8));
        }
    }
    return sponges;
}

} // namespace

PsgScene MakeSquidland()
{
    PsgScene scene;
    scene.AddNode(ToPsgMesh(Mound()));
    scene.AddNode(ToPsgMesh(PillarsAndArch()), Mat4::Translation({600, 0, 0}));
    scene.AddNode(ToPsgMesh(Sponges()), Mat4::Translation({1200, -500, 0}));
    return scene;
}

} // namespace media
