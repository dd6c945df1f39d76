#include "os/ExecutableFolder.h"

#include <SDL.h>

namespace os
{

// SDL asks the system where the program's file is (through /proc/self/exe on Linux), with symbolic
// links followed; it needs no SDL_Init.
std::string ExecutableFolder()
{
    char* path = SDL_GetBasePath();
    if (!path)
        return "";
    std::string folder(path);
    SDL_free(path);
    return folder;
}

} // namespace os
