vs_1_1
#define m(m,)
m(1,2)
