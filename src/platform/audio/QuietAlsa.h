// ALSA, the sound library SDL uses on Linux, prints its own error lines on standard error while it
// looks for a sound card ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and six
// more). They tell a viewer nothing: the audio layer says in one line of its own when there is no
// sound. This hands ALSA a handler that drops them.
//
// ALSA is loaded at run time, as SDL loads it, so the program neither links nor needs it: without
// the library there is nothing to silence.
#pragma once

namespace audio
{
void SilenceAlsaErrors();
}
