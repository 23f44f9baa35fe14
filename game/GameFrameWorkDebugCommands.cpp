// The client's debug commands: a '$' line while the server has granted the permission
// (its notice "Admin level is 100" after the "&adminlevel" line of every set-up). They act
// on the client (camera, light, fog, clock, sounds, windows, test objects) or send a few
// administrative requests.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "effects/CharDecal.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/SoundGroup.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiFogProperty.h"
#include "game/CharacterWinViews.h"
#include "game/ChatCommandText.h"
#include "game/QuestUiTriggers.h"
#include "game/SystemWinViews.h"
#include "login/LoginInfo.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

// The notice that grants the permission, exactly.
constexpr std::string_view kAdminNotice = "Admin level is 100";
// TextData: the localized words of the command text and of the two prison orders.
constexpr std::uint32_t kCommandTextWord = 0x9798BBB1;
// Each word id is used twice for a prison order: once to recognise the command, and again to
// measure how many bytes of the line to skip.
constexpr std::uint32_t kPrisonAltWord = 0x34350B0E;
constexpr std::uint32_t kPrisonWord = 0xA18DC7BF;
constexpr std::int32_t kPrisonErrorBoxStyle = 1;
constexpr float kDecalSize = 300.0f;
constexpr const char* kDecalFile = "MineArea100.nif";
constexpr std::size_t kMapNameChars = 12;
// The map name and a point ("getdir", "getpos").
constexpr const char* kPointFormat = "%s %f  %f %f";
constexpr const char* kSoundRangeFormat = "min[ %f ], max [ %f ]";
// The whole texts that open the game master's command and prison windows.
constexpr std::string_view kGMCommandWinWord = "GMCommandWin";
constexpr std::string_view kGMPrisonWinWord = "GMPrisonWin";
// No part of the game opens the NPC quest window: this command does.
constexpr std::string_view kNpcQuestWinWord = "NpcQuestWin";
// Nor the event's friend counter.
constexpr std::string_view kEventFriendCountWinWord = "EventFriendCountWin";
// No control of the character sheet opens its stat title window (its command 9): this
// command posts it.
constexpr std::string_view kStatTitleWinWord = "StatTitleWin";
// No control of this window set opens the expedition window (framework message 248): this
// command toggles it.
constexpr std::string_view kRaidWinWord = "RaidWin";
constexpr std::int32_t kCharSheetStatTitleCommand = 9;
// No key or button opens the card collection window: this command toggles it.
constexpr std::string_view kCollectWinWord = "CollectWin";
// Nothing else opens the monster card inventory either: this command toggles it.
constexpr std::string_view kMonsterCardInventoryWinWord = "MonsterCardInventoryWin";

// The view may be a slice from the middle of a chat line with no terminator, so it is copied into
// a string before atof reads it. Text that does not start with a number gives 0, so a command
// typed without its value acts with 0.
float ReadFloat(std::string_view kText) {
    return static_cast<float>(std::atof(std::string(kText).c_str()));
}

// Works as ReadFloat does, with the same copy and the same 0 for text that is no number. Callers
// that need a smaller type or a range narrow the result themselves.
std::int32_t ReadInt(std::string_view kText) {
    return std::atoi(std::string(kText).c_str());
}

// The rest after the command word of `uiWord` bytes and its blanks.
std::string_view AfterWord(std::string_view kText, std::size_t uiWord) {
    // The min keeps a word length greater than the text from starting the blank search beyond the
    // end. For "zoommax 500" and a length of 7 the search starts at the blank, stops at index 8,
    // and "500" is returned.
    return kText.substr(SkipChatBlanks(kText, std::min(uiWord, kText.size())));
}

// Takes null so that the result of GetWin can be passed straight in; a window that does not exist
// is skipped.
void ShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

std::string FormatPoint(const NiPoint3& kPoint) {
    // The copy cuts the name to at most 12 characters and gives the %s below a terminated string.
    const std::string kMap(FieldScene::Instance().GetMapName().substr(0, kMapNameChars));
    char acLine[256];
    // The buffer has room for the worst case: a float prints at most 47 characters with %f, so
    // three of them, the name and the blanks come to fewer than 160 of the 256 bytes.
    std::snprintf(acLine, sizeof(acLine), kPointFormat, kMap.c_str(), static_cast<double>(kPoint.x),
                  static_cast<double>(kPoint.y), static_cast<double>(kPoint.z));
    return acLine;
}

// Null when there is no sound manager, so each caller tests the result before using it.
SoundGroup* FieldEffectSounds() {
    SoundMgr* pkSounds = SoundMgr::GetInstance();
    return pkSounds ? pkSounds->GetFieldEffectGroup() : nullptr;
}

