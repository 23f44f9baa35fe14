/*
 * Keeps HLSL effect source as one string constant beside the name it is filed under, so C++
 * compilation does not check the shader text. The techniques share global constants and map slots
 * 0 to 2, and one slot means a different picture from pass to pass. Down-scaling takes two passes
 * in order: "FxDownScaleGrid" fills a target one texel wider and higher than the small one, then
 * "FxDownScale4x4Filter" must find that grid, not the scene, in map 0. Its vertex program, like
 * the blur's, turns the offset tables into read positions, which leaves the pixel program only
 * reads and sums.
 */
#pragma once
// The demo data's effect file "RkScreenEffects.fx": the full-screen passes of the screen
// effects, each a shader of its own name drawn over a quad that covers the target.
// - Glow: "FxDownScale4x4Filter" averages 4 x 4 samples of the scene (offsets
//   "g_fDownScaleOffsets"); "FxBlurringFilter" sums the 13 weighted Gaussian samples
//   ("g_fSampleWeights", "g_fSampleOffsets") shifted by "g_ScreenSift", in 9 filtered
//   reads (pairs of neighbouring samples read as one);
//   "FxGlownessBlurringFilter" blurs the same way and keeps the bright part (brightness
//   squared, mixed in by "g_fBlendFactor"); "FxGlowScreenEffect" adds the glow (map 1)
//   times "g_fGlowness" to the scene (map 0).
// - After-image: "FxAfterImage" mixes the new scene (map 0) with the other history
//   (map 1) by "g_fRate"; "FxAfterImageEffect" shows its map 0.
// - Depth of field: "FxBlur" is a small cross blur (taps 1.5 pixels out, each read as the
//   two pixels it lies between); "FxDOFEffect" and "FxDOFEffectWithNoMRT" mix the sharp
//   scene (map 0) and the blurred one (map 2) by the mask (map 1, white is sharp) through
//   "g_fDOFDistance" and "g_fDOFFalloff".
// - Haze: "FxHazeRender" draws haze geometry as a shift of its base map's red and green
//   around the neutral 0.5; "FxHazeScreenEffect" reads the scene copy (map 0) shifted by
//   the haze map (map 1) scaled by "g_Haze_X_Scale" and "g_Haze_Y_Scale" per thousand.

inline constexpr const char* kDemoScreenEffectsFile = "RkScreenEffects.fx";

// A `)"` inside the shader text would end this literal early. Down-scale with side 64, pixel 10:
// the first block is read at 10/65, the edge between grid texels 9 and 10, the next at 12/65, so
// four texels weigh equally. SamplePair with weights 0.1 and 0.3 reads 0.75 of the way to the
// second sample at weight 0.4; the two must not sum to zero, as it divides by the sum. BlurReads
// fills all eight texture coordinate sets of ps_2_0. Cross blur weights total 0.2 + 8 x 0.1 = 1,
// which keeps brightness. With default depth-of-field values, mask 0.25 gives half blur.
inline constexpr const char* kDemoScreenEffects = R"(// RkScreenEffects: full-screen passes.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;

float g_fGlowness : GLOBAL = 0.6;
float g_fBlendFactor : GLOBAL = 0.5;
float2 g_fDownScaleOffsets[16] : GLOBAL;
float4 g_fSampleWeights[16] : GLOBAL;
float2 g_fSampleOffsets[16] : GLOBAL;
float2 g_ScreenSift : GLOBAL = {0.0, 0.0};
float g_fRate : GLOBAL = 0.6;
float g_fDOFDistance : GLOBAL = 0.5;
float g_fDOFFalloff : GLOBAL = 2.0;
float g_Haze_X_Scale : GLOBAL = 100.0;
float g_Haze_Y_Scale : GLOBAL = 100.0;

// A sampler of a full-screen pass's map: clamped at the edges, no mipmaps.
#define SCREEN_SAMPLER(name, map, filter) \
    sampler2D name = sampler_state \
    { \
        Texture = <map>; MinFilter = filter; MagFilter = filter; MipFilter = None; \
        AddressU = Clamp; AddressV = Clamp; \
    };

texture Map0 < string NTM = "shader"; int NTMIndex = 0; >;
texture Map1 < string NTM = "shader"; int NTMIndex = 1; >;
texture Map2 < string NTM = "shader"; int NTMIndex = 2; >;
SCREEN_SAMPLER(Sampler0, Map0, Linear)
SCREEN_SAMPLER(Sampler1, Map1, Linear)
SCREEN_SAMPLER(Sampler2, Map2, Linear)
// Point samplers of the same maps, for reads that land on texel centres (a full-size map
// read at the pixel's own place in a full-size target): there bilinear filtering gives
// the texel itself, and a rasterizer without texture hardware pays several times as much
// for a filtered read as for a point read.
SCREEN_SAMPLER(PointSampler0, Map0, Point)
SCREEN_SAMPLER(PointSampler1, Map1, Point)
SCREEN_SAMPLER(PointSampler2, Map2, Point)
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>; MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Wrap;
};

