// The camera record every effect takes its view and projection from, and the one shared instance
// that the director writes once per frame. Angles are in degrees: yaw 0 looks along +X, yaw 90
// along -Y, positive pitch looks up (+Z), positive roll tilts the up vector toward +Y when looking
// along +X. It holds no matrices: they are computed from the fields on each request.
#pragma once

#include <Vesk/Matrix4.h>
#include <Vesk/Vector3.h>

namespace Vesk
{

class Camera
{
public:
    void SetFov(float degrees) { fov = degrees; }
    void SetPosition(float x, float y, float z) { position = {x, y, z}; }
    Vector3t<float> GetPosition() const { return position; }

    Vector3t<float> Forward() const;
    Vector3t<float> Up() const;
    Vector3t<float> LookTarget() const { return position + Forward(); }
    Matrix4t<float> View() const;
    Matrix4t<float> Projection() const;

    float fov = 45;
    float yaw = 0;
    float pitch = 0;
    float roll = 0;
    float aspect = 16.0f / 9.0f;
    float zNear = 1;
    float zFar = 10000;
    Vector3t<float> position;
};

extern Camera sharedCamera;

} // namespace Vesk
