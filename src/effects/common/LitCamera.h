// The camera and light that the lit creatures' programs (squid, plant, jellyfish) take by the same
// names.
#pragma once

#include "DX10Wrapper/Drawable.h"

#include <Vesk/Matrix4.h>

// "CameraPosition", "CameraDirection", "LightPosition", "LightDirection", "LightFalloff" and
// "ViewProj" from the shared camera and the director's light.
void SetCameraAndLight(Drawable& pass);

// The same with the view-projection already made, for an effect that draws many passes a frame.
void SetCameraAndLight(Drawable& pass, const Vesk::Matrix4t<float>& viewProj);