struct QuadVertexOut {
    float4 Position : POSITION;
    float2 Coords : TEXCOORD0;
};

QuadVertexOut QuadVS(float4 position : POSITION, float2 coords : TEXCOORD0)
{
    QuadVertexOut result;
    result.Position = mul(position, WorldViewProj);
    result.Coords = coords;
    return result;
}

// The down-scale's 16 samples of neighbouring pixels lie on one grid, a texel of the
// small target apart (their offsets are -1.5 to 1.5 texels): pixel k reads grid points
// k - 1 to k + 2 across and down. The grid pass reads the scene once at each grid point
// (side + 1 points a row, the small target's texel corners); the down-scale then takes
// the mean of its 4 x 4 grid points as four filtered reads at the centres of their
// 2 x 2 blocks. Where a pass reads depends only on the constants and on the place on
// the quad, so the vertex program works it out and the pixel program only reads (a
// rasterizer without graphics hardware runs the pixel program for every pixel).
//
// The texel of the small target, from the offsets: one column apart across, one row
// apart down.
float2 DownScaleTexel()
{
    return float2(g_fDownScaleOffsets[1].x - g_fDownScaleOffsets[0].x,
                  g_fDownScaleOffsets[4].y - g_fDownScaleOffsets[0].y);
}

QuadVertexOut DownScaleGridVS(float4 position : POSITION, float2 coords : TEXCOORD0)
{
    // Grid pixel p (of side + 1) holds the scene at p / side: the second sample of
    // pixel p.
    QuadVertexOut result = QuadVS(position, coords);
    result.Coords = coords * (1.0 + DownScaleTexel()) + g_fDownScaleOffsets[5];
    return result;
}

float4 DownScaleGridPS(float2 coords : TEXCOORD0) : COLOR
{
    return tex2D(Sampler0, coords);
}

struct DownScaleVertexOut {
    float4 Position : POSITION;
    float4 Blocks01 : TEXCOORD0;
    float4 Blocks23 : TEXCOORD1;
};

// The grid's texture coordinates of the centre of the 2 x 2 block of samples starting
// at offset `first`.
float2 BlockOnGrid(float2 coords, int first)
{
    float2 offset = (g_fDownScaleOffsets[first] + g_fDownScaleOffsets[first + 1] +
                     g_fDownScaleOffsets[first + 4] + g_fDownScaleOffsets[first + 5]) * 0.25;
    float2 texel = DownScaleTexel();
    return (coords + offset + texel * 0.5) / (1.0 + texel);
}

DownScaleVertexOut DownScaleVS(float4 position : POSITION, float2 coords : TEXCOORD0)
{
    DownScaleVertexOut result;
    result.Position = mul(position, WorldViewProj);
    result.Blocks01 = float4(BlockOnGrid(coords, 0), BlockOnGrid(coords, 2));
    result.Blocks23 = float4(BlockOnGrid(coords, 8), BlockOnGrid(coords, 10));
    return result;
}

float4 DownScalePS(float4 blocks01 : TEXCOORD0, float4 blocks23 : TEXCOORD1) : COLOR
{
    float4 sum = tex2D(Sampler0, blocks01.xy);
    sum += tex2D(Sampler0, blocks01.zw);
    sum += tex2D(Sampler0, blocks23.xy);
    sum += tex2D(Sampler0, blocks23.zw);
    return sum * 0.25;
}

// Two samples of the table one texel apart (entries a and b when paired one above the
// other, c and d when side by side) as one filtered read at the point between them that
// splits the filter's weights as their weights: the same sum, when the reads lie on
// texel centres along that axis. The offset of the read and its weight.
float3 SamplePair(int a, int b, int c, int d, float across)
{
    float wa = lerp(g_fSampleWeights[c].x, g_fSampleWeights[a].x, across);
    float wb = lerp(g_fSampleWeights[d].x, g_fSampleWeights[b].x, across);
    float2 oa = lerp(g_fSampleOffsets[c], g_fSampleOffsets[a], across);
    float2 ob = lerp(g_fSampleOffsets[d], g_fSampleOffsets[b], across);
    float w = wa + wb;
    return float3(lerp(oa, ob, wb / w), w);
}

