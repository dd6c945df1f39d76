// The camera and light that the lit creatures' programs (squid, plant) take by the same names.
#pragma once

#include "DX10Wrapper/Drawable.h"

// "CameraPosition", "CameraDirection", "LightPosition", "LightDirection", "LightFalloff" and
// "ViewProj" from the shared camera and the director's light.
void SetCameraAndLight(Drawable& pass);
