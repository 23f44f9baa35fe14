; The toon outline of static geometry: back faces pushed out along the normals by the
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
