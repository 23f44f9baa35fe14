// RkDemoEffect: a tinted surface, plain or with a band.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 TintColor : ATTRIBUTE < string UIWidget = "color"; string Desc = "surface tint"; >
    = {1.0, 0.5, 0.0, 1.0};
float4 BandColor : GLOBAL = {0.0, 1.0, 0.0, 1.0};

struct DemoVertexOut {
    float4 Position : POSITION;
    float2 Coords : TEXCOORD0;
};

DemoVertexOut DemoVS(float4 position : POSITION, float2 coords : TEXCOORD0)
{
    DemoVertexOut result;
    result.Position = mul(position, WorldViewProj);
    result.Coords = coords;
    return result;
}

float4 FlatPS(float2 coords : TEXCOORD0) : COLOR
{
    return TintColor;
}

float4 BandsPS(float2 coords : TEXCOORD0, uniform float edge) : COLOR
{
    return coords.x < edge ? TintColor : BandColor;
}

#define DEMO_SURFACE_PASS(pixelProgram) \
    pass Surface \
    { \
        ZEnable = false; \
        CullMode = None; \
        VertexShader = compile vs_2_0 DemoVS(); \
        PixelShader = pixelProgram; \
    }

technique RkDemoEffectBands < string shadername = "RkDemoEffect"; int implementation = 0;
                              string description = "tint and band"; >
{
    DEMO_SURFACE_PASS(compile ps_3_0 BandsPS(0.5))
}

technique RkDemoEffectFlat < string shadername = "RkDemoEffect"; int implementation = 1; >
{
    DEMO_SURFACE_PASS(compile ps_2_0 FlatPS())
}
