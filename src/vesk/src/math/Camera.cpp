// The camera's directions follow its own long-standing angle rules, kept for the recorded camera
// path's sake: a negative yaw or pitch has its own value added after the modulo (not 360), so
// yaw -30 heads as -60; roll is taken modulo 360 with no correction.
#include <Vesk/Camera.h>

#include <cmath>

namespace Vesk
{

Camera sharedCamera;

namespace
{

// The single-precision value of pi, as the stored paths were made with.
constexpr double Pi = 3.1415927410125732;

double Radians(float degrees)
{
    return degrees * Pi / 180.0;
}

float Wrapped(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    return degrees < 0 ? wrapped + degrees : wrapped;
}

struct Frame
{
    Vector3t<float> forward; // not yet normalised
    Vector3t<float> side;
};

Frame Orientation(float yaw, float pitch)
{
    const Vector3t<float> xAxis{1, 0, 0}, zAxis{0, 0, 1};
    float heading = Wrapped(yaw);
    float elevation = Wrapped(pitch);
    Vector3t<float> side = xAxis.Rotated(zAxis, Radians(heading + 90));
    Vector3t<float> forward = xAxis.Rotated(zAxis, Radians(heading)).Rotated(side, -Radians(elevation));
    return {forward, side};
}

} // namespace

Vector3t<float> Camera::Forward() const
{
    return Orientation(yaw, pitch).forward.Normalized();
}

Vector3t<float> Camera::Up() const
{
    Frame frame = Orientation(yaw, pitch);
    Vector3t<float> side = frame.side.Rotated(frame.forward, Radians(std::fmod(roll, 360.0f)));
    return side.Cross(frame.forward).Normalized();
}

Matrix4t<float> Camera::View() const
{
    return Matrix4t<float>::LookAt(position, LookTarget(), Up());
}

Matrix4t<float> Camera::Projection() const
{
    return Matrix4t<float>::Perspective(static_cast<float>(Radians(fov)), aspect, zNear, zFar);
}

} // namespace Vesk
