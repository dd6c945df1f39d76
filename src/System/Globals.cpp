/*
 * Defines the demo's globals: null objects until RunDemo creates them, a 1280x720 render size and
 * a viewport spanning -1 to 1.
 */
#include "System/Globals.h"

DX10Wrapper::Window* g_window = nullptr;
sync::Device* g_syncDevice = nullptr;
RenderTarget2D* g_mainTarget = nullptr;
int g_renderWidth = 1280;
int g_renderHeight = 720;
float g_viewportRect[4] = {-1, -1, 1, 1};
double g_row = 0;
double g_time = 0;
float g_frameDelta = 0;
