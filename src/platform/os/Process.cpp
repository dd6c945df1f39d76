// Ending the process at once. Static destructors do not run (other objects may still be drawing from
// them), but buffered output is written and SDL is shut down so that a fullscreen mode change does
// not outlive the program.
#include "os/Process.h"

#include "os/Video.h"

#include <cstdio>
#include <cstdlib>

namespace os
{

void ExitProcess(int status)
{
    std::fflush(nullptr);
    StopVideo();
    std::_Exit(status);
}

} // namespace os
