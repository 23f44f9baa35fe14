// Department 27: the server's scripted scenes. Script lines and dialogues, actions of NPCs
// and players, doors, light and fog, scene objects, map marks, camera moves, the O/X
// quiz marks, event rankings and timers, and the scenario mode. Every body is checked
// against its layout and its counts before it is read.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/FaceCutMsgTab.h"
#include "data/ScenarioAreaTriggers.h"
#include "data/TextData.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "game/GameMessageBody.h"
#include "game/GuildWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/Log.h"
#include "script/LuaHostFunctions.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FadeObjectMgr.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// The sizes below are the widths of fixed fields in the message bodies. Handlers add them up to
// find the next field, so changing one moves every field read after it.
constexpr std::size_t kEffectNameSize = 16;
// Counts the closing zero, so a text of at most 2047 bytes comes out of LengthText.
constexpr std::size_t kDialogTextSize = 2048;
constexpr std::size_t kActionNameSize = 32;
constexpr std::size_t kInxNameSize = 33;
constexpr std::size_t kArgsNameSize = 32;
constexpr std::size_t kArgCount = 5;
// The argument text starts at byte 37: 32 bytes of name, then five length bytes, one for each
// argument.
constexpr std::size_t kArgsTextAt = kArgsNameSize + kArgCount;
constexpr std::size_t kObjectNameSize = 32;
// One ranking entry is a rank byte, 20 bytes of name and a four-byte value at offset 21, which
// makes 25.
constexpr std::size_t kRankEntrySize = 25;
// Entries in one table. The ranking message carries two tables back to back, so its body needs 2 *
// 20 * 25 = 1000 bytes.
constexpr std::size_t kRankEntries = 20;
constexpr std::size_t kRankNameSize = 20;
// Passed as the speaker when a script line arrives without an actor's handle.
constexpr std::uint16_t kNoSpeakerHandle = 0xFFFF;
constexpr float kCameraSeconds = 0.5f;
constexpr std::uint32_t kCameraToTarget = 3;
constexpr std::uint32_t kCameraBack = 4;
constexpr float kTopViewAngle = 89.0f;
constexpr std::uint32_t kOXSound = 30;
constexpr std::uint8_t kOXO = 1;
constexpr std::uint8_t kOXX = 2;

struct InformText {
    std::uint16_t m_usCode;
    std::uint32_t m_uiText;
};
// Pairs a code from the guild war message with the id of the text to show. A code that isn't
// listed here shows no text.
constexpr InformText kInformTexts[] = {
    {8224, 0x88A04D53}, {8225, 0x0E2502FC}, {8226, 0xBCEAA6AD}, {8227, 0xDE1E08F0}};

// Reads a fixed-width text that may fill its field without a closing zero: strnlen stops at the
// first zero or at uiSize, whichever comes first. The caller must make sure that uiSize bytes can
// be read.
std::string BodyText(const std::uint8_t* pucField, std::size_t uiSize) {
    const auto* pcText = reinterpret_cast<const char*>(pucField);
    return std::string(pcText, strnlen(pcText, uiSize));
}

// A text of `n` bytes at `uiAt`, as much of it as the body holds, cut below the 2048 bytes
// of the dialogue's buffer.
std::string LengthText(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t uiAt,
                       std::size_t uiCount) {
    // The cast relies on iLength not being negative, so callers check the body before they come
    // here.
    const std::size_t uiBody = static_cast<std::size_t>(iLength);
    // The comparison comes before the subtraction because the sizes are unsigned and would wrap.
    // With a body of 10 bytes, a text at 3 and a count of 20, 7 bytes are held; a body that ends
    // at or before uiAt gives an empty text.
    const std::size_t uiHeld = uiBody > uiAt ? std::min(uiCount, uiBody - uiAt) : 0;
    return BodyText(pucPayload + uiAt, std::min(uiHeld, kDialogTextSize - 1));
}

// Accepts a null window, so handlers can pass the result of GetWin straight in.
void ScenarioWinOpen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Open(pkWin);
    }
}

