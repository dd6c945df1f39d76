/*
 * Turns the music row, the time and the camera into the list of steps the director carries out
 * this frame. Decide empties its fixed step array, puts any pending clock resets first, then lets
 * each section whose half-open row window holds the row append its steps in drawing order, and
 * adds Exit past kEndRow. One-shot RowTriggers set clocks and move the fish once per pass; Rearm
 * re-arms them after a jump and asks the next Decide to reset both clocks. Track values come
 * through the TrackReader given at construction.
 */
#include "director/Timeline.h"
#include "director/Tracks.h"

#include <Vesk/Trig.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace Demo
{
namespace
{
constexpr float kHalfPi = 1.5707964f;

// The window is half-open: row 544 belongs to the title section, not to the wreck section that
// ends there.
bool Within(double row, double from, double to) { return from <= row && row < to; }

// A picture emitted while the row lies in [from, to), at position, turned by angle about the X
// axis.
struct CreditWindow
{
    double from, to;
    int picture;
    float delay;
    std::array<float, 3> position;
    float angle;
};

// The title, the credits one after another along -Y, and the organisers' logo.
constexpr CreditWindow kCredits[] = {
    {544, 576, 0, 12.0f, {0, 0, 100}, +kHalfPi},
    {1056, 1072, 2, 1.0f, {-40, -1000, 60}, -kHalfPi},
    {1088, 1104, 3, 1.0f, {20, -1250, 20}, -kHalfPi},
    {1120, 1136, 4, 1.0f, {20, -1500, 30}, -kHalfPi},
    {1280, 1312, 5, 1.0f, {-40, -1750, 50}, -kHalfPi},
    {1312, 1344, 6, 1.0f, {20, -2000, 30}, -kHalfPi},
    {1376, 1408, 7, 1.0f, {-40, -2250, 50}, -kHalfPi},
    {1408, 1440, 8, 1.0f, {20, -2500, 30}, -kHalfPi},
    {1568, 1632, 1, 2.0f, {0, -3500, 150}, 0.0f},
};

constexpr int kGreetingCount = 23;
constexpr int kFirstGreetingPicture = 9;
constexpr double kGreetingsStart = 2144;
constexpr double kGreetingSpacing = 30.608695652173914; // 704/23 rows per pair
constexpr double kGreetingWindow = 12.243478260869566;  // 0.4 of the spacing

constexpr int kScrollerPicture = 32;
} // namespace

Timeline::Timeline(TrackReader readTrack) : readTrack(std::move(readTrack)) {}

const std::array<TimelineStep, Timeline::kMaxSteps>& Timeline::Decide(const TimelineInput& in,
                                                                      std::size_t& stepCount)
{
    // The step list is rebuilt from empty every frame; nothing carries over from the previous
    // call.
    count = 0;
    const double r = in.row;
    // The clock resets come before any drawing step, so the effects drawn this frame already run
    // on the reset clocks.
    if (setClocksNextFrame)
    {
        AddClock(TimelineStep::SetFishClock, in.time);
        AddClock(TimelineStep::SetParticleClock, in.time);
        setClocksNextFrame = false;
    }
    if (Within(r, 32, 2080))
        Add(TimelineStep::DrawWeedField);
    if (Within(r, 32, 544))
        WreckSection(in);
    if (Within(r, 544, 2080))
        TitleSection(in);
    if (Within(r, 2080, 2888))
        SquidSection(in);
    if (Within(r, 2888, 3616))
        PlantSection(in);
    if (Within(r, 3616, 5408))
        JellyfishSection(in);
    // Exit is added last, after the steps of any section whose window still holds the row.
    if (r > kEndRow)
        Add(TimelineStep::Exit);
    stepCount = count;
    return steps;
}

// The clock triggers are always re-armed; the fish move is re-armed only when the row is at or
// before its threshold, so a jump past it does not move the fish again.
void Timeline::Rearm(double row)
{
    for (RowTrigger* clock :
         {&fishClockTrigger, &titleClockTrigger, &greetingsClockTrigger, &scrollerClockTrigger})
        clock->fired = false;
    if (row <= moveFishTrigger.threshold)
        moveFishTrigger.fired = false;
    setClocksNextFrame = true;
}

void Timeline::WreckSection(const TimelineInput& in)
{
    if (fishClockTrigger.Fire(in.row))
        AddClock(TimelineStep::SetFishClock, in.time);
    AddValue(TimelineStep::DrawTiles, 1.0f);
    Add(TimelineStep::DrawCrash);
    // The target circles the origin with radius 20 in x and y, at z 300.
    AddVector(TimelineStep::SwimTowards, float(20 * Vesk::Sin(0.5 * in.time)),
              float(20 * Vesk::Cos(0.45 * in.time)), 300);
    Add(TimelineStep::DrawSjefen);
    Add(TimelineStep::Compose);
    Add(TimelineStep::DrawSkyDome);
}

void Timeline::TitleSection(const TimelineInput& in)
{
    const auto& p = in.cameraPosition;
    const auto& d = in.cameraForward;
    AddValue(TimelineStep::DrawTiles, 1.0f);
    Add(TimelineStep::DrawCrash);
    // The fish keep ahead of the travelling camera.
    AddVector(TimelineStep::SwimTowards, float(p[0] + 100 * d[0] + 20 * Vesk::Sin(0.5 * in.time)),
              float(p[1] + 100 * d[1] + 20 * Vesk::Cos(0.49 * in.time)), p[2] + 100 * d[2] + 50);
    // The wreck section draws DrawSjefen up to row 544; here it returns only from row 1632 until
    // the title section ends.
    if (Within(in.row, 1632, 2080))
        Add(TimelineStep::DrawSjefen);
    Add(TimelineStep::Compose);
    Add(TimelineStep::DrawSkyDome);
    if (titleClockTrigger.Fire(in.row))
        AddClock(TimelineStep::SetParticleClock, in.time);
    if (moveFishTrigger.Fire(in.row))
        AddVector(TimelineStep::MoveFish, p[0] + 0, p[1] - 1000, p[2] - 100);
    CreditEmissions(in.row);
    AddValue(TimelineStep::DrawParticles, readTrack(Tracks::ParticleGlow, in.row));
}

void Timeline::SquidSection(const TimelineInput& in)
{
    if (greetingsClockTrigger.Fire(in.row))
        AddClock(TimelineStep::SetParticleClock, in.time);
    AddValue(TimelineStep::DrawTiles, readTrack(Tracks::Displace, in.row));
    // Rows 2817 to 2879 draw both the squid and the plant; after row 2880 only the plant remains
    // until the section ends.
    if (in.row < 2880)
    {
        Add(TimelineStep::DrawSquidland);
        AddVector(TimelineStep::SwimTowards, float(100 * Vesk::Sin(0.5 * in.time)),
                  float(100 * Vesk::Cos(0.45 * in.time)), 300);
        Add(TimelineStep::DrawSquid);
    }
    if (in.row > 2816)
        Add(TimelineStep::DrawPlant);
    Add(TimelineStep::Compose);
    Add(TimelineStep::DrawSkyDome);
    GreetingEmissions(in.row);
    AddValue(TimelineStep::DrawParticles, readTrack(Tracks::ParticleGlow, in.row));
}

void Timeline::PlantSection(const TimelineInput& in)
{
    AddValue(TimelineStep::DrawTiles, readTrack(Tracks::Displace, in.row));
    Add(TimelineStep::DrawPlant);
    Add(TimelineStep::Compose);
    Add(TimelineStep::DrawSkyDome);
}

void Timeline::JellyfishSection(const TimelineInput& in)
{
    // Add returns the new step, so its index is set in place: three DrawJellyfish steps with
    // indices 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        Add(TimelineStep::DrawJellyfish).index = i;
    AddValue(TimelineStep::DrawTiles, readTrack(Tracks::Displace, in.row));
    Add(TimelineStep::DrawPlant);
    Add(TimelineStep::Compose);
    Add(TimelineStep::DrawSkyDome);
    // Both bounds are exclusive: rows 4192 and 5072 themselves emit no scroller.
    if (in.row > 4192 && in.row < 5072)
    {
        ScrollerEmission(in.row);
        if (scrollerClockTrigger.Fire(in.row))
            AddClock(TimelineStep::SetParticleClock, in.time);
    }
    if (in.row > 4192)
        AddValue(TimelineStep::DrawParticles, readTrack(Tracks::ParticleGlow, in.row));
}

void Timeline::CreditEmissions(double row)
{
    for (const CreditWindow& credit : kCredits)
    {
        if (!Within(row, credit.from, credit.to))
            continue;
        Emission& e = Add(TimelineStep::EmitImage).emission;
        // Fields in order: delay, picture, rate 40000, position, axis (1, 0, 0) with the window's
        // angle, unit scale and offset 0.
        e = {credit.delay, credit.picture, 40000, credit.position, {1, 0, 0, credit.angle}, {1, 1, 1}, 0};
    }
}

void Timeline::GreetingEmissions(double row)
{
    for (int k = 0; k < kGreetingCount; ++k)
    {
        // For k = 22 the pair index is 11, so the window opens at 2144 + 11 × 30.61 = 2480.70.
        const double opens = kGreetingsStart + std::floor(k / 2) * kGreetingSpacing;
        if (!Within(row, opens, opens + kGreetingWindow))
            continue;
        const double kd = k;
        Emission& e = Add(TimelineStep::EmitImage).emission;
        e.delay = 6.0f;
        e.picture = kFirstGreetingPicture + k;
        e.rate = 5000;
        e.position = {float(200 * Vesk::Sin(2 * kd) + 500), float(35 * Vesk::Sin(2.5 * kd) - 125),
                      float(3 * Vesk::Cos(3 * kd) + 5)};
        // Each greeting turns a further π/4 about the fixed axis (0.5, 0.8, 0).
        e.axisAngle = {0.5f, 0.8f, 0.0f, float(-0.7853981633974483 * kd)};
        e.scale = {0.3f, 0.3f, 0.3f};
    }
}

void Timeline::ScrollerEmission(double row)
{
    // "FOOO" both switches the scroller and scrolls it: at -899 or below it holds the text back until
    // row 4400 and then stops it.
    const float switchValue = readTrack(Tracks::FOOO, row);
    float delay;
    // For example, a track value of -900 at row 4300 gives delay 21.5, and the same value at row
    // 4400 adds no step.
    if (switchValue > -899)
        delay = 1.0f;
    else if (row < 4400)
        delay = 21.5f;
    else
        return;
    Emission& e = Add(TimelineStep::EmitScrolled).emission;
    // The offset is the same FOOO value, read a second time at the same row.
    e = {delay, kScrollerPicture, 30000, {-283, 132, 80}, {1, 0, 0, -kHalfPi}, {0.3f, 0.3f, 0.3f},
         readTrack(Tracks::FOOO, row)};
}

TimelineStep& Timeline::Add(TimelineStep::Kind kind)
{
    TimelineStep& step = steps[count++];
    // The slot is overwritten with a fresh step of the kind, so no field left in it by an earlier
    // frame survives.
    step = TimelineStep{kind};
    return step;
}

void Timeline::AddValue(TimelineStep::Kind kind, float value) { Add(kind).value = value; }

void Timeline::AddVector(TimelineStep::Kind kind, float x, float y, float z) { Add(kind).vector = {x, y, z}; }

void Timeline::AddClock(TimelineStep::Kind kind, double time) { Add(kind).time = time; }

} // namespace Demo
