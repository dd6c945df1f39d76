/*
 * Makes the MP3 files the audio tests decode. MakeChirp synthesizes a stereo sweep, Channels keeps
 * its left channel for mono recipes, Configure sets up a libmp3lame encoder from the recipe, and
 * EncodeMp3 encodes, flushes and then writes the final LAME header frame over the placeholder at
 * the start. Mp3File encodes each recipe at most once per process, keeps the path in a
 * function-static map and puts the process id in the file name; the map's destructor deletes the
 * files when the process ends.
 */
#include "mp3_fixture.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <unistd.h>

std::vector<std::int16_t> MakeChirp(int rate, int frames)
{
    // Interleaved, with left at even indices and right at odd ones, so two samples per frame.
    std::vector<std::int16_t> samples(std::size_t(frames) * 2);
    double phase = 0;
    double duration = double(frames) / rate;
    for (int i = 0; i < frames; ++i)
    {
        double t = double(i) / rate;
        // The frequency climbs linearly from 200 Hz toward 4000 Hz over the whole length: with
        // 44100 frames at 44100 Hz, frame 22050 is at t = 0.5 and 2100 Hz.
        double frequency = 200.0 + 3800.0 * t / duration;
        // Phase is accumulated step by step rather than computed from t, so the wave stays
        // continuous while its frequency changes.
        phase += 2 * M_PI * frequency / rate;
        double value = 0.5 * std::sin(phase);
        samples[2 * i] = std::int16_t(std::lround(value * 32767));
        // The right channel is the left one inverted at half its size: left peaks of about 16384
        // give right peaks of about 8192.
        samples[2 * i + 1] = std::int16_t(std::lround(-0.5 * value * 32767));
    }
    return samples;
}

namespace
{

lame_t Configure(const Mp3Recipe& recipe)
{
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, recipe.rate);
    // Same rate in and out, so the encoder does not resample and the frame count holds.
    lame_set_out_samplerate(lame, recipe.rate);
    lame_set_num_channels(lame, recipe.channels);
    lame_set_mode(lame, recipe.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_num_samples(lame, unsigned(recipe.frames));
    lame_set_quality(lame, 5);
    lame_set_VBR(lame, recipe.vbr ? vbr_default : vbr_off);
    if (recipe.vbr)
        lame_set_VBR_quality(lame, 4);
    else
        lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 1);
    if (recipe.id3v2)
    {
        id3tag_init(lame);
        id3tag_add_v2(lame);
        id3tag_v2_only(lame);
        id3tag_set_title(lame, "Deep well");
        id3tag_set_artist(lame, "Saltmarsh");
    }
    if (lame_init_params(lame) < 0)
        throw std::runtime_error("lame_init_params failed");
    return lame;
}

std::vector<short> Channels(const Mp3Recipe& recipe)
{
    std::vector<std::int16_t> stereo = MakeChirp(recipe.rate, recipe.frames);
    if (recipe.channels == 2)
        return std::vector<short>(stereo.begin(), stereo.end());
    // Mono keeps only the left channel of the chirp.
    std::vector<short> mono(std::size_t(recipe.frames));
    for (int i = 0; i < recipe.frames; ++i)
        mono[i] = stereo[2 * i];
    return mono;
}

} // namespace

std::vector<unsigned char> EncodeMp3(const Mp3Recipe& recipe)
{
    lame_t lame = Configure(recipe);
    std::vector<short> input = Channels(recipe);
    // Room for 1.25 bytes per frame plus 7200 plus 64 KiB; for cbr44's 88323 frames that is 110403
    // + 7200 + 65536 = 183139 bytes.
    std::vector<unsigned char> out(std::size_t(recipe.frames) * 5 / 4 + 7200 + 64 * 1024);
    // Mono passes its one buffer as both channel arguments.
    int written = recipe.channels == 2
                      ? lame_encode_buffer_interleaved(lame, input.data(), recipe.frames, out.data(), int(out.size()))
                      : lame_encode_buffer(lame, input.data(), input.data(), recipe.frames, out.data(),
                                           int(out.size()));
    if (written < 0)
        throw std::runtime_error("lame_encode_buffer failed");
    // The flush adds the frames still held in the encoder; the vector is then cut to the bytes
    // actually produced.
    written += lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    out.resize(std::size_t(written));
    // The LAME header frame went out first, as a placeholder right after the ID3v2 tag; the final one
    // (with the frame count, delay and padding) is known only now.
    unsigned char header[4096];
    std::size_t headerSize = lame_get_lametag_frame(lame, header, sizeof header);
    // Asked with no buffer, the call gives the size of the ID3v2 tag; the placeholder header frame
    // starts right after it.
    std::size_t tagSize = recipe.id3v2 ? lame_get_id3v2_tag(lame, nullptr, 0) : 0;
    if (headerSize == 0 || tagSize + headerSize > out.size())
        throw std::runtime_error("no LAME header");
    std::memcpy(out.data() + tagSize, header, headerSize);
    lame_close(lame);
    return out;
}

std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
    return name;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Test cases run as parallel processes: each writes its own copies, and removes them when it ends.
class ProcessFiles
{
public:
    ~ProcessFiles()
    {
        for (auto& [name, path] : paths)
            std::remove(path.c_str());
    }
    std::map<std::string, std::string> paths;
};

// Keyed by recipe name, so recipes sharing a name share one file. The returned reference stays
// valid because map nodes do not move when others are added.
const std::string& Mp3File(const Mp3Recipe& recipe)
{
    static ProcessFiles written;
    auto found = written.paths.find(recipe.name);
    if (found == written.paths.end())
    {
        std::string path = std::string(recipe.name) + "." + std::to_string(getpid()) + ".mp3";
        found = written.paths.emplace(recipe.name, WriteFile(path, EncodeMp3(recipe))).first;
    }
    return found->second;
}
