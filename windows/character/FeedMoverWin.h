#pragma once
// The mover's status window ("FeedMoverWin"): the portrait, name, hunger and speed of the
// vehicle whose driver's seat the own character takes (51/2, seat 0). The mover's
// "MoverMain.zrn" row names its "MoverView.zrn" row (the three faces) and its
// "MoverHG.zrn" row (hunger maximum and feed); a mover without a hunger row takes no feed
// and shows no hunger. The grade from the boarding message marks the name "(+n)" and may
// add to the speed line. Hunger comes with 51/10.

#include "data/DataRow.h"
#include "game/CharacterWinViews.h"
#include "windows/character/MountStatusWin.h"

#include <cstdint>

class FeedMoverWin : public MountStatusWin, public IFeedMoverView {
public:
    static constexpr std::uint32_t kNameLimit = 20;
    static constexpr float kTop = 0.25f;

    static FeedMoverWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetMoverId(std::uint32_t uiMoverId) { m_uiMoverId = uiMoverId; }
    void SetGrade(std::uint8_t ucGrade) { m_ucGrade = ucGrade; }
    // The mover of the id and grade set before: its rows, faces, name, maximum and speed;
    // hunger 0 with the hungry face and the window unfolded. Without a main row, or
    // without a view row, nothing further changes.
    void SetMover();

    // IFeedMoverView
    void StartFeedEating() override { StartEating(); }
    void SetMover(std::uint32_t uiMoverId, std::uint8_t ucGrade) override;
    void SetMoverFeed(std::int32_t iValue) override { SetHunger(iValue); }
    bool IsMoverWalking() const override { return HasHunger() && GetHunger() <= 0; }

    std::uint32_t GetMoverId() const { return m_uiMoverId; }
    std::uint8_t GetGrade() const { return m_ucGrade; }
    std::int32_t GetSpeed() const { return m_iSpeed; }
    const DataRow& GetMainRow() const { return m_kMain; }
    const DataRow& GetHungerRow() const { return m_kHunger; }

protected:
    bool HasHunger() const override { return static_cast<bool>(m_kHunger); }
    FeedCheck CheckFeed(const Item& kItem) const override;

private:
    void RefreshSpeed();

    std::uint32_t m_uiMoverId = 0;
    std::uint8_t m_ucGrade = 0;
    std::int32_t m_iSpeed = 0;
    DataRow m_kMain;
    DataRow m_kHunger;
    DataRow m_kView;
};
