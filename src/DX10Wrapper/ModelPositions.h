// The check every model passes when it is loaded: its vertex positions are finite and within
// reach of the camera. A position that is not a number, or one so far out that no effect could
// bring it on screen, does not fail where it is read: it washes whole frames out, or makes every
// copy of the model vanish, once it is drawn. Such a model is refused by its archive path instead.
//
// Looks at the float "Position" elements of every mesh (whatever the letter case, as the input
// layout matches semantics); integer and normalized positions are bounded by their format.
// Elements that lie outside their stream are left to the scene builder, which refuses them.
#pragma once

#include <Vesk/String.h>

namespace Vesk
{
class PsgScene;
}

namespace DX10Wrapper
{

// The camera sees nothing beyond its far plane, 10000 from it, and the smallest scale any effect
// draws a model at is 0.1: no vertex farther than 100000 from its model's origin can reach the
// screen. Ten times that leaves room for models placed differently, and keeps the products the
// effects form of positions (squared lengths, cross products, up to 1e24) far below float's range.
constexpr float kMaxModelCoordinate = 1e6f;

// Throws Vesk::Exception "PATH: vertex V of mesh M has a position that is not finite" (or "...
// lies farther than 1000000 from the model's origin").
void CheckModelPositions(const Vesk::PsgScene& scene, const Vesk::String& path);

} // namespace DX10Wrapper
