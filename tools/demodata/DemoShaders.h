#pragma once
// The toon outline's two vertex programs, "RkLine.vsh" (static geometry) and
// "RkAniLine.vsh" (skinned), written for the registers the outline shader fills (see
// engine/shaders/WdRkCatoonShader.h). The demo data ships them; tests write them too.

#include <cstdint>
#include <vector>

inline constexpr const char* kDemoLineProgram = R"(; The toon outline of static geometry: back faces pushed out along the normals by the
; line width, drawn in the line colour.
;   c0 (1, -1, 0, 1020.01)   c3 line colour   c4 (line width, 0.5, 0.2, 1)
;   c10-c13 world x view x projection, transposed
vs_1_1
dcl_position v0
dcl_normal v3
dcl_texcoord0 v5
mad r0.xyz, v3.xyz, c4.xxx, v0.xyz
mov r0.w, c0.x
m4x4 oPos, r0, c10
mov oD0, c3
mov oT0.xy, v5.xy
)";

inline constexpr const char* kDemoAniLineProgram = R"(; The toon outline of skinned geometry (four bones per vertex, up to 20 per partition):
; each vertex is skinned, pushed out along its skinned normal by the line width and drawn
; in the line colour.
;   c0 (1, -1, 0, 1020.01)   c1 (1/256, 256, 4, 1020.01)
;   c3 line colour           c4 (line width, 0.5, 0.2, 1)
;   c10-c13 view x projection, transposed
;   c14 + 4 i   bone i: rows (rotation x scale | translation) and (0, 0, 0, 1)
; The blend indices come as a colour: .zyxw puts them in order and x 1020.01 makes each
; index four times itself (four registers a bone). The fourth weight is what the three
; given leave.
vs_2_0
dcl_position v0
dcl_blendweight v1
dcl_blendindices v2
dcl_normal v3
dcl_texcoord0 v5
mul r0, v2.zyxw, c1.wwww
dp3 r1.w, v1.xyz, c0.xxx
add r1.w, c0.x, -r1.w
mova a0.x, r0.x
m4x3 r2.xyz, v0, c14[a0.x]
m3x3 r3.xyz, v3, c14[a0.x]
mul r4.xyz, r2.xyz, v1.xxx
mul r5.xyz, r3.xyz, v1.xxx
mova a0.x, r0.y
m4x3 r2.xyz, v0, c14[a0.x]
m3x3 r3.xyz, v3, c14[a0.x]
mad r4.xyz, r2.xyz, v1.yyy, r4.xyz
mad r5.xyz, r3.xyz, v1.yyy, r5.xyz
mova a0.x, r0.z
m4x3 r2.xyz, v0, c14[a0.x]
m3x3 r3.xyz, v3, c14[a0.x]
mad r4.xyz, r2.xyz, v1.zzz, r4.xyz
mad r5.xyz, r3.xyz, v1.zzz, r5.xyz
mova a0.x, r0.w
m4x3 r2.xyz, v0, c14[a0.x]
m3x3 r3.xyz, v3, c14[a0.x]
mad r4.xyz, r2.xyz, r1.www, r4.xyz
mad r5.xyz, r3.xyz, r1.www, r5.xyz
nrm r6.xyz, r5.xyz
mad r4.xyz, r6.xyz, c4.xxx, r4.xyz
mov r4.w, c0.x
m4x4 oPos, r4, c10
mov oD0, c3
mov oT0.xy, v5.xy
)";

