// One tuft of sea weed: seven tapering blades rising from the origin up to about 45 units, Z up.
//
// The demo draws 500 copies over a 2500 × 2500 area, each moved by its per-instance "OFFSET" and
// tinted by its "COLOR", so the tuft is built around its own foot at the origin. TexCoord v runs
// from 0 at the foot to 1 at the tip of each blade (a shader can sway the tips by v), u around the
// blade. One node, identity transform, standard vertex layout.
#include "core/Rng.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{

PsgScene MakeWeed()
{
    Rng rng(31);
    MeshData tuft;
    for (int blade = 0; blade < 7; ++blade)
    {
        float heading = static_cast<float>(blade) / 7 * 2 * kPi + rng.Range(-0.3f, 0.3f);
        float height = rng.Range(25, 45), lean = rng.Range(4, 14), width = rng.Range(0.8f, 1.3f);
        float phase = rng.Range(0, 2 * kPi);
        Vec3 out{std::cos(heading), std::sin(heading), 0};
        Vec3 root = out * rng.Range(0.5f, 3.0f);
        tuft.Append(Tube(
            [=](float t)
            {
                Vec3 bend =
                    out * (lean * t * t) + Cross({0, 0, 1}, out) * (2.0f * std::sin(3 * t + phase) * t);
                return root + bend + Vec3{0, 0, height * t};
            },
            [=](float t) { return width * (1 - t) + 0.05f; }, 3, 6));
    }
    tuft.WeldAcrossU(); // drawn thousands of times a frame; the program reads only v
    PsgScene scene;
    scene.AddNode(ToPsgMesh(tuft));
    return scene;
}

} // namespace media
