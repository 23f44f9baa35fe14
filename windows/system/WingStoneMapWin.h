#pragma once
// The preview of one saved wing-stone position: the whole minimap picture of the saved
// map on 512 x 512 pixels, a mark at the saved point and the map's name as title. The
// wing-stone window fills and opens it; from here the player can fly there or close it.

#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"
#include "windows/system/FullMapWin.h"

#include <cstdint>

class IDirectMessenger;
class MainCharMarkWin;
class RkWinSpr;
class RkWinText;

class WingStoneMapWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_FLY = 0, CMD_CLOSE = 1, CMD_HELP = 2 };
    static constexpr std::int32_t kPictureSize = FullMapWin::kPictureSize;

    ~WingStoneMapWin() override;
    static WingStoneMapWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The saved map's picture with the mark at the world point; false (the black picture
    // kept, nothing else changed) when the map's minimap picture does not load.
    bool ShowPosition(std::uint16_t usMapId, float x, float y);
    void RequestClose();

    const FullMapTransform& GetTransform() const { return m_kTransform; }
    MainCharMarkWin* GetMark() const { return m_pkMark; }
    RkWinText* GetTitle() const { return m_pkTitle; }

private:
    RkSprDataPtr m_spMarkSprite;
    RkWinText* m_pkTitle = nullptr;
    RkWin* m_pkMapArea = nullptr;
    RkWinSpr* m_pkPicture = nullptr;
    NiSourceTexturePtr m_spTexture;
    MainCharMarkWin* m_pkMark = nullptr;
    FullMapTransform m_kTransform;
};