void ScenarioWinClose(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

// Turns the whole-number map coordinates of a message into a point on the terrain. z has a defined
// value of 0 before the height query is given it.
NiPoint3 ScenarioGround(std::uint32_t uiX, std::uint32_t uiY) {
    NiPoint3 kPoint(static_cast<float>(uiX), static_cast<float>(uiY), 0.0f);
    FieldScene::Instance().GetGroundHeight(kPoint.x, kPoint.y, kPoint.z);
    return kPoint;
}

} // namespace

// Links three effects so that each leads to the next, with the middle one set to loop, and starts
// only the first. Slots may be null and are then skipped. With bKeyAll false only the middle
// effect is registered under iKey, so a later lookup by that key finds the looping part.
void GameFrameWork::StartMarkerChain(EffectMgr& kEffects, const std::array<Effect*, 3>& akSet,
                                     std::int32_t iKey, bool bKeyAll) {
    if (akSet[0]) {
        akSet[0]->SetFollowUp(akSet[1]);
    }
    if (akSet[1]) {
        akSet[1]->SetFollowUp(akSet[2]);
        akSet[1]->SetLoop(true);
    }
    for (std::size_t i = 0; i < akSet.size(); ++i) {
        if (akSet[i] && (bKeyAll || i == 1)) {
            kEffects.AddKeyedEffect(iKey, akSet[i]);
        }
    }
    // Only the head is started here; the other two are reached through the follow-up links, which
    // is why those are set first.
    if (akSet[0]) {
        kEffects.StartEffect(akSet[0]);
    }
}

