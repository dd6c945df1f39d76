// The squid: every vertex is given in the frame of its body segment (the third texture coordinate
// names it) and placed by that segment's matrix, whose four rows are texel `segment` of Transform0
// to Transform3. The skin is a pale red with dark spots along the back, bumped by a tiling normal
// map; the body flexes in a slow wave and the arms sway a little about their own segment frames.
#include "Data/lit.hlsl"

Texture1D<float4> Transform0;
Texture1D<float4> Transform1;
Texture1D<float4> Transform2;
Texture1D<float4> Transform3;
Texture2D NormalMap;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float3 tangent : Tangent;
    float3 texCoord : TexCoord; // u around, v head to tail, segment index
};

struct VSOut
{
    float4 position : SV_Position;
    float3 worldPosition : WORLDPOSITION;
    float3 normal : NORMAL;
    float3 tangent : TANGENT;
    float2 uv : TEXCOORD;
    float back : BACK;
};

static const float kArmsStart = 680.0 / 1023.0;

float4x4 SegmentMatrix(int segment)
{
    int2 texel = int2(segment, 0);
    return float4x4(Transform0.Load(texel), Transform1.Load(texel), Transform2.Load(texel), Transform3.Load(texel));
}

VSOut vsMain(VSIn i)
{
    float segment = i.texCoord.z;
    float4x4 frame = SegmentMatrix(int(segment + 0.5));

    // Arms trail behind the head and curl slowly, more towards their tips.
    float along = saturate((i.texCoord.y - kArmsStart) / (1.0 - kArmsStart));
    float3 position = i.position;
    // The mantle breathes as it jets water out.
    float mantle = 1.0 - saturate((i.texCoord.y - 0.45) * 8.0);
    position.xy *= 1.0 + mantle * 0.1 * sin(Time * 3.5 - i.texCoord.y * 6.0);
    position.xy += along * along * 1.2 * float2(sin(Time * 2.1 + segment * 0.02), cos(Time * 1.7 + segment * 0.017));
    // The body flexes as it swims: a slow wave runs from the mantle's middle to the arm tips, the
    // pointed head held steady, so the squid bends as a whole and does not only follow its path.
    float flex = smoothstep(0.2, 1.0, i.texCoord.y);
    position.y += flex * flex * 2.4 * sin(Time * 2.6 - i.texCoord.y * 4.0);

    VSOut o;
    float4 world = mul(frame, float4(position, 1.0));
    o.position = mul(ViewProj, world);
    o.worldPosition = world.xyz;
    o.normal = mul((float3x3)frame, i.normal);
    o.tangent = mul((float3x3)frame, i.tangent);
    o.uv = float2(i.texCoord.x * 4.0, i.texCoord.y * 24.0);
    o.back = i.position.y; // the side of the body facing the segment's +Y carries the spots
    return o;
}

SceneOutput psMain(VSOut i)
{
    float3 n = normalize(i.normal);
    float3 t = normalize(i.tangent - n * dot(n, i.tangent));
    float3 b = cross(n, t);
    float3 bump = NormalMap.Sample(S, i.uv).xyz * 2.0 - 1.0;
    float3 worldNormal = normalize(bump.x * t + bump.y * b + bump.z * n);

    // Chromatophores: dark red spots, dense on the back, sparse on the belly.
    float2 grid = i.uv * float2(3.0, 1.5);
    float2 id = floor(grid);
    float random = frac(sin(dot(id, float2(12.9898, 78.233))) * 43758.5453);
    float2 cell = frac(grid) - 0.5 - (random - 0.5) * 0.3;
    float spots = (1.0 - smoothstep(0.08, 0.1 + 0.25 * random, length(cell))) * step(0.3, random);
    float back = saturate(i.back * 0.5 + 0.5);
    float3 skin = lerp(float3(0.95, 0.45, 0.32), float3(0.50, 0.05, 0.08), spots * (0.3 + 0.7 * back));
    return ShadeLit(skin, worldNormal, i.worldPosition, 0.6);
}
