// Colort<C, Packed, Wide>: a pixel of four channels, red, green, blue, alpha, in that order.
//
// The bitmap pixel is Colort<unsigned char, unsigned int, int>: four bytes that read as one
// little-endian 32-bit value 0xAABBGGRR. Packed names that 32-bit view, Wide the type in which
// channel arithmetic does not overflow. No colour-space conversions.
#pragma once

namespace Vesk
{

template <class C, class Packed, class Wide> struct Colort
{
    using Channel = C;
    using PackedType = Packed;
    using WideType = Wide;

    C r{}, g{}, b{}, a{};

    constexpr Colort() = default;
    constexpr Colort(C r, C g, C b, C a) : r(r), g(g), b(b), a(a) {}

    constexpr bool operator==(const Colort&) const = default;
};

using Color = Colort<unsigned char, unsigned int, int>;
static_assert(sizeof(Color) == 4, "bitmaps rely on four-byte pixels");

} // namespace Vesk
