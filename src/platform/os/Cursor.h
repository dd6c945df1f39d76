// The mouse cursor over the demo's window: hidden in fullscreen.
#pragma once

namespace os
{

void ShowCursor(bool visible);

} // namespace os
