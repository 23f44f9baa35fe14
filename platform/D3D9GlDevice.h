#pragma once
// The OpenGL back end of the drawing device: an OpenGL 4.5 compatibility-profile context
// through SDL2 on the window the device presents into (an SDL window made with
// CreateRenderWindow; HWND is that window). Resources are GL objects with CPU copies
// behind every lock; render targets and depth/stencil buffers are attachments of one
// framebuffer object, and the back buffer is a texture of our own, shown by Present with
// a blit and a buffer swap (or, where the window system can show a part of the window's
// buffer, only the part that changed). The device is never lost; Reset changes the back
// buffer's size or the window's mode.
//
// Conventions of the layer: image rows are stored top row first everywhere (textures,
// render targets, the back buffer), so reads and uploads never flip; drawing flips y in
// clip space instead, which keeps Direct3D's clockwise front faces. Clip depth is [0, 1]
// (glClipControl). Pixel centres follow Direct3D 9: the device shifts all drawing by half
// a pixel, once; the engine's own -0.5 in its screen projection stays as it is.
//
// Once a context has been made, SDL's video part and the OpenGL driver stay loaded until
// the process ends.
//
// Drawing goes through the compatibility profile's fixed-function pipeline with a small
// subset of states (blending, alpha test, depth, stencil, culling, colour writes, texture
// stage colour/alpha operations, sampler filters and addressing). Shader programs are
// kept but not run yet.

#include "platform/D3D9Module.h"
#include "platform/DisplayModeSource.h"

#include <cstdint>
#include <vector>
#include <memory>
#include <string>

namespace platform {

struct D3D9GlSetup {
    // Display modes; null uses the SDL video driver's.
    std::shared_ptr<const DisplayModeSource> m_spModes;
    // The least OpenGL version the device runs on (4.5 compatibility profile).
    std::uint32_t m_uiRequiredMajor = 4;
    std::uint32_t m_uiRequiredMinor = 5;
    // Whether a present's copy into the window and its swap may run on a thread of their
    // own while the program goes on with its next frame (where the driver allows it).
    bool m_bPresentOnOwnThread = true;
};

// A new factory (one reference), or null when no OpenGL context of the required version
// can be made; GetGlBackEndError then says why.
IDirect3D9* CreateGlDirect3D9(const D3D9GlSetup& setup = {});
// The back end to install with SetDirect3DBackEnd.
Direct3DCreate9Function MakeGlDirect3DCreate9(D3D9GlSetup setup = {});
// Why the last factory or device creation failed (empty when it did not); also logged.
std::string GetGlBackEndError();

// Whether an OpenGL version text ("4.5 (Compatibility Profile) Mesa 22.3.6") is at least
// major.minor; false for a text that does not start with a version.
bool GlVersionAtLeast(const char* version, std::uint32_t major, std::uint32_t minor);

// A window OpenGL can draw into (hidden unless asked), with SDL's video part started;
// null with GetGlBackEndError set when SDL cannot make it. Windows the device presents
// into are made here: the driver may need every window and context of one pixel layout.
HWND CreateRenderWindow(const char* title, std::uint32_t width, std::uint32_t height,
                        bool shown = false);
void DestroyRenderWindow(HWND window);

// GL objects alive in the process (factories, devices, resources), for leak checks.
std::uint32_t GetGlD3D9ObjectCount();

// Frames of a device of this back end shown again without drawing because they repeated
// the frame before, and whether its current frame's draws are held back (for tests).
std::uint64_t GetGlRepeatedFrameCount(IDirect3DDevice9* device);
bool IsGlDeviceHoldingDraws(IDirect3DDevice9* device);
// Whether a device of this back end shows its presents from a thread of their own (the
// driver lets its context change threads without a flush); false for another device.
bool IsGlPresentingOnOwnThread(IDirect3DDevice9* device);
// Frames of such a device drawn without noting their draws, because the frames before them
// changed too much to be drawn clipped (for tests); 0 for another device.
std::uint64_t GetGlRestedFrameCount(IDirect3DDevice9* device);

// Frames of a device of this back end drawn again only inside the rectangle where they
// differ from the frame before, and the pixels of those rectangles summed (for tests and
// benchmarks); 0 for another device.
std::uint64_t GetGlClippedFrameCount(IDirect3DDevice9* device);
std::uint64_t GetGlClippedPixelCount(IDirect3DDevice9* device);
// Draw calls a device of this back end was given (drawn, held, left out or repeated), for
// benchmarks; 0 for another device.
std::uint64_t GetGlDrawCallCount(IDirect3DDevice9* device);
// The primitives (triangles, lines or points) those draw calls asked for, for benchmarks:
// on the software rasterizer a triangle costs set-up and binning whatever its size, so the
// count tells where a frame's time goes as much as the draw calls do; 0 for another device.
std::uint64_t GetGlPrimitiveCount(IDirect3DDevice9* device);
// Whether such frames are drawn clipped (the default) or whole, for comparing the two.
void SetGlClippedRedraw(IDirect3DDevice9* device, bool allowed);
// The wall time, in ms, of each present carried out on a present thread since the last call
// (a held frame's drawing, its copy into the window and the swap), for benchmarks: with the
// drawing there, a frame's time is the longer of the program's own and its present's.
std::vector<double> TakeGlPresentMilliseconds();

// The scaled copy of the back buffer a window given another size than asked shows (for
// tests; false or empty for another device): made whole at `width` x `height`, made again
// where the back-buffer rectangles reach, as a clipped frame's present does, and read as
// 0xAARRGGBB rows, top first.
bool MakeGlFittedCopy(IDirect3DDevice9* device, int width, int height);
bool RemakeGlFittedParts(IDirect3DDevice9* device, const RECT* parts, std::uint32_t count);
std::vector<std::uint32_t> ReadGlFittedCopy(IDirect3DDevice9* device);

// Counts the GL calls a device of this back end makes from now on, by entry name without
// "gl" (for tests of what a draw asks of the driver; one device at a time, counts start at
// 0); nothing for another device.
void CountGlCalls(IDirect3DDevice9* device);
void ResetGlCallCounts();
std::uint64_t GetGlCallCount(const char* name);
std::uint64_t GetGlCallCountTotal();

// Tells a device of this back end (nothing for another) where the next draw can reach when
// a vertex program places its vertices: inside the box [low, high] taken through `toClip`
// (row vectors times the matrix give clip coordinates). A frame that differs from the one
// before only elsewhere then need not draw it again; without it such a draw counts as
// reaching its whole viewport.
void SetGlNextDrawBound(IDirect3DDevice9* device, const float low[3], const float high[3],
                        const D3DMATRIX& toClip);

} // namespace platform
