#pragma once
// The result banners of guild tournaments, kingdom quests and event games (win, lose,
// draw, start, countdown, goal): fifteen animated scenes from the effect folder, each with
// its interface sound, loaded together when the game screen starts. One at a time is shown
// in the middle of the screen on the window manager's overlay, its sound playing.

#include "engine/core/NiNode.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A banner scene in the middle of the screen on the window manager's overlay (in place of
// the one shown), its interface sound playing by name. False for no scene.
bool ShowBannerNode(NiNode* pkScene, std::string_view kSound);

class ResultBannerSet {
public:
    static constexpr std::uint32_t kBannerCount = 15;

    struct Banner {
        NiNodePtr m_spScene;
        std::string m_kSound;
    };

    // The scene file and the sound name of each banner.
    static const char* GetSceneFile(std::uint32_t uiIndex);
    static const char* GetSoundName(std::uint32_t uiIndex);

    // Loads every banner (a missing file leaves its slot empty). True.
    bool Load();
    // False for an index past the last banner or an empty slot.
    bool Show(std::uint32_t uiIndex);

    const Banner& GetBanner(std::uint32_t uiIndex) const { return m_akBanners[uiIndex]; }

private:
    std::array<Banner, kBannerCount> m_akBanners{};
};
