/*
 * Sets the shared camera's and light's parameters by name on one drawable pass.
 */
#include "LitCamera.h"

#include "SharedStates.h"

#include <Vesk/Camera.h>

void SetCameraAndLight(Drawable& pass)
{
    // Forward is copied into a local so the address of its x can be passed like the stored
    // vectors'.
    const Vesk::Vector3t<float> forward = Vesk::sharedCamera.Forward();
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View();
    pass.SetVector3("CameraPosition", &Vesk::sharedCamera.position.x);
    pass.SetVector3("CameraDirection", &forward.x);
    pass.SetVector3("LightPosition", &lightPosition.x);
    pass.SetVector3("LightDirection", &lightDirection.x);
    pass.SetFloat("LightFalloff", lightFalloff);
    pass.SetMatrix("ViewProj", viewProj.m);
}
