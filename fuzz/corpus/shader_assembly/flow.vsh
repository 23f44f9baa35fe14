vs_3_0
dcl_position v0
dcl_position o0
dcl_color o1
mov r0, c0
rep i0
add r0, r0, c1
endrep
if b3
mov o1, r0
else
mov o1, c2
endif
mov o0, v0
