#define m14 m1' m13
#depLte ux5 m14 m14