texture TexA;
texture TexB;
sampler2D Pair[2] = { sampler_state { Texture = <TexA>; MinFilter = Point; },
                      sampler_state { Texture = <TexB>; MinFilter = Linear; AddressU = Clamp; } };
sampler Single = sampler_state { Texture = (TexA); };
technique T { pass P0 { Texture[0] = <TexB>; MinFilter[0] = Linear; } }
