// The picture particles: the update that moves them (one point in, one point out, captured by
// stream output) and the pass that draws them as small glowing points (PSIZE pixels wide).
//
// A particle holds its place until its age (a music time) comes; then the velocity field carries
// it away as rising smoke that fades, and once faded it is left alone. A held particle of a
// scrolling picture travels with the scroll (HeldDrift), so the text stays sharp instead of
// smearing along its path, at any frame rate.
// Self-contained: the stand-alone update shaders are compiled without #include.

static const float StepSeconds = 0.01;
static const float FieldScale = 1.0 / 256.0; // one tile of the field spans 256 world units
static const float WindGain = 900.0;         // field values (about 0.02) to units per second
static const float Rise = 9.0;               // units per second squared, upwards
static const float Shake = 4.0;              // random push, units per second squared
static const float Drag = 0.99;              // per step
static const float SmokeSeconds = 4.0;       // a released particle fades out over this long
static const float HeldBrightness = 0.22;
static const float SmokeBrightness = 0.12;
// Held points nearer than this grow with nearness (up to twice as wide), so that a small cloud seen
// close up keeps solid strokes instead of breaking into separate dots.
static const float NearDepth = 240.0;
static const float MaxHeldGrowth = 2.0;

struct Particle
{
    float3 position : POSITION;
    float3 velocity : VELOCITY;
    float age : AGE;
};

// ---- update ---------------------------------------------------------------------------------

// Music seconds of this frame, for the drawing.
float Time;

// One pass runs up to MaxSteps fixed steps of a frame: each step is the same as a pass of its own
// (its time, its own 1024 random values), but the ring is read and written once. Sixteen steps keep
// a frame down to 6 fps to one pass; their random values fill the largest constant buffer there is.
static const uint MaxSteps = 16;

cbuffer UpdateRandom
{
    float4 Random[256 * MaxSteps]; // 1024 values in -1 ... 1 for each step
};

cbuffer Update
{
    float4 StepTimes[MaxSteps / 4]; // music seconds of each step
    float3 HeldDrift;               // units per second that held particles travel (a scroll)
    float Steps;                    // how many steps this pass runs
};

Texture3D Velocity;
SamplerState PointClamp;

float RandomValue(uint step, uint k)
{
    k = step * 1024u + (k & 1023u);
    return Random[k >> 2][k & 3];
}

float StepTime(uint step)
{
    return StepTimes[step >> 2][step & 3];
}

// One step of a released particle: the water's current, a random shake and the rise carry it.
Particle StepReleased(Particle p, uint id, uint step)
{
    float3 wind = Velocity.SampleLevel(PointClamp, p.position * FieldScale, 0).xyz * WindGain;
    float3 shake = float3(RandomValue(step, id), RandomValue(step, id + 341u), RandomValue(step, id + 682u)) * Shake;
    float3 push = wind - p.velocity + shake + float3(0.0, 0.0, Rise);
    p.velocity = (p.velocity + push * StepSeconds) * Drag;
    p.position += p.velocity * StepSeconds;
    return p;
}

// A particle's held steps all come before its released ones. Running them as two loops keeps the
// field's fetch out of the held particles' work: a software rasterizer shades a group of particles
// together and would otherwise pay every branch of every step for each of them.
Particle vsUpdateParticle(Particle p, uint id : SV_VertexID)
{
    // Faded out for good (the drawing shows nothing of it): no need to move it any more.
    bool faded = StepTime(0) - p.age >= SmokeSeconds;
    uint steps = faded ? 0u : uint(Steps);
    uint step = 0;
    for (; step < steps && StepTime(step) < p.age; ++step)
        p.position += HeldDrift * StepSeconds;
    for (; step < steps; ++step)
        p = StepReleased(p, id, step);
    return p;
}

// A geometry stage that passes the point on; the update's stream output is made from the vertex
// stage, which gives the same particles without it.
[maxvertexcount(1)]
void gsUpdateParticle(point Particle input[1], inout PointStream<Particle> output)
{
    output.Append(input[0]);
}

Particle vsSortParticle(Particle p)
{
    return p;
}

[maxvertexcount(1)]
void gsSortParticle(point Particle input[1], inout PointStream<Particle> output)
{
    output.Append(input[0]);
}

// ---- drawing --------------------------------------------------------------------------------

cbuffer Sprites
{
    float4x4 World;
    float4x4 View;
    float4x4 Projection;
    float Glow;
    float PointSize; // pixels: larger pictures keep the look of the small one
};

Texture2D ParticleTex;
SamplerState ParticleSampler;

struct PointOut
{
    float4 position : SV_Position;
    float3 colour : COLOR;
    float size : PSIZE;
};

static const float4 Nowhere = float4(0.0, 0.0, -2.0, 1.0); // behind the near plane: clipped

PointOut vsMain(Particle p)
{
    PointOut o;
    o.position = Nowhere;
    o.colour = 0.0;
    o.size = PointSize;
    float released = Time - p.age;
    float brightness;
    if (released < 0.0)
        brightness = HeldBrightness;
    else
        brightness = SmokeBrightness * saturate(1.0 - released / SmokeSeconds);
    if (brightness <= 0.0)
        return o;
    float4 world = mul(World, float4(p.position, 1.0));
    o.position = mul(Projection, mul(View, world));
    if (released < 0.0)
        o.size = PointSize * clamp(NearDepth / max(o.position.w, 1.0), 1.0, MaxHeldGrowth);
    // Cool white text; the smoke takes on the blue of the water.
    float3 tint = released < 0.0 ? float3(0.9, 0.97, 1.0) : float3(0.55, 0.75, 1.0);
    o.colour = tint * brightness * Glow;
    return o;
}

float4 psMain(PointOut i) : SV_Target
{
    return float4(i.colour, 1.0);
}
