// Every sync track the demo reads, named once, by the part of the demo that reads it. Effects pass
// these constants to GetSyncValue, never a literal: it caches a track by the address of its name,
// and a misspelt name would silently read a track of zeros. The media builder makes one track per
// source in content/sync/; the choreography test checks those sources against `All`.
// A new effect declares its tracks here, in a block of its own, and adds them to `All`.
#pragma once

namespace Tracks
{

// The main loop: the demo ends when it passes 10.
inline constexpr char Exit[] = "Exit";

// The director's timeline (and the plants, for Displace).
inline constexpr char ParticleGlow[] = "ParticleGlow";
inline constexpr char Displace[] = "Displace";
inline constexpr char FOOO[] = "FOOO"; // the scroller's switch and position

// Post-processing: grading, light shafts and the radar's switch.
inline constexpr char Exp[] = "Exp";
inline constexpr char Gamma[] = "Gamma";
inline constexpr char RadialBlur[] = "RadialBlur";
inline constexpr char CenterX[] = "CenterX";
inline constexpr char CenterY[] = "CenterY";
inline constexpr char CenterZ[] = "CenterZ";
inline constexpr char Passes[] = "Passes";
inline constexpr char RayMul[] = "RayMul";
inline constexpr char RayExp[] = "RayExp";
inline constexpr char Distortion[] = "Distortion";
inline constexpr char Radar[] = "Radar";

// Plants.
inline constexpr char PGrow[] = "PGrow";
inline constexpr char PTwist[] = "PTwist";
inline constexpr char PPulse[] = "PPulse";

// Jellyfish.
inline constexpr char JellyTime[] = "JellyTime";

// Radar.
inline constexpr char RadarSize[] = "RadarSize";

inline constexpr const char* All[] = {
    Exit,   ParticleGlow, Displace, FOOO,       Exp,   Gamma, RadialBlur, CenterX, CenterY,   CenterZ,
    Passes, RayMul,       RayExp,   Distortion, Radar, PGrow, PTwist,     PPulse,  JellyTime, RadarSize,
};

} // namespace Tracks
