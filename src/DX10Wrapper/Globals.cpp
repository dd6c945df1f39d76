#include "DX10Wrapper/Globals.h"

// All three stay null until start-up assigns them.
DX10Wrapper::GraphicsDevice* g_device = nullptr;
DX10Wrapper::Proxy* g_proxy = nullptr;
DX10Wrapper::Proxy* g_includeProxy = nullptr;
