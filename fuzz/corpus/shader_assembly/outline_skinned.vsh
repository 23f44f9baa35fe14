; The toon outline of skinned geometry (four bones per vertex, up to 20 per partition):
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
