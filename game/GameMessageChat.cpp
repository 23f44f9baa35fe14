// The chat side of department 8: chat lines of every channel, whisper and party results,
// notices, the NPC menu, script texts and sounds. Every body is checked against its
// layout before it is read: a body shorter than its fixed fields is dropped (and logged),
// and a text never reads past the body, whatever its length byte says. Received texts
// are cut to 128 bytes.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/FaceCutMsgTab.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameLookups.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "platform/Log.h"
#include "script/LuaHostFunctions.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kChatDepartment = 8;
// The limit is applied in two ways: ChatText cuts a longer text to it, while On_NC_ACT_CHAT_CMD
// drops a line whose length byte exceeds it.
constexpr std::size_t kMaxChatText = 128;

// 8/14 results.
constexpr std::uint16_t kWhisperNoTarget = 3945;
constexpr std::uint16_t kWhisperRefused = 3946;
constexpr std::uint16_t kWhisperBlocked = 3948;
constexpr std::uint32_t kWhisperNoTargetText = 0x4CB87A75;
constexpr std::uint32_t kWhisperRefusedText = 0x8BC37FD3;
constexpr std::uint32_t kWhisperBlockedText2 = 0xC10ADD20;
// 8/22 results.
constexpr std::uint16_t kPartyChatDone = 1984;
constexpr std::uint16_t kPartyChatNoParty = 1985;
constexpr std::uint32_t kPartyChatNoPartyText = 0xA300D0D3;
constexpr std::uint32_t kPartyChatFailedText = 0x88A89689;
// 8/76: the roar went out.
constexpr std::uint16_t kRoarDone = 1792;
// 8/17.
constexpr std::uint32_t kNoticeFormatText = 0x3830508A;
constexpr std::uint32_t kNoticeColourRow = 50;
// 8/28: the NPC view kind of a map-link gate.
constexpr std::uint32_t kMapLinkGateKind = 23;
// 8/121: the argument lengths and the arguments follow the inx name.
constexpr std::size_t kScriptMsgNameSize = 32;
constexpr std::size_t kScriptMsgArgCount = 5;
// 2 + 32 + 5 = 39: a leading word, the name field, and five length bytes at 34 to 38. The
// arguments start behind them, so a body of exactly 39 bytes is complete and has none.
constexpr std::size_t kScriptMsgArgsAt = 2 + kScriptMsgNameSize + kScriptMsgArgCount;

// Chat flags.
constexpr std::uint8_t kChatFlagMarked = 0x01;
// The meaning depends on the message. In a chat line this bit asks for a line in the chat window;
// in a shout it says that the first two bytes are a mob id and not a player's name.
constexpr std::uint8_t kChatFlagSecond = 0x02;

std::int32_t ChatDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

bool ChatBodyHolds(std::int32_t iLength, std::size_t uiSize) {
    // The sign is tested before the cast, since a negative length would turn into a very large
    // size and pass.
    return iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize;
}

// The text whose length byte is at `uiLengthAt` and whose bytes start at `uiTextAt`: at
// most 128 bytes, never past the body, up to a zero byte inside it.
std::string ChatText(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t uiLengthAt,
                     std::size_t uiTextAt) {
    // The length must already have passed ChatBodyHolds, because a negative one would become huge
    // here.
    const std::size_t uiBody = static_cast<std::size_t>(iLength);
    // A text that starts exactly at the end of the body is allowed and comes out empty. One that
    // starts beyond it has to be stopped here, or the subtraction below would wrap.
    if (uiLengthAt >= uiBody || uiTextAt > uiBody) {
        return {};
    }
    std::size_t uiCount = std::min<std::size_t>(pucPayload[uiLengthAt], kMaxChatText);
    // With a body of 30 bytes, the text at 22 and a length byte of 200, the count is cut first to
    // 128 and then to 30 - 22 = 8.
    uiCount = std::min(uiCount, uiBody - uiTextAt);
    const auto* pcText = reinterpret_cast<const char*>(pucPayload + uiTextAt);
    return std::string(pcText, strnlen(pcText, uiCount));
}

Char* ChatActorByHandle(std::uint16_t usHandle) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
}

Char* ChatActorByName(const CharName& kName) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // The name is copied into a string of its own because the lookup needs a terminated text.
    const std::string kText(CharNameText(kName));
    return pkManager ? pkManager->FindByName(kText.c_str()) : nullptr;
}

