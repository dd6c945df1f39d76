// Where the demo reads its media (deepwell.ffs, deepwell.mp3, sync/): from the working directory
// when the archive is there, otherwise from the program's own folder when it is there, so that the
// installed program plays from anywhere. Paths on the command line keep their meaning.
#pragma once

#include "System/Options.h"

#include <string>

// Moves the working directory to the program's folder when the media are there and not here,
// first making the paths the user gave (output, content folder) absolute. Changes nothing when
// neither folder holds them: loading then fails naming the archive.
void UseMediaFolder(Options& options);

// What --help says about where the media are read from.
std::string MediaFolderText();
