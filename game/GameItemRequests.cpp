// The typed requests of department 12 (items), 15 (NPC menus), 16 and 17 (quests), all on
// the zone connection, and the installed item services.

#include "actors/MainChar.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "script/Tutorial.h"

#include <array>
#include <cstddef>

namespace {

// A little-endian body built field by field.
class ItemBody {
public:
    ItemBody& U8(std::uint8_t v) {
        m_aucBytes[m_uiSize++] = v;
        return *this;
    }
    // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12. U32
    // builds on this, so 0x12345678 becomes 78 56 34 12.
    ItemBody& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
    ItemBody& U32(std::uint32_t v) {
        return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16));
    }
    // Points into the body object itself, so it is valid only while that object lives. Pair it
    // with Size(), as the unused tail of the array is still zeros.
    const std::uint8_t* Data() const { return m_aucBytes.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_uiSize); }

private:
    std::array<std::uint8_t, 16> m_aucBytes{};
    std::size_t m_uiSize = 0;
};

// With no main character this is false, so the riding checks below then let a request through.
bool MainCharRides() {
    return g_pkMainChar && g_pkMainChar->IsRiding();
}

} // namespace

ItemServices& GetItemServices() {
    // Built on the first call and shared by all later ones. The reference stays valid until
    // program exit, so services installed through it are seen by every caller.
    static ItemServices services;
    return services;
}

void GameFrameWork::SendNpcShopBuyReq(std::uint16_t usItemId, std::uint32_t uiCount) {
    ItemBody kBody;
    // Six bytes: the id at 0, the count at 2. Item 300 with count 5 goes out as 2C 01 05 00 00 00.
    kBody.U16(usItemId).U32(uiCount);
    SendZoneMessage(12, 3, kBody.Data(), kBody.Size());
}

// Returns false when nothing was sent, so a caller can tell a held request from a sent one.
// Without a tutorial instance there is no lock to test.
bool GameFrameWork::SendItem6(std::uint8_t ucCell, std::uint32_t uiCount) {
    // The tutorial's sell lock holds the request back without a word.
    if (Tutorial* pkTutorial = Tutorial::GetInstance(); pkTutorial && pkTutorial->m_bItemSellLocked) {
        return false;
    }
    ItemBody kBody;
    kBody.U8(ucCell).U32(uiCount);
    SendZoneMessage(12, 6, kBody.Data(), kBody.Size());
    return true;
}

