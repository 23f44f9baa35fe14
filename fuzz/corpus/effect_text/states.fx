// fixed-function passes with states, samplers and annotations
texture Base < string NTM = "base"; >;
sampler BaseSampler = sampler_state { Texture = (Base); MinFilter = Linear; MagFilter = Point; AddressU = Wrap; AddressV = Clamp; };
float4 Tint < string UIWidget = "color"; float4 Max = float4(1, 1, 1, 1); > = float4(0.5, 0.5, 0.5, 1);
static const float kHalf = 0.5;
#define UNUSED 1
technique Blend < string shadername = "Blend"; int implementation = 2; bool UsesNiRenderState = true; >
{
    pass P0 < string Note = "first"; >
    {
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZWriteEnable = false;
        Texture[0] = <Base>; ColorOp[0] = Modulate; ColorArg1[0] = Texture; ColorArg2[0] = Diffuse;
        MinFilter[0] = Linear; ColorWriteEnable = 0x0F; AlphaRef = 128; FogEnable = false;
        VertexShader = NULL; PixelShader = NULL;
    }
}
