// Sine, cosine and tangent of our own, for every angle the CPU side turns into something drawn.
// The C libraries differ in the last bit (the Windows one computes on the x87 unit, and reduces
// large angles with a short pi), and the plant's growth turns one last bit into another branch:
// these give the same bits on every IEEE double machine, because they use nothing but double
// additions and multiplications in a fixed order. Within about one unit in the last place of the
// true value for any finite argument, however large; NaN for infinities and NaN.
// The float forms compute in double and round once, so they are as accurate as a float can be
// but for the rare value that lies almost halfway between two floats.
// Not fast: an angle is reduced exactly, bit by bit against 2/pi. Shaders keep their own sin/cos.
#pragma once

namespace Vesk
{

double Sin(double angle);
double Cos(double angle);
double Tan(double angle);

inline float Sin(float angle)
{
    return static_cast<float>(Sin(static_cast<double>(angle)));
}
inline float Cos(float angle)
{
    return static_cast<float>(Cos(static_cast<double>(angle)));
}
inline float Tan(float angle)
{
    return static_cast<float>(Tan(static_cast<double>(angle)));
}

} // namespace Vesk
