#define PROFILE ps_2_0
#define TECH(name, value) float4 name##PS() : COLOR { return value; } \
    technique name { pass P0 { CullMode = None; PixelShader = compile PROFILE name##PS(); } }
#if defined(PROFILE) && 2 > 1
float4 Tint : ATTRIBUTE = {1, 0, 0, 1};
#else
float Other;
#endif
#ifdef NOTHING
#error never
#endif
#pragma once
string Names = "a";
