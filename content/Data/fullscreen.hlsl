// The vertex stage of every full-screen pass: positions pass straight through.
//
// The intermediate passes draw rectangles from y = 1 at the bottom to y = -1 at the top, which reads
// their source upside down. Passes that must keep the picture's orientation read at Upright(uv), or
// fetch the texel under the pixel itself with Texel(), which is also the cheapest read there is for
// a software rasterizer: no derivatives, no filtering.

struct ScreenIn
{
    float2 position : Position;
    float2 uv : TexCoord;
};

struct ScreenOut
{
    float4 position : SV_Position;
    float2 uv : TexCoord;
};

ScreenOut vsMain(ScreenIn i)
{
    ScreenOut o;
    o.position = float4(i.position, 0.0, 1.0);
    o.uv = i.uv;
    return o;
}

float2 Upright(float2 uv)
{
    return float2(uv.x, 1.0 - uv.y);
}

// The texel at pixel + offset of a texture as large as the target, clamped at its borders.
float4 Texel(Texture2D source, float4 pixel, int2 offset)
{
    uint width, height;
    source.GetDimensions(width, height);
    int2 at = clamp(int2(pixel.xy) + offset, int2(0, 0), int2(width, height) - 1);
    return source.Load(int3(at, 0));
}
