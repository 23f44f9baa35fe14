/*
 * Links the production window and its casting bar to the server's production commands. Window
 * messages come in through OnMessage, which sends the request and starts or stops the bar and the
 * animation at once, without waiting for an answer. OnPacket then takes the answers: those about
 * the player's own production act on g_pkMainChar and both windows, those about others only on the
 * character named by a handle. OnStart has to run first, since it makes the two windows that the
 * rest works on.
 */
#include "game/ProductTask.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "app/NetMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/ItemServices.h"
#include "game/ItemWinViews.h"

namespace {

// Low byte first: the bytes 01 0B give 1 + 11 * 256 = 2817, which is kSuccess.
std::uint16_t ProduceU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Null when there is no manager or the handle is 0xFFFF, which stands for no character. Callers
// pass the result on unchecked, because PlayProduce, ToIdle and PlayResultEffect each test for
// null.
Char* ProduceActor(std::uint16_t usHandle) {
    const CharacterManager* pkCharacters = CharacterManager::GetInstance();
    return pkCharacters && usHandle != 0xFFFF ? pkCharacters->FindByHandle(usHandle) : nullptr;
}

void SendProduce(std::uint32_t uiCommand, const std::uint8_t* pucBody, std::uint32_t uiSize) {
    NetMgr::Instance().SendToZone(8, uiCommand, pucBody, uiSize);
}

void PlayProduce(Char* pkActor) {
    if (const auto& play = GetItemServices().m_kPlayProduceAction; play && pkActor) {
        play(*pkActor);
    }
}

} // namespace

RkWin* ProductTask::ms_pkProductionWin = nullptr;

ProductTask::ProductTask(ITask* pkParent) : ITask(pkParent) {}

ProductTask::~ProductTask() {
    // Cleared only while it still names this task's window, so a task destroyed late does not wipe
    // the pointer a newer one has set.
    if (ms_pkProductionWin == m_spWin) {
        ms_pkProductionWin = nullptr;
    }
}

void ProductTask::OnStart() {
    m_spWin = MakeTaskWindow(GameWinClass::ProductionWin, this);
    m_spBar = MakeTaskWindow(GameWinClass::CastingProgressWin, this, 1);
    // The bar is opened here but hidden at once; kStartMessage opens it again when a production
    // begins.
    OpenGameWin(m_spBar);
    if (m_spBar) {
        m_spBar->Show(false);
    }
    ms_pkProductionWin = m_spWin;
}

void ProductTask::SendText(const char* pcText) {
    // The text is copied into the member because the message carries a bare pointer. That pointer
    // holds only until the next SendText, so a receiver that needs the text longer must copy it.
    m_kLastText = pcText ? pcText : "";
    Send(kTextMessage, const_cast<char*>(m_kLastText.c_str()), ROUTE_UP);
}

void ProductTask::SetReady() {
    // Not busy, the ready caption, its buttons enabled.
    if (IProductionView* pkWin = ViewOf<IProductionView>(m_spWin)) {
        pkWin->SetReady(kReadyCaption);
    }
}

void ProductTask::ToIdle(Char* pkActor) {
    if (const auto& idle = GetItemServices().m_kReturnToIdle; idle && pkActor) {
        idle(*pkActor);
    }
}

void ProductTask::PlayResultEffect(Char* pkActor, const char* pcEffect) {
    if (const auto& effect = GetItemServices().m_kPlayEffectAtActor; effect && pkActor) {
        effect(pcEffect, pkActor);
    }
}

