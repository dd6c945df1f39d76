// The program's entry: reads the command line, runs the demo, and turns any failure into one clear
// message (a message box when there is a display, always also on standard error) and exit status 1.
#include "System/Demo.h"
#include "System/Globals.h"
#include "System/MediaFolder.h"

#include "DX10Wrapper/ShadersAhead.h"
#include "DX10Wrapper/Window.h"
#include "os/Displays.h"
#include "os/MessageBox.h"

#include <Vesk/Exception.h>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

namespace
{
constexpr const char* kVersion = "Saltmarsh 1.0";

int NoDisplay()
{
    std::fprintf(stderr, "Saltmarsh needs a display to play. To watch it anyway, record it to a video:\n"
                         "  saltmarsh --capture saltmarsh.mp4 --size 1280x720\n"
                         "or to pictures with --frames DIR (see --help).\n");
    return 2;
}

// The software rasterizer and the frame's uploads allocate and free blocks of megabytes every frame.
// With glibc's adaptive thresholds such blocks can go back to the system at each free and be faulted
// in again, page by page, at the next frame: measured at up to twice the frame time in whole runs.
// Keeping freed memory in the process costs a few megabytes and makes frames steady.
void KeepFreedMemoryForTheNextFrame()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// The build's translation of the archive's shaders, made once for every run of this program.
int CompileShaders(Options& options)
{
    UseMediaFolder(options);
    try
    {
        const int failed = DX10Wrapper::CompileArchiveShaders("deepwell.ffs", options.outputPath);
        if (failed > 0)
            std::fprintf(stderr,
                         "saltmarsh: %d guessed shader stages did not compile; they compile when used\n",
                         failed);
        return 0;
    }
    catch (const Vesk::Exception& e)
    {
        std::fprintf(stderr, "saltmarsh: %s\n", e.message.CStr());
        return 1;
    }
}
} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemoryForTheNextFrame();
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "saltmarsh: %s\n\n%s", parsed.error.c_str(),
                     UsageText("saltmarsh", MediaFolderText()).c_str());
        return 2;
    }
    Options options = parsed.options;
    if (options.help)
    {
        std::printf("%s", UsageText("saltmarsh", MediaFolderText()).c_str());
        return 0;
    }
    if (options.version)
    {
        std::printf("%s\n", kVersion);
        return 0;
    }
    if (options.mode == Options::Mode::CompileShaders)
        return CompileShaders(options);
    if ((options.mode == Options::Mode::Play || options.mode == Options::Mode::Preview) && !os::HasDisplay())
        return NoDisplay();

    UseMediaFolder(options);
    try
    {
        return RunDemo(options);
    }
    catch (const Vesk::Exception& e)
    {
        os::ShowMessageBox(g_window ? g_window->handle : nullptr, e.message.CStr(), "Error", os::MessageIcon::Error);
        return 1;
    }
}