float3 SampleOne(int a, int c, float across)
{
    return float3(lerp(g_fSampleOffsets[c], g_fSampleOffsets[a], across),
                  lerp(g_fSampleWeights[c].x, g_fSampleWeights[a].x, across));
}

// The 13 samples of the table (heaviest first: the centre, the four at one texel, the
// four diagonal ones, the four at two texels) in 9 reads. The sift moves the reads off
// the texel centres along at most one axis; samples are paired along the other: one
// above the other when the sift is horizontal (or none), side by side when it is
// vertical. The vertex program gives the places of the reads and their weights.
struct BlurReads {
    float4 Reads01 : TEXCOORD0;
    float4 Reads23 : TEXCOORD1;
    float4 Reads45 : TEXCOORD2;
    float4 Reads67 : TEXCOORD3;
    float2 Read8 : TEXCOORD4;
    float4 Weights0123 : TEXCOORD5;
    float4 Weights4567 : TEXCOORD6;
    float Weight8 : TEXCOORD7;
};

BlurReads BlurVS(float4 position : POSITION, float2 coords : TEXCOORD0,
                 out float4 clipPosition : POSITION)
{
    BlurReads result;
    clipPosition = mul(position, WorldViewProj);
    coords += g_ScreenSift;
    float across = g_ScreenSift.y == 0.0 ? 1.0 : 0.0;
    float3 r0 = SamplePair(10, 2, 9, 1, across);
    float3 r1 = SamplePair(3, 11, 4, 12, across);
    float3 r2 = SamplePair(5, 1, 5, 2, across);
    float3 r3 = SamplePair(7, 4, 6, 3, across);
    float3 r4 = SampleOne(0, 0, across);
    float3 r5 = SampleOne(6, 7, across);
    float3 r6 = SampleOne(8, 8, across);
    float3 r7 = SampleOne(9, 10, across);
    float3 r8 = SampleOne(12, 11, across);
    result.Reads01 = float4(coords + r0.xy, coords + r1.xy);
    result.Reads23 = float4(coords + r2.xy, coords + r3.xy);
    result.Reads45 = float4(coords + r4.xy, coords + r5.xy);
    result.Reads67 = float4(coords + r6.xy, coords + r7.xy);
    result.Read8 = coords + r8.xy;
    result.Weights0123 = float4(r0.z, r1.z, r2.z, r3.z);
    result.Weights4567 = float4(r4.z, r5.z, r6.z, r7.z);
    result.Weight8 = r8.z;
    return result;
}

float4 GaussianBlur(BlurReads reads)
{
    float4 sum = tex2D(Sampler0, reads.Reads01.xy) * reads.Weights0123.x;
    sum += tex2D(Sampler0, reads.Reads01.zw) * reads.Weights0123.y;
    sum += tex2D(Sampler0, reads.Reads23.xy) * reads.Weights0123.z;
    sum += tex2D(Sampler0, reads.Reads23.zw) * reads.Weights0123.w;
    sum += tex2D(Sampler0, reads.Reads45.xy) * reads.Weights4567.x;
    sum += tex2D(Sampler0, reads.Reads45.zw) * reads.Weights4567.y;
    sum += tex2D(Sampler0, reads.Reads67.xy) * reads.Weights4567.z;
    sum += tex2D(Sampler0, reads.Reads67.zw) * reads.Weights4567.w;
    sum += tex2D(Sampler0, reads.Read8) * reads.Weight8;
    return sum;
}

float4 BlurPS(BlurReads reads) : COLOR
{
    return GaussianBlur(reads);
}

float4 GlownessPS(BlurReads reads) : COLOR
{
    float4 blurred = GaussianBlur(reads);
    return float4(lerp(blurred.rgb, blurred.rgb * blurred.rgb, g_fBlendFactor), 1.0);
}

float4 GlowPS(float2 coords : TEXCOORD0) : COLOR
{
    float3 scene = tex2D(PointSampler0, coords).rgb;
    float3 glow = tex2D(Sampler1, coords).rgb;
    return float4(saturate(scene + glow * g_fGlowness), 1.0);
}

float4 HistoryPS(float2 coords : TEXCOORD0) : COLOR
{
    float3 scene = tex2D(PointSampler0, coords).rgb;
    float3 older = tex2D(PointSampler1, coords).rgb;
    return float4(lerp(scene, older, g_fRate), 1.0);
}

float4 ShowPS(float2 coords : TEXCOORD0) : COLOR
{
    return float4(tex2D(PointSampler0, coords).rgb, 1.0);
}

