// What the jellyfish's two bell passes share: the pulse that squeezes the bell's rim and lifts its
// top, the view values the demo hands over (no view matrix, so the view frame is rebuilt from the
// camera's direction), and the water seen through the bell.
//
// Bell model (jelly.psg): axis +Z through kBellCentre, rim at z = 24, top at z = 66, oral arms
// below the rim; TexCoord v runs 0 at the top to 1 at the rim.
#include "Data/edgefilter/scene.hlsl"

cbuffer Bell
{
    float4x4 World;
    float4x4 ViewProj;
    float3 CameraPosition;
    float Time;
    float3 CameraDirection;
    float LightFalloff;    // the demo's light, handed to every creature; the jellyfish glows by
    float3 LightPosition;  // itself and reads none of it
    float3 LightDirection;
};

Texture2D EnvMap;
SamplerState S;

static const float2 kBellCentre = float2(2.83, -2.55);
static const float kRimZ = 24.0;
static const float kTopZ = 66.0;

struct BellVertex
{
    float3 position : Position;
    float3 normal : Normal;
    float2 uv : TexCoord;
};

// Normal and eye direction arrive in the camera's frame (see ViewNormal), turned per vertex: the
// turn is a rotation, so it commutes with interpolation and with normalising, and the pixels are
// spared building the camera's frame. The eye direction's world height comes along on its own.
struct BellVaryings
{
    float4 position : SV_Position;
    float3 viewNormal : VIEWNORMAL;
    float3 viewToEye : VIEWTOEYE;
    float toEyeUp : TOEYEUP;
    float depth : VIEWDEPTH;
    float2 uv : UV;
    float pulse : PULSE;
    float arm : ARM; // 0 on the bell, towards 1 down the oral arms
};

// 0 relaxed, 1 fully squeezed: a quick squeeze and a slow release.
float Contraction(float time)
{
    float wave = 0.5 + 0.5 * sin(time * 2.2);
    return wave * wave * wave;
}

// The world normal in the camera's frame (x right, y up, z ahead), as the environment maps expect.
float3 ViewNormal(float3 worldNormal)
{
    float3 right = normalize(cross(float3(0, 0, 1), CameraDirection));
    float3 up = cross(CameraDirection, right);
    return float3(dot(worldNormal, right), dot(worldNormal, up), dot(worldNormal, CameraDirection));
}

BellVaryings BellVertexMain(BellVertex i)
{
    float squeeze = Contraction(Time);
    float towardsRim = saturate((kTopZ - i.position.z) / (kTopZ - kRimZ));
    float3 p = i.position;
    p.xy = kBellCentre + (p.xy - kBellCentre) * (1.0 - 0.18 * squeeze * towardsRim);
    p.z += 5.0 * squeeze * (1.0 - towardsRim);
    // The arms below the rim trail and sway.
    float below = saturate((kRimZ - i.position.z) / 40.0);
    p.xy += below * 3.0 * float2(sin(Time * 1.3 + p.z * 0.12), cos(Time * 1.1 + p.z * 0.1));

    float4 world = mul(World, float4(p, 1.0));
    BellVaryings o;
    o.position = mul(ViewProj, world);
    float3 toEye = CameraPosition - world.xyz;
    o.viewNormal = ViewNormal(mul((float3x3)World, i.normal));
    o.viewToEye = ViewNormal(toEye);
    o.toEyeUp = toEye.z;
    o.depth = dot(world.xyz - CameraPosition, CameraDirection);
    o.uv = i.uv;
    o.pulse = squeeze;
    o.arm = below;
    return o;
}

// How far the eye direction points up in the world, from what the pixel receives.
float ToEyeUp(BellVaryings i)
{
    return i.toEyeUp / length(i.viewToEye);
}

// The open water in a direction, as the sky dome paints it: the bell hides the dome, so what
// shows through it is added here.
float3 WaterBehind(float directionUp)
{
    float up = 0.5 + 0.5 * directionUp;
    if (up > 0.75)
        return lerp(float3(0.10, 0.45, 0.55), float3(0.55, 0.90, 0.92), pow((up - 0.75) / 0.25, 2.0));
    if (up > 0.5)
        return lerp(float3(0.02, 0.16, 0.24), float3(0.10, 0.45, 0.55), (up - 0.5) / 0.25);
    return lerp(float3(0.0, 0.02, 0.05), float3(0.02, 0.16, 0.24), pow(up / 0.5, 1.5));
}

float Fog(float viewDepth)
{
    return 1.0 - exp(-viewDepth * kFogDensity);
}

// Colour added to target 0; depth in target 1 with a normal that faces the eye, so that the
// outlines follow the silhouette only: the arms seen through the bell stay clear of ink.
SceneOutput BellOutput(float3 added, float viewDepth)
{
    SceneOutput o;
    o.color = float4(added, 0.0);
    o.normal = float4(0.5, 0.5, 0.0, saturate(viewDepth / kDepthRange));
    return o;
}
