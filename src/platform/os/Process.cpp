// Ending the process at once. Static destructors do not run (other objects may still be drawing from
// them), but buffered output is written and SDL is shut down, so that a fullscreen mode change does
// not outlive the program and an audio device is closed properly.
#include "os/Process.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace os
{

void ExitProcess(int status)
{
    std::fflush(nullptr);
    SDL_Quit();
    std::_Exit(status);
}

} // namespace os
