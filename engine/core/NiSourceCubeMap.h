#pragma once
// A source texture whose image has six faces (an environment cube map). Current files
// store it exactly as a source texture with six-face pixel data; files up to 10.3.0.5
// store the faces apart (six file names or six pixel-data links), which the cube map
// assembles into one six-face image when it loads.

#include "engine/core/NiSourceTexture.h"

class NiSourceCubeMap : public NiSourceTexture {
    NiDeclareRTTI;

public:
    static constexpr unsigned int FACE_COUNT = 6;

    NiSourceCubeMap() = default;
    static NiObject* CreateObject();

    void LoadPixelDataFromFile() override;
    // The renderer's cube-map data; false when it refuses, true without a renderer.
    bool CreateRendererData() override;

    // One six-face image from six faces of the first face's size, format and level count;
    // false (nothing kept) when a face is missing or differs from the first.
    bool BuildFromFaces(NiPixelData* const (&faces)[FACE_COUNT]);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    bool LoadOldLayout(NiStream& stream);
    // Reads each face file found through the stream's search path.
    void LoadFaceFiles(NiStream& stream, const NiHeapString (&names)[FACE_COUNT]);
};

NiSmartPointer(NiSourceCubeMap);
