#include "System/Letterbox.h"

Letterbox ComputeLetterbox(int width, int height, bool fullscreen, double chosenAspect)
{
    Letterbox box{};
    box.screenAspect = fullscreen ? chosenAspect : double(width) / double(height);

    const float r = float(box.screenAspect / kDesignAspect);
    const float sx = r > 1 ? 1.0f / r : 1.0f;
    const float sy = r > 1 ? 1.0f : r;

    // The products are kept wider than float before truncation: 0.9f x 800 is 719.99998, which
    // float rounding would turn into 720.
    box.renderHeight = int(double(sy) * double(float(height)));
    box.renderWidth = int(double(float(width)) * double(sx));

    const float w = float(width), h = float(height);
    const float rw = float(box.renderWidth), rh = float(box.renderHeight);
    box.viewportRect[0] = -rw / w;
    box.viewportRect[1] = -rh / h;
    box.viewportRect[2] = rw / w;
    box.viewportRect[3] = rh / h;
    return box;
}
