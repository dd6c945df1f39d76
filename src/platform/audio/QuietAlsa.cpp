#include "audio/QuietAlsa.h"

#ifdef _WIN32
// Windows has no ALSA: SDL plays through WASAPI there, which prints nothing.
void audio::SilenceAlsaErrors() {}
#else
#include <dlfcn.h>

namespace audio
{
namespace
{
// snd_lib_error_handler_t
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void SilenceAlsaErrors()
{
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    // The library stays loaded: SDL opens the same one, and the handler must outlive every call into it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}
} // namespace audio
#endif
