// Runs the launcher dialog and prints its outcome on standard output: "descend" with the
// settings written, or "surface". With --made-up it lists two made-up monitors instead of the
// system's, so its outcome does not depend on the machine.

#include "System/DemoSettings.h"
#include "System/LauncherDialog.h"

#include <Vesk/Exception.h>

#include <cstdio>
#include <cstring>

static std::vector<Demo::Display> MadeUpDisplays()
{
    return {
        {"made-up-1", {{1024, 768, 32, 60}, {1920, 1080, 32, 60}, {1920, 1080, 32, 50}, {320, 240, 32, 60}}},
        {"made-up-2", {{1280, 1024, 32, 75}, {1680, 1050, 16, 60}, {1680, 1050, 32, 60}, {800, 600, 32, 60}}},
    };
}

int main(int argc, char** argv)
{
    try
    {
        bool madeUp = argc > 1 && std::strcmp(argv[1], "--made-up") == 0;
        bool start = madeUp ? RunLauncherDialog(MadeUpDisplays()) : RunLauncherDialog();
        if (!start)
        {
            std::printf("surface\n");
            return 0;
        }
        std::printf("descend width=%d height=%d refreshRate=%d screenAspect=%.17g fullscreen=%d vsync=%d\n",
                    g_settings.width, g_settings.height, g_settings.refreshRate, g_settings.screenAspect,
                    int(g_settings.fullscreen), int(g_settings.vsync));
        return 0;
    }
    catch (const Vesk::Exception& error)
    {
        Vesk::String message = error.message;
        std::fprintf(stderr, "launcher_ui: %.*s\n", int(message.Length()), message.Data());
        return 1;
    }
}
