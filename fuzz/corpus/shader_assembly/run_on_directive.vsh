#definethe thre m13f (four regim11 m11 m10
#define m13f (four registers a bone). The fourth weight is what the three
dcl_blesters a bone). The fourth weight is what the three