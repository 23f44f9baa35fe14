#pragma once
// The sound page of the option window ("Game\Option_Sound.nif"): four volume bars, total,
// background music, effects and ambient, each 0..50 (a volume v plays at v / 50). No
// group plays louder than the total: lowering the total pulls the others down with it,
// and another bar cannot rise above it. The bars are heard at once; closing the frame
// puts back the volumes of the last confirm.

#include "windows/system/OptionPageWin.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class SlideBar;
class SoundOptionRecord;

class OptionSoundWin : public OptionPageWin {
public:
    static constexpr const char* kLayoutFile = "Game\\Option_Sound.nif";
    enum Bar : std::size_t { BAR_TOTAL = 0, BAR_MUSIC = 1, BAR_EFFECT = 2, BAR_AMBIENT = 3 };
    static constexpr std::size_t kBarCount = 4;
    static constexpr std::int32_t kPositions = 51;
    static constexpr std::int32_t kInitialPosition = 4;
    struct BarRow {
        const char* m_pcNode; // label node; the bar is <node>"Bar", its ends "Low" and "High"
        std::uint32_t m_uiLabel;
    };
    static constexpr BarRow kBars[kBarCount] = {
        {"ToSdOpt", 0x2A7B899C}, {"BaGdOpt", 0xDE2B3549}, {"EfSdOpt", 0x31717A8F}, {"EnEfOpt", 0x9380AED3}};
    using Levels = std::array<std::uint32_t, kBarCount>;

    static OptionSoundWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWin::Create;

    std::int32_t GetPageIndex() const override { return 2; }
    void TakeLiveRecord() override;
    void RestoreDefaults() override;
    void Confirm() override;
    void Cancel() override {}
    // The volumes of the live record are heard again; the page is unchanged.
    void OnFrameClosed() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The bar moves to the position: the total pulls every bar above it down to it; another
    // bar above the total goes back to the total. Gives the bars whose level changed.
    static std::array<bool, kBarCount> MoveBar(Levels& kLevels, std::size_t uiBar, std::uint32_t uiPosition);
    // The four volumes heard (level / 50).
    static void ApplyVolumes(const Levels& kLevels);
    static Levels LevelsOf(const SoundOptionRecord& kRecord);

    Levels GetLevels() const;
    SlideBar* GetBar(std::size_t uiBar) const { return uiBar < kBarCount ? m_apkBars[uiBar] : nullptr; }

private:
    void SetBars(const Levels& kLevels);

    std::array<SlideBar*, kBarCount> m_apkBars = {};
};