// Reads both distances back from the group, so after "sndmin" or "sndmax" the message shows what
// the group now holds, not what was typed.
std::string FormatSoundRange(const SoundGroup& kGroup) {
    float fMin = 0.0f;
    float fMax = 0.0f;
    kGroup.GetDistances(fMin, fMax);
    char acLine[128];
    std::snprintf(acLine, sizeof(acLine), kSoundRangeFormat, static_cast<double>(fMin),
                  static_cast<double>(fMax));
    return acLine;
}

} // namespace

// The whole text must match, case included; a notice with anything added grants nothing. This
// method only sets the flag. OnMapEntered clears it just before it sends the request line, so a
// grant does not carry over to the next map unless the server repeats the notice.
void GameFrameWork::ApplyAdminNotice(const char* pcText) {
    if (pcText && kAdminNotice == pcText) {
        m_bDebugPermission = true;
    }
}

// Runs the first command that matches, from top to bottom, so the order of the tests matters
// wherever one word begins another. Tests with starts_with accept arguments and longer words,
// while those with == need the exact line. True means the line is finished here. False means it is
// unknown, or that it should go on to the server even though it may already have acted here. The
// permission flag is not read here, and the text is expected without its leading '$'.
bool GameFrameWork::RunDebugCommand(const char* pcText) {
    // A string_view must not be built from a null pointer, so null becomes an empty text.
    const std::string_view kText(pcText ? pcText : "");
    FieldScene& kScene = FieldScene::Instance();
    MainChar* pkMain = g_pkMainChar;

    if (StartsWithWord(kText, kCommandTextWord)) {
        SendCommandTextReq(std::string(kText.substr(SkipChatWord(kText, 0))).c_str());
        return true;
    }
    // The fixed spelling of the command above, which works whatever the localized word is.
    if (kText.starts_with("note")) {
        SendCommandTextReq(std::string(AfterWord(kText, 4)).c_str());
        return true;
    }
    // Must stay ahead of the "go" test: "goto 1200 800" also starts with "go" and would open the
    // graphic options instead of moving the character.
    if (kText.starts_with("goto")) {
        const std::size_t uiX = SkipChatWord(kText, 0);
        const std::size_t uiY = SkipChatWord(kText, uiX);
        // Only x and y are typed. The height starts at 0 and is handed to GetGroundHeight to be
        // filled in before the move.
        NiPoint3 kPoint(ReadFloat(ChatWordAt(kText, uiX)), ReadFloat(ChatWordAt(kText, uiY)), 0.0f);
        kScene.GetGroundHeight(kPoint.x, kPoint.y, kPoint.z);
        MoveMainCharTo(kPoint, true);
        // The server hears of it too.
        return false;
    }
    if (kText.starts_with("amblight")) {
        std::size_t uiAt = SkipChatWord(kText, 0);
        std::array<std::uint8_t, 3> aucColour{};
        for (std::uint8_t& ucPart : aucColour) {
            // Clamping comes before the narrowing cast: 300 becomes 255 and -5 becomes 0, where
            // the cast alone would turn 300 into 44.
            ucPart = static_cast<std::uint8_t>(std::clamp(ReadInt(ChatWordAt(kText, uiAt)), 0, 255));
            uiAt = SkipChatWord(kText, uiAt);
        }
        kScene.SetLightDirection(aucColour[0], aucColour[1], aucColour[2]);
        return true;
    }
    if (kText.starts_with("fdel")) {
        SendFriendDeleteReq(MakeCharName(AfterWord(kText, 4)));
        return true;
    }
    if (kText.starts_with("action")) {
        ShowWin(GetWin(GameWinSlot::ActionWin), true);
        return true;
    }
    // Any line that starts with "go" and is not a "goto" ends here. The other option windows are
    // hidden first, so that the graphic page is the only one of the four left showing.
    if (kText.starts_with("go")) {
        ShowWin(GetWin(GameWinSlot::OptionBaseWin), false);
        ShowWin(GetWin(GameWinSlot::OptionSoundWin), false);
        ShowWin(GetWin(GameWinSlot::OptionSystemWin), false);
        if (IOptionGraphicView* pkGraphic =
                GetView<IOptionGraphicView>(GameWinSlot::OptionGraphicWin)) {
            // Called before the window is shown, so the page appears with the record already
            // taken.
            pkGraphic->TakeLiveRecord();
        }
        ShowWin(GetWin(GameWinSlot::OptionGraphicWin), true);
        return true;
    }
    if (kText.starts_with("showchr") || kText.starts_with("hidechr")) {
        if (pkMain && pkMain->GetRootNode()) {
            // Culling the root node stops the whole model from being drawn, while the character
            // itself stays in place and keeps working.
            pkMain->GetRootNode()->SetAppCulled(kText.starts_with("hidechr"));
        }
        return true;
    }
    if (kText.starts_with("zoomrate")) {
        // The number given to AfterWord is the length of the command word, here 8, and 7 for the
        // next two. It has to change together with the word.
        kScene.SetCameraZoomStep(ReadFloat(AfterWord(kText, 8)));
        return true;
    }
    if (kText.starts_with("zoommin")) {
        kScene.SetCameraMinDistance(ReadFloat(AfterWord(kText, 7)));
        return true;
    }
    if (kText.starts_with("zoommax")) {
        kScene.SetCameraMaxDistance(ReadFloat(AfterWord(kText, 7)));
        return true;
    }
    if (kText.starts_with("ton")) {
        m_bRenderDamageText = true;
        return true;
    }
    if (kText.starts_with("toff")) {
        m_bRenderDamageText = false;
        return true;
    }
    // The alternative word is tested first and wins if a line matches both. The flag then decides
    // the word length, the parsing and the request sent.
    const bool bPrisonAlt = StartsWithWord(kText, kPrisonAltWord);
    if (bPrisonAlt || StartsWithWord(kText, kPrisonWord)) {
        // The length comes from the localized text because it differs by language, unlike the
        // fixed lengths used for the English words.
        const std::size_t uiWord =
            std::string_view(TextData::GetText(bPrisonAlt ? kPrisonAltWord : kPrisonWord)).size();
        PrisonOrder kOrder;
        // Zero means the order was parsed; any other value is the TextData id of the message to
        // show, and no request is sent.
        if (const std::uint32_t uiError = ParsePrisonOrder(AfterWord(kText, uiWord), !bPrisonAlt, kOrder)) {
            ShowMsgBox(kPrisonErrorBoxStyle, TextData::GetText(uiError));
            return false;
        }
        const CharName kName = MakeCharName(kOrder.m_kName);
        // The request carries the minutes in 16 bits, so 0 to 65535 pass unchanged.
        const auto usMinutes = static_cast<std::uint16_t>(kOrder.m_iMinutes);
        if (bPrisonAlt) {
            SendPrisonAltReq(kName, usMinutes, kOrder.m_kReason.c_str(), kOrder.m_kRemark.c_str());
        } else {
            SendPrisonReq(kName, usMinutes, kOrder.m_kReason.c_str(), kOrder.m_kRemark.c_str());
        }
        return true;
    }
    if (kText.starts_with("ShopWin")) {
        ShowWin(GetWin(GameWinSlot::ShopWin), true);
        // The server hears of it too.
        return false;
    }
    if (kText == "SendDT") {
        SendPingReq();
        return true;
    }
    if (kText.starts_with("onedaytime")) {
        // The present time goes along with the new length, so the setter knows the moment at which
        // the change is made.
        LoginInfo::Instance().SetGameDayLength(ReadFloat(AfterWord(kText, 10)), g_fAppTime);
        return true;
    }
    if (kText == "run15") {
        if (QuestUiTriggerMgr* pkScenarios = QuestUiTriggerMgr::GetInstance()) {
            pkScenarios->Arm(QuestUiTriggers::kTimedScenarioKind, 0, 0, g_fAppTime);
        }
        return true;
    }
    if (kText == "effecton" || kText == "effectoff") {
        EffectMgr::SetEffectsEnabled(kText == "effecton");
        return true;
    }
    if (kText.starts_with("getdir") || kText.starts_with("getpos")) {
        if (pkMain) {
            // A copy, so that "getdir" can have the point replaced by the heading point without
            // touching the character's own position.
            NiPoint3 kPoint = *pkMain->GetNodePosition();
            if (kText.starts_with("getdir")) {
                pkMain->GetHeadingPoint(kPoint);
            }
            ShowSystemMessage(FormatPoint(kPoint).c_str());
        }
        return true;
    }
    if (kText.starts_with("fogon") || kText.starts_with("fogoff")) {
        if (NiFogProperty* pkFog = kScene.GetFogProperty()) {
            pkFog->SetFog(kText.starts_with("fogon"));
        }
        return true;
    }
    if (kText.starts_with("dlighton") || kText.starts_with("dlightoff")) {
        // No lighting object of the scene takes a dynamic-light switch.
        return true;
    }
    if (kText.starts_with("BeautyShop")) {
        GoToHairShop();
        return true;
    }
    if (kText.starts_with("showHP") || kText.starts_with("hideHP")) {
        if (ITargetView* pkTarget = GetView<ITargetView>(GameWinSlot::TargetWin)) {
            pkTarget->SetNumbersShown(kText.starts_with("showHP"));
        }
        return true;
    }
    if (kText.starts_with("OpenKQ")) {
        OpenKingdomQuestWin();
        return true;
    }
    if (kText.starts_with("Decal")) {
        std::string kPath(GetEffectResourcePath());
        kPath.append(kDecalFile);
        // A null result means no decal was made, and the command then ends quietly.
        if (CharDecal* pkDecal = DecalMgr::Instance().AddDecalFromFile(kPath.c_str(), kDecalSize, nullptr)) {
            pkDecal->SetSize(kDecalSize);
            // A life of -1 seconds would end it a second ago: the test decal stays.
            pkDecal->SetEndless();
            if (pkMain) {
                pkDecal->SetPosition(pkMain->GetNameBoardPosition());
            }
        }
        return true;
    }
    if (kText.starts_with("rideon")) {
        // The request needs the handle of the selected character; with no main character or no
        // target nothing is sent, yet the line still counts as handled.
        Char* pkTarget = pkMain ? pkMain->GetTargetChar() : nullptr;
        if (pkTarget) {
            SendSummonBoardReq(pkTarget->GetHandle(),
                               static_cast<std::uint8_t>(ReadInt(AfterWord(kText, 6))));
        }
        return true;
    }
    if (kText.starts_with("rideoff")) {
        SendSummonLeaveReq();
        return true;
    }
    if (kText.starts_with("sound")) {
        // One argument serves two purposes: "sound 12" plays "12.wav" and also creates mob 12 at
        // the main character's position. A name that is no number, as in "sound click", still
        // plays its file but gives the mob id 0.
        const std::string kName(AfterWord(kText, 5));
        if (pkMain) {
            const NiPoint3 kPosition = *pkMain->GetNodePosition();
            if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
                pkSounds->PlaySoundAt((kName + ".wav").c_str(), kPosition);
            }
            if (CharacterManager* pkCharacters = CharacterManager::GetInstance()) {
                // Static, so it is seeded once and each later command continues the sequence
                // instead of starting a new one.
                static std::minstd_rand s_kHandles(std::random_device{}());
                // Keeps the low 16 bits of the random number, so 65537 would become handle 1.
                const auto usHandle = static_cast<std::uint16_t>(s_kHandles());
                pkCharacters->CreateMob(static_cast<std::uint32_t>(std::atoi(kName.c_str())),
                                        usHandle, kPosition, pkMain->GetFacing(), false, false);
            }
        }
        return true;
    }
    if (kText.starts_with("sndmin") || kText.starts_with("sndmax")) {
        if (SoundGroup* pkGroup = FieldEffectSounds()) {
            // Both words have six letters, so one call reads the distance for either.
            const float fDistance = ReadFloat(AfterWord(kText, 6));
            if (kText.starts_with("sndmin")) {
                pkGroup->SetMinDistance(fDistance);
            } else {
                pkGroup->SetMaxDistance(fDistance);
            }
            ShowSystemMessage(FormatSoundRange(*pkGroup).c_str());
        }
        return true;
    }
    if (kText == "sndinfo") {
        if (SoundGroup* pkGroup = FieldEffectSounds()) {
            ShowSystemMessage(FormatSoundRange(*pkGroup).c_str());
        }
        return true;
    }
    // The game master's windows open only for a game master: by these two commands; the
    // NPC quest window and the event's friend counter, which nothing else opens, by the
    // third and the fourth.
    if (kText == kGMCommandWinWord || kText == kGMPrisonWinWord || kText == kNpcQuestWinWord ||
        kText == kEventFriendCountWinWord) {
        // The last branch has no test of its own and relies on the condition above listing the
        // same four words. A word added only there would open the friend counter, so a new window
        // needs an entry in both places.
        RkWin* pkWin = GetWin(kText == kGMCommandWinWord    ? GameWinSlot::GMCommandWin
                              : kText == kGMPrisonWinWord  ? GameWinSlot::GMPrisonWin
                              : kText == kNpcQuestWinWord  ? GameWinSlot::NpcQuestWin
                                                           : GameWinSlot::EventFriendCountWin);
        // Both the window and its manager must exist. The window is handed to the manager first,
        // then shown and enabled.
        if (RkWinMgr* pkWindows = RkWinMgr::GetInstance(); pkWin && pkWindows) {
            pkWindows->Open(pkWin);
            pkWin->Show(true);
            pkWin->Enable(true);
        }
        return true;
    }
    if (kText == kRaidWinWord) {
        ToggleExpeditionWin();
        return true;
    }
    if (kText == kCollectWinWord) {
        ToggleCollectWin();
        return true;
    }
    if (kText == kMonsterCardInventoryWinWord) {
        ToggleShown(GameWinSlot::MonsterCardInventoryWin, 0);
        return true;
    }
    if (kText == kStatTitleWinWord) {
        // Calls the sheet's command handler directly, as if one of its controls had sent the
        // command, so the number must stay equal to the one the sheet handles.
        if (RkWin* pkSheet = GetWin(GameWinSlot::CharInfoWin)) {
            pkSheet->OnCommand(kCharSheetStatTitleCommand, 0);
        }
        return true;
    }
    // No command matched. The caller gets the same answer from "goto" and "ShopWin", which have
    // already acted by then.
    return false;
}