// Plays a named effect where the main character stands, and does nothing while there is no main
// character. The body is 16 bytes of name and a four-byte number. Like the other handlers here, it
// returns iLength on every path, even when the message is ignored.
std::int32_t GameFrameWork::On_NC_SCENARIO_EFFECT_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kEffectNameSize + 4)) {
        return iLength;
    }
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    const NiPoint3* pkAt = g_pkMainChar ? g_pkMainChar->GetNodePosition() : nullptr;
    if (pkEffects && pkAt) {
        const std::string kName = BodyText(pucPayload, kEffectNameSize);
        pkEffects->PlayEffectAt(kName.c_str(), *pkAt, NiPoint3(0.0f, 1.0f, 0.0f),
                                static_cast<float>(BodyU32(pucPayload + kEffectNameSize)), 1.0f);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_GUILDWAR_INFORM_CMD(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    RkWin* pkWin = GetWin(GameWinSlot::GuildWarInformWin);
    if (!pkWin || !MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The window is closed and reopened before its text is set, so a message that comes while it
    // is already showing opens it anew. An unlisted code still opens it, but sets no text.
    ScenarioWinClose(pkWin);
    ScenarioWinOpen(pkWin);
    const std::uint16_t usCode = BodyU16(pucPayload);
    for (const InformText& kRow : kInformTexts) {
        if (kRow.m_usCode == usCode) {
            if (auto* pkInform = GetView<IGuildWarInformView>(GameWinSlot::GuildWarInformWin)) {
                pkInform->ShowInform(TextData2::GetText(kRow.m_uiText));
            }
        }
    }
    return iLength;
}

// Hands the whole body to the area triggers with 1 as the last argument; its twin below differs
// only in passing 2. The name field is the least the body must hold, and the real length goes
// along so that the reader knows where the body ends.
std::int32_t GameFrameWork::On_NC_SCENARIO_AREA1_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (ScenarioAreaTriggers* pkTriggers = GetAreaTriggers();
        pkTriggers && MessageBodyHolds(__func__, iLength, pucPayload, AreaTrigger::kNameSize)) {
        // The owner is set before the trigger is added, in both area commands.
        pkTriggers->SetOwner(this);
        pkTriggers->AddFromMessage(pucPayload, static_cast<std::size_t>(iLength), 1);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_AREA2_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (ScenarioAreaTriggers* pkTriggers = GetAreaTriggers();
        pkTriggers && MessageBodyHolds(__func__, iLength, pucPayload, AreaTrigger::kNameSize)) {
        pkTriggers->SetOwner(this);
        pkTriggers->AddFromMessage(pucPayload, static_cast<std::size_t>(iLength), 2);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_DOOR_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    // The lookup runs before the state is judged, so a message with an unknown state still goes
    // through FindActorOrRequest.
    Char* pkDoor = FindActorOrRequest(BodyU16(pucPayload), kScenarioDepartment, 9);
    const std::uint8_t ucState = pucPayload[2];
    if (!pkDoor || ucState > 2) {
        return iLength;
    }
    // State 0 closes the door (value 1); states 1 and 2 open it. The block is the door's
    // own (the name its record brought), not the name its monster row shows.
    const bool bClosed = ucState == 0;
    // The same flag drives the door's action and its block in the scene. Keep the two calls
    // together, or the door would look open while its block is still set, or the other way round.
    pkDoor->PlayDoorAction(g_fAppTime, bClosed);
    FieldScene::Instance().SetDoorBlock(pkDoor->GetObjectName(), bClosed);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_LIGHT_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    FieldScene& kScene = FieldScene::Instance();
    // Cleared before the new colour is set, and cleared even when the scene has no main light.
    kScene.GetLightFogCtrl().Clear();
    if (NiDirectionalLight* pkLight = kScene.GetMainLight()) {
        // Each byte from 0 to 255 becomes a share from 0 to 1, so 51 gives 0.2. The float divisor
        // matters: a whole-number division would give 0 for everything below 255.
        pkLight->SetDiffuseColor(NiColor(pucPayload[0] / 255.0f, pucPayload[1] / 255.0f,
                                         pucPayload[2] / 255.0f));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_ACTORMODE_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    // Uses the same lookup as the door command, with its own number as the last argument. The
    // action commands use a plain FindByHandle instead and drop a message for an actor that isn't
    // there.
    if (Char* pkActor = FindActorOrRequest(BodyU16(pucPayload), kScenarioDepartment, 11)) {
        pkActor->SetModeByte(pucPayload[2]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_NPCDIALOG_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    // The handle takes bytes 0 and 1, the text's length byte 2, and the text starts at 3. A length
    // larger than what the body holds is cut by LengthText instead of dropping the message.
    const std::string kText = LengthText(iLength, pucPayload, 3, pucPayload[2]);
    if (auto* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin)) {
        pkDialog->OpenForNpc(BodyU16(pucPayload), kText.c_str(), true);
    }
    // Opened after the view has its speaker and text, so the dialogue comes up already filled.
    ScenarioWinOpen(GetWin(GameWinSlot::NpcDialogWin));
    return iLength;
}

// Plays an action by name on any actor, NPC or player. The body is a two-byte handle and 32 bytes
// of name, 34 in all.
std::int32_t GameFrameWork::On_NC_SCENARIO_ACTION_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2 + kActionNameSize)) {
        return iLength;
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkActor = pkManager ? pkManager->FindByHandle(BodyU16(pucPayload)) : nullptr;
    if (!pkActor) {
        return iLength;
    }
    // The reset happens before the mode test, so an actor in mode 45 has its animation reset but
    // gets no new action.
    if (NiActorManager* pkAnimation = pkActor->GetActorManager()) {
        pkAnimation->Reset();
    }
    if (!pkActor->IsInMode45()) {
        const std::string kName = BodyText(pucPayload + 2, kActionNameSize);
        // The second argument is true for "ActionCollect" alone; every other name passes false.
        pkActor->PlayNamedAction(kName, kName == "ActionCollect");
        pkActor->GetActionMgr(0).Restart(g_fAppTime);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_FOG_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    FieldScene& kScene = FieldScene::Instance();
    // The scene keeps this distance against later graphic option changes.
    kScene.SetLockedViewDistance(static_cast<float>(BodyU16(pucPayload + 1)));
    if (NiFogProperty* pkFog = kScene.GetFogProperty()) {
        // The first byte is in hundredths, so 50 sets a depth of 0.5.
        pkFog->SetDepth(pucPayload[0] / 100.0f);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_NPCACTION_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 7)) {
        return iLength;
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkNpc = pkManager ? pkManager->FindByHandle(BodyU16(pucPayload)) : nullptr;
    // Unlike the named action command, this one ignores players: a handle that belongs to a
    // character other than an NPC changes nothing.
    if (!pkNpc || !pkNpc->IsNpc()) {
        return iLength;
    }
    const auto iCode = static_cast<std::int32_t>(BodyU32(pucPayload + 2));
    // An NPC that already reports this code is left alone, so a repeated message doesn't restart
    // the action. The last byte of the body is then not applied either.
    if (pkNpc->GetActionCode(false, nullptr, nullptr) != iCode) {
        pkNpc->SetActionState(0);
        pkNpc->SetNpcAction(2, pucPayload[6]);
        pkNpc->PlayAction(iCode, false, false);
    }
    return iLength;
}

// Shows the answer of an O/X round: 1 is O and 2 is X.
std::int32_t GameFrameWork::On_NC_SCENARIO_OXRESULT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    const std::uint8_t ucResult = pucPayload[0];
    // The timer is restarted for four seconds before the result is judged, so a byte other than 1
    // or 2 still restarts it, but brings neither mark nor sound.
    m_kOXTimer.Restart(g_fAppTime);
    m_kOXTimer.m_fInterval = 4.0f;
    if (ucResult != kOXO && ucResult != kOXX) {
        return iLength;
    }
    // The mark is armed only if the node for that very answer is there. The sound below doesn't
    // depend on it.
    if ((ucResult == kOXO && m_spOXONode) || (ucResult == kOXX && m_spOXXNode)) {
        ArmOXMark(g_fAppTime, ucResult == kOXO);
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kOXSound);
    }
    return iLength;
}

// Says a script line through an NPC: the row is looked up by the 33-byte name, and the handle
// follows at byte 33. The script message needs only the row, while the chat line needs both the
// row and a present NPC.
std::int32_t GameFrameWork::On_NC_SCENARIO_NPCCHAT_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kInxNameSize + 2)) {
        return iLength;
    }
    const std::string kName = BodyText(pucPayload, kInxNameSize);
    const std::uint16_t usHandle = BodyU16(pucPayload + kInxNameSize);
    const ScriptMsg kRow = LuaHost::FindScriptMsgByName(kName.c_str());
    if (kRow) {
        // Comes before the NPC lookup, so the message is shown even if no character with that
        // handle is found.
        ShowScriptMessage(kRow.GetId(), nullptr, usHandle);
    }
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkNpc = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    if (!pkNpc) {
        platform::Log(platform::LogLevel::Debug, "%s: no NPC of handle %u", __func__, usHandle);
        return iLength;
    }
    if (kRow) {
        const std::string kText(kRow.GetText());
        // A name of "Guard" and a text of "Halt" give "[Guard] : Halt".
        const std::string kLine = FormatChecked("[%s] : %s", {std::string_view(pkNpc->GetName()),
                                                              std::string_view(kText)});
        ShowNpcChatLine(kLine.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_MESSAGE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    // The name has no length field: it runs to its first zero or to the end of the body.
    const std::string kName = BodyText(pucPayload, static_cast<std::size_t>(iLength));
    if (const ScriptMsg kRow = LuaHost::FindScriptMsgByName(kName.c_str())) {
        ShowScriptMessage(kRow.GetId(), nullptr, kNoSpeakerHandle);
    }
    return iLength;
}

// Commands 20 and 26: the camera moves to a point of the ground, or back to the main
// character.
std::int32_t GameFrameWork::MoveCamera(std::int32_t iLength, const std::uint8_t* pucPayload,
                                       bool bTopView) {
    CameraEffect* pkCamera = m_spCameraEffect;
    if (!pkCamera || !g_pkMainChar) {
        return iLength;
    }
    const std::uint8_t ucKind = pucPayload[0];
    NiPoint3 kLookAt;
    if (ucKind == 0) {
        g_pkMainChar->GetLookAtPoint(kLookAt);
        pkCamera->Start(g_fAppTime, kCameraSeconds, kCameraBack, 1);
        // Only the top view command changes this flag. A return sent through the plain camera
        // command leaves it as it was, and the puzzle clock reads it to decide whether to open its
        // window.
        if (bTopView) {
            m_bTopView = false;
        }
        return iLength;
    }
    if (ucKind != 1) {
        return iLength;
    }
    const NiPoint3 kGround = ScenarioGround(BodyU32(pucPayload + 1), BodyU32(pucPayload + 5));
    g_pkMainChar->GetLookAtPoint(kLookAt);
    // The target is kept relative to the character's look-at point. A ground point of (100, 200,
    // 10) and a look-at point of (90, 180, 15) give an offset of (10, 20, -5).
    pkCamera->m_kCameraOffset = kGround - kLookAt;
    // The two layouts order their last fields differently. The plain camera has first angle at 9,
    // second at 11 and the parameter at 13; the top view has the parameter at 9 and first angle at
    // 11, with its second angle fixed at 89 degrees.
    const float fFirst = static_cast<float>(BodyU16(pucPayload + (bTopView ? 11 : 9)));
    const float fSecond = bTopView ? kTopViewAngle : static_cast<float>(BodyU16(pucPayload + 11));
    pkCamera->SetTargetAngles(fFirst, fSecond);
    pkCamera->m_fCameraParam = static_cast<float>(BodyU16(pucPayload + (bTopView ? 9 : 13)));
    // Offset, angles and parameter are all in place before the move starts.
    pkCamera->Start(g_fAppTime, kCameraSeconds, kCameraToTarget, 1);
    if (bTopView) {
        m_bTopView = true;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_CAMERA_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 15)) {
        return iLength;
    }
    return MoveCamera(iLength, pucPayload, false);
}

