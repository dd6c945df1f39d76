// The growing plant: one instance per segment, placed by its frame (four columns) and born at its
// "Time". Its frames grow a trunk that wanders over the floor with branches curling up off it; the
// plant stands up from that by rising with age: every point is lifted by its birth time, so the
// trunk climbs from its root like a stalk and each branch leaves it at the height where it was born
// and climbs on. A segment appears when GrowTime passes its birth time and unrolls from its root
// over a short span, so growth runs up every branch from the root; the newest growth glows. Pulse
// swells the segments in a wave that runs out from the root on the beat, Twist winds the plant
// about its upright axis, and the water (DispMap, Displace) sways it more the higher it reaches.
// Every bend is a smooth function of the position and the birth time, so neighbouring segments
// stay joined.
#include "Data/lit.hlsl"

cbuffer Plant
{
    float4x4 World;
    float GrowTime;
    float Twist;
    float Pulse;
    float Displace;
};

Texture2D DispMap;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float2 uv : TexCoord;
    float4 transform0 : Transform0;
    float4 transform1 : Transform1;
    float4 transform2 : Transform2;
    float4 transform3 : Transform3;
    float birth : Time;
};

struct VSOut
{
    float4 position : SV_Position;
    float3 worldPosition : WORLDPOSITION;
    float3 normal : NORMAL;
    float along : ALONG;
    float thickness : THICKNESS;
    float fresh : FRESH;
};

static const float kUnrollTime = 0.45;   // birth-time units a segment takes to reach its full size
static const float kFreshTime = 1.2;     // how long new growth keeps its glow
static const float kBeatsPerSecond = 160.0 / 60.0;
static const float kSwayPerHeight = 0.35;
static const float kGirth = 2.2;
static const float kMostGirth = 3.5;  // leaves widen no more than this
static const float kNearDepth = 120.0; // beyond this, branches thicken with distance
static const float kLeafReach = 2.2;
static const float kFlatten = 0.6;
static const float kRisePerTime = 7.0; // height gained per unit of birth time (the trunk: 0.7 a segment)

float2 Current(float2 place)
{
    float2 drift = float2(0.021, 0.013) * Time;
    return float2(DispMap.SampleLevel(S, place * 0.004 + drift, 0).r,
                  DispMap.SampleLevel(S, place.yx * 0.004 - drift + 0.37, 0).r) - 0.25;
}

float3 Bend(float3 p)
{
    // Twist: the higher and farther out, the more the plant winds about its root's upright axis.
    float angle = Twist * (0.004 * length(p.xy) + 0.01 * p.z) * (1.0 + 0.3 * sin(Time * 0.6));
    float c = cos(angle), s = sin(angle);
    p.xy = float2(c * p.x - s * p.y, s * p.x + c * p.y);
    // The water pushes the plant sideways, its foot held by the floor.
    p.xy += Current(p.xy) * Displace * kSwayPerHeight * p.z;
    return p;
}

// Birth time gained over one segment at the branch depth that a frame's scale tells (the plant's
// steps are 0.1 / (0.9 depth + 1); each depth scales its frames by 1 / (0.4 depth + 1) once more).
float StepTime(float thickness)
{
    float depth = thickness > 0.85 ? 0.0 : thickness > 0.55 ? 1.0 : thickness > 0.29 ? 2.0 : 3.0;
    return 0.1 / (0.9 * depth + 1.0);
}

VSOut vsMain(VSIn i)
{
    float4x4 instance = transpose(float4x4(i.transform0, i.transform1, i.transform2, i.transform3));
    float grown = saturate((GrowTime - i.birth) / kUnrollTime + 1.0);
    float unroll = grown * grown * (3.0 - 2.0 * grown);

    float beat = frac(Time * kBeatsPerSecond - i.birth * 0.35);
    float swell = 1.0 + Pulse * 0.9 * exp(-beat * 5.0);

    // The models are drawn fuller than their frames' scale, so that the plant reads at the distance
    // the camera circles it: the thinner the branch, the more (leaves also grow longer).
    float thickness = length(i.transform0.xyz); // 1 on the trunk, smaller at every depth out
    // Far off, branches thicken so that they keep some colour inside their outlines.
    float3 root = mul(World, float4(i.transform3.xyz, 1.0)).xyz;
    float far = max(1.0, ViewDepth(root) / kNearDepth);
    float girth = min(kGirth / sqrt(thickness), kMostGirth) * sqrt(far);
    float reach = lerp(1.0, kLeafReach, saturate((0.3 - thickness) * 8.0));
    float3 local = i.position;
    local.x *= unroll * reach;
    // Each piece is thicker at its root than at its tip, so it sheathes the end of the one before
    // and a bend shows a joint instead of a gap.
    local.yz *= unroll * swell * girth * (1.15 - 0.3 * i.uv.y);

    float4 inPlant = mul(instance, float4(local, 1.0));
    inPlant.z += kRisePerTime * (i.birth + unroll * i.uv.y * StepTime(thickness));
    float4 placed = mul(World, inPlant);
    float3 world = Bend(placed.xyz);

    VSOut o;
    o.position = mul(ViewProj, float4(world, 1.0));
    o.worldPosition = world;
    o.normal = mul((float3x3)World, mul((float3x3)instance, i.normal));
    o.along = i.uv.y;
    o.thickness = thickness;
    o.fresh = saturate(1.0 - (GrowTime - i.birth) / kFreshTime) * step(0.001, unroll);
    return o;
}

SceneOutput psMain(VSOut i)
{
    float leafiness = saturate((0.75 - i.thickness) * 1.8);
    float3 trunk = lerp(float3(0.62, 0.46, 0.28), float3(0.62, 0.66, 0.34), i.along);
    float3 leaf = lerp(float3(0.20, 0.80, 0.36), float3(0.66, 1.00, 0.42), i.along);
    float3 albedo = lerp(trunk, leaf, leafiness);
    SceneOutput o = ShadeLit(albedo, normalize(i.normal), i.worldPosition, 0.35);
    // Leaves and young twigs let the light through: seen from below they glow instead of going dark.
    float fog = 1.0 - exp(-ViewDepth(i.worldPosition) * kFogDensity);
    o.color.rgb += (1.0 - fog) * leafiness * albedo * float3(0.22, 0.30, 0.16);
    // New growth glows through the water.
    o.color.rgb += i.fresh * float3(0.55, 0.75, 0.35);
    // Branches are a few pixels wide from where the camera circles: turned towards the viewer in the
    // normal target, they keep their outlines without turning to solid ink inside.
    float3 viewNormal = o.normal.xyz * 2.0 - 1.0;
    o.normal.xyz = normalize(lerp(viewNormal, float3(0.0, 0.0, -1.0), kFlatten)) * 0.5 + 0.5;
    return o;
}
