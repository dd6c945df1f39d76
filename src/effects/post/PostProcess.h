// From the composed scene to the screen: light shafts streaming from a point the tracks choose
// (the scene at 320x180, smeared towards that point by repeated radial blurs and
// added back), then the graded picture into the letterbox, then the radar when its track is up.
#pragma once

#include "DX10Wrapper/Drawable.h"
#include "effects/radar/Radar.h"

class RenderTarget2D;

// The "Passes" track as a number of radial blur pass pairs: truncated, kept within 0 to 8 (more
// adds nothing visible and would stall the frame), 0 for a value that is not finite.
int RadialBlurPassCount(float track);

class PostProcess
{
public:
    PostProcess();
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;
    void Draw();

private:
    void DrawLightShafts(float range, bool intoScene);
    void DrawBrightCopy();
    void DrawInto(RenderTarget2D* target, Drawable& pass);
    void RadialBlur(RenderTarget2D* destination, RenderTarget2D* source);

    Drawable finalPass;
    Drawable radialBlurPass;
    Drawable lightMaskPass;
    Drawable rayCompositePass;
    Drawable brightPass;
    RenderTarget2D* rayTargetA;
    RenderTarget2D* rayTargetB;
    Radar radar1;
    Radar radar2;
    Drawable firstBlurPass;     // the first radial blur, reading the scene
    Drawable finalWithRaysPass; // the final pass adding the shafts on its way
};
