#pragma once
// One scene pass: cull a scene for a camera into a visible array, then hand the array
// to the renderer's accumulator (or draw it at once without one).

class NiAVObject;
class NiCamera;
class NiCullingProcess;
class NiVisibleArray;

// With the renderer's accumulator, the accumulator takes the array; without one, each
// geometry is drawn at once in array order. Nothing without a renderer.
void NiSubmitVisibleArray(const NiVisibleArray& visible);

// BeginSorting, submit, FinishSorting with an accumulator; a plain submit without one.
void NiRenderVisibleArray(const NiCamera* camera, const NiVisibleArray& visible);

// Sets the view camera, empties the array, culls and renders. A null array means the
// process's own. Returns the number of visible objects; 0 without a renderer, camera,
// scene or array.
unsigned int NiCullAndRenderScene(const NiCamera* camera, NiAVObject* scene,
                                  NiCullingProcess& culler, NiVisibleArray* visible);
