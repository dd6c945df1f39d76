// The vertex stage of every full-screen pass: positions pass straight through.
//
// The intermediate passes draw rectangles from y = 1 at the bottom to y = -1 at the top, which reads
// their source upside down. Passes that must keep the picture's orientation read at Upright(uv).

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