std::int32_t GameFrameWork::On_NC_SCENARIO_TOPVIEW_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 13)) {
        return iLength;
    }
    return MoveCamera(iLength, pucPayload, true);
}

// Shows a script message whose text has up to five arguments filled in. The row's own text serves
// as the format, so without a row there is nothing to show.
std::int32_t GameFrameWork::On_NC_SCENARIO_MESSAGEARGS_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kArgsTextAt)) {
        return iLength;
    }
    const std::string kName = BodyText(pucPayload, kArgsNameSize);
    const ScriptMsg kRow = LuaHost::FindScriptMsgByName(kName.c_str());
    if (!kRow) {
        return iLength;
    }
    // The argument text, cut into five pieces by the five lengths; no piece reaches past
    // the text or the body.
    const std::size_t uiBody = static_cast<std::size_t>(iLength);
    // The check above guarantees at least 37 bytes, so the subtraction can't wrap. BodyText stops
    // at a zero, so the text can be shorter than the rest of the body, and the cuts below go by
    // its real size.
    const std::string kArgs = BodyText(pucPayload + kArgsTextAt, uiBody - kArgsTextAt);
    std::string kText;
    if (!kArgs.empty()) {
        std::array<std::string_view, kArgCount> akPieces;
        std::size_t uiAt = 0;
        for (std::size_t i = 0; i < kArgCount; ++i) {
            // uiAt never passes the end of the text, so the subtraction stays valid and substr
            // can't throw. Lengths 3, 4, 0, 0, 0 over "Bob1234" give "Bob", "1234" and three empty
            // pieces. Lengths 5 and 9 over eight bytes give 5 and 3, and the later pieces are
            // empty.
            const std::size_t uiCount = std::min<std::size_t>(pucPayload[kArgsNameSize + i], kArgs.size() - uiAt);
            // The pieces are views into kArgs, so that string must stay alive and unchanged until
            // FormatChecked has returned.
            akPieces[i] = std::string_view(kArgs).substr(uiAt, uiCount);
            uiAt += uiCount;
        }
        kText = FormatChecked(kRow.GetText(), {akPieces[0], akPieces[1], akPieces[2], akPieces[3], akPieces[4]});
    }
    // When no argument text came, this passes an empty string, not the null that the commands
    // without arguments pass.
    ShowScriptMessage(kRow.GetId(), kText.c_str(), kNoSpeakerHandle);
    return iLength;
}

