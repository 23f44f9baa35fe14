#pragma once
// One line of guild war and tournament news in the upper middle of the screen: a new
// notice replaces the shown one and stays three seconds before it fades. No layout, no
// controls, no input. The game framework makes it and shows the notices the guild task
// sends (message 46); the colour set for one notice stays until another is set.

#include "game/GuildWinViews.h"
#include "ui/RkFadeTextGeometry.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IDirectMessenger;

class GuildWarInformWin : public RkWinFrame, public IGuildWarInformView {
public:
    static constexpr std::uint32_t kWidth = 900;
    static constexpr int kFontSlot = 6;
    static constexpr float kLifeSeconds = 3.0f;

    GuildWarInformWin() = default;
    ~GuildWarInformWin() override;

    static GuildWarInformWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The text, shown afresh for three seconds.
    void ShowInform(const char* pcText) override;
    void SetTextColor(const NiColorA& kColor);
    const std::string& GetText() const { return m_kText; }
    RkFadeTextGeometry* GetTextGeometry() const { return m_spText; }

private:
    RkFadeTextGeometryPtr m_spText;
    std::string m_kText;
};
