// A piece of furniture clicked in the room: the first click selects it, a second click on
// the selected piece offers its paid effect. The offer asks the owner first (a question
// box whose yes sends 35/64); the level and the money are checked before the box opens.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "platform/Clock.h"
#include "ui/MsgBox.h"
#include "world/FieldScene.h"

#include <string>

namespace {

constexpr std::uint32_t kOfferQuestionText = 0x2B622382; // TextData2
constexpr std::uint32_t kOfferGapMs = 2000;
constexpr std::int32_t kOfferAnswerMessage = 226;
constexpr std::uint16_t kOfferAnimationKind = 50000;
constexpr std::uint16_t kOfferPriceCode = 5831;
constexpr std::uint16_t kOfferLevelCode = 5839;
constexpr std::uint16_t kOfferOwnersOnlyCode = 5835;
// MiniHouseFurnitureObjEffect.zrn: the key at 0, the furniture item's name at 2, 1 at 90
// when visitors use the effect without a question, the price in copper at 142.
constexpr std::size_t kOfferRowName = 2;
constexpr std::size_t kOfferRowNameSize = 32;
constexpr std::size_t kOfferRowVisitors = 90;
constexpr std::size_t kOfferRowPrice = 142;

// The effect row of the furniture item (its name equals the item's index name).
DataRow OfferEffectRow(std::uint16_t usItemId) {
    const ItemInfo item = GetItemInfo(usItemId);
    const MHFurnitureObjEffectTab* table = MHFurnitureObjEffectTab::GetInstance();
    if (!item || !table) {
        return DataRow{};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        if (const DataRow row = table->GetRow(i);
            row && row.Text(kOfferRowName, kOfferRowNameSize) == item.GetIndexName()) {
            return row;
        }
    }
    return DataRow{};
}

} // namespace

void GameFrameWork::ClickMiniHouseFurniture(mhObject* pkObject) {
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    if (room.ClickObject(pkObject ? pkObject->GetObjectId() : mhObject::kNone) != 2 || !pkObject) {
        return;
    }
    if (const DataRow row = FindMiniHouseFurnitureOfItem(pkObject->GetItemId());
        row && row.U32(MiniHouseFurnitureRow::kValueOffset) == 1) {
        JoinDiceGame();
    }
    OfferFurnitureEffect(*pkObject);
}

void GameFrameWork::OfferFurnitureEffect(const mhObject& kObject) {
    const ItemInfo item = GetItemInfo(kObject.GetItemId());
    if (!item) {
        return;
    }
    const char* pcQuestion = TextData2::GetText(kOfferQuestionText);
    const std::string kQuestion =
        FormatChecked(pcQuestion ? pcQuestion : "%s", {FormatArg(std::string(item.GetName()))});
    ConfirmFurnitureEffect(kQuestion.c_str(), kObject.GetItemId(), kObject.GetObjectId());
    if (const DataRow animation = FindMiniHouseObjAni(kObject.GetItemId(), kOfferAnimationKind, 0)) {
        SendObjectAnimation(animation.U16(MiniHouseObjAniRow::kIdOffset), kObject.GetObjectId());
    }
}

bool GameFrameWork::ConfirmFurnitureEffect(const char* pcText, std::uint16_t usItemId, std::uint16_t usObjectId) {
    const std::uint32_t uiNow = platform::TickMs();
    if (m_bEffectOffered && uiNow - m_uiEffectOfferMs < kOfferGapMs) {
        return false;
    }
    const DataRow row = OfferEffectRow(usItemId);
    if (!row) {
        return false;
    }
    m_bEffectOffered = true;
    m_uiEffectOfferMs = uiNow;
    const std::uint16_t usKey = row.U16(0);
    if (FieldScene::Instance().GetMiniHouse().GetRole() != MiniHouseRoom::kRoleOwner) {
        if (row.U32(kOfferRowVisitors) != 1) {
            ShowSystemMessage(GetErrorCodeText(kOfferOwnersOnlyCode));
        }
        return false;
    }
    if (ShowFurnitureEffectFailure(usKey, kOfferLevelCode)) {
        return false;
    }
    const std::uint32_t uiPrice = row.U32(kOfferRowPrice);
    if (uiPrice != 0 && AccountCharData::Instance().GetMoney() < uiPrice) {
        ShowFurnitureEffectFailure(usKey, kOfferPriceCode);
        return false;
    }
    MsgBox* pkBox = ShowMsgBoxModal(2, "%s", {FormatArg(std::string(pcText ? pcText : ""))});
    if (!pkBox) {
        return false;
    }
    m_usEffectTargetId = usObjectId;
    MsgBoxMessage kYes;
    kYes.m_iKind = kOfferAnswerMessage;
    pkBox->SetTargets(this, &kYes, nullptr);
    return true;
}

void GameFrameWork::SendConfirmedFurnitureEffect() {
    const mhObject* pkObject = FieldScene::Instance().FindMiniHouseObject(m_usEffectTargetId);
    const DataRow row = pkObject ? OfferEffectRow(pkObject->GetItemId()) : DataRow{};
    if (row) {
        SendFurnitureEffect(m_usEffectTargetId, row.U16(0));
    }
}