// The terrain shader the map terrain applies to every layer mesh by name: the layer's
// diffuse texture (shader map 0, tiled by texture set 0) lit by the vertex colour, its
// alpha taken from the layer's blend map (shader map 1, texture set 1), blended over the
// layers below.
inline constexpr const char* kDemoTerrainShaderSource = R"(// Terrain layers, drawn one over the other.
NSFSHADER RkTerrain
{
    "One terrain layer: diffuse texture times vertex colour, "
    "alpha from the layer's blend map."

    ATTRIBUTES
    {
        ATTRIB_TEXTURE LayerDiffuse HIDDEN 0
        ATTRIB_TEXTURE LayerBlend HIDDEN 1
    }

    IMPLEMENTATION FixedFunction
    {
        "Two texture stages, no programs."
        REQUIREMENTS
        {
            USESNIRENDERSTATE = TRUE
            USESNILIGHTSTATE = TRUE
        }
        RENDERSTATES
        {
            ALPHABLENDENABLE = TRUE
            SRCBLEND = SRCALPHA
            DESTBLEND = INVSRCALPHA
            ZWRITEENABLE = TRUE SAVE
        }
        PASS Layer
        {
            STAGE 0 Diffuse
            {
                TSS_TEXTURE = <LayerDiffuse>
                TSS_TEXCOORDINDEX = 0
                TSS_COLOROP = TOP_MODULATE
                TSS_COLORARG1 = TA_TEXTURE
                TSS_COLORARG2 = TA_DIFFUSE
                TSS_ALPHAOP = TOP_SELECTARG1
                TSS_ALPHAARG1 = TA_DIFFUSE
            }
            SAMPLER 0 Diffuse
            {
                TSAMP_ADDRESSU = TADDR_WRAP
                TSAMP_ADDRESSV = TADDR_WRAP
                TSAMP_MAGFILTER = TEXF_LINEAR
                TSAMP_MINFILTER = TEXF_LINEAR
                TSAMP_MIPFILTER = USEMAPVALUE
            }
            STAGE 1 Blend
            {
                TSS_TEXTURE = <LayerBlend>
                TSS_TEXCOORDINDEX = 1
                TSS_COLOROP = TOP_SELECTARG1
                TSS_COLORARG1 = TA_CURRENT
                TSS_ALPHAOP = TOP_SELECTARG1
                TSS_ALPHAARG1 = TA_TEXTURE
            }
            SAMPLER 1 Blend
            {
                TSAMP_ADDRESSU = TADDR_CLAMP
                TSAMP_ADDRESSV = TADDR_CLAMP
                TSAMP_MAGFILTER = TEXF_LINEAR
                TSAMP_MINFILTER = TEXF_LINEAR
            }
            STAGE 2 End
            {
                TSS_COLOROP = TOP_DISABLE
                TSS_ALPHAOP = TOP_DISABLE
            }
        }
    }
}
)";

// Two effect shaders in one file (each becomes its own binary file): additive glow for
// effects, and the skinned outline drawn by the toon program "RkAniLine.vsh".
inline constexpr const char* kDemoEffectShadersSource = R"(/* Effect shaders of the demo. */
NSFSHADER RkDemoAdditive
{
    "Texture times vertex colour, added to what is drawn."
    ATTRIBUTES
    {
        ATTRIB_COLOR GlowColor ARTIST 1.0, 0.9, 0.6, 1.0 [ (0.0, 0.0, 0.0, 0.0) (1.0, 1.0, 1.0, 1.0) ]
        ATTRIB_FLOAT Intensity ARTIST 1.0 [ 0.0 4.0 ]
    }
    IMPLEMENTATION FixedFunction
    {
        REQUIREMENTS { USESNIRENDERSTATE = TRUE }
        RENDERSTATES
        {
            ALPHABLENDENABLE = TRUE
            SRCBLEND = SRCALPHA
            DESTBLEND = ONE
            ZWRITEENABLE = FALSE
        }
        PASS
        {
            STAGE 0
            {
                TSS_TEXTURE = NTM_BASE
                TSS_COLOROP = TOP_MODULATE
                TSS_COLORARG1 = TA_TEXTURE
                TSS_COLORARG2 = TA_DIFFUSE
                TSS_ALPHAOP = TOP_MODULATE
                TSS_ALPHAARG1 = TA_TEXTURE
                TSS_ALPHAARG2 = TA_DIFFUSE
            }
        }
    }
}

NSFSHADER RkDemoOutline
{
    "Skinned outline: back faces pushed out along the normals."
    GLOBAL_ATTRIBUTES
    {
        ATTRIB_COLOR LineColor ARTIST 0.0, 0.0, 0.0, 0.8
    }
    PACKINGDEF Skinned
    {
        PD_STREAM 0
        PDP_POSITION 0 PDT_FLOAT3
        PDP_BLENDWEIGHTS 1 PDT_FLOAT3
        PDP_BLENDINDICES 2 PDT_UBYTECOLOR
        PDP_NORMAL 3 PDT_FLOAT3
        PDP_TEXCOORD0 5 PDT_FLOAT2
    }
    IMPLEMENTATION VS20
    {
        REQUIREMENTS
        {
            VSVERSION = v2.0
            PLATFORM = DX9
            BONESPERPARTITION = 20
        }
        PACKINGDEF Skinned
        PASS Outline
        {
            RENDERSTATES { CULLMODE = CW }
            VSPROGRAM RkAniLine.vsh
            VS_CONSTANTMAP
            {
                CM_Constant Axis 0 1 1.0, -1.0, 0.0, 1020.01
                CM_Constant Index 1 1 0.00390625, 256.0, 4.0, 1020.01
                CM_Global LineColor 3 1
                CM_Defined ViewProjTranspose 10 0
                CM_Defined SKINBONEMATRIX4 14 0 20
            }
        }
    }
}
)";

// The demo's binary shader "RkDemoBlend" as its ".nsb" file holds it: one fixed-function
// implementation that blends its geometry with the texture's alpha over one pass
// modulating texture and vertex colour (written by DemoStartup.cpp).
std::vector<std::uint8_t> DemoBinaryShader();
