#pragma once
// A cube texture the renderer draws into: six square face buffers, one of which is the
// current face (the buffer render-target groups use).

#include "engine/core/NiRenderedTexture.h"

class NiRenderedCubeMap : public NiRenderedTexture {
    NiDeclareRTTI;

public:
    enum FaceID : std::uint32_t {
        FACE_POS_X = 0,
        FACE_NEG_X = 1,
        FACE_POS_Y = 2,
        FACE_NEG_Y = 3,
        FACE_POS_Z = 4,
        FACE_NEG_Z = 5,
        FACE_NUM = 6,
    };

    // Null without a renderer, for a side of 0, or when the renderer refuses its data.
    static NiRenderedCubeMap* Create(std::uint32_t size, NiRenderer* renderer,
                                     const FormatPrefs& prefs = {});
    ~NiRenderedCubeMap() override;

    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    // The current face's buffer.
    Ni2DBuffer* GetBuffer() const override;
    // Null for a face past the sixth.
    Ni2DBuffer* GetFaceBuffer(std::uint32_t face) const;
    // False (unchanged) for a face past the sixth.
    bool SetCurrentCubeFace(std::uint32_t face);
    std::uint32_t GetCurrentCubeFace() const { return m_uiCurrentFace; }

protected:
    NiRenderedCubeMap() = default;

    Ni2DBufferPtr m_aspFaceBuffers[FACE_NUM];
    std::uint32_t m_uiCurrentFace = FACE_POS_X;
};

NiSmartPointer(NiRenderedCubeMap);
