vs_1_1
#if 1/0
#endif
