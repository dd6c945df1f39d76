// The letterbox: the picture keeps the 16:9 design aspect on the physical screen, centred, narrowed
// on wider screens and shortened on narrower ones. The arithmetic mixes single and double precision
// on purpose, so that sizes come out exactly as the demo has always made them (1280x800 at 16:10
// gives 719 rows, not 720).
#pragma once

struct Letterbox
{
    double screenAspect;    // what the settings hold afterwards
    int renderWidth;        // pixel size of the picture and of the main render target
    int renderHeight;
    float viewportRect[4];  // min x, min y, max x, max y in clip space
};

constexpr double kDesignAspect = 1.7777777910232544; // 16/9 in single precision

// In a window pixels are square, so the screen aspect is the mode's; in fullscreen the chosen
// aspect stands, since the monitor may stretch the mode.
Letterbox ComputeLetterbox(int width, int height, bool fullscreen, double chosenAspect);
