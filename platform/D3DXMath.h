#pragma once
// The matrix helpers of Direct3D's extension library (D3DX) the renderer's shader code
// uses: row-vector convention, row-major storage. Each returns `out`, which may be the
// same object as an input.

#include "platform/D3D9Structs.h"

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out);
// out = a x b.
D3DMATRIX* D3DXMatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
D3DMATRIX* D3DXMatrixTranspose(D3DMATRIX* out, const D3DMATRIX* m);
// The general 4 x 4 inverse; null (out unchanged) for a singular matrix. The
// determinant goes to `determinant` when it is not null.
D3DMATRIX* D3DXMatrixInverse(D3DMATRIX* out, float* determinant, const D3DMATRIX* m);
// out = v x m for a row vector of four floats.
float* D3DXVec4Transform(float* out, const float* v, const D3DMATRIX* m);
