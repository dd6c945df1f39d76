// The launcher dialog in GTK 3: shows a LauncherModel (display, resolution and aspect ratio
// boxes, the Fullscreen and Vertical Sync check boxes, "DESCEND" and "SURFACE", the banner and
// the icon) and forwards the user's choices to it. Enter starts, Escape quits.
// It does not end the process: it reports the choice, and the caller exits on "quit".
#pragma once

#include "System/LauncherModel.h"

#include <vector>

// The system's monitors and their modes, as the launcher lists them.
std::vector<Demo::Display> SystemDisplays();

// Runs the dialog over the system's displays. True when the user chose "DESCEND": g_settings
// then holds the choice. False for "SURFACE", Escape and the close box: g_settings is untouched.
// Throws Vesk::Exception when no display can be opened.
bool RunLauncherDialog();

// The same over given displays (made-up ones in tests and screenshots).
bool RunLauncherDialog(std::vector<Demo::Display> displays);
