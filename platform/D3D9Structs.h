/*
 * Lays out the plain aggregates that pass between a Direct3D 9 style device and its callers.
 * Colours and vectors are the building blocks of the material and light records; the description
 * records tell how a resource was made, and the locked records give a pointer and the pitches
 * needed to walk its memory. Nothing here owns memory or checks its contents. Member order
 * matters, because records may be filled by position, as D3DDECL_END does.
 */
#pragma once
// Direct3D 9 records the device interface passes: presentation parameters, display
// modes, adapter identity, viewport, material, light, vertex element, matrix and the
// descriptions of surfaces and buffers. Field names are Direct3D's.

#include "platform/D3D9Enums.h"
#include "platform/D3D9Formats.h"
#include "platform/D3D9Types.h"

#include <cstdint>

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct D3DRECT {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
};

struct D3DCOLORVALUE {
    float r;
    float g;
    float b;
    float a;
};

struct D3DVECTOR {
    float x;
    float y;
    float z;
};

// Row-vector convention: a point is multiplied as v * M, translation in row 4.
struct D3DMATRIX {
    // Both members name the same sixteen floats. The field names count from 1 and the array from
    // 0, so _23 and m[1][2] are one element, and the translation in _41, _42, _43 is m[3][0] to
    // m[3][2].
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DVIEWPORT9 {
    std::uint32_t X;
    std::uint32_t Y;
    std::uint32_t Width;
    std::uint32_t Height;
    float MinZ;
    float MaxZ;
};

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

struct D3DLIGHT9 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

struct D3DVERTEXELEMENT9 {
    std::uint16_t Stream;
    std::uint16_t Offset;
    std::uint8_t Type;   // D3DDECLTYPE
    std::uint8_t Method; // D3DDECLMETHOD
    std::uint8_t Usage;  // D3DDECLUSAGE
    std::uint8_t UsageIndex;
};

// The element that ends a declaration.
constexpr D3DVERTEXELEMENT9 D3DDECL_END() {
    // Stream 0xFF is what marks the end, so a declaration's real elements must not use it. The
    // values follow the member order of D3DVERTEXELEMENT9.
    return D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}
// At most this many elements, the end marker included.
constexpr std::uint32_t MAXD3DDECLLENGTH = 64;

struct D3DPRESENT_PARAMETERS {
    std::uint32_t BackBufferWidth;
    std::uint32_t BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    std::uint32_t BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    std::uint32_t MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    // A 32-bit integer used as a flag: zero is false, any other value true.
    std::int32_t Windowed;
    std::int32_t EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    std::uint32_t Flags;
    std::uint32_t FullScreen_RefreshRateInHz;
    std::uint32_t PresentationInterval;
};

struct D3DDISPLAYMODE {
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t RefreshRate;
    D3DFORMAT Format;
};

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

constexpr std::uint32_t MAX_DEVICE_IDENTIFIER_STRING = 512;

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
    char DeviceName[32];
    std::int64_t DriverVersion;
    std::uint32_t VendorId;
    std::uint32_t DeviceId;
    std::uint32_t SubSysId;
    std::uint32_t Revision;
    GUID DeviceIdentifier;
    std::uint32_t WHQLLevel;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    std::uint32_t MultiSampleQuality;
    std::uint32_t Width;
    std::uint32_t Height;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    std::uint32_t Size;
    std::uint32_t FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    std::uint32_t Size;
};

struct D3DLOCKED_RECT {
    // Bytes from the start of one row to the next. Step rows by this, not by width times pixel
    // size, since rows may be padded.
    std::int32_t Pitch;
    void* pBits;
};

struct D3DVOLUME_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    std::uint32_t Usage;
    D3DPOOL Pool;
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t Depth;
};

// A locked level of a volume texture: rows of a slice, then slices.
struct D3DLOCKED_BOX {
    std::int32_t RowPitch;
    // Bytes from one slice to the next. The pixel at x, y, z lies at pBits + z * SlicePitch + y *
    // RowPitch + x * pixel size, counted from the corner of the locked box.
    std::int32_t SlicePitch;
    void* pBits;
};

// Right, Bottom and Back are exclusive.
struct D3DBOX {
    // Left 2 with Right 6 covers the four columns 2 to 5, and a single slice has Back equal to
    // Front + 1.
    std::uint32_t Left;
    std::uint32_t Top;
    std::uint32_t Right;
    std::uint32_t Bottom;
    std::uint32_t Front;
    std::uint32_t Back;
};

struct D3DGAMMARAMP {
    std::uint16_t red[256];
    std::uint16_t green[256];
    std::uint16_t blue[256];
};
