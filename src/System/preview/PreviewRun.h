// The demo for its makers (--preview): it plays in a window with the music and takes keys to hold
// a moment, step and jump through it (the music follows the picture), shows where it is in the
// window's title, and reloads the media from the content folder as they are saved.
// Writes no file and draws nothing of its own into the picture.
#pragma once

#include "System/Options.h"
#include "audio/Audio.h"

// Runs until Escape or the window is closed; returns the exit status.
int RunPreview(const Options& options, audio::Stream stream);
