
float4x4 Plain : WorldViewProjection;
float4x4 InverseSuffix : worldviewprojectioninverse;
row_major float4x4 InverseSuffixRows : worldviewprojectioninverse;
float4x4 WorldItColumns : WorldIT;
row_major float4x4 WorldItRows : WorldIT;
float3 FirstDiffuse : Diffuse < string Object = "PointLight"; >;
float3 SecondDiffuse : Diffuse < string Object = "pointlight"; >;
float4 Undimmed : Ambient < string Object = "DirectionalLight"; string Usage = "undimmed"; >;
float4 MaterialAmbient : Ambient;
float4 ModelPosition : Position < string Object = "SpotLight"; int ObjectIndex = 5; string Space = "Model"; >;
float4 WrongObject : Projection < string Object = "PointLight"; >;
float Skipped : StandardsGlobal;
float TooMany[21];
float Twenty[20];
float4 FlatRange < float4 Min = {1, 1, 1, 1}; float4 Max = {1, 1, 1, 1}; >;
float NegativeRange < float Min = -1; float Max = 0; > = 0.5;
float GoodRange < float UIMin = 0; float UIMax = 2; > = 0.5;
float4 Tint : ATTRIBUTE < string UIWidget = "color"; > = {1, 0.5, 0.25, 0.1};
float4 TINT : ATTRIBUTE;
float3 Hidden < string UIWidget = "None"; >;
float Scale : GLOBAL = 2;
texture Glow < string NTM = "glow"; >;
texture FirstShaderMap;
texture SecondShaderMap < string NTM = "shader"; >;
texture MissingFile < string name = "no/such/file.dds"; >;
texture Decal < string NTM = "decal"; int NTMIndex = 2; >;
texture Shadow < string Object = "ProjectedShadowMap"; >;
texture NamedMap < string NTM = "Paint"; int NTMIndex = 4; >;
texture Volume < string function = "MakeNoise"; string type = "volume"; >;
texture Unknown < string function = "MakeNoise"; string type = "sphere"; >;
technique Deprecated < string NBTMethod = "MAX"; int implementation = 3; bool UsesNiRenderState = true; > { }
technique Plain < string ShaderName = "Base"; string NBTMethod = "ati"; int BonesPerPartition = 20; > { }
