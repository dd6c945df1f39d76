/*
 * Builds a kN-cube velocity field and copies it into the volume. Each cell starts as a weak pull
 * toward cell 32 on each axis. Ten octaves of random values are then added, with amplitude
 * 1/octave, and the field is blurred twice after each one. Blur runs three separable box sums,
 * switching between field and scratch, and then divides by 27. The random state moves four steps
 * per cell per octave, in index order.
 */
#include "effects/particles/VelocityField.h"

#include <Vesk/SharedRandom.h>

#include <algorithm>
#include <vector>

namespace Demo
{
namespace
{
using Cell = Vesk::Vector4t<float>;
constexpr int kN = kVelocityFieldSize;
// Each component is kPull * (32 - coordinate), so x = 0 gives 0.0096 and x = 63 gives -0.0093,
// both pointing toward 32. The w component gets no pull.
constexpr float kPull = 0.0003f;
// Turns the 27-cell box sum into a mean.
constexpr float kOneOver27 = 0.037037037f;

Cell Add(const Cell& a, const Cell& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

int Index(int x, int y, int z)
{
    // x varies fastest, then y, then z, which matches the voxel order the volume is filled in at
    // the end.
    return (z * kN + y) * kN + x;
}

// One axis of the 3x3x3 box sum, neighbours clamped to the edge. Three passes give the same
// sum as adding all 27 neighbours, at a third of the work.
void SumAlong(const std::vector<Cell>& in, std::vector<Cell>& out, int dx, int dy, int dz)
{
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x)
            {
                Cell sum{};
                for (int d = -1; d <= 1; ++d)
                {
                    // Clamping counts an edge cell more than once. At x = 0, the d = -1 neighbour
                    // clamps to 0, so the sum is 2*in[0] + in[1].
                    const int sx = std::clamp(x + d * dx, 0, kN - 1);
                    const int sy = std::clamp(y + d * dy, 0, kN - 1);
                    const int sz = std::clamp(z + d * dz, 0, kN - 1);
                    sum = Add(sum, in[Index(sx, sy, sz)]);
                }
                out[Index(x, y, z)] = sum;
            }
}

void Blur(std::vector<Cell>& field, std::vector<Cell>& scratch)
{
    // The passes go field to scratch, scratch to field, then field to scratch. The full sum lands
    // in scratch, and the loop below writes the mean back into field.
    SumAlong(field, scratch, 1, 0, 0);
    SumAlong(scratch, field, 0, 1, 0);
    SumAlong(field, scratch, 0, 0, 1);
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        const Cell& s = scratch[i];
        field[i] = {s.x * kOneOver27, s.y * kOneOver27, s.z * kOneOver27, s.w * kOneOver27};
    }
}

float Signed(int32_t& state)
{
    // The state moves one step before it is read, so each call uses up exactly one step of the
    // caller's seed.
    state = Vesk::SharedRandom::Step(state);
    return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
}
} // namespace

void BuildVelocityField(Vesk::Volume& volume, int32_t& seed)
{
    std::vector<Cell> field(std::size_t(kN) * kN * kN), scratch(field.size());
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x)
                field[Index(x, y, z)] = {kPull * float(32 - x), kPull * float(32 - y), kPull * float(32 - z),
                                         0};
    for (int octave = 1; octave <= 10; ++octave)
    {
        // Octave 1 adds amplitude 1 and octave 10 adds 0.1. Earlier octaves pass through more
        // blurs (octave 1 gets 20, octave 10 gets 2), so the strong noise ends up the broadest.
        const float amplitude = 1.0f / float(octave);
        for (Cell& cell : field)
        {
            // The declarators initialise in order, so g1 is drawn first. The first draw goes to w
            // and the fourth to x, which means reordering this line changes the field.
            const float g1 = Signed(seed), g2 = Signed(seed), g3 = Signed(seed), g4 = Signed(seed);
            cell = Add(cell, {amplitude * g4, amplitude * g3, amplitude * g2, amplitude * g1});
        }
        // Blurred into a temporary field and back: two blurs per octave.
        Blur(field, scratch);
        Blur(field, scratch);
    }
    // Copied out in the same z, y, x order that the field is indexed in.
    for (int z = 0; z < kN; ++z)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x)
                volume.At(x, y, z) = field[Index(x, y, z)];
}

} // namespace Demo
