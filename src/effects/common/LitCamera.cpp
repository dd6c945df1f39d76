/*
 * Sets the shared camera and the director's light on a pass under fixed parameter names; the
 * one-argument form builds projection times view and passes it to the other.
 */
#include "effects/common/LitCamera.h"

#include "director/SharedStates.h"

#include <Vesk/Camera.h>

void SetCameraAndLight(Drawable& pass)
{
    SetCameraAndLight(pass, Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View());
}

void SetCameraAndLight(Drawable& pass, const Vesk::Matrix4t<float>& viewProj)
{
    const Vesk::Vector3t<float> forward = Vesk::sharedCamera.Forward();
    pass.SetVector3("CameraPosition", &Vesk::sharedCamera.position.x);
    pass.SetVector3("CameraDirection", &forward.x);
    pass.SetVector3("LightPosition", &lightPosition.x);
    pass.SetVector3("LightDirection", &lightDirection.x);
    pass.SetFloat("LightFalloff", lightFalloff);
    pass.SetMatrix("ViewProj", viewProj.m);
}
