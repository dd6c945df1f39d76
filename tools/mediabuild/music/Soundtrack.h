// The demo's soundtrack: renders the score in content/music, brings it to a loudness fit for a
// party hall (-14 LUFS, true peak below -1 dBTP after encoding) and writes it as an MP3.
// The same score always produces the same bytes.
#pragma once

#include <string>

// Throws std::runtime_error when the score cannot be read or the file cannot be written.
void WriteSoundtrack(const std::string& mp3Path);

// The same, from a score other than the built-in one (for tests and experiments).
void WriteSoundtrack(const std::string& mp3Path, const std::string& scorePath);
