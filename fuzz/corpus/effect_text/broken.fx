float4 a : ATTRIBUTE < int b = ; > = {1, 2;
technique T { pass { ZEnable = 