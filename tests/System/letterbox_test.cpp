/*
 * Checks ComputeLetterbox, which takes a display mode's size, whether it is fullscreen, and the
 * aspect chosen for the screen, and returns the size to render at plus the viewport's clip-space
 * rectangle. The picture keeps a 16:9 shape: it fills the full width and gets bars above and
 * below, or fills the full height and gets bars at the sides. The render size is truncated to
 * whole pixels and each rectangle edge is the render size divided by the mode's size. When
 * fullscreen it also works out the screen aspect from the chosen value instead of from the mode.
 */
#include "System/Letterbox.h"

#include <gtest/gtest.h>

namespace
{
struct LetterboxCase
{
    const char* name;
    int width, height;
    bool fullscreen;
    double chosenAspect;
    int renderWidth, renderHeight;
    // Left, bottom, right and top in clip space, from -1 to 1.
    float rect[4];
};

const LetterboxCase kCases[] = {
    {"windowed 16:9 fills the screen", 1280, 720, false, 0, 1280, 720, {-1, -1, 1, 1}},
    {"windowed 5:4 is letterboxed", 1280, 1024, false, 0, 1280, 720, {-1, -0.703125f, 1, 0.703125f}},
    {"windowed 21:9 is pillarboxed", 2560, 1080, false, 0, 1920, 1080, {-0.75f, -1, 0.75f, 1}},
    {"fullscreen keeps the chosen 4:3", 1280, 1024, true, 4.0 / 3.0, 1280, 768, {-1, -0.75f, 1, 0.75f}},
    {"fullscreen 16:10 truncates to 719", 1280, 800, true, 1.6, 1280, 719, {-1, -719.0f / 800, 1, 719.0f / 800}},
    {"fullscreen 1920x1200 at 16:10", 1920, 1200, true, 1.6, 1920, 1079, {-1, -1079.0f / 1200, 1, 1079.0f / 1200}},
    {"windowed 1366x768 loses a column", 1366, 768, false, 0, 1365, 768, {-1365.0f / 1366, -1, 1365.0f / 1366, 1}},
};

TEST(Letterbox, SizesAndRectangles)
{
    for (const LetterboxCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const Letterbox box = ComputeLetterbox(c.width, c.height, c.fullscreen, c.chosenAspect);
        EXPECT_EQ(box.renderWidth, c.renderWidth);
        EXPECT_EQ(box.renderHeight, c.renderHeight);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(box.viewportRect[i], c.rect[i]) << "component " << i;
    }
}

TEST(Letterbox, WindowedAspectIsTheModes)
{
    // Windowed, the screen aspect is 1280 / 1024, 1.25, and the chosen 1.6 is ignored.
    EXPECT_DOUBLE_EQ(ComputeLetterbox(1280, 1024, false, 1.6).screenAspect, 1.25);
    EXPECT_DOUBLE_EQ(ComputeLetterbox(1280, 1024, true, 1.6).screenAspect, 1.6);
}
} // namespace
