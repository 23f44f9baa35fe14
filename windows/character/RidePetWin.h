#pragma once
// The riding pet's status window ("RidePetWin"): the pet's portrait, name, hunger and
// speed while the own character rides it. Its "Riding.zrn" row names the pet, its three
// faces, its hunger maximum and its feed ("-": it takes none); while it can be fed, the
// window's tooltip tells the feed's name and how many of it the bag holds. Opened by the
// riding message (8/63), fed through 8/70.

#include "game/CharacterWinViews.h"
#include "windows/character/MountStatusWin.h"

#include <cstdint>
#include <string>

class RidePetWin : public MountStatusWin, public IRidePetView {
public:
    // The name's limit in bytes; the window's place (fraction of the screen height).
    static constexpr std::uint32_t kNameLimit = 30;
    static constexpr float kTop = 0.23f;
    // The feed tooltip's lines (TextData2): the feed's name, the count in the bag.
    static constexpr std::uint32_t kFeedNameText = 0xEFF2282E;
    static constexpr std::uint32_t kFeedCountText = 0x2939242B;

    // Registered and built; null without interface texture 4, the layout or its "Frame".
    static RidePetWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The pet of that riding id: its row gives the maximum, name, faces and feed; hunger 0
    // with the hungry face. Without a row only the id is kept.
    void SetRiding(std::uint16_t usRidingId);
    // The speed line (also from the item-use answer of a riding item).
    void SetSpeed(std::int32_t iSpeed);
    void ShowDetails(bool bShow) override;
    void Update(float fTime) override;

    // IRidePetView
    void SetRideValue(std::uint16_t usRidingId) override { SetRiding(usRidingId); }
    bool IsRideHungry() const override { return GetHunger() <= 0; }

    std::uint16_t GetRidingId() const { return m_usRidingId; }
    std::int32_t GetSpeed() const { return m_iSpeed; }
    bool IsFeedable() const { return m_bFeedable; }
    const std::string& GetFeedName() const { return m_kFeedName; }
    RkWin* GetPicking() const { return m_pkPicking; }
    // The feed tooltip as the window writes it ("" while the pet takes no feed).
    std::string FeedTooltip() const;

protected:
    void AddParts(HudLayout& kLayout) override;
    FeedCheck CheckFeed(const Item& kItem) const override;

private:
    std::uint16_t m_usRidingId = 0;
    std::int32_t m_iSpeed = 0;
    bool m_bFeedable = false;
    // The riding row's no-feed word (not 0: the pet takes no feed), and whether it has a row.
    std::uint16_t m_usNoFeed = 0;
    bool m_bHasRow = false;
    std::string m_kFeedName = "-";
    RkWin* m_pkPicking = nullptr;
};
