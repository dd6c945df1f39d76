// The MP3 files the tests decode: both common rates, constant and variable bit rate, with and without
// an ID3v2 tag in front, and a mono MPEG-2 file. Lengths are not whole MP3 frames on purpose.
#pragma once

#include "mp3_fixture.h"

inline const Mp3Recipe kRecipes[] = {
    {"cbr44", 44100, 2 * 44100 + 123, false, false},
    {"vbr44", 44100, 30007, true, false},
    {"cbr48_id3", 48000, 2 * 48000 + 555, false, true},
    {"vbr48_id3", 48000, 20011, true, true},
    {"mono22_id3", 22050, 11026, false, true, 1},
};

inline const Mp3Recipe& kTone44 = kRecipes[0];
inline const Mp3Recipe& kTone48 = kRecipes[2];
