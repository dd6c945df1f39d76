// MP3 files made for the tests: a stereo chirp of a known number of frames, encoded with libmp3lame
// with its LAME header (encoder delay and padding), so a gapless decoder gives back exactly those frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mp3Recipe
{
    const char* name;
    int rate;
    int frames;
    bool vbr;
    bool id3v2;
    int channels = 2;
};

// Interleaved stereo; the chirp never repeats, so a shifted copy cannot line up with the source.
std::vector<std::int16_t> MakeChirp(int rate, int frames);
std::vector<unsigned char> EncodeMp3(const Mp3Recipe& recipe);
// Writes the bytes under the test's working directory and returns the path.
std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
// The encoded file for a recipe, written once per test run.
const std::string& Mp3File(const Mp3Recipe& recipe);
