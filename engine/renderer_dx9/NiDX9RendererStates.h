#pragma once
// The renderer's calls into its render-state and light managers around a frame and a
// device reset.

class NiDX9Renderer;

// Frame start: the lights enabled by the last frame go off.
void NiDX9RendererBeginFrameStates(NiDX9Renderer* renderer);
// Before the device is reset: every light leaves the device.
void NiDX9RendererBeforeResetStates(NiDX9Renderer* renderer);
// After the reset: every state is loaded again, lighting starts from its reset state.
void NiDX9RendererAfterResetStates(NiDX9Renderer* renderer);