CharName ChatNameOfActor(const Char& kActor) {
    const char* pcName = kActor.GetName();
    // At most 20 bytes of the actor's name are used, whether or not a terminator follows. GetName
    // must not return null here, as strnlen reads from it directly.
    return MakeCharName(std::string_view(pcName, strnlen(pcName, 20)));
}

} // namespace

std::int32_t GameFrameWork::On_NC_ACT_CHAT_CMD(std::int32_t iLength,
                                               const std::uint8_t* pucPayload) {
    // +0 speaker, +2 length, +3 flags, +4 colour, +5 bubble kind, +6 text.
    constexpr std::size_t kTextAt = 6;
    if (!ChatBodyHolds(iLength, kTextAt)) {
        return ChatDropped(__func__, iLength);
    }
    // The body names the speaker by handle, not by name. If the actor is not found, this handler
    // shows neither a line nor a bubble.
    Char* pkSpeaker = FindActorOrRequest(GetU16(pucPayload), kChatDepartment, 2);
    if (!pkSpeaker) {
        return iLength;
    }
    const CharName kName = ChatNameOfActor(*pkSpeaker);
    const std::uint8_t ucLength = pucPayload[2];
    // A length of 129 drops the line here, whereas a whisper of that length is cut to 128. The
    // block test uses the actor's name, so it can run only after the actor is found.
    if (IsChatNameBlocked(kName) || ucLength == 0 || ucLength > kMaxChatText) {
        return iLength;
    }
    const std::uint8_t ucFlags = pucPayload[3];
    const std::uint8_t ucColour = pucPayload[4];
    const std::string kText = ChatText(iLength, pucPayload, 2, kTextAt);
    // Comparing pointers is enough to recognise the player's own line, because the actor itself
    // has been looked up.
    const bool bOwn = pkSpeaker == g_pkMainChar;
    const std::string kLine = ChatNamedLine("", kName, kText.c_str(), !bOwn);
    // The marked flag counts only together with this one. Flags of 3 give a marked line and 2 an
    // ordinary one, while 0 and 1 leave just the bubble.
    if (ucFlags & kChatFlagSecond) {
        if (ucFlags & kChatFlagMarked) {
            ShowMarkedSayLine(kLine.c_str(), bOwn);
        } else if (bOwn) {
            ShowOwnSayLine(kLine.c_str(), ucColour);
        } else {
            ShowSayLine(kLine.c_str(), ucColour);
        }
    }
    // The bubble gets the bare text after ChatPlainText, without the speaker's name that the chat
    // line carries.
    ShowSpeech(*pkSpeaker, ChatPlainText(kText).c_str(), ucColour, pucPayload[5]);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_WHISPER_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    // +0 sender, +20 flags, +21 length, +22 text.
    constexpr std::size_t kTextAt = 22;
    if (!ChatBodyHolds(iLength, kTextAt)) {
        return ChatDropped(__func__, iLength);
    }
    const CharName kName = CharNameAt(pucPayload);
    // This check comes before the lists of whisper targets and partners are touched, so a blocked
    // sender is not entered in them. The sender is not told from here.
    if (IsChatNameBlocked(kName) || IsRefusingWhispers()) {
        return iLength;
    }
    const std::string kText = ChatText(iLength, pucPayload, 21, kTextAt);
    // Two single bytes come before the text: the flags at 20 and the length at 21. The echo and
    // party bodies have no flags, so there the length is at 20 and the text starts one byte
    // earlier.
    if (pucPayload[20] & kChatFlagMarked) {
        ShowFlaggedWhisperFromLine(kName, kText.c_str());
    } else {
        ShowWhisperFromLine(kName, kText.c_str());
    }
    AddWhisperTarget(kName);
    const std::string kSender(CharNameText(kName));
    AddWhisperPartner(kSender);
    // The sender becomes the whisper addressee unless the player is typing.
    if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2); pkChat && !pkChat->IsInputShown()) {
        pkChat->SetWhisperName(kSender.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_WHISPER_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    switch (GetU16(pucPayload)) {
    case kWhisperNoTarget:
        ShowSystemMessage(TextData::GetText(kWhisperNoTargetText));
        break;
    case kWhisperRefused:
        ShowSystemMessage(TextData::GetText(kWhisperRefusedText));
        break;
    case kWhisperBlocked:
        // This text is in the second text table, unlike the two above, so its id must not be
        // looked up in TextData.
        ShowSystemMessage(TextData2::GetText(kWhisperBlockedText2));
        break;
    // A code not listed here, success included, passes without a message.
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_WHISPERECHO_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    // +0 target, +20 length, +21 text.
    constexpr std::size_t kTextAt = 21;
    if (!ChatBodyHolds(iLength, kTextAt)) {
        return ChatDropped(__func__, iLength);
    }
    // The name in an echo is the person the player wrote to, so neither the block list nor the
    // refusal of whispers is applied.
    ShowWhisperToLine(CharNameAt(pucPayload), ChatText(iLength, pucPayload, 20, kTextAt).c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_NOTICE_CMD(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 1)) {
        return ChatDropped(__func__, iLength);
    }
    // The body starts with the length byte, so one byte is the smallest that is accepted, and it
    // gives an empty text.
    const std::string kText = ChatText(iLength, pucPayload, 0, 1);
    // The server's answer to "&adminlevel" opens the debug commands.
    ApplyAdminNotice(kText.c_str());
    // The notice is a text of the server's, shown with its colours.
    std::string kNotice =
        FormatChecked(TextData::GetText(kNoticeFormatText), {std::string_view(kText)});
    // An empty result from the format would leave a blank notice, so the server's text is shown as
    // it came.
    if (kNotice.empty()) {
        kNotice = kText;
    }
    // The mark applies to the next announcement, so it has to be set before ShowAnnounce.
    MarkNextAnnouncementTimed();
    ShowAnnounce(kNotice.c_str(), GetColorInfo(kNoticeColourRow));
    ShowNoticeLine(kNotice.c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PARTYCHAT_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // +0 sender, +20 length, +21 text.
    constexpr std::size_t kTextAt = 21;
    if (!ChatBodyHolds(iLength, kTextAt)) {
        return ChatDropped(__func__, iLength);
    }
    const CharName kName = CharNameAt(pucPayload);
    if (IsChatNameBlocked(kName)) {
        return iLength;
    }
    const std::string kText = ChatText(iLength, pucPayload, 20, kTextAt);
    // The server sends the player's own party lines back too; they are recognised by name and
    // shown in their own style.
    if (IsMainCharName(kName)) {
        ShowOwnPartyChatLine(kName, kText.c_str());
    } else {
        ShowPartyChatLine(kName, kText.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PARTYCHAT_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    const std::uint16_t usCode = GetU16(pucPayload);
    if (usCode == kPartyChatNoParty) {
        ShowSystemMessage(TextData::GetText(kPartyChatNoPartyText));
    } else if (usCode != kPartyChatDone) {
        ShowSystemMessage(TextData::GetText(kPartyChatFailedText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_NPCMENUOPEN_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    const std::uint16_t usNpc = GetU16(pucPayload);
    const MobViewInfo kView = FindMobViewInfo(usNpc);
    // A gate opens its own window and returns, so the dialogue is not opened as well. An NPC
    // without view information is treated as an ordinary one.
    if (kView && kView.GetViewKind() == kMapLinkGateKind) {
        ShowMapLinkGateWin();
        return iLength;
    }
    // The dialogue shows the NPC's face; a missing window skips it.
    RkWin* pkDialog = GetWin(GameWinSlot::NpcDialogWin);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (pkDialog && pkManager) {
        // The face is loaded before the window opens. If the window does not offer the dialogue
        // view, it is opened without one.
        if (INpcDialogView* pkView = ViewOf<INpcDialogView>(pkDialog)) {
            pkView->LoadFaceCut(usNpc, 0);
        }
        pkManager->Open(pkDialog);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SHOUT_CMD(std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    // +0 speaker name (or mob id), +20 flags, +21 length, +22 text.
    constexpr std::size_t kTextAt = 22;
    if (!ChatBodyHolds(iLength, kTextAt)) {
        return ChatDropped(__func__, iLength);
    }
    const std::uint8_t ucFlags = pucPayload[20];
    const std::string kText = ChatText(iLength, pucPayload, 21, kTextAt);
    // This flag must be tested before the name is read, since it decides what the first bytes
    // mean. A mob's shout skips the block list and gets no bubble. An unknown mob id leaves the
    // name empty but still shows the text.
    if (ucFlags & kChatFlagSecond) {
        const MobInfo kMob = GetMobInfo(GetU16(pucPayload));
        const CharName kName = kMob ? MakeCharName(kMob.GetDisplayName()) : CharName{};
        ShowMobShoutLine(kName, kText.c_str());
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    if (IsChatNameBlocked(kName)) {
        return iLength;
    }
    if (ucFlags & kChatFlagMarked) {
        ShowFlaggedShoutLine(kName, kText.c_str());
    } else {
        ShowShoutLine(kName, kText.c_str());
    }
    // A shouter who is not among the known characters gets a chat line without a bubble. The body
    // has no colour or bubble kind, so both are passed as 0.
    if (Char* pkSpeaker = ChatActorByName(kName)) {
        ShowSpeech(*pkSpeaker, ChatPlainText(kText).c_str(), 0, 0);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_RESULT65_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    // Zero is the silent result here. In the roar answer the silent code is 1792, and a zero there
    // is looked up as an error.
    if (const std::uint16_t usCode = GetU16(pucPayload)) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_ROAR_ACK(std::int32_t iLength,
                                               const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    if (const std::uint16_t usCode = GetU16(pucPayload); usCode != kRoarDone) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PLAYSOUND_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    const std::size_t uiCount =
        std::min<std::size_t>(GetU16(pucPayload), static_cast<std::size_t>(iLength) - 2);
    const auto* pcName = reinterpret_cast<const char*>(pucPayload + 2);
    // This is a view into the message body without a terminator of its own, so it has to be passed
    // on with its length and not as a C string.
    const std::string_view kName(pcName, strnlen(pcName, uiCount));
    if (!kName.empty()) {
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSoundByName(kName);
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SCRIPTMSG_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, kScriptMsgArgsAt)) {
        return ChatDropped(__func__, iLength);
    }
    const auto* pcName = reinterpret_cast<const char*>(pucPayload + 2);
    const std::string kName(pcName, strnlen(pcName, kScriptMsgNameSize));
    // The row supplies both the id and the format text. Without it there is nothing to show, and
    // the arguments are not read.
    const ScriptMsg kRow = LuaHost::FindScriptMsgByName(kName.c_str());
    if (!kRow) {
        return iLength;
    }
    // The five arguments one after the other, each as long as its length byte says, none
    // past the body.
    const std::size_t uiBody = static_cast<std::size_t>(iLength);
    std::array<std::string, kScriptMsgArgCount> akArgs;
    std::size_t uiAt = kScriptMsgArgsAt;
    bool bAny = false;
    for (std::size_t i = 0; i < kScriptMsgArgCount; ++i) {
        // The position never passes the end of the body: it starts at 39, which was checked, and
        // grows by no more than what is left. With a body of 49 bytes and lengths 4, 10, 0, 0, 0,
        // the first argument takes 4 and the second is cut to 6.
        const std::size_t uiCount = std::min<std::size_t>(pucPayload[34 + i], uiBody - uiAt);
        const auto* pcArg = reinterpret_cast<const char*>(pucPayload + uiAt);
        akArgs[i].assign(pcArg, strnlen(pcArg, uiCount));
        // The position moves by the counted length, not by the length up to a zero byte. An
        // argument padded with zeros would otherwise shift the ones after it.
        uiAt += uiCount;
        bAny = bAny || !akArgs[i].empty();
    }
    std::string kText;
    // Without a non-empty argument the row's text is not formatted, and an empty text goes to
    // ShowScriptMessage together with the row's id. One filled argument is enough to format with
    // all five.
    if (bAny) {
        kText =
            FormatChecked(kRow.GetText(), {std::string_view(akArgs[0]), std::string_view(akArgs[1]),
                                           std::string_view(akArgs[2]), std::string_view(akArgs[3]),
                                           std::string_view(akArgs[4])});
    }
    ShowScriptMessage(kRow.GetId(), kText.c_str(), GetU16(pucPayload));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_SOUNDAT_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!ChatBodyHolds(iLength, 2)) {
        return ChatDropped(__func__, iLength);
    }
    const auto* pcName = reinterpret_cast<const char*>(pucPayload + 2);
    // There is no length field: the name takes whatever follows the handle, up to a zero byte or
    // the end of the body.
    const std::string kName(pcName, strnlen(pcName, static_cast<std::size_t>(iLength) - 2));
    Char* pkActor = ChatActorByHandle(GetU16(pucPayload));
    SoundMgr* pkSound = SoundMgr::GetInstance();
    const NiPoint3* pkAt = pkActor ? pkActor->GetNodePosition() : nullptr;
    // The sound needs a place in the world, so an unknown actor or one without a node position
    // plays nothing. There is no fallback to an interface sound.
    if (pkAt && pkSound && !kName.empty()) {
        pkSound->PlaySoundAt(kName.c_str(), *pkAt);
    }
    return iLength;
}
