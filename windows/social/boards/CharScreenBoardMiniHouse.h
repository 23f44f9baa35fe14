#pragma once
// The text over a mini house standing in the field: "[owner] house name" in yellow. The
// board stands over the house model's "Name" node (56 units over the house's place when
// the model has none) and fades with distance like the boards over characters. A renamed
// house (35/49) makes the board stale, so the manager builds it again with the new name.

#include "windows/social/boards/CharScreenBoard.h"

#include <memory>
#include <string>

class CharScreenBoardMiniHouse : public CharScreenBoardBase {
public:
    static constexpr float kNameRaise = 56.0f;
    static constexpr const char* kNameNode = "Name";

    using CharScreenBoardBase::CharScreenBoardBase;

    bool Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) override;
    void Update(float fTime, const NiCamera* pkCamera) override;
    bool IsValid() const override;
    void SetAlpha(float fAlpha) override;

    const ScreenBoardGeometry* GetNameLine() const { return m_spName.get(); }
    const std::string& GetText() const { return m_kText; }
    // What the board of the entrance shows now; empty for no entrance.
    static std::string GetBoardText(std::uint16_t usHandle);

private:
    std::unique_ptr<ScreenBoardGeometry> m_spName;
    std::string m_kText;
};

// The place of the house of an entrance (its model's world translation); bFound false
// (and the origin) when none has the handle.
NiPoint3 GetMiniHouseBoardPoint(std::uint16_t usHandle, bool& bFound);
