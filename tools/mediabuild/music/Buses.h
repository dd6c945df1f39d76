// The mix buses every voice writes into: the dry stereo mix and the sends to the reverb and the
// delay. Voices add into them at absolute frame positions; writes past the end are dropped so a
// release may run off the end of the piece.
#pragma once

#include <cstddef>
#include <vector>

namespace music
{

struct StereoBuffer
{
    explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    void Add(size_t frame, float l, float r)
    {
        if (frame < left.size())
        {
            left[frame] += l;
            right[frame] += r;
        }
    }

    std::vector<float> left;
    std::vector<float> right;
};

// How much of a voice goes where; pan runs from -1 (left) to 1 (right). A ducked voice dips
// after every kick drum, which makes the pads and the bass breathe with the beat.
struct Sends
{
    float pan;
    float reverb;
    float delay;
    bool ducked = false;
};

// The reverb and the echo take a mono input (both fold their input to mono anyway), which
// halves the memory of the sends.
struct Buses
{
    explicit Buses(size_t frames) : dry(frames), reverb(frames, 0.0f), delay(frames, 0.0f), duck(frames, 1.0f)
    {
    }

    void Write(size_t frame, float l, float r, const Sends& sends)
    {
        if (frame >= dry.Frames())
            return;
        if (sends.ducked)
        {
            l *= duck[frame];
            r *= duck[frame];
        }
        float gl = sends.pan > 0.0f ? 1.0f - sends.pan : 1.0f;
        float gr = sends.pan < 0.0f ? 1.0f + sends.pan : 1.0f;
        dry.left[frame] += l * gl;
        dry.right[frame] += r * gr;
        reverb[frame] += (l + r) * sends.reverb;
        delay[frame] += (l + r) * sends.delay;
    }

    StereoBuffer dry;
    std::vector<float> reverb;
    std::vector<float> delay;
    std::vector<float> duck; // gain for ducked voices, per frame
};

} // namespace music
