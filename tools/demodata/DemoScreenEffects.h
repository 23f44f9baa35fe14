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

float4 DownScalePS(float2 coords : TEXCOORD0) : COLOR
{
    float4 sum = 0.0;
    for (int i = 0; i < 16; i++) {
        sum += tex2D(Sampler0, coords + g_fDownScaleOffsets[i]);
    }
    return sum / 16.0;
}

// Two samples of the table one texel apart (entries a and b when paired one above the
// other, c and d when side by side) as one filtered read at the point between them that
// splits the filter's weights as their weights: the same sum, when the reads lie on
// texel centres along that axis.
float4 SamplePair(float2 coords, int a, int b, int c, int d, float across)
{
    float wa = lerp(g_fSampleWeights[c].x, g_fSampleWeights[a].x, across);
    float wb = lerp(g_fSampleWeights[d].x, g_fSampleWeights[b].x, across);
    float2 oa = lerp(g_fSampleOffsets[c], g_fSampleOffsets[a], across);
    float2 ob = lerp(g_fSampleOffsets[d], g_fSampleOffsets[b], across);
    float w = wa + wb;
    return tex2D(Sampler0, coords + lerp(oa, ob, wb / w)) * w;
}

float4 SampleOne(float2 coords, int a, int c, float across)
{
    float2 o = lerp(g_fSampleOffsets[c], g_fSampleOffsets[a], across);
    return tex2D(Sampler0, coords + o) * lerp(g_fSampleWeights[c].x, g_fSampleWeights[a].x, across);
}

// The 13 samples of the table (heaviest first: the centre, the four at one texel, the
// four diagonal ones, the four at two texels) in 9 reads. The sift moves the reads off
// the texel centres along at most one axis; samples are paired along the other: one
// above the other when the sift is horizontal (or none), side by side when it is
// vertical.
float4 GaussianBlur(float2 coords)
{
    coords += g_ScreenSift;
    float across = g_ScreenSift.y == 0.0 ? 1.0 : 0.0;
    float4 sum = SamplePair(coords, 10, 2, 9, 1, across);
    sum += SamplePair(coords, 3, 11, 4, 12, across);
    sum += SamplePair(coords, 5, 1, 5, 2, across);
    sum += SamplePair(coords, 7, 4, 6, 3, across);
    sum += SampleOne(coords, 0, 0, across);
    sum += SampleOne(coords, 6, 7, across);
    sum += SampleOne(coords, 8, 8, across);
    sum += SampleOne(coords, 9, 10, across);
    sum += SampleOne(coords, 12, 11, across);
    return sum;
}

float4 BlurPS(float2 coords : TEXCOORD0) : COLOR
{
    return GaussianBlur(coords);
}

float4 GlownessPS(float2 coords : TEXCOORD0) : COLOR
{
    float4 blurred = GaussianBlur(coords);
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

#define SCREEN_PASS(pixelProgram) \
    pass Screen \
    { \
        ZEnable = false; \
        ZWriteEnable = false; \
        CullMode = None; \
        AlphaBlendEnable = false; \
        VertexShader = compile vs_2_0 QuadVS(); \
        PixelShader = compile ps_2_0 pixelProgram; \
    }

technique FxDownScale4x4Filter < string shadername = "FxDownScale4x4Filter"; int implementation = 0; >
{
    SCREEN_PASS(DownScalePS())
}

technique FxBlurringFilter < string shadername = "FxBlurringFilter"; int implementation = 0; >
{
    SCREEN_PASS(BlurPS())
}

technique FxGlownessBlurringFilter < string shadername = "FxGlownessBlurringFilter"; int implementation = 0; >
{
    SCREEN_PASS(GlownessPS())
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
