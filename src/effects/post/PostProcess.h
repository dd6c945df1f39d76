// From the composed scene to the screen: light shafts streaming from a point the tracks choose
// (the scene smeared towards that point by repeated radial blurs at 640x360, added back as the
// final pass reads the scene), then the graded picture into the letterbox, then the radar when its
// track is up. The shafts cost their blur passes alone: the first blur reads the scene itself
// instead of a bright-pass copy, and no pass of its own adds them back.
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
    void DrawLightShafts(float range);
    void DrawInto(RenderTarget2D* target, Drawable& pass);
    void RadialBlur(RenderTarget2D* destination, RenderTarget2D* source);

    Drawable finalPass;
    Drawable radialBlurPass;
    Drawable brightPass; // the copy of the scene that is all the shafts are with no blur pass
    RenderTarget2D* rayTargetA;
    RenderTarget2D* rayTargetB;
    Radar radar1;
    Radar radar2;
};
