// The process-wide objects and frame values of the demo. RunDemo writes them; the director and the
// effects read them. The engine's own (g_device, g_proxy, g_includeProxy) are declared by the engine.
#pragma once

#include "DX10Wrapper/Globals.h"

#include <sync/Names.h>

namespace DX10Wrapper
{
class Window;
}
class RenderTarget2D;

extern DX10Wrapper::Window* g_window;
extern sync::Device* g_syncDevice;
extern RenderTarget2D* g_mainTarget;
extern int g_renderWidth;
extern int g_renderHeight;
extern float g_viewportRect[4]; // where the picture lands on the back buffer: min x, min y, max x, max y
// The music's pace in sync rows: 64 rows every 3 seconds.
constexpr double kRowsPerSecond = 64.0 / 3.0;

extern double g_row;            // current sync row (a single-precision value)
extern double g_time;           // music position in seconds
extern float g_frameDelta;      // seconds between the starts of the previous and this frame