void GameFrameWork::SendItemRelocateReq(std::uint16_t usFrom, std::uint16_t usTo) {
    ItemBody kBody;
    // Source before destination; both are 16-bit, so swapping them would still compile but reverse
    // the move.
    kBody.U16(usFrom).U16(usTo);
    SendZoneMessage(12, 11, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendItemSplitReq(std::uint16_t usFrom, std::uint16_t usTo, std::uint32_t uiCount) {
    ItemBody kBody;
    // Eight bytes, laid out as the relocate body with the 32-bit count appended at offset 4.
    kBody.U16(usFrom).U16(usTo).U32(uiCount);
    SendZoneMessage(12, 13, kBody.Data(), kBody.Size());
}

// Refused while the main character rides: the player gets a system message and false comes back
// with nothing sent.
bool GameFrameWork::SendItemUseReq(std::uint8_t ucCell) {
    if (MainCharRides()) {
        ShowSystemMessage(TextData2::GetText(kRideUseText));
        return false;
    }
    // A single byte has no byte order, so the parameter's own address serves as the body.
    SendZoneMessage(12, 15, &ucCell, 1);
    return true;
}

// Has the same riding rule as item use, but shows the text that SendItemUseOnReq also uses.
bool GameFrameWork::SendItemUnequipReq(std::uint8_t ucEquip, std::uint8_t ucBag) {
    if (MainCharRides()) {
        ShowSystemMessage(TextData2::GetText(kRideUseOnText));
        return false;
    }
    const std::uint8_t body[2] = {ucEquip, ucBag};
    SendZoneMessage(12, 18, body, sizeof(body));
    return true;
}

void GameFrameWork::SendItem16(std::uint8_t ucFirst, std::uint8_t ucSecond) {
    const std::uint8_t body[2] = {ucFirst, ucSecond};
    SendZoneMessage(12, 16, body, sizeof(body));
}

bool GameFrameWork::SendItemUseOnReq(std::uint8_t ucCell, std::uint8_t ucValue) {
    if (MainCharRides()) {
        ShowSystemMessage(TextData2::GetText(kRideUseOnText));
        return false;
    }
    const std::uint8_t body[2] = {ucCell, ucValue};
    SendZoneMessage(12, 18, body, sizeof(body));
    return true;
}

void GameFrameWork::SendItem40(std::uint8_t ucValue) {
    SendZoneMessage(12, 40, &ucValue, 1);
}

void GameFrameWork::SendItem80(std::uint8_t ucFirst, std::uint8_t ucSecond) {
    const std::uint8_t body[2] = {ucFirst, ucSecond};
    SendZoneMessage(12, 80, body, sizeof(body));
}

void GameFrameWork::SendItemUpgradeReq(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                       std::uint8_t d, std::uint32_t uiValue, std::uint8_t e) {
    ItemBody kBody;
    // Nine bytes: four single bytes, uiValue at offsets 4 to 7, then e at 8. A plain struct of
    // these fields would usually be padded to 12 bytes, which is why the body is built by hand.
    kBody.U8(a).U8(b).U8(c).U8(d).U32(uiValue).U8(e);
    SendZoneMessage(12, 23, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendItem42Req(std::uint8_t ucValue) {
    SendZoneMessage(12, 42, &ucValue, 1);
}

void GameFrameWork::SendItem57Req() {
    // The command number alone carries the request, so the body is null with length 0.
    SendZoneMessage(12, 57, nullptr, 0);
}

void GameFrameWork::SendItem68Req(std::uint16_t usFirst, std::uint16_t usSecond) {
    ItemBody kBody;
    kBody.U16(usFirst).U16(usSecond);
    SendZoneMessage(12, 68, kBody.Data(), kBody.Size());
}

namespace {
// Shared by the two-byte requests below, which differ only in command number. The department is
// fixed at 12, so requests of other departments can't go through it.
void SendTwoBytes(GameFrameWork& kGame, std::uint32_t uiCommand, std::uint8_t a, std::uint8_t b) {
    const std::uint8_t body[2] = {a, b};
    kGame.SendZoneMessage(12, uiCommand, body, sizeof(body));
}
} // namespace

void GameFrameWork::SendItem81Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 81, a, b); }
void GameFrameWork::SendItem83Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 83, a, b); }
void GameFrameWork::SendItem85Req(std::uint8_t ucValue) { SendZoneMessage(12, 85, &ucValue, 1); }
void GameFrameWork::SendItem87Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 87, a, b); }

void GameFrameWork::SendItem89Req(std::uint16_t usValue) {
    ItemBody kBody;
    kBody.U16(usValue);
    SendZoneMessage(12, 89, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendItem103Req(std::uint32_t uiValue) {
    ItemBody kBody;
    kBody.U32(uiValue);
    SendZoneMessage(12, 103, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendItem105Req(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::uint8_t body[3] = {a, b, c};
    SendZoneMessage(12, 105, body, sizeof(body));
}

void GameFrameWork::SendItem107Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 107, a, b); }
void GameFrameWork::SendItem109Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 109, a, b); }
void GameFrameWork::SendItem111Req(std::uint8_t a, std::uint8_t b) { SendTwoBytes(*this, 111, a, b); }

// The answer byte is passed on unchecked; its meaning is left to the caller and the server.
void GameFrameWork::SendServerMenuAnswer(std::uint8_t ucAnswer) {
    SendZoneMessage(15, 2, &ucAnswer, 1);
}

void GameFrameWork::SendEpicQuestReq(std::uint16_t usQuest) {
    ItemBody kBody;
    kBody.U16(usQuest);
    SendZoneMessage(17, 20, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendQuestReadReq(std::uint16_t usQuest) {
    ItemBody kBody;
    kBody.U16(usQuest);
    SendZoneMessage(17, 22, kBody.Data(), kBody.Size());
}

void GameFrameWork::SendMysteryVaultAnswer() {
    // The answer is fixed at 0, so the caller has no choice to pass in. It needs a named variable
    // because the send call takes an address.
    const std::uint8_t ucAnswer = 0;
    SendZoneMessage(16, 37, &ucAnswer, 1);
}

// Lets game code open a window without knowing its concrete class: the request goes to whichever
// factory is installed in the game services. The result can be null, so test it before use.
RkWin* MakeTaskWindow(GameWinClass eClass, IDirectMessenger* pkOwner, std::int32_t iValue) {
    const auto& make = GetGameServices().m_kMakeWindow;
    // Calling an empty std::function would throw, so a factory that is not yet installed gives
    // null instead.
    if (!make) {
        return nullptr;
    }
    GameWinRequest kRequest;
    kRequest.m_eClass = eClass;
    kRequest.m_pkOwner = pkOwner;
    kRequest.m_iValue = iValue;
    return make(kRequest);
}