// Starts the countdown with the two-byte number of the body. It doesn't open the window itself.
std::int32_t GameFrameWork::On_NC_SCENARIO_INDUNTIME_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        if (auto* pkClock = GetView<ITimeCountView>(GameWinSlot::IDTimeWin)) {
            pkClock->StartCountDown(BodyU16(pucPayload));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_MAPMARK_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The marks the body holds, at most its count.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 2) / ScenarioMapMarks::kEntrySize;
    const std::size_t uiCount = std::min<std::size_t>(BodyU16(pucPayload), uiHeld);
    // The marks are kept here even when there is no minimap view to show them. Both receivers get
    // the same limited count, so they agree on the marks.
    m_kScenarioMarks.Take(pucPayload + 2, uiCount, g_fAppTime);
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->TakeMapMarks(pucPayload + 2, uiCount, uiCount * ScenarioMapMarks::kEntrySize);
    }
    return iLength;
}

// Shows or hides a scene object found by name. The name takes 32 bytes, the show flag is byte 32,
// and the four-byte way of switching starts at 33, which makes 37 bytes.
std::int32_t GameFrameWork::On_NC_SCENARIO_OBJECTSHOW_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kObjectNameSize + 5)) {
        return iLength;
    }
    NiNode* pkRoot = FieldScene::Instance().GetSceneRoot();
    const std::string kName = BodyText(pucPayload, kObjectNameSize);
    // An empty name is never searched for. The smart pointer holds a reference to the object while
    // it is being changed.
    NiPointer<NiAVObject> spObject = pkRoot && !kName.empty() ? pkRoot->GetObjectByName(kName.c_str()) : nullptr;
    if (!spObject) {
        return iLength;
    }
    const bool bShow = pucPayload[kObjectNameSize] != 0;
    switch (BodyU32(pucPayload + kObjectNameSize + 1)) {
    case 0:
        // Way 0 switches at once. The engine's flag means hidden, hence the inversion.
        spObject->SetAppCulled(!bShow);
        break;
    case 1:
        // Way 1 leaves the change to the fade manager, which takes the show flag as it is, not
        // inverted.
        FadeObjectMgr::GetInstance().Add(spObject, bShow);
        break;
    default:
        break;
    }
    return iLength;
}

