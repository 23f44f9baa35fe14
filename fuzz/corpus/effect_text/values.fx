
float4x3 Bones[20] : BoneMatrix3;
float3 Tint3 : ATTRIBUTE;
float4 Tint4 : ATTRIBUTE;
float3x3 Turn : GLOBAL;
float4x3 Place : GLOBAL;
float Time : time = 7;
float4 Wave : time_sin_cos_tan = {9, 9, 9, 9};
float4 Sine : TaylorSin;
float4 Cosine : TaylorCos;
float Count : ATTRIBUTE = 3;
