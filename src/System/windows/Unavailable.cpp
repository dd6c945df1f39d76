// What the Windows build leaves out, each with a message that says so: the preview (it watches the
// content folder with inotify and rebuilds media with the media builder, which is not built for
// Windows) and recording to a video (it spawns the ffmpeg program through POSIX calls; pictures
// with --frames need neither).
#include "System/capture/FrameSink.h"
#include "System/preview/PreviewRun.h"

#include <Vesk/Exception.h>

int RunPreview(const Options&, audio::Stream)
{
    throw Vesk::Exception("--preview is available on Linux only");
}

std::unique_ptr<FrameSink> OpenVideo(const VideoSettings&)
{
    throw Vesk::Exception(
        "--capture is available on Linux only; on Windows, record pictures with --frames DIR");
}
