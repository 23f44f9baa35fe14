/*
 * Draws the text over a mini house and looks the house up by its handle at each use instead of
 * holding a pointer to it. Create stores the text it drew, Update fades and places the line while
 * the house has a model, and IsValid compares the stored text with the current one.
 */
#include "windows/social/boards/CharScreenBoardMiniHouse.h"

#include "data/CheckedFormat.h"
#include "game/MiniHouseEntrances.h"
#include "platform/FontDC.h"
#include "windows/social/boards/ScreenBoardManager.h"

namespace {

const MiniHouseEntrances::Entrance* FindHouse(std::uint16_t usHandle) {
    return MiniHouseEntrances::Instance().Find(usHandle);
}

} // namespace

std::string CharScreenBoardMiniHouse::GetBoardText(std::uint16_t usHandle) {
    const MiniHouseEntrances::Entrance* house = FindHouse(usHandle);
    if (!house) {
        return {};
    }
    return FormatChecked("[%s] %s", {FormatArg(house->m_kOwner), FormatArg(house->m_kName)});
}

bool CharScreenBoardMiniHouse::Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) {
    m_usHandle = usHandle;
    // Set before the first placing: the handle belongs to an entrance, so the mover and seat
    // checks made for characters must not hide this board.
    m_bOverChar = false;
    m_spName.reset();
    m_kText = GetBoardText(usHandle);
    if (!FindHouse(usHandle)) {
        return false;
    }
    NewNode();
    m_spName = MakeLine(kCache, {m_kText, platform::MakeColourRef(255, 255, 0), 0.0f, 0.0f});
    AttachLine(m_spName.get());
    return true;
}

void CharScreenBoardMiniHouse::Update(float fTime, const NiCamera* pkCamera) {
    const MiniHouseEntrances::Entrance* house = FindHouse(m_usHandle);
    if (!house || !house->m_spNode || !pkCamera) {
        return;
    }
    const NiPoint3 point = house->m_spNode->GetWorldTranslate();
    // The fade measures from the house's place, the placing from the name node. A house at height
    // 10 without that node gets its text at 66.
    FadeByDistance(point, pkCamera);
    const NiAVObject* name = house->m_spNode->GetObjectByName(kNameNode);
    PlaceOnScreen(name ? name->GetWorldTranslate() : point + NiPoint3(0.0f, 0.0f, kNameRaise), pkCamera);
    UpdateNode(fTime);
}

bool CharScreenBoardMiniHouse::IsValid() const {
    return m_kOwner.ShouldShowMiniHouseBoard(m_usHandle) && GetBoardText(m_usHandle) == m_kText;
}

void CharScreenBoardMiniHouse::SetAlpha(float fAlpha) {
    CharScreenBoardBase::SetAlpha(fAlpha);
    if (m_spName) {
        m_spName->SetAlpha(fAlpha);
    }
}

NiPoint3 GetMiniHouseBoardPoint(std::uint16_t usHandle, bool& bFound) {
    const MiniHouseEntrances::Entrance* house = FindHouse(usHandle);
    bFound = house && house->m_spNode;
    return bFound ? house->m_spNode->GetWorldTranslate() : NiPoint3();
}
