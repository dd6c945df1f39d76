/*
 * Runs one reverb per channel over the whole send at once. Each channel feeds the scaled send into
 * eight damped feedback comb filters in parallel, passes their sum through four all-pass stages in
 * series, and adds the result times the wet level into that channel. The right channel's delays
 * are kStereoSpread samples longer, so the two tails differ. Filters are built fresh for each
 * channel, so no state carries over between calls.
 */
#include "Reverb.h"

#include <array>
#include <vector>

namespace music
{

namespace
{

class Comb
{
public:
    Comb(size_t length, float feedback, float damping)
        : buffer(length, 0.0f), feedback(feedback), damping(damping)
    {
    }
    float Process(float in)
    {
        float out = buffer[position];
        // One-pole low-pass in the feedback path: damping 0 passes `out` straight through, and
        // values near 1 let `filtered` change slowly, so each loop around the comb loses more
        // treble.
        filtered = out * (1.0f - damping) + filtered * damping;
        buffer[position] = in + filtered * feedback;
        // Wraps the read and write head, so a buffer of length L delays by exactly L samples.
        position = position + 1 == buffer.size() ? 0 : position + 1;
        return out;
    }

private:
    std::vector<float> buffer;
    size_t position = 0;
    float filtered = 0.0f;
    float feedback;
    float damping;
};

class Allpass
{
public:
    explicit Allpass(size_t length) : buffer(length, 0.0f) {}
    float Process(float in)
    {
        float delayed = buffer[position];
        buffer[position] = in + delayed * 0.5f;
        position = position + 1 == buffer.size() ? 0 : position + 1;
        return delayed - in;
    }

private:
    std::vector<float> buffer;
    size_t position = 0;
};

// Mutually prime lengths (in samples at 44.1 kHz) keep the echoes from piling up on one period.
constexpr std::array<size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllpassLengths = {556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
// Scales the send down before it enters the eight combs whose outputs are summed.
constexpr float kInputGain = 0.015f;

void ReverbChannel(const std::vector<float>& in, std::vector<float>& out, size_t spread,
                   const ReverbSettings& settings)
{
    std::vector<Comb> combs;
    for (size_t length : kCombLengths)
        combs.emplace_back(length + spread, settings.roomSize, settings.damping);
    std::vector<Allpass> allpasses;
    for (size_t length : kAllpassLengths)
        allpasses.emplace_back(length + spread);
    for (size_t i = 0; i < in.size(); ++i)
    {
        float x = in[i] * kInputGain;
        float sum = 0.0f;
        for (Comb& comb : combs)
            sum += comb.Process(x);
        for (Allpass& allpass : allpasses)
            sum = allpass.Process(sum);
        // Adds rather than overwrites and indexes `out` by the input's positions, so `out` must
        // hold at least `in.size()` samples.
        out[i] += sum * settings.wet;
    }
}

} // namespace

void AddReverb(const std::vector<float>& send, StereoBuffer& out, const ReverbSettings& settings)
{
    // Both channels hear the same input, so a hard-panned voice still fills the room.
    ReverbChannel(send, out.left, 0, settings);
    ReverbChannel(send, out.right, kStereoSpread, settings);
}

} // namespace music
