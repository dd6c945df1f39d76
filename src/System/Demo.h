// The program around the demo: start-up in the order the demo has always used (launcher, window,
// device, archive, music, timer, tracks, letterbox, main target, director), the frame loop with its
// four exits, and the offline modes that render the same timeline on a fixed clock (video, PNG
// frames, benchmark).
#pragma once

#include "System/Options.h"

// Runs the demo as the options ask. Returns the process exit status; throws Vesk::Exception for
// failures, which the caller shows.
int RunDemo(const Options& options);
