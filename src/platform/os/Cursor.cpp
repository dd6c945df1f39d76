/*
 * Shows or hides the SDL mouse cursor, doing nothing before video starts.
 */
#include "os/Cursor.h"

#include "os/Video.h"

#include <SDL.h>

namespace os
{

void ShowCursor(bool visible)
{
    if (IsVideoStarted())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace os
