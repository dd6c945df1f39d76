// The launcher's pictures, compiled into the program from PNG files at build time (the banner
// across the top, 450x190, and the 48x48 icon). An empty picture (size 0) means the build had
// none to embed; the dialog then shows none.
#pragma once

#include <cstddef>

struct LauncherPicture
{
    const unsigned char* data;
    size_t size;
};

extern const LauncherPicture kLauncherBanner;
extern const LauncherPicture kLauncherIcon;
