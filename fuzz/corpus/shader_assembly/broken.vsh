vs_2_0
dcl_position v0
frobnicate r0, v0
mov oPos, c999