// Fills the same window as the NPC dialogue, but with a face name in place of a handle. The name
// takes 33 bytes, the length is byte 33 and the text starts at 34.
std::int32_t GameFrameWork::On_NC_SCENARIO_FACEDIALOG_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kInxNameSize + 1)) {
        return iLength;
    }
    const std::string kFace = BodyText(pucPayload, kInxNameSize);
    const std::string kText = LengthText(iLength, pucPayload, kInxNameSize + 1, pucPayload[kInxNameSize]);
    if (auto* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin)) {
        pkDialog->OpenWithFace(kFace.c_str(), kText.c_str(), true);
    }
    ScenarioWinOpen(GetWin(GameWinSlot::NpcDialogWin));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_SYSMSG_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    const std::string kText = LengthText(iLength, pucPayload, 1, pucPayload[0]);
    // A length of 0, or a body that ends after its length byte, gives an empty text, and no line
    // is shown.
    if (!kText.empty()) {
        ShowSystemMessage(kText.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_MODE_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    // The mode shares its record with the hide-others switch: enabled, active and the
    // interval between two switches.
    const float fNow = g_fAppTime;
    if (!m_bHideOthersTimerStarted) {
        // On first use the timer is set back by one full interval, so the first switch doesn't
        // have to wait for it to pass.
        m_kHideOthersTimer.Restart(fNow - kHideOthersSeconds);
        m_kHideOthersTimer.m_fInterval = kHideOthersSeconds;
        m_bHideOthersTimerStarted = true;
    }
    // A command that comes too soon after the last accepted one is dropped, whether it turns the
    // mode on or off, and so is any command while the switch is disabled. Nothing is queued for
    // later.
    if (!m_bHideOthersEnabled || m_kHideOthersTimer.Update(fNow) == 0) {
        return iLength;
    }
    // Restarted only for an accepted command, so dropped ones don't lengthen the wait.
    m_kHideOthersTimer.Restart(fNow);
    if (pucPayload[0] != 0) {
        if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
            pkManager->RemoveNonNpcs();
        }
        // Set even when there is no character manager and nobody could be removed.
        m_bHideOthersActive = true;
    } else {
        m_bHideOthersActive = false;
        // The acknowledgement goes out on leaving the mode, after the flag is cleared. Entering it
        // sends nothing from here.
        SendScenarioModeAck(false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_PUZZLETIME_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    RkWin* pkWin = GetWin(GameWinSlot::PuzzleTimeWin);
    // Only a start carries its seconds: a closing is one byte.
    if (!pkWin || !MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    switch (pucPayload[0]) {
    case 0:
        // A second check, because the first asked for one byte only and the seconds take bytes 1
        // and 2.
        if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
            return iLength;
        }
        if (auto* pkClock = ViewOf<ITimeCountView>(pkWin)) {
            pkClock->StartCountDown(BodyU16(pucPayload + 1));
        }
        // The countdown runs in any case, but the window opens only while the top view is on. A
        // top view command that comes later doesn't open it.
        if (m_bTopView) {
            ScenarioWinOpen(pkWin);
        }
        break;
    case 1:
        ScenarioWinClose(pkWin);
        break;
    default:
        break;
    }
    return iLength;
}

// Puts the location marker on the ground at the given x and y. A marker that is already there is
// moved, so repeated messages don't pile up new chains.
std::int32_t GameFrameWork::On_NC_SCENARIO_MARKER_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 8)) {
        return iLength;
    }
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (!pkEffects) {
        return iLength;
    }
    const NiPoint3 kGround = ScenarioGround(BodyU32(pucPayload), BodyU32(pucPayload + 4));
    // Finds the looping middle effect, the only one of the three that is registered under this
    // key.
    if (Effect* pkMarker = pkEffects->FindKeyedEffect(kLocationMarkerKey)) {
        pkMarker->SetTranslate(kGround);
        return iLength;
    }
    static constexpr const char* kNames[] = {"MarketSearchMe1", "MarketSearchMe2", "MarketSearchMe3"};
    std::array<Effect*, 3> apSet{};
    for (std::size_t i = 0; i < apSet.size(); ++i) {
        // All three are created at the same point but not started. StartMarkerChain links them,
        // starts the first and passes over a slot that is null.
        apSet[i] = pkEffects->CreateEffectByName(kNames[i], kGround, NiPoint3(0.0f, 1.0f, 0.0f), false);
    }
    StartMarkerChain(*pkEffects, apSet, kLocationMarkerKey, false);
    return iLength;
}

