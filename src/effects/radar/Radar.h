// A sonar-screen overlay drawn over the finished picture while the "Radar" track is positive.
// What it shows is the shader's; this class hands it the pictures, the frame, time and sizes.
#pragma once

#include "DX10Wrapper/Drawable.h"

namespace DX10Wrapper
{
class Texture2D;
}

class Radar
{
public:
    Radar();
    void Draw(float strength);

    Drawable quad;
    DX10Wrapper::Texture2D* pictureA;
    DX10Wrapper::Texture2D* pictureB;
    DX10Wrapper::Texture2D* pictureC;
};
