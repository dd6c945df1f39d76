// Ctrl+C (SIGINT) or SIGTERM during an offline run, from its first moment on. The handler notes
// which signal came and says on standard error that the run stops after the current frame; the
// run looks before and after loading the media and between frames, so the video or the pictures
// written so far are finished properly, and the program then ends with the status a shell expects
// of that signal (128 + its number: 130 for SIGINT, 143 for SIGTERM).
//
// Not used when playing live: there SDL turns both signals into the window's quit message.
#pragma once

void CatchInterruptions();
// The signal that asked the run to stop, or 0.
int InterruptingSignal();
