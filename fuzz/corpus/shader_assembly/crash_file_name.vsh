vs_1_1
__FILE__