// Reads nothing from the body, so it needs no length check.
std::int32_t GameFrameWork::On_NC_SCENARIO_MARKERCLEAR_CMD(std::int32_t iLength, const std::uint8_t*) {
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        pkEffects->StopKeyedEffects(kLocationMarkerKey);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_EVENTRANK_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    RkWin* pkWin = GetWin(GameWinSlot::EventRankWin);
    if (!pkWin || !MessageBodyHolds(__func__, iLength, pucPayload, 2 * kRankEntries * kRankEntrySize)) {
        return iLength;
    }
    // Walks both tables as one run of 40 entries. Dividing the index by 20 gives the table: entry
    // 23 starts at byte 575 and belongs to table 1.
    for (std::size_t i = 0; i < 2 * kRankEntries; ++i) {
        const std::uint8_t* pucEntry = pucPayload + i * kRankEntrySize;
        // A rank of 0 marks an empty slot. It is skipped and doesn't end the loop, since filled
        // entries, or the whole second table, may follow.
        if (pucEntry[0] == 0) {
            continue;
        }
        if (auto* pkRanks = ViewOf<IEventRankView>(pkWin)) {
            // The name is passed as raw bytes with its size, because it may fill all 20 without a
            // closing zero.
            pkRanks->AddRank(static_cast<std::int32_t>(i / kRankEntries), pucEntry[0], BodyU32(pucEntry + 21),
                             pucEntry + 1, kRankNameSize);
        }
    }
    ScenarioWinOpen(pkWin);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_SCENARIO_EVENTTIME_START_CMD(std::int32_t iLength, const std::uint8_t*) {
    if (RkWin* pkWin = GetWin(GameWinSlot::EventTimeWin)) {
        if (auto* pkTime = ViewOf<IEventTimeView>(pkWin)) {
            // The application time is in seconds and the view takes milliseconds: 12.5 becomes
            // 12500.
            pkTime->StartEventTimer(static_cast<std::int64_t>(g_fAppTime * 1000.0f));
        }
        ScenarioWinOpen(pkWin);
    }
    return iLength;
}

// Starts a countdown from the current time with the four-byte number of the body. Unlike the start
// command above, it leaves the window closed if it isn't open yet.
std::int32_t GameFrameWork::On_NC_SCENARIO_EVENTTIME_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    auto* pkTime = GetView<IEventTimeView>(GameWinSlot::EventTimeWin);
    if (pkTime && MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        pkTime->StartEventCountDown(static_cast<std::int64_t>(g_fAppTime * 1000.0f), BodyU32(pucPayload));
    }
    return iLength;
}