// For select and start, pvData must point to a 16-bit id; null is ignored. Cancel reads no data.
void ProductTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    switch (uiId) {
    case kSelectMessage:
        if (pvData) {
            if (IProductionView* pkWin = ViewOf<IProductionView>(m_spWin)) {
                pkWin->SelectRecipe(*static_cast<std::uint16_t*>(pvData));
            }
        }
        break;
    case kStartMessage: {
        if (!pvData) {
            break;
        }
        const std::uint16_t usId = *static_cast<std::uint16_t*>(pvData);
        // The id goes out low byte first: 300 becomes 2C 01.
        const std::uint8_t body[2] = {static_cast<std::uint8_t>(usId), static_cast<std::uint8_t>(usId >> 8)};
        SendProduce(53, body, sizeof(body));
        CloseGameWin(m_spBar);
        OpenGameWin(m_spBar);
        if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spBar); pkBar) {
            // Without a skill row for the id the bar gets no time, but the request has already
            // gone out and the animation still plays.
            if (const ActiveSkillInfo kRow = GetActiveSkillInfo(usId)) {
                pkBar->StartBar(kRow.U32(kSkillCastTime));
            }
        }
        PlayProduce(g_pkMainChar);
        break;
    }
    case kCancelMessage:
        SendProduce(57, nullptr, 0);
        ToIdle(g_pkMainChar);
        if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spBar)) {
            pkBar->ClearTimer();
        }
        SetReady();
        break;
    default:
        break;
    }
}

// True means the command belongs here, even when its body is too short to use; false leaves it
// unhandled. Each case checks the length before it reads the payload.
bool ProductTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                           const void* pvPayload) {
    const auto* p = static_cast<const std::uint8_t*>(pvPayload);
    const bool bHandle = p && iLength >= 2;
    if (iDepartment == 18 && iCommand == 29) {
        // The value of a learned passive skill.
        if (p && iLength >= 6) {
            if (PassiveSkillEntry* pkSkill = FindPassiveSkill(ProduceU16(p))) {
                pkSkill->m_uiValue = static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[3]) << 8 |
                                     static_cast<std::uint32_t>(p[4]) << 16 |
                                     static_cast<std::uint32_t>(p[5]) << 24;
            }
        }
        return true;
    }
    if (iDepartment != 8) {
        return false;
    }
    switch (iCommand) {
    // The bar and the animation began when the request was sent, so a refusal has to undo both
    // here.
    case 54: // refused
        SendText(TextData::GetText(kRefusedText));
        ToIdle(g_pkMainChar);
        if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spBar)) {
            pkBar->ClearTimer();
        }
        SetReady();
        return true;
    case 55:
        return true;
    case 56:
        if (bHandle) {
            PlayProduce(ProduceActor(ProduceU16(p)));
        }
        return true;
    case 58:
        if (bHandle) {
            ToIdle(ProduceActor(ProduceU16(p)));
        }
        return true;
    // The result code sits at offset 2, hence the four bytes required. The first two are not read,
    // as the result is applied to the main character.
    case 59: {
        if (!p || iLength < 4) {
            return true;
        }
        if (ProduceU16(p + 2) == kSuccess) {
            if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spBar)) {
                pkBar->Finish();
            }
            // The window counts its repeats down: true while more remain (it goes on with
            // the next), false when done.
            IProductionView* pkWin = ViewOf<IProductionView>(m_spWin);
            if (pkWin) {
                pkWin->RefreshSelection();
            }
            // With no window there is nothing to count repeats, so production ends as if it were
            // the last one. While OnProduced returns true, neither SetReady nor ToIdle runs.
            if (!pkWin || !pkWin->OnProduced()) {
                SetReady();
                ToIdle(g_pkMainChar);
            }
            PlayResultEffect(g_pkMainChar, "PrdctSucc");
        } else {
            // A failure never asks OnProduced, so the window goes back to ready whatever repeats
            // were left.
            SendText(TextData::GetText(kFailedText));
            if (ICastingBarView* pkBar = ViewOf<ICastingBarView>(m_spBar)) {
            pkBar->ClearTimer();
        }
            ToIdle(g_pkMainChar);
            PlayResultEffect(g_pkMainChar, "PrdctFail");
            SetReady();
        }
        return true;
    }
    case 60:
        if (bHandle) {
            Char* pkActor = ProduceActor(ProduceU16(p));
            ToIdle(pkActor);
            PlayResultEffect(pkActor, "PrdctSucc");
        }
        return true;
    default:
        return false;
    }
}
