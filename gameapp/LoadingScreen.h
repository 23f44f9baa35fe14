#pragma once
// The full-screen loading picture of a map, shown while the loading and the link screens
// prepare the world: the map's picture over the whole screen and a blinking bar on it.
// The picture's name comes from the map's MapViewInfo row; a picture that cannot be read
// falls back to the one of the table's first row and then to an interface texture.

#include "engine/animation/NiAlphaController.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiSourceTexture.h"

#include <cstdint>

class DataRow;
class RkWinSpr;

class LoadingScreen {
public:
    // The interface texture shown when no picture can be read.
    static constexpr std::uint32_t kFallbackInterfaceTexture = 2;
    // The screen the picture is laid out for (its part of the texture, from the top left).
    static constexpr std::int32_t kLayoutWidth = 1024;
    static constexpr std::int32_t kLayoutHeight = 768;

    // Where the bars are shown on a screen of that size: their place on the 1024 x 768
    // layout, scaled with the picture.
    struct BarPlace {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        std::int32_t iWidth = 0;
        std::int32_t iHeight = 0;
    };
    static BarPlace PlaceBar(std::uint32_t uiScreenWidth, std::uint32_t uiScreenHeight);

    LoadingScreen() = default;
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // The picture of the row, or row 0's, or the interface texture; null only when none of
    // them can be read.
    static NiSourceTexturePtr LoadPicture(const DataRow& kRow);

    // Makes the three windows and opens the picture. False (nothing made) for an empty row
    // or without a window manager.
    bool Build(const DataRow& kRow);
    // Destroys the windows.
    void Release();

    RkWinSpr* GetPicture() const { return m_pkPicture; }
    RkWinSpr* GetFirstBar() const { return m_pkFirstBar; }
    RkWinSpr* GetSecondBar() const { return m_pkSecondBar; }
    NiMaterialProperty* GetBarMaterial() const { return m_spBarMaterial; }

private:
    RkWinSpr* m_pkPicture = nullptr;
    RkWinSpr* m_pkFirstBar = nullptr;
    RkWinSpr* m_pkSecondBar = nullptr;
    NiAlphaControllerPtr m_spBlink;
    NiMaterialPropertyPtr m_spBarMaterial;
};
