#include "Mixdown.h"

#include "Delay.h"
#include "Drums.h"
#include "Envelope.h"
#include "Filter.h"
#include "Instruments.h"
#include "Oscillators.h"
#include "Reverb.h"
#include "Sequencer.h"

#include <algorithm>

namespace music
{

static void RemoveRumble(StereoBuffer& mix)
{
    for (std::vector<float>* channel : {&mix.left, &mix.right})
    {
        Biquad highpass = Biquad::Highpass(24.0, 0.707);
        for (float& s : *channel)
            s = float(highpass.Process(s));
    }
}

static void ApplyFade(StereoBuffer& mix, const Score& score)
{
    if (score.fadeToRow <= score.fadeFromRow)
        return;
    const size_t from = FrameOf(score.fadeFromRow * score.SecondsPerRow());
    const size_t to = FrameOf(score.fadeToRow * score.SecondsPerRow());
    for (size_t i = from; i < mix.Frames(); ++i)
    {
        float x = i >= to ? 1.0f : float(i - from) / float(to - from);
        float gain = (1.0f - x) * (1.0f - x);
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
}

// Each kick pulls the ducked voices down quickly and lets them swell back within a beat.
static void DuckUnderKicks(const std::vector<NoteEvent>& notes, std::vector<float>& duck)
{
    const float depth = 0.4f;
    const size_t attack = FrameOf(0.005), length = FrameOf(0.3);
    for (const NoteEvent& note : notes)
    {
        if (note.instrument != Instrument::Kick)
            continue;
        const size_t first = FrameOf(note.start);
        for (size_t i = 0; i < length && first + i < duck.size(); ++i)
        {
            float shape = i < attack ? float(i) / float(attack) : Decay((i - attack) / kSampleRate, 0.09);
            duck[first + i] = std::min(duck[first + i], 1.0f - depth * note.velocity * shape);
        }
    }
}

StereoBuffer RenderScore(const Score& score)
{
    Buses buses(FrameOf(score.lengthRows * score.SecondsPerRow()));
    const std::vector<NoteEvent> notes = ExpandScore(score);
    DuckUnderKicks(notes, buses.duck);
    for (const NoteEvent& note : notes)
        RenderNote(note, buses);

    StereoBuffer mix = std::move(buses.dry);
    // A dotted eighth: six rows, so the echoes land on the sixteenth-note grid. The echoes also
    // go into the hall, lightly, so that they sit in the same space as the voices.
    StereoBuffer echoes(mix.Frames());
    AddPingPongDelay(buses.delay, echoes, {6 * score.SecondsPerRow(), 0.45f, 3200.0});
    for (size_t i = 0; i < echoes.Frames(); ++i)
    {
        mix.Add(i, echoes.left[i], echoes.right[i]);
        buses.reverb[i] += (echoes.left[i] + echoes.right[i]) * 0.3f;
    }
    AddReverb(buses.reverb, mix, {0.86f, 0.35f, 1.0f});
    RemoveRumble(mix);
    ApplyFade(mix, score);
    return mix;
}

} // namespace music
