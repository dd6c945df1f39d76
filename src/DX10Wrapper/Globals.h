// The process-wide objects the engine reads: the graphics device, the resource proxy that effects
// load through, and the proxy that shader compilation and #include resolution read from.
// Does not assign them: the main loop does, once, during start-up. Defined here so that the engine
// links on its own (tests set them to their own device and proxy).
#pragma once

namespace DX10Wrapper
{
class GraphicsDevice;
class Proxy;
} // namespace DX10Wrapper

extern DX10Wrapper::GraphicsDevice* g_device;
extern DX10Wrapper::Proxy* g_proxy;
extern DX10Wrapper::Proxy* g_includeProxy;
