vs_1_1
#define m(a) a #
m(1)
