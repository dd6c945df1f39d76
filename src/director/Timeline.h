// The demo's timeline: which effects run at a row, in which order, with which arguments.
//
// The timeline only decides; it draws nothing. Each frame it writes the steps of that frame into a
// list that the director then carries out against the effects. Keeping the decisions apart from
// the drawing lets every threshold, trigger and emission window be checked without a GPU, and lets
// effects that are not built yet still be called at the right rows.
//
// Tracks are read through a callback, so the timeline does not depend on where their values come from.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace Demo
{

// One picture emission of the particle system.
struct Emission
{
    float delay = 0;
    int picture = 0;
    double rate = 0;
    std::array<float, 3> position{};
    std::array<float, 4> axisAngle{}; // axis x, y, z, angle in radians
    std::array<float, 3> scale{};
    float offset = 0; // vertical picture offset in pixels, for scrolled emissions
};

struct TimelineStep
{
    enum Kind
    {
        DrawWeedField,
        DrawTiles,        // value = displacement
        DrawCrash,
        DrawSjefen,
        DrawSquidland,
        DrawSquid,
        DrawPlant,
        DrawJellyfish,    // index = 0, 1, 2
        SwimTowards,      // vector = target
        MoveFish,         // vector = offset
        SetFishClock,     // time = music seconds
        SetParticleClock, // time = music seconds
        Compose,
        DrawSkyDome,
        EmitImage,        // emission
        EmitScrolled,     // emission (with offset)
        DrawParticles,    // value = glow
        Exit,             // the row has passed the end: the process ends before post-processing
    };

    Kind kind;
    float value = 0;
    double time = 0;
    int index = 0;
    std::array<float, 3> vector{};
    Emission emission{};
};

// What the timeline reads of the world in one frame.
struct TimelineInput
{
    double row = 0;
    double time = 0;
    std::array<float, 3> cameraPosition{};
    std::array<float, 3> cameraForward{}; // unit vector
};

// A threshold that fires once, on the first evaluation above it, and never re-arms.
struct RowTrigger
{
    double threshold;
    bool fired = false;

    bool Fire(double row)
    {
        if (fired || !(row > threshold))
            return false;
        fired = true;
        return true;
    }
};

class Timeline
{
public:
    using TrackReader = std::function<float(const char* track, double row)>;

    static constexpr double kEndRow = 5036.0;
    static constexpr std::size_t kMaxSteps = 64;

    explicit Timeline(TrackReader readTrack);

    // Decides the steps of one frame. The returned list stays valid until the next call.
    const std::array<TimelineStep, kMaxSteps>& Decide(const TimelineInput& input, std::size_t& stepCount);

    // The row has jumped to `row` (the preview moves it): a section entered again starts as it does
    // from its first frame. The clock triggers fire again at the next frame their section runs, and
    // the next frame sets both simulation clocks to its music time, since the clock triggers of the
    // sections already under way are not evaluated again. The fish, which are moved by an offset
    // rather than to a place, are moved again only after a jump back to or before their row.
    void Rearm(double row);

private:
    void WreckSection(const TimelineInput& in);
    void TitleSection(const TimelineInput& in);
    void SquidSection(const TimelineInput& in);
    void PlantSection(const TimelineInput& in);
    void JellyfishSection(const TimelineInput& in);

    void CreditEmissions(double row);
    void GreetingEmissions(double row);
    void ScrollerEmission(double row);

    TimelineStep& Add(TimelineStep::Kind kind);
    void AddValue(TimelineStep::Kind kind, float value);
    void AddVector(TimelineStep::Kind kind, float x, float y, float z);
    void AddClock(TimelineStep::Kind kind, double time);

    TrackReader readTrack;
    RowTrigger fishClockTrigger{32};
    RowTrigger titleClockTrigger{544};
    RowTrigger moveFishTrigger{1056};
    RowTrigger greetingsClockTrigger{2080};
    RowTrigger scrollerClockTrigger{4192};
    bool setClocksNextFrame = false;

    std::array<TimelineStep, kMaxSteps> steps;
    std::size_t count = 0;
};

} // namespace Demo
