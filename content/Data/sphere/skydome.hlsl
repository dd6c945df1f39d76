// The water around and above: a gradient from the dark deep below to the bright surface above,
// with drifting motes. The dome moves with the eye, so only its directions matter.
cbuffer Dome
{
    float4x4 World;
    float4x4 ViewProj;
    float Time;
};

Texture2D Grad;
Texture2D Dots;
SamplerState MySampler;

struct VSIn
{
    float3 position : Position;
};

struct VSOut
{
    float4 position : SV_Position;
    float3 direction : DIRECTION;
};

VSOut vsMain(VSIn i)
{
    VSOut o;
    float4 world = mul(World, float4(i.position, 1.0));
    o.position = mul(ViewProj, world);
    o.direction = world.xyz;
    return o;
}

float4 psMain(VSOut i) : SV_Target
{
    float3 d = normalize(i.direction);
    // Pictures are stored bottom row first: v = 0 is the abyss, v = 1 the surface. The sampler
    // wraps, so v stays half a texel inside either end: at the poles filtering would otherwise blend
    // the abyss with the surface (a bright disc straight down, a dark one straight up).
    uint width, height;
    Grad.GetDimensions(width, height);
    float halfTexel = 0.5 / float(height);
    float v = clamp(0.5 + d.z * 0.5, halfTexel, 1.0 - halfTexel);
    float3 water = Grad.SampleLevel(MySampler, float2(0.5, v), 0).rgb;
    // Motes drift on a plane projection of the direction: cheap, and seamless all around.
    float2 around = d.xy / (1.5 + abs(d.z));
    float motes = Dots.SampleLevel(MySampler, around * 4.0 + float2(Time * 0.01, Time * 0.02), 0).r;
    return float4(water + motes * motes * 0.35 * float3(0.7, 0.9, 1.0), 1.0);
}