float4 CrossBlurPS(float2 coords : TEXCOORD0) : COLOR
{
    // Four taps 1.5 texels out, each the mean of the two texels it falls between, read
    // as those texels.
    const float2 nearStep = float2(1.0 / 640.0, 1.0 / 480.0);
    const float2 farStep = float2(2.0 / 640.0, 2.0 / 480.0);
    float4 sum = tex2D(PointSampler0, coords) * 0.2;
    float4 side = tex2D(PointSampler0, coords + float2(nearStep.x, 0.0));
    side += tex2D(PointSampler0, coords + float2(farStep.x, 0.0));
    side += tex2D(PointSampler0, coords - float2(nearStep.x, 0.0));
    side += tex2D(PointSampler0, coords - float2(farStep.x, 0.0));
    side += tex2D(PointSampler0, coords + float2(0.0, nearStep.y));
    side += tex2D(PointSampler0, coords + float2(0.0, farStep.y));
    side += tex2D(PointSampler0, coords - float2(0.0, nearStep.y));
    side += tex2D(PointSampler0, coords - float2(0.0, farStep.y));
    return sum + side * 0.1;
}

float4 DepthOfFieldPS(float2 coords : TEXCOORD0) : COLOR
{
    float3 sharp = tex2D(PointSampler0, coords).rgb;
    float mask = tex2D(Sampler1, coords).r;
    float3 blurred = tex2D(PointSampler2, coords).rgb;
    float amount = saturate((g_fDOFDistance - mask) * g_fDOFFalloff);
    return float4(lerp(sharp, blurred, amount), 1.0);
}

float4 HazeRenderPS(float2 coords : TEXCOORD0) : COLOR
{
    float4 base = tex2D(BaseSampler, coords);
    return float4(base.r, base.g, 0.0, base.a);
}

float4 HazePS(float2 coords : TEXCOORD0) : COLOR
{
    float2 haze = tex2D(PointSampler1, coords).rg - 0.5;
    float2 shift = haze * float2(g_Haze_X_Scale, g_Haze_Y_Scale) / 1000.0;
    return float4(tex2D(Sampler0, coords + shift).rgb, 1.0);
}

#define SCREEN_PASS_WITH(vertexProgram, pixelProgram) \
    pass Screen \
    { \
        ZEnable = false; \
        ZWriteEnable = false; \
        CullMode = None; \
        AlphaBlendEnable = false; \
        VertexShader = compile vs_2_0 vertexProgram; \
        PixelShader = compile ps_2_0 pixelProgram; \
    }
#define SCREEN_PASS(pixelProgram) SCREEN_PASS_WITH(QuadVS(), pixelProgram)

technique FxDownScaleGrid < string shadername = "FxDownScaleGrid"; int implementation = 0; >
{
    SCREEN_PASS_WITH(DownScaleGridVS(), DownScaleGridPS())
}

technique FxDownScale4x4Filter < string shadername = "FxDownScale4x4Filter"; int implementation = 0; >
{
    SCREEN_PASS_WITH(DownScaleVS(), DownScalePS())
}

technique FxBlurringFilter < string shadername = "FxBlurringFilter"; int implementation = 0; >
{
    SCREEN_PASS_WITH(BlurVS(), BlurPS())
}

technique FxGlownessBlurringFilter < string shadername = "FxGlownessBlurringFilter"; int implementation = 0; >
{
    SCREEN_PASS_WITH(BlurVS(), GlownessPS())
}

technique FxGlowScreenEffect < string shadername = "FxGlowScreenEffect"; int implementation = 0; >
{
    SCREEN_PASS(GlowPS())
}

technique FxAfterImage < string shadername = "FxAfterImage"; int implementation = 0; >
{
    SCREEN_PASS(HistoryPS())
}

technique FxAfterImageEffect < string shadername = "FxAfterImageEffect"; int implementation = 0; >
{
    SCREEN_PASS(ShowPS())
}

technique FxBlur < string shadername = "FxBlur"; int implementation = 0; >
{
    SCREEN_PASS(CrossBlurPS())
}

technique FxDOFEffect < string shadername = "FxDOFEffect"; int implementation = 0; >
{
    SCREEN_PASS(DepthOfFieldPS())
}

technique FxDOFEffectWithNoMRT < string shadername = "FxDOFEffectWithNoMRT"; int implementation = 0; >
{
    SCREEN_PASS(DepthOfFieldPS())
}

technique FxHazeScreenEffect < string shadername = "FxHazeScreenEffect"; int implementation = 0; >
{
    SCREEN_PASS(HazePS())
}

technique FxHazeRender < string shadername = "FxHazeRender"; int implementation = 0; >
{
    pass Haze
    {
        ZEnable = true;
        ZWriteEnable = false;
        CullMode = None;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 QuadVS();
        PixelShader = compile ps_2_0 HazeRenderPS();
    }
}
)";
