// RkSkinning: skinned character surfaces, plain or outlined.
float4x3 Bones[20] : BoneMatrix3;
float4x4 SkinWorldViewProj : SkinWorldViewProjection;
float4x4 SkinWorldView : SkinWorldView;
float4x4 View : View;
float4x4 WorldViewProj : WorldViewProjection;
float4x4 WorldView : WorldView;
float4 MaterialEmissive : MaterialEmissive = {0.0, 0.0, 0.0, 1.0};
float4 MaterialDiffuse : MaterialDiffuse = {1.0, 1.0, 1.0, 1.0};
float4 MaterialAmbient : MaterialAmbient = {1.0, 1.0, 1.0, 1.0};
float4 AmbientColor : AmbientLight;
float3 LightDirection : Direction < string Object = "DirectionalLight"; int ObjectIndex = 0; >;
float4 LightColor : Diffuse < string Object = "DirectionalLight"; int ObjectIndex = 0; >;
float OutlineWidth : GLOBAL = 0.8;
float4 OutlineColor = {0.0, 0.0, 0.0, 1.0};

texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>; MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Wrap;
};
texture DetailMap < string NTM = "detail"; >;
sampler2D DetailSampler = sampler_state
{
    Texture = <DetailMap>; MinFilter = Linear; MagFilter = Linear; MipFilter = None;
    AddressU = Wrap; AddressV = Wrap;
};

struct SkinnedInput {
    float4 Position : POSITION;
    float3 Weights : BLENDWEIGHT;
    float4 Indices : BLENDINDICES;
    float3 Normal : NORMAL;
    float2 Coords : TEXCOORD0;
};

struct RigidInput {
    float4 Position : POSITION;
    float3 Normal : NORMAL;
    float2 Coords : TEXCOORD0;
};

struct SurfaceVertexOut {
    float4 Position : POSITION;
    float4 Light : COLOR0;
    float2 Coords : TEXCOORD0;
};

// The vertex's blend of its four bones (the fourth weight is what the three given leave);
// the indices come as a colour.
float4x3 SkinBlend(SkinnedInput input)
{
    int4 bone = D3DCOLORtoUBYTE4(input.Indices);
    float last = 1.0 - input.Weights.x - input.Weights.y - input.Weights.z;
    return Bones[bone.x] * input.Weights.x + Bones[bone.y] * input.Weights.y +
           Bones[bone.z] * input.Weights.z + Bones[bone.w] * last;
}

// The material lit by the ambient light and the first directional light, for a normal in
// view space.
float4 SurfaceLight(float3 normal)
{
    float3 toLight = -mul(LightDirection, (float3x3)View);
    float lit = saturate(dot(normal, toLight));
    float4 light;
    light.rgb = saturate(MaterialEmissive.rgb + MaterialAmbient.rgb * AmbientColor.rgb +
                         MaterialDiffuse.rgb * LightColor.rgb * lit);
    light.a = MaterialDiffuse.a;
    return light;
}

SurfaceVertexOut SurfaceVS(SkinnedInput input)
{
    float4x3 blend = SkinBlend(input);
    float3 position = mul(input.Position, blend);
    float3 normal = normalize(mul(mul(input.Normal, (float3x3)blend), (float3x3)SkinWorldView));
    SurfaceVertexOut result;
    result.Position = mul(float4(position, 1.0), SkinWorldViewProj);
    result.Light = SurfaceLight(normal);
    result.Coords = input.Coords;
    return result;
}

SurfaceVertexOut RigidVS(RigidInput input)
{
    SurfaceVertexOut result;
    result.Position = mul(input.Position, WorldViewProj);
    result.Light = SurfaceLight(normalize(mul(input.Normal, (float3x3)WorldView)));
    result.Coords = input.Coords;
    return result;
}

float4 OutlineVS(SkinnedInput input) : POSITION
{
    float4x3 blend = SkinBlend(input);
    float3 position = mul(input.Position, blend);
    float3 normal = normalize(mul(input.Normal, (float3x3)blend));
    return mul(float4(position + normal * OutlineWidth, 1.0), SkinWorldViewProj);
}

float4 BasePS(float4 light : COLOR0, float2 coords : TEXCOORD0) : COLOR
{
    return tex2D(BaseSampler, coords) * light;
}

float4 DetailPS(float4 light : COLOR0, float2 coords : TEXCOORD0) : COLOR
{
    return tex2D(BaseSampler, coords) * tex2D(DetailSampler, coords) * light;
}

// The lit base map in grey: its luminance in every channel.
float4 GreyPS(float4 light : COLOR0, float2 coords : TEXCOORD0) : COLOR
{
    float4 colour = tex2D(BaseSampler, coords) * light;
    float grey = dot(colour.rgb, float3(0.299, 0.587, 0.114));
    return float4(grey, grey, grey, colour.a);
}

float4 OutlinePS() : COLOR
{
    return OutlineColor;
}

// The outline: the back faces only (the engine's front faces are culled here).
#define SKINNING_OUTLINE_PASS \
    pass Outline \
    { \
        CullMode = CCW; ZEnable = true; ZWriteEnable = true; AlphaBlendEnable = false; \
        VertexShader = compile vs_2_0 OutlineVS(); \
        PixelShader = compile ps_2_0 OutlinePS(); \
    }

#define SKINNING_SURFACE_PASS(pixelProgram) SURFACE_PASS(SurfaceVS, pixelProgram)
#define SURFACE_PASS(vertexProgram, pixelProgram) \
    pass Surface \
    { \
        CullMode = CW; ZEnable = true; ZWriteEnable = true; \
        VertexShader = compile vs_2_0 vertexProgram(); \
        PixelShader = compile ps_2_0 pixelProgram(); \
    }

technique FxSkinningBaseMap < string shadername = "FxSkinningBaseMap"; int implementation = 0;
                              int bonesperpartition = 20; >
{
    SKINNING_SURFACE_PASS(BasePS)
}

technique FxSkinningHairDetailMap < string shadername = "FxSkinningHairDetailMap";
                                    int implementation = 0; int bonesperpartition = 20; >
{
    SKINNING_SURFACE_PASS(DetailPS)
}

technique FxSkinningBaseMapWithOutLine < string shadername = "FxSkinningBaseMapWithOutLine";
                                         int implementation = 0; int bonesperpartition = 20; >
{
    SKINNING_OUTLINE_PASS
    SKINNING_SURFACE_PASS(BasePS)
}

technique FxSkinningDMWithOutLine < string shadername = "FxSkinningDMWithOutLine";
                                    int implementation = 0; int bonesperpartition = 20; >
{
    SKINNING_OUTLINE_PASS
    SKINNING_SURFACE_PASS(DetailPS)
}

technique FxSkinning_Greyscale < string shadername = "FxSkinning_Greyscale"; int implementation = 0;
                                 int bonesperpartition = 20; >
{
    SKINNING_SURFACE_PASS(GreyPS)
}

technique FxNoSkinning_Greyscale < string shadername = "FxNoSkinning_Greyscale"; int implementation = 0; >
{
    SURFACE_PASS(RigidVS, GreyPS)
}
