// SDL's video subsystem, started once for the whole os layer. Internal to the os layer.
#pragma once

namespace os
{

// Starts SDL video on first use (with the offscreen driver when chosen). Returns false, with SDL's
// reason in SDL_GetError, when it cannot start.
bool StartVideo();
bool IsVideoStarted();

// Installed when video starts; see Keyboard.cpp.
void InstallEscapeLatch();

} // namespace os
