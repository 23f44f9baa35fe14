struct LightInfo { float4 color; float3 dir; };
LightInfo Light = {1, 1, 1, 1, 0, 0, 1};
string Names[2] = {"first", "second"};
string Single = "only";
float4 Tint = {1, 0, 0, 1};
technique T < string shadername = "S"; > { pass P0 { CullMode = None; } }
