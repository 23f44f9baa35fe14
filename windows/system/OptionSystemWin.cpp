/*
 * Builds one labelled check per row of kSwitches and keeps three things in step: the checks, the
 * live game option record and m_kSaved, the copy that Cancel returns to. The row index ties them
 * together, since a check's command id is kFirstCommand plus its index and the row names its
 * record byte. TakeLiveRecord has to fill the copy before the first click, because clicks go
 * straight into the live record.
 */
#include "windows/system/OptionSystemWin.h"

#include "app/OptionFiles.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinMgr.h"
#include "windows/system/OptionBaseWin.h"

#include <string>

namespace {

const char* OptionSystemText(OptionSystemWin::Table eTable, std::uint32_t uiId) {
    using enum OptionSystemWin::Table;
    const char* pcText = eTable == First    ? TextData::GetText(uiId)
                         : eTable == Second ? TextData2::GetText(uiId)
                                            : TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

OptionSystemWin* OptionSystemWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<OptionSystemWin>([&](OptionSystemWin& kWin) { return kWin.Create(pkOwner); });
}

bool OptionSystemWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!CreatePage(pkOwner, kLayoutFile, "Panel_System", spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        const SwitchRow& kRow = kSwitches[i];
        AddLabel(spLayout, kRow.m_pcLabel, OptionSystemText(kRow.m_eTable, kRow.m_uiText));
        const std::string kCheck = kRow.m_pcCheck;
        // The first row gets command 11 and the nodes "MyNmChNor" and "MyNmChClick". Moving a row
        // changes its id, so kBoardStyleCommand and kPlayGuideCommand must move with their rows.
        m_apkChecks[i] = AddCheck(spLayout, kFirstCommand + static_cast<std::int32_t>(i), (kCheck + "Nor").c_str(),
                                  (kCheck + "Click").c_str());
    }
    Enable(false);
    return true;
}

ColumnBut* OptionSystemWin::GetCheck(std::int32_t iCommand) const {
    // Command 29 gives index 18, the NamePanel3D row; an id outside 11..32 gives null, which makes
    // OnCommand ignore it.
    const std::int32_t i = iCommand - kFirstCommand;
    return i >= 0 && static_cast<std::size_t>(i) < kSwitchCount ? m_apkChecks[static_cast<std::size_t>(i)] : nullptr;
}

void OptionSystemWin::ApplyBoardStyle() {
    if (const auto& kApply = GetGameServices().m_kApplyBoardStyle) {
        kApply();
    }
}

void OptionSystemWin::ApplyToChecks(const GameOptionRecord& kRecord) {
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        const std::uint8_t* pucFlag = kRecord.FlagAt(kSwitches[i].m_uiOffset);
        // A missing byte shows as off, and any value other than zero as on.
        SetCheck(m_apkChecks[i], pucFlag && *pucFlag != 0);
    }
    ApplyBoardStyle();
}

void OptionSystemWin::TakeLiveRecord() {
    m_kSaved = GetGameOptions();
    ApplyToChecks(m_kSaved);
}

void OptionSystemWin::RestoreDefaults() {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->SendWorldMessage(kOptionDepartment, kDefaultsCommand, nullptr, 0);
    }
    // Until the server's list arrives, Cancel still goes back to the old copy; afterwards
    // ServerDefaultsArrived has made the defaults the copy.
    m_bChanged = true;
}

void OptionSystemWin::ServerDefaultsArrived() {
    m_kSaved = GetGameOptions();
    ApplyToChecks(m_kSaved);
}

void OptionSystemWin::Confirm() {
    // Lowered before the frame closes, so that a Cancel reached through the closing would not undo
    // the confirmed values.
    m_bChanged = false;
    CloseFrame();
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
        pkGame->SendOptionsReq();
    }
}

void OptionSystemWin::Cancel() {
    if (m_bChanged) {
        // The live record goes back first, because ApplyToChecks ends by applying the live board
        // style.
        GetGameOptions() = m_kSaved;
        ApplyToChecks(m_kSaved);
    }
    m_bChanged = false;
}

void OptionSystemWin::OnCommand(std::int32_t iId, std::intptr_t) {
    ColumnBut* pkCheck = GetCheck(iId);
    if (!pkCheck) {
        return;
    }
    const bool bOn = !IsChecked(pkCheck);
    SetCheck(pkCheck, bOn);
    if (std::uint8_t* pucFlag = GetGameOptions().FlagAt(kSwitches[static_cast<std::size_t>(iId - kFirstCommand)].m_uiOffset)) {
        *pucFlag = bOn ? 1 : 0;
    }
    m_bChanged = true;
    if (iId == kBoardStyleCommand) {
        ApplyBoardStyle();
    } else if (iId == kPlayGuideCommand) {
        auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner);
        RkWin* pkGuide = pkGame ? pkGame->GetWin(GameWinSlot::PlayGuideMinWin) : nullptr;
        RkWinMgr* pkManager = RkWinMgr::GetInstance();
        if (pkGuide && pkManager) {
            if (bOn) {
                pkManager->Open(pkGuide);
            } else if (pkManager->IsOpen(pkGuide)) {
                pkManager->Close(pkGuide);
            }
        }
    }
}
