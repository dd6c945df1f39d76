#include "Soundtrack.h"

#include "Loudness.h"
#include "Mixdown.h"
#include "Mp3Codec.h"
#include "Normaliser.h"
#include "Score.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{

constexpr double kTargetLufs = -14.0;
// Checked on the decoded MP3, with a little room below the -1 dBTP that players and meters allow.
constexpr double kMaxDecodedPeakDb = -1.25;
constexpr double kLoudnessTolerance = 0.2;
// What the encoder's low-pass typically takes from this mix's loudness (the hats reach past it);
// starting there usually saves a second encoding.
constexpr double kExpectedCodecLossLu = 0.3;
constexpr int kBitRate = 192;

struct Measured
{
    double loudness;
    double truePeakDb;
};

Measured Measure(const music::StereoBuffer& mix)
{
    return {music::IntegratedLoudness(mix), music::GainToDb(music::TruePeak(mix))};
}

std::string DefaultScorePath()
{
#ifdef SALTMARSH_CONTENT_DIR
    return std::string(SALTMARSH_CONTENT_DIR) + "/music/deepwell.score";
#else
    // The score lives in the source tree, three folders up from this file.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../content/music/deepwell.score")
        .lexically_normal()
        .string();
#endif
}

music::Score LoadScore(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read the score " + path);
    return music::ParseScore(file, std::filesystem::path(path).filename().string());
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

void WriteSoundtrack(const std::string& mp3Path)
{
    WriteSoundtrack(mp3Path, DefaultScorePath());
}

void WriteSoundtrack(const std::string& mp3Path, const std::string& scorePath)
{
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const music::StereoBuffer rendered = music::RenderScore(LoadScore(scorePath));

    // The codec adds small overshoots and trims the highest frequencies, which moves both the
    // peak and the loudness a little: judge the decoded file and correct the aims until it fits.
    double aimLufs = kTargetLufs + kExpectedCodecLossLu;
    double ceilingDb = -1.6;
    std::vector<unsigned char> mp3;
    Measured decoded{};
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        music::StereoBuffer mix = rendered;
        music::Normalise(mix, aimLufs, ceilingDb);
        mp3 = music::EncodeMp3(mix, kBitRate);
        decoded = Measure(music::DecodeMp3(mp3));
        bool peakFits = decoded.truePeakDb <= kMaxDecodedPeakDb;
        bool loudnessFits = std::fabs(decoded.loudness - kTargetLufs) <= kLoudnessTolerance;
        if (peakFits && loudnessFits)
            break;
        if (!peakFits)
            ceilingDb -= decoded.truePeakDb - kMaxDecodedPeakDb + 0.1;
        if (!loudnessFits)
            aimLufs += kTargetLufs - decoded.loudness;
    }
    WriteFile(mp3Path, mp3);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("%s: %.1f s of music, %.2f LUFS, %.2f dBTP, made in %.1f s\n", mp3Path.c_str(),
                double(rendered.Frames()) / 44100.0, decoded.loudness, decoded.truePeakDb, seconds);
}
